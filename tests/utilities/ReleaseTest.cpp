// The host release from _VERNUM, its name, and the release check.
#include "UtilitiesFixture.h"

#include "AcadUtils.h"

namespace {

struct ReleaseCase {
    const wchar_t* pszVerNum;
    int nCode;
    const wchar_t* pszName;
};

class ReleaseTest : public UtilitiesTest, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, FirstLetterNamesTheRelease) {
    const ReleaseCase& c = GetParam();
    host().setVerNum(c.pszVerNum);
    const AcadReleaseCode nCode = AcadUtils::GetAcadRelease();
    EXPECT_EQ(c.nCode, nCode);
    EXPECT_STREQ(c.pszName, AcadUtils::AcadReleaseNames[nCode].GetString());
}

INSTANTIATE_TEST_SUITE_P(VerNum, ReleaseTest,
                         testing::Values(ReleaseCase{L"A.6.0 (UNICODE)", 7, L"AutoCAD 2007"},
                                         ReleaseCase{L"B.0.0", 8, L"AutoCAD 2008"},
                                         ReleaseCase{L"C.56.0 (UNICODE)", 9, L"AutoCAD 2009"},
                                         ReleaseCase{L"D", 10, L"AutoCAD 2010"},
                                         ReleaseCase{L"E.1", 11, L"AutoCAD 2011"},
                                         ReleaseCase{L"F.107.0", 12, L"AutoCAD 2012"},
                                         ReleaseCase{L"G.0.0", 0, L"AutoCAD ????"},
                                         ReleaseCase{L"a.6.0", 0, L"AutoCAD ????"},
                                         ReleaseCase{L"", 0, L"AutoCAD ????"}));

TEST(ReleaseNames, AreTheThirteenReleasesInOrder) {
    const wchar_t* const apszExpected[] = {
        L"AutoCAD ????", L"AutoCAD 2000", L"AutoCAD 2000i", L"AutoCAD 2002", L"AutoCAD 2004",
        L"AutoCAD 2005", L"AutoCAD 2006", L"AutoCAD 2007",  L"AutoCAD 2008", L"AutoCAD 2009",
        L"AutoCAD 2010", L"AutoCAD 2011", L"AutoCAD 2012",
    };
    ASSERT_EQ(13, AcadReleaseNameCount);
    for (int i = 0; i < AcadReleaseNameCount; ++i)
        EXPECT_STREQ(apszExpected[i], AcadUtils::AcadReleaseNames[i].GetString()) << i;
}

class CheckReleaseTest : public UtilitiesTest {};

TEST_F(CheckReleaseTest, OtherReleaseShowsTheWarning) {
    host().setVerNum(L"C.56.0");
    EXPECT_EQ(0, AcadUtils::CheckAcadRelease(8));
    const auto& log = host().uiLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(AcHost::UiKind::Message, log[0].kind);
    EXPECT_EQ(L"Incompatible AutoCAD Version", log[0].caption);
    EXPECT_EQ(L"This plug-in is designed to work with AutoCAD 2008 based products only",
              log[0].text);
}

TEST_F(CheckReleaseTest, SameReleaseShowsNothing) {
    host().setVerNum(L"B.0.0");
    EXPECT_EQ(1, AcadUtils::CheckAcadRelease(8));
    EXPECT_TRUE(host().uiLog().empty());
}

TEST_F(CheckReleaseTest, CodeOutsideTheTableNamesNoRelease) {
    host().setVerNum(L"B.0.0");
    EXPECT_EQ(0, AcadUtils::CheckAcadRelease(13));
    EXPECT_EQ(0, AcadUtils::CheckAcadRelease(-1));
    const auto& log = host().uiLog();
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(L"This plug-in is designed to work with AutoCAD ???? based products only",
              log[1].text);
}

TEST_F(CheckReleaseTest, ShowMessageFormatsWideText) {
    AcadUtils::ShowMessage(L"Trivane", MB_OK, L"%s has %d faces", L"Mesh", 12);
    const auto& log = host().uiLog();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(L"Trivane", log[0].caption);
    EXPECT_EQ(L"Mesh has 12 faces", log[0].text);
}

}  // namespace
