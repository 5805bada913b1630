#include "winplat/format.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "winplat/strconv.h"

namespace winplat {

namespace {

enum class Size { Default, Char, Short, Long32, Long64, Ptr, LongDouble, Narrow, Wide };

void Pad(std::wstring& out, const std::wstring& text, int width, bool left) {
    const int fill =
        width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!left)
        out.append(fill, L' ');
    out += text;
    if (left)
        out.append(fill, L' ');
}

std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Whether %c or %s takes a narrow argument: h always; in a wide format the
// upper-case forms too, unless l or w says wide.
bool TakesNarrow(wchar_t type, Size size) {
    return size == Size::Short ||
           ((type == L'C' || type == L'S') && size != Size::Long32 && size != Size::Wide);
}

// The length of s up to its terminator, but at most precision when that is set.
template <typename C>
std::size_t BoundedLength(const C* s, int precision) {
    std::size_t n = 0;
    while ((precision < 0 || n < static_cast<std::size_t>(precision)) && s[n])
        ++n;
    return n;
}

// Formats one numeric conversion with the C library from a narrow spec.
template <typename T>
std::wstring FormatNumber(const std::string& spec, T value) {
    char small[128];
    int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return std::wstring();
    if (n < static_cast<int>(sizeof small))
        return Widen(std::string(small, n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(&big[0], big.size(), spec.c_str(), value);
    big.resize(n);
    return Widen(big);
}

}  // namespace

std::wstring FormatV(const wchar_t* format, va_list argsIn) {
    std::wstring out;
    if (!format)
        return out;
    va_list args;
    va_copy(args, argsIn);
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out.push_back(*p++);
            continue;
        }
        const wchar_t* start = p++;
        if (*p == L'%') {
            out.push_back(L'%');
            ++p;
            continue;
        }
        std::string flags;
        while (*p && std::wcschr(L"-+ #0", *p))
            flags.push_back(static_cast<char>(*p++));
        int width = -1;
        if (*p == L'*') {
            width = va_arg(args, int);
            if (width < 0) {
                flags.push_back('-');
                width = width == INT_MIN ? INT_MAX : -width;
            }
            ++p;
        } else if (*p >= L'0' && *p <= L'9') {
            width = 0;
            while (*p >= L'0' && *p <= L'9')
                width = width * 10 + (*p++ - L'0');
        }
        int precision = -1;
        if (*p == L'.') {
            ++p;
            precision = 0;
            if (*p == L'*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= L'0' && *p <= L'9')
                    precision = precision * 10 + (*p++ - L'0');
            }
        }
        Size size = Size::Default;
        if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            size = Size::Long64, p += 3;
        } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
            size = Size::Long32, p += 3;
        } else if (*p == L'I' || *p == L'z' || *p == L't' || *p == L'j') {
            size = Size::Ptr, ++p;
        } else if (p[0] == L'l' && p[1] == L'l') {
            size = Size::Long64, p += 2;
        } else if (p[0] == L'h' && p[1] == L'h') {
            size = Size::Char, p += 2;
        } else if (*p == L'l') {
            size = Size::Long32, ++p;  // long is 32-bit on Windows
        } else if (*p == L'h') {
            size = Size::Short, ++p;
        } else if (*p == L'w') {
            size = Size::Wide, ++p;
        } else if (*p == L'L') {
            size = Size::LongDouble, ++p;
        }
        const wchar_t type = *p;
        if (!type) {
            out.append(start);
            break;
        }
        ++p;
        const bool left = flags.find('-') != std::string::npos;
        std::string spec = "%" + flags;
        if (width >= 0)
            spec += std::to_string(width);
        if (precision >= 0)
            spec += "." + std::to_string(precision);

        switch (type) {
            case L'd':
            case L'i':
            case L'u':
            case L'o':
            case L'x':
            case L'X': {
                const bool isSigned = type == L'd' || type == L'i';
                long long sv = 0;
                unsigned long long uv = 0;
                switch (size) {
                    case Size::Long64:
                        sv = va_arg(args, long long);
                        uv = static_cast<unsigned long long>(sv);
                        break;
                    case Size::Ptr:
                        sv = static_cast<long long>(va_arg(args, std::intptr_t));
                        uv = static_cast<unsigned long long>(static_cast<std::uintptr_t>(sv));
                        break;
                    default: {
                        const int v = va_arg(args, int);
                        sv = size == Size::Short  ? static_cast<short>(v)
                             : size == Size::Char ? static_cast<signed char>(v)
                                                  : v;
                        const unsigned uvv = static_cast<unsigned>(v);
                        uv = size == Size::Short  ? static_cast<unsigned short>(uvv)
                             : size == Size::Char ? static_cast<unsigned char>(uvv)
                                                  : uvv;
                        break;
                    }
                }
                spec += "ll";
                spec.push_back(static_cast<char>(type));
                out += isSigned ? FormatNumber(spec, sv) : FormatNumber(spec, uv);
                break;
            }
            case L'f':
            case L'F':
            case L'e':
            case L'E':
            case L'g':
            case L'G':
            case L'a':
            case L'A': {
                // long double is double on Windows.
                const double v = va_arg(args, double);
                spec.push_back(static_cast<char>(type));
                out += FormatNumber(spec, v);
                break;
            }
            case L'p': {
                const void* v = va_arg(args, void*);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(v)));
                Pad(out, Widen(buf), width, left);
                break;
            }
            case L'c':
            case L'C': {
                const int v = va_arg(args, int);
                wchar_t ch = TakesNarrow(type, size)
                                 ? static_cast<wchar_t>(static_cast<unsigned char>(v))
                                 : static_cast<wchar_t>(v);
                Pad(out, std::wstring(1, ch), width, left);
                break;
            }
            case L's':
            case L'S': {
                std::wstring text;
                if (TakesNarrow(type, size)) {
                    const char* s = va_arg(args, const char*);
                    text = s ? FromUtf8(std::string(s, BoundedLength(s, precision))) : L"(null)";
                } else {
                    const wchar_t* s = va_arg(args, const wchar_t*);
                    text = s ? std::wstring(s, BoundedLength(s, precision)) : L"(null)";
                }
                if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
                    text.resize(precision);
                Pad(out, text, width, left);
                break;
            }
            case L'n':
                // Disabled, as the secure CRT disables it: the pointer is consumed, nothing
                // written.
                (void)va_arg(args, void*);
                break;
            default:
                out.append(start, p);
                break;
        }
    }
    va_end(args);
    return out;
}

std::wstring Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring s = FormatV(format, args);
    va_end(args);
    return s;
}

}  // namespace winplat
