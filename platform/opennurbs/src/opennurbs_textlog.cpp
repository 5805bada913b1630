#include "opennurbs_textlog.h"

#include <cstdarg>
#include <string>

ON_TextLog::ON_TextLog() : m_fp(stdout), m_indent(0), m_bBeginLine(true) {}

ON_TextLog::ON_TextLog(FILE* fp) : m_fp(fp), m_indent(0), m_bBeginLine(true) {}

ON_TextLog::~ON_TextLog() {}

void ON_TextLog::Print(const char* format, ...) {
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return;
    }
    std::string text((size_t)n + 1, '\0');
    vsnprintf(&text[0], text.size(), format, args);
    va_end(args);
    text.resize((size_t)n);

    // Indent each new line by two spaces per level.
    std::string out;
    for (char c : text) {
        if (m_bBeginLine && c != '\n') {
            out.append((size_t)(2 * m_indent), ' ');
            m_bBeginLine = false;
        }
        out += c;
        if (c == '\n')
            m_bBeginLine = true;
    }
    AppendText(out.c_str());
}

void ON_TextLog::AppendText(const char* s) {
    if (m_fp && s)
        fputs(s, m_fp);
}
