#pragma once
#include "opennurbs_defines.h"

// Sink for IsValid and Dump reports. Prints to a FILE (stdout by default);
// derive and override AppendText to capture the text instead.
class ON_CLASS ON_TextLog {
public:
    ON_TextLog();
    explicit ON_TextLog(FILE* fp);
    virtual ~ON_TextLog();

    void Print(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void PrintNewLine() { Print("\n"); }
    void PushIndent() { m_indent++; }
    void PopIndent() {
        if (m_indent > 0)
            m_indent--;
    }

protected:
    virtual void AppendText(const char* s);

private:
    FILE* m_fp;
    int m_indent;
    bool m_bBeginLine;
};
