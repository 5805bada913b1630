// MultiByteToWideChar and WideCharToMultiByte: -1 counts the terminator, a
// zero output size asks for the size, a short buffer fails with
// ERROR_INSUFFICIENT_BUFFER and no source with ERROR_INVALID_PARAMETER.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "windows.h"

namespace {

// One conversion of the fixed source, with its length, the output size, the expected return and
// the expected last error.
struct CodePageCase {
    const char* name;
    int srcLen;   // -1: up to and with the terminator
    int dstSize;  // what the caller says the buffer holds; 0: a size query
    // Characters or bytes written, or the count needed on a size query; 0 on failure.
    int result;
    DWORD error;  // when result is 0
};

// "h\u00e9" is two characters and three bytes of UTF-8.
const CodePageCase kToWide[] = {
    {"WholeStringWithTerminator", -1, 8, 3, 0},
    {"SizeQuery", -1, 0, 3, 0},
    {"GivenLengthHasNoTerminator", 3, 8, 2, 0},
    {"ExactFit", -1, 3, 3, 0},
    {"OneShort", -1, 2, 0, ERROR_INSUFFICIENT_BUFFER},
    {"EmptySource", 0, 8, 0, ERROR_INVALID_PARAMETER},
};

// The wide source is two characters; as UTF-8 they take three bytes, four with the terminator, so
// one byte short of that fails.
const CodePageCase kToNarrow[] = {
    {"WholeStringWithTerminator", -1, 8, 4, 0},
    {"SizeQuery", -1, 0, 4, 0},
    {"GivenLengthHasNoTerminator", 2, 8, 3, 0},
    {"ExactFit", -1, 4, 4, 0},
    {"OneShort", -1, 3, 0, ERROR_INSUFFICIENT_BUFFER},
    {"EmptySource", 0, 8, 0, ERROR_INVALID_PARAMETER},
};

// Gives each instantiated test the row's name instead of its index.
std::string Name(const testing::TestParamInfo<CodePageCase>& i) { return i.param.name; }

class ToWide : public testing::TestWithParam<CodePageCase> {};
class ToNarrow : public testing::TestWithParam<CodePageCase> {};

TEST_P(ToWide, CountsAndRefusesAsWindows) {
    const CodePageCase& c = GetParam();
    wchar_t buf[8];
    std::wmemset(buf, L'#', 8);
    // Cleared first so that an error left by an earlier call cannot pass as this one's.
    SetLastError(0);
    // A zero size passes a null buffer, which turns the call into a size query.
    const int n = MultiByteToWideChar(CP_UTF8, 0, "h\xc3\xa9", c.srcLen, c.dstSize ? buf : nullptr,
                                      c.dstSize);
    EXPECT_EQ(c.result, n);
    if (n == 0) {
        EXPECT_EQ(c.error, GetLastError());
    }
    if (n > 0 && c.dstSize > 0) {
        // The expected text includes its terminator (length 3), so a -1 source checks that the
        // terminator was written too.
        EXPECT_EQ(std::wstring(L"h\u00e9", 3).substr(0, n), std::wstring(buf, n));
    }
}

TEST_P(ToNarrow, CountsAndRefusesAsWindows) {
    const CodePageCase& c = GetParam();
    char buf[8];
    std::memset(buf, '#', 8);
    // Preset to TRUE so that the check below proves the call cleared it.
    BOOL usedDefault = TRUE;
    SetLastError(0);
    const int n = WideCharToMultiByte(CP_UTF8, 0, L"h\u00e9", c.srcLen, c.dstSize ? buf : nullptr,
                                      c.dstSize, nullptr, &usedDefault);
    EXPECT_EQ(c.result, n);
    EXPECT_FALSE(usedDefault);
    if (n == 0) {
        EXPECT_EQ(c.error, GetLastError());
    }
    if (n > 0 && c.dstSize > 0) {
        EXPECT_EQ(std::string("h\xc3\xa9", 4).substr(0, n), std::string(buf, n));
    }
}

INSTANTIATE_TEST_SUITE_P(CodePage, ToWide, testing::ValuesIn(kToWide), Name);
INSTANTIATE_TEST_SUITE_P(CodePage, ToNarrow, testing::ValuesIn(kToNarrow), Name);

TEST(CodePage, NoSourceIsAnInvalidParameter) {
    wchar_t w[4];
    char n[4];
    SetLastError(0);
    // A null source with length -1 fails with ERROR_INVALID_PARAMETER in both directions.
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, w, 4));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    SetLastError(0);
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, nullptr, -1, n, 4, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

}  // namespace
