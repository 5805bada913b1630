// The secure string copies and the case-insensitive compares, wide and narrow
// alike. With the invalid-parameter handler returning, a refused copy leaves
// an empty string and returns EINVAL or ERANGE.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "windows.h"

namespace {

// NCpy3 is wcsncpy_s with a count of 3; only the wide form is run for it.
enum class Op { Cpy, Cat, NCpy3 };

struct SecureCase {
    const char* name;
    Op op;
    // A null dest leaves all eight elements as '#', so there is no terminator within the buffer.
    const char* dest;  // what the buffer holds first; null: no terminator in it
    std::size_t size;
    const char* src;  // null: a null source
    errno_t result;
    const char* after;
};

// ERANGE rows are one element short: "abc" needs 4 with its terminator and is given 3, and "ab"
// plus "cd" needs 5 and is given 4. Every refusal empties the buffer.
const SecureCase kSecureCases[] = {
    {"CopyFits", Op::Cpy, "old", 4, "abc", 0, "abc"},
    {"CopyOneTooLong", Op::Cpy, "old", 3, "abc", ERANGE, ""},
    {"CopyNullSource", Op::Cpy, "old", 8, nullptr, EINVAL, ""},
    {"CopyEmpty", Op::Cpy, "old", 1, "", 0, ""},
    {"CatFits", Op::Cat, "ab", 5, "cd", 0, "abcd"},
    {"CatOneTooLong", Op::Cat, "ab", 4, "cd", ERANGE, ""},
    {"CatUnterminatedDest", Op::Cat, nullptr, 4, "x", EINVAL, ""},
    {"CatNullSource", Op::Cat, "ab", 8, nullptr, EINVAL, ""},
    {"CountCutsTheSource", Op::NCpy3, "old", 4, "abcdef", 0, "abc"},
    {"CountLongerThanTheSource", Op::NCpy3, "old", 8, "ab", 0, "ab"},
    {"CountedCopyTooLong", Op::NCpy3, "old", 3, "abcdef", ERANGE, ""},
};

class SecureCopy : public testing::TestWithParam<SecureCase> {};

// Widens byte by byte, which serves only for the plain ASCII text in these cases.
std::wstring Wide(const char* s) { return std::wstring(s, s + std::strlen(s)); }

TEST_P(SecureCopy, WideAndNarrowAgree) {
    const SecureCase& c = GetParam();
    wchar_t wbuf[8];
    char nbuf[8];
    // Filled before the copy so that an unterminated dest and anything the call leaves unwritten
    // show up as '#'.
    for (int i = 0; i < 8; ++i) {
        wbuf[i] = L'#';
        nbuf[i] = '#';
    }
    if (c.dest) {
        std::wcscpy(wbuf, Wide(c.dest).c_str());
        std::strcpy(nbuf, c.dest);
    }
    const std::wstring wsrc = c.src ? Wide(c.src) : std::wstring();
    const wchar_t* ws = c.src ? wsrc.c_str() : nullptr;

    switch (c.op) {
        case Op::Cpy:
            // The wide and narrow forms must give the same result, and the narrow buffer must end
            // as c.after.
            EXPECT_EQ(c.result, wcscpy_s(wbuf, c.size, ws));
            EXPECT_EQ(c.result, strcpy_s(nbuf, c.size, c.src));
            EXPECT_STREQ(c.after, nbuf);
            break;
        case Op::Cat:
            EXPECT_EQ(c.result, wcscat_s(wbuf, c.size, ws));
            EXPECT_EQ(c.result, strcat_s(nbuf, c.size, c.src));
            EXPECT_STREQ(c.after, nbuf);
            break;
        case Op::NCpy3:
            EXPECT_EQ(c.result, wcsncpy_s(wbuf, c.size, ws, 3));
            break;
    }
    // The wide buffer is checked for every op, including NCpy3.
    EXPECT_EQ(Wide(c.after), wbuf);
}

INSTANTIATE_TEST_SUITE_P(Crt, SecureCopy, testing::ValuesIn(kSecureCases),
                         [](const testing::TestParamInfo<SecureCase>& i) {
                             return std::string(i.param.name);
                         });

// A null buffer or a size of 0 is refused with EINVAL; with no room even for a terminator, nothing
// is written and the '#' stays.
TEST(SecureCopy, NoBufferIsRefusedUntouched) {
    char nbuf[2] = {'#', '#'};
    wchar_t wbuf[2] = {L'#', L'#'};
    EXPECT_EQ(EINVAL, strcpy_s(nullptr, 4, "a"));
    EXPECT_EQ(EINVAL, wcscat_s(nullptr, 4, L"a"));
    EXPECT_EQ(EINVAL, strcat_s(nbuf, 0, "a"));
    EXPECT_EQ(EINVAL, wcsncpy_s(wbuf, 0, L"a", 1));
    EXPECT_EQ('#', nbuf[0]);
    EXPECT_EQ(L'#', wbuf[0]);
}

// Reduces a compare result to -1, 0 or 1, since only its sign is defined.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CaseInsensitiveCompare, OrdersAsLowerCase) {
    struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Layer", "LAYER", 0},
        {"", "", 0},
        {"abc", "ABD", -1},
        {"ab", "AB_", -1},
        {"b", "A", 1},
        // '_' lies between the upper- and the lower-case letters: as lower case it comes first.
        {"_", "A", -1},
    };
    for (const auto& c : cases) {
        const std::wstring wa = Wide(c.a), wb = Wide(c.b);
        EXPECT_EQ(c.sign, Sign(_stricmp(c.a, c.b))) << c.a << " / " << c.b;
        EXPECT_EQ(c.sign, Sign(_wcsicmp(wa.c_str(), wb.c_str()))) << c.a << " / " << c.b;
        EXPECT_EQ(c.sign, Sign(_strnicmp(c.a, c.b, 16))) << c.a << " / " << c.b;
    }
    // A count of 3 stops before the differing fourth character, so the strings compare equal.
    EXPECT_EQ(0, _strnicmp("abcX", "ABCy", 3));
    EXPECT_EQ(0, _wcsnicmp(L"abcX", L"ABCy", 3));
}

}  // namespace
