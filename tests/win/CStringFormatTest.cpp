// CString::Format and the CRT's wide printf follow the Windows conventions:
// in a wide format %s and %c are wide, %S and %C narrow.
#include <gtest/gtest.h>

#include "afx.h"

namespace {

// One row of the table: a label that is printed when the row fails, a function that builds the
// CString, and the exact wide text it must hold.
struct FormatCase {
    const char* name;
    // A plain function pointer, so every case in the table is a captureless lambda that makes and
    // returns its own CString.
    CString (*format)();
    const wchar_t* expected;
};

const FormatCase kFormatCases[] = {
    {"wide %s",
     [] {
         CString s;
         s.Format(L"[%s]", L"w\u00e9de");
         return s;
     },
     L"[w\u00e9de]"},
    {"narrow %S is UTF-8",
     [] {
         CString s;
         // In a wide format %S takes a narrow argument; the two bytes after "n" must come out as
         // the single wide character in the expected text.
         s.Format(L"[%S]", "n\xc3\xa4rrow");
         return s;
     },
     L"[n\u00e4rrow]"},
    {"%hs and %ls force the width",
     [] {
         CString s;
         // The h and l size prefixes override the wide-format convention: %hs reads a narrow
         // string and %ls a wide one.
         s.Format(L"%hs|%ls", "a", L"b");
         return s;
     },
     L"a|b"},
    {"%c wide, %C narrow",
     [] {
         CString s;
         // In a wide format %c takes a wide character and %C a narrow one, the reverse of a narrow
         // format.
         s.Format(L"%c%C", L'\u00df', 'x');
         return s;
     },
     L"\u00dfx"},
    {"string width and left justify",
     [] {
         CString s;
         // Width 5 pads the two-character "ab" with three spaces on the left; the '-' flag moves
         // the padding to the right.
         s.Format(L"[%5s][%-5s]", L"ab", L"cd");
         return s;
     },
     L"[   ab][cd   ]"},
    {"string precision",
     [] {
         CString s;
         s.Format(L"[%.3s]", L"abcdef");
         return s;
     },
     L"[abc]"},
    {"precision reads no further than it needs",
     [] {
         // Neither array has a terminator, so the precision alone must stop the read: two of the
         // three narrow bytes, and exactly the three wide characters.
         static const char narrow[3] = {'a', 'b', 'c'};
         static const wchar_t wide[3] = {L'x', L'y', L'z'};
         CString s;
         s.Format(L"[%.2hs][%.3ls]", narrow, wide);
         return s;
     },
     L"[ab][xyz]"},
    {"null string",
     [] {
         CString s;
         // A null string argument prints as "(null)" instead of being dereferenced.
         s.Format(L"%s", static_cast<const wchar_t*>(nullptr));
         return s;
     },
     L"(null)"},
    {"negative %d, %i, width",
     [] {
         CString s;
         // With -42 in %05d the zeros go after the sign, so five columns give "-0042".
         s.Format(L"%d %i [%5d] [%-4d] [%05d]", -7, -12, -3, 9, -42);
         return s;
     },
     L"-7 -12 [   -3] [9   ] [-0042]"},
    {"unsigned and hex",
     [] {
         CString s;
         // 4000000000 is above INT_MAX and must be read as unsigned; the '#' flag adds "0x", so 16
         // prints as "0x10".
         s.Format(L"%u %x %X %#x", 4000000000u, 255, 255, 16);
         return s;
     },
     L"4000000000 ff FF 0x10"},
    {"%ld and %lu are 32-bit",
     [] {
         CString s;
         // The l prefix reads 32 bits here, so 0xFFFFFFFF prints as 4294967295.
         s.Format(L"%ld %lu", LONG(-5), DWORD(0xFFFFFFFFu));
         return s;
     },
     L"-5 4294967295"},
    {"%I64d and %lld",
     [] {
         CString s;
         // Each value is beyond 32 bits, so output with the high half dropped would not match.
         s.Format(L"%I64d %lld %I64u", -9000000000LL, 9000000000LL, 18000000000ULL);
         return s;
     },
     L"-9000000000 9000000000 18000000000"},
    {"floating point",
     [] {
         CString s;
         // %8.3f rounds -3.14159 to "-3.142" (six characters) and pads it to eight with two
         // leading spaces.
         s.Format(L"%f %.2f %g %e %8.3f", 1.5, 2.345, 0.0001, 12345.678, -3.14159);
         return s;
     },
     L"1.500000 2.35 0.0001 1.234568e+04   -3.142"},
    {"star width and precision",
     [] {
         CString s;
         // Each '*' consumes an int before the value: width 4 for 7, precision 1 for 2.25, width 3
         // for "x". 2.25 is exact in binary, and the expected "2.2" rounds that tie to even.
         s.Format(L"[%*d][%.*f][%-*s]", 4, 7, 1, 2.25, 3, L"x");
         return s;
     },
     L"[   7][2.2][x  ]"},
    {"percent literal",
     [] {
         CString s;
         s.Format(L"100%% %d%%", 5);
         return s;
     },
     L"100% 5%"},
    {"pointer as 16 upper hex digits",
     [] {
         CString s;
         // 0xBEEF is zero-padded to sixteen uppercase digits, the width of a 64-bit pointer.
         s.Format(L"%p", reinterpret_cast<void*>(0xBEEF));
         return s;
     },
     L"000000000000BEEF"},
};

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// Cases are instantiated without a name generator, so c.name is streamed to say which row failed.
TEST_P(FormatTable, MatchesWindowsOutput) {
    const FormatCase& c = GetParam();
    EXPECT_STREQ(c.format().GetString(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(CString, FormatTable, ::testing::ValuesIn(kFormatCases));

// AppendFormat adds the formatted text after the existing "Count: " instead of replacing it.
TEST(CStringFormat, AppendFormatKeepsText) {
    CString s(L"Count: ");
    s.AppendFormat(L"%d of %s", 3, L"5");
    EXPECT_STREQ(s, L"Count: 3 of 5");
}

TEST(CStringFormat, FormatFromAnArgumentOfItself) {
    // MFC formats into a new buffer, so the old value may be an argument.
    CString s(L"abc");
    // The argument points into s's own buffer, so Format must finish reading it before it replaces
    // s's value.
    s.Format(L"<%s>", s.GetString());
    EXPECT_STREQ(s, L"<abc>");
}

TEST(CStringFormat, AfxFormatVIsTheSharedTranslator) {
    // A variadic function cannot be a lambda, so a local struct's static member creates the
    // va_list that AfxFormatV takes.
    struct Local {
        static CString Call(const wchar_t* f, ...) {
            va_list a;
            va_start(a, f);
            CString s;
            // AfxFormatV's return value must equal the new string's length; here "k=v" gives 3.
            const int n = AfxFormatV(s, f, a);
            va_end(a);
            EXPECT_EQ(n, s.GetLength());
            return s;
        }
    };
    EXPECT_STREQ(Local::Call(L"%s=%S", L"k", "v"), L"k=v");
}

TEST(CStringFormat, CStringArgumentsAreRejectedAtCompileTime) {
    // AreFormatArgs is evaluated at compile time: a class object such as CString or std::wstring
    // makes it false, while ints, doubles and character pointers pass.
    static_assert(!winplat::AreFormatArgs<CString>(), "a CString must not pass through ...");
    static_assert(!winplat::AreFormatArgs<int, std::wstring>(), "nor a std::wstring");
    static_assert(winplat::AreFormatArgs<int, const wchar_t*, double, char*>(), "scalars pass");
}

TEST(CrtPrintf, SwprintfSUsesWideStringsAndRejectsOverflow) {
    wchar_t buf[8];
    // The return counts characters without the terminator: "ab12" gives 4.
    EXPECT_EQ(swprintf_s(buf, 8, L"%s%d", L"ab", 12), 4);
    EXPECT_STREQ(buf, L"ab12");
    // Thirteen characters do not fit in eight, so the call returns -1 and leaves the buffer empty
    // rather than cut.
    EXPECT_EQ(swprintf_s(buf, 8, L"%s", L"too long text"), -1);
    EXPECT_STREQ(buf, L"");
}

TEST(CrtPrintf, SnwprintfTruncatesWithoutTerminator) {
    wchar_t buf[4] = {L'x', L'x', L'x', L'x'};
    // With a count of 3 and six source characters, exactly three are written with no terminator
    // and -1 is returned; buf[3] keeping 'x' shows nothing was written past the count.
    EXPECT_EQ(_snwprintf(buf, 3, L"%s", L"abcdef"), -1);
    EXPECT_EQ(buf[0], L'a');
    EXPECT_EQ(buf[2], L'c');
    EXPECT_EQ(buf[3], L'x');
    // _scwprintf only counts: "abc-42" is six characters.
    EXPECT_EQ(_scwprintf(L"%s-%d", L"abc", 42), 6);
}

}  // namespace
