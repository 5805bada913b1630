#include "winplat/strconv.h"

namespace winplat {

static void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
        AppendUtf8(out, static_cast<char32_t>(wc));
    return out;
}

std::string ToUtf8(const wchar_t* text) {
    return text ? ToUtf8(std::wstring(text)) : std::string();
}

// The code point of the sequence at p, or false for an ill-formed one;
// either way len is the number of bytes it takes.
static bool DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t& c, int& len) {
    const unsigned char b = *p;
    int extra = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        len = 1;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        len = 1;
        return false;
    }
    int i = 1;
    for (; i <= extra && p + i < end && (p[i] & 0xC0) == 0x80; ++i)
        c = (c << 6) | (p[i] & 0x3F);
    len = i;
    return !(i <= extra || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF));
}

// An ill-formed sequence decodes as U+FFFD, or, when strict, ends the
// decoding with false.
static bool DecodeText(std::string_view text, std::wstring& out, bool strict) {
    out.clear();
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        char32_t c = 0;
        int len = 0;
        if (!DecodeUtf8(p, end, c, len)) {
            if (strict)
                return false;
            c = 0xFFFD;
        }
        out.push_back(static_cast<wchar_t>(c));
        p += len;
    }
    return true;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    DecodeText(text, out, false);
    return out;
}

bool TryFromUtf8(std::string_view text, std::wstring& out) { return DecodeText(text, out, true); }

std::wstring FromUtf8(const char* text) {
    return text ? FromUtf8(std::string(text)) : std::wstring();
}

std::wstring FromNativeText(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        char32_t c = 0;
        int len = 0;
        if (DecodeUtf8(p, end, c, len)) {
            out.push_back(static_cast<wchar_t>(c));
            p += len;
        } else {
            // One byte at a time: the next may start a good sequence.
            out.push_back(static_cast<wchar_t>(0xDC00 + *p));
            ++p;
        }
    }
    return out;
}

std::string ToNativeText(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        if (wc >= 0xDC80 && wc <= 0xDCFF)
            out.push_back(static_cast<char>(wc - 0xDC00));
        else
            AppendUtf8(out, static_cast<char32_t>(wc));
    }
    return out;
}

std::string ToNativePath(const std::wstring& path) {
    std::wstring p = path;
    for (auto& c : p)
        if (c == L'\\')
            c = L'/';
    // No drives here: "C:/x" is the absolute "/x", "C:x" the relative "x".
    if (p.size() >= 2 && p[1] == L':' &&
        ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')))
        p.erase(0, 2);
    return ToNativeText(p);
}

std::string ToNativePath(const wchar_t* path) {
    return path ? ToNativePath(std::wstring(path)) : std::string();
}

}  // namespace winplat
