#include "DxfGroups.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cwctype>

#include "winplat/strconv.h"

namespace dxf {

namespace {

struct CodeRange {
    int first, last;
    ValueType type;
};

// The group-code ranges of the DXF format; a code outside them is undefined.
const CodeRange kCodeRanges[] = {
    {0, 9, ValueType::Text},      {10, 59, ValueType::Real},     {60, 79, ValueType::Int},
    {90, 99, ValueType::Int},     {100, 102, ValueType::Text},   {105, 105, ValueType::Text},
    {110, 149, ValueType::Real},  {160, 179, ValueType::Int},    {210, 239, ValueType::Real},
    {270, 289, ValueType::Int},   {290, 299, ValueType::Bool},   {300, 369, ValueType::Text},
    {370, 389, ValueType::Int},   {390, 399, ValueType::Text},   {400, 409, ValueType::Int},
    {410, 419, ValueType::Text},  {420, 429, ValueType::Int},    {430, 439, ValueType::Text},
    {440, 459, ValueType::Int},   {460, 469, ValueType::Real},   {470, 481, ValueType::Text},
    {999, 1009, ValueType::Text}, {1010, 1059, ValueType::Real}, {1060, 1071, ValueType::Int},
};

// A stray CR of a doubly converted line end counts as a blank too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Windows-1252 for 0x80..0x9F; the rest of the upper half is Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

bool TypeOfCode(int code, ValueType& type) {
    for (const CodeRange& r : kCodeRanges) {
        if (code >= r.first && code <= r.last) {
            type = r.type;
            return true;
        }
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool ParseInteger(std::string_view s, std::int64_t& value) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool ParseReal(std::string_view s, double& value) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    // Plain decimal only: from_chars alone would take "inf", "nan" and hex.
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return false;
    }
    if (!digit)
        return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && std::isfinite(value);
}

std::wstring DecodeText(std::string_view s) {
    std::wstring w;
    if (!winplat::TryFromUtf8(s, w)) {
        w.clear();
        for (char ch : s) {
            unsigned char c = static_cast<unsigned char>(ch);
            w.push_back(c >= 0x80 && c < 0xA0 ? static_cast<wchar_t>(kCp1252High[c - 0x80])
                                              : static_cast<wchar_t>(c));
        }
    }
    // Files before 2007 carry characters outside their code page as \U+XXXX.
    if (w.find(L"\\U+") == std::wstring::npos)
        return w;
    std::wstring out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == L'\\' && i + 7 <= w.size() && w[i + 1] == L'U' && w[i + 2] == L'+') {
            std::uint32_t cp = 0;
            bool ok = true;
            for (int k = 0; ok && k < 4; ++k) {
                int d = HexDigit(w[i + 3 + k]);
                if (d < 0)
                    ok = false;
                else
                    cp = cp * 16 + d;
            }
            if (ok && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                out.push_back(static_cast<wchar_t>(cp));
                i += 6;
                continue;
            }
        }
        out.push_back(w[i]);
    }
    return out;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

std::wstring UpperName(const std::wstring& name) {
    std::wstring upper = name;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

std::string QuotedName(const std::wstring& name) {
    constexpr std::size_t kShown = 40;
    std::wstring shown = name.substr(0, kShown);
    for (wchar_t& c : shown)
        if (c < 0x20)
            c = L'?';
    return "\"" + winplat::ToUtf8(shown) + (name.size() > kShown ? "...\"" : "\"");
}

GroupReader::GroupReader(std::string_view text) : m_text(text) {
    // A UTF-8 byte order mark is not part of the first group code.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_text.remove_prefix(3);
}

bool GroupReader::readLine(std::string_view& line) {
    if (m_pos >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_pos);
    if (end == std::string_view::npos)
        end = m_text.size();
    line = m_text.substr(m_pos, end - m_pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_pos = end + 1;
    ++m_line;
    return true;
}

void GroupReader::pushBack(const Group& g) {
    m_pushed = g;
    m_hasPushed = true;
}

bool GroupReader::next(Group& g, Error& err) {
    if (m_hasPushed) {
        g = m_pushed;
        m_hasPushed = false;
        return true;
    }
    for (;;) {
        std::string_view codeLine;
        if (!readLine(codeLine)) {
            m_atEnd = true;
            return false;
        }
        std::int64_t code;
        if (!ParseInteger(codeLine, code)) {
            err = {m_line, -1,
                   "invalid group code \"" + std::string(Trim(codeLine)).substr(0, 40) + "\""};
            return false;
        }
        ValueType type;
        if (code < 0 || code > 1071 || !TypeOfCode(static_cast<int>(code), type)) {
            err = {m_line, -1, "undefined group code " + std::to_string(code)};
            return false;
        }
        g = Group();
        g.code = static_cast<int>(code);
        std::string_view value;
        if (!readLine(value)) {
            err = {m_line + 1, g.code, "missing value at end of file"};
            return false;
        }
        g.line = m_line;
        if (g.code == 999)
            continue;
        switch (type) {
            case ValueType::Text:
                // Keywords of group 0 may be padded; other text keeps its blanks.
                g.text = g.code == 0 ? Trim(value) : value;
                break;
            case ValueType::Real:
                g.text = Trim(value);
                if (!ParseReal(g.text, g.real)) {
                    err = {m_line, g.code,
                           "invalid number \"" + std::string(g.text.substr(0, 40)) + "\""};
                    return false;
                }
                break;
            case ValueType::Int:
            case ValueType::Bool:
                g.text = Trim(value);
                if (!ParseInteger(g.text, g.integer)) {
                    err = {m_line, g.code,
                           "invalid integer \"" + std::string(g.text.substr(0, 40)) + "\""};
                    return false;
                }
                break;
        }
        return true;
    }
}

}  // namespace dxf
