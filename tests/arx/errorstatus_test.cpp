// acadErrorStatusText names every status the host declares, and nothing else.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "acestext.h"

namespace {

struct NameCase {
    int nCode;
    const wchar_t* pszName;
};

class StatusName : public testing::TestWithParam<NameCase> {};

TEST_P(StatusName, IsTheEnumerator) {
    const NameCase& c = GetParam();
    const ACHAR* pszText = acadErrorStatusText(static_cast<Acad::ErrorStatus>(c.nCode));
    ASSERT_NE(nullptr, pszText);
    EXPECT_STREQ(c.pszName, pszText);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusName,
                         testing::Values(NameCase{0, L"eOk"}, NameCase{1, L"eNotImplementedYet"},
                                         NameCase{72, L"eFileAccessErr"},
                                         NameCase{136, L"eCannotScaleNonUniformly"},
                                         NameCase{300, L"eCannotRestoreFromAcisFile"},
                                         NameCase{432, L"eMakeMeProxyAndResurrect"},
                                         // values without a name: gaps, past the last, negative
                                         NameCase{19, L""}, NameCase{377, L""}, NameCase{433, L""},
                                         NameCase{-1, L""}, NameCase{INT_MIN, L""},
                                         NameCase{INT_MAX, L""}));

// Read from the header itself, so an enumerator added there without a name
// here, or a name misspelt, fails.
TEST(StatusNameTable, NamesEveryEnumeratorOfTheHeader) {
    std::ifstream header(ACADSTRC_H);
    ASSERT_TRUE(header) << ACADSTRC_H;
    const std::regex enumerator(R"(^\s+(e[A-Za-z0-9]+) = ([0-9]+),?\s*$)");
    std::map<int, std::string> names;
    std::string line;
    while (std::getline(header, line)) {
        std::smatch m;
        if (std::regex_match(line, m, enumerator))
            names.emplace(std::stoi(m[2]), m[1]);
    }
    ASSERT_GT(names.size(), 250u);
    const int nLast = names.rbegin()->first;
    for (int nCode = -2; nCode <= nLast + 2; ++nCode) {
        const auto it = names.find(nCode);
        const std::wstring expected =
            it == names.end() ? std::wstring() : std::wstring(it->second.begin(), it->second.end());
        EXPECT_EQ(expected, acadErrorStatusText(static_cast<Acad::ErrorStatus>(nCode))) << nCode;
    }
}

}  // namespace
