// The words of the host's status codes.
#include <gtest/gtest.h>

#include "AcadErrors.h"

namespace {

struct StatusTextCase {
    int nCode;
    const wchar_t* pszText;
};

class StatusText : public testing::TestWithParam<StatusTextCase> {};

TEST_P(StatusText, NamesTheCode) {
    const StatusTextCase& c = GetParam();
    EXPECT_STREQ(c.pszText, static_cast<const wchar_t*>(AcadErrors::ErrorStatusText(
                                static_cast<Acad::ErrorStatus>(c.nCode))));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusText,
    testing::Values(
        // first, last and neighbours of gaps in the table
        StatusTextCase{0, L"Success"}, StatusTextCase{18, L"Container Not Empty"},
        StatusTextCase{19, L""}, StatusTextCase{20, L"Null Entity Pointer"},
        StatusTextCase{55, L"Invalid Face Vertex Index"},
        StatusTextCase{56, L"Invalid Mesh Vertex Index"}, StatusTextCase{60, L"Dwg Recovered OK"},
        StatusTextCase{252, L"Transaction Open While Command Ended"},
        StatusTextCase{376, L"Invalid Dxf 3d Point"}, StatusTextCase{377, L""},
        StatusTextCase{378, L"Badly Nested App Data"}, StatusTextCase{395, L"Must Be 0 To 2"},
        StatusTextCase{429, L""}, StatusTextCase{432, L"Make Me Proxy And Resurrect"},
        // outside the table, negative codes compared as unsigned
        StatusTextCase{433, L""}, StatusTextCase{5000, L""}, StatusTextCase{-1, L""},
        StatusTextCase{-2147483647 - 1, L""}));

// The table holds exactly 280 texts, one per named code, and the host's own
// enumerators agree with it wherever both name a code.
TEST(StatusTextTable, HasOneTextPerNamedCode) {
    int nTexts = 0;
    for (int nCode = 0; nCode <= 432; ++nCode) {
        const CString strText = AcadErrors::ErrorStatusText(static_cast<Acad::ErrorStatus>(nCode));
        if (strText.IsEmpty())
            continue;
        ++nTexts;
        EXPECT_LE(strText.GetLength(), 36) << nCode;
    }
    EXPECT_EQ(280, nTexts);
    EXPECT_STREQ(L"Was Erased",
                 static_cast<const wchar_t*>(AcadErrors::ErrorStatusText(Acad::eWasErased)));
    EXPECT_STREQ(L"Null Object Id",
                 static_cast<const wchar_t*>(AcadErrors::ErrorStatusText(Acad::eNullObjectId)));
    EXPECT_STREQ(
        L"Not That Kind Of Class",
        static_cast<const wchar_t*>(AcadErrors::ErrorStatusText(Acad::eNotThatKindOfClass)));
}

}  // namespace
