// Group-code/value pairs of an ASCII DXF file, numbers checked as they are read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "DxfReader.h"

namespace dxf {

enum class ValueType { Text, Real, Int, Bool };

// The value type that the DXF format gives a group code, or false for a code
// that the format does not define.
bool TypeOfCode(int code, ValueType& type);

struct Group {
    int code = 0;
    int line = 0;              // line of the value
    std::string_view text;     // raw for text groups, trimmed for numbers and code 0
    double real = 0.0;         // Real groups
    std::int64_t integer = 0;  // Int and Bool groups
};

class GroupReader {
public:
    explicit GroupReader(std::string_view text);

    // Reads the next pair, skipping 999 comments. False with `err` set on a bad
    // pair, and false with atEnd() at the end of the text.
    bool next(Group& g, Error& err);
    bool atEnd() const { return m_atEnd; }
    // The next call to next() returns `g` again.
    void pushBack(const Group& g);
    int lastLine() const { return m_line; }

private:
    bool readLine(std::string_view& line);

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 0;
    bool m_atEnd = false;
    bool m_hasPushed = false;
    Group m_pushed;
};

bool ParseInteger(std::string_view s, std::int64_t& value);
bool ParseReal(std::string_view s, double& value);
std::string_view Trim(std::string_view s);

// A text value as the host keeps it: UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1252; \U+XXXX escapes resolved.
std::wstring DecodeText(std::string_view s);

// Case-insensitive comparison of symbol names, as the host's tables compare them.
bool SameName(const std::wstring& a, const std::wstring& b);
// The key under which a name is indexed: equal exactly when SameName is true.
std::wstring UpperName(const std::wstring& name);

// A name as a message quotes it: in double quotes, control characters as '?',
// and cut to its first 40 characters ("...") so a huge name makes no huge line.
std::string QuotedName(const std::wstring& name);

}  // namespace dxf
