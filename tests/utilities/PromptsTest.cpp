// Keyword questions as the user sees them, picks, and list search.
#include "UtilitiesFixture.h"

#include <string>
#include <vector>

#include <adslib.h>

#include "AcadUtils.h"

namespace {

using namespace fixture;

// ---- Yes/No ----------------------------------------------------------------

struct YesNoCase {
    const char* pszName;
    BOOL bDefault;
    std::vector<std::wstring> input;
    int nResult;
    BOOL bAnswer;
    const wchar_t* pszTranscript;
};

class GetYesNoTest : public UtilitiesTest, public testing::WithParamInterface<YesNoCase> {};

TEST_P(GetYesNoTest, AsksAndAnswers) {
    const YesNoCase& c = GetParam();
    Queue(c.input);
    BOOL bAnswer = c.bDefault;
    EXPECT_EQ(c.nResult, AcadUtils::GetYesNo(L"Continue", bAnswer));
    EXPECT_EQ(c.bAnswer, bAnswer);
    EXPECT_EQ(std::wstring(c.pszTranscript), transcript());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GetYesNoTest,
    testing::Values(
        YesNoCase{"EnterTakesYes", TRUE, {L""}, 1, TRUE, L"Continue [Yes/No] <Yes>: \n"},
        YesNoCase{"EnterTakesNo", FALSE, {L""}, 1, FALSE, L"Continue [Yes/No] <No>: \n"},
        YesNoCase{"Yes", FALSE, {L"Yes"}, 1, TRUE, L"Continue [Yes/No] <No>: Yes\n"},
        YesNoCase{"AbbreviatedYes", FALSE, {L"y"}, 1, TRUE, L"Continue [Yes/No] <No>: y\n"},
        YesNoCase{"No", TRUE, {L"N"}, 1, FALSE, L"Continue [Yes/No] <Yes>: N\n"},
        YesNoCase{"HostAsksAgainAfterANonKeyword",
                  TRUE,
                  {L"maybe", L"no"},
                  1,
                  FALSE,
                  L"Continue [Yes/No] <Yes>: maybe\nInvalid option keyword.\n"
                  L"Continue [Yes/No] <Yes>: no\n"},
        YesNoCase{"CancelKeepsTheDefault",
                  TRUE,
                  {L"^C"},
                  0,
                  TRUE,
                  L"Continue [Yes/No] <Yes>: ^C\n*Cancel*\n"}),
    [](const testing::TestParamInfo<YesNoCase>& info) { return info.param.pszName; });

// ---- Keywords -----------------------------------------------------------------

struct KeywordCase {
    const char* pszName;
    const wchar_t* pszKeywords;
    const wchar_t* pszDefault;
    std::vector<std::wstring> input;
    int nResult;
    const wchar_t* pszResult;
    const wchar_t* pszPrompt;  // what the user is shown
};

class GetKeywordTest : public UtilitiesTest, public testing::WithParamInterface<KeywordCase> {};

TEST_P(GetKeywordTest, AsksAndAnswers) {
    const KeywordCase& c = GetParam();
    Queue(c.input);
    CString strResult = L"unchanged";
    EXPECT_EQ(c.nResult, AcadUtils::GetKeyword(L"Pick", c.pszKeywords, strResult, c.pszDefault));
    EXPECT_STREQ(c.pszResult, strResult.GetString());
    EXPECT_EQ(0u, transcript().find(c.pszPrompt)) << testing::PrintToString(transcript());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, GetKeywordTest,
    testing::Values(
        KeywordCase{"TypedKeyword", L"A B", L"", {L"B"}, 1, L"B", L"Pick [A/B] : B\n"},
        KeywordCase{"AbbreviationGivesTheWholeKeyword",
                    L"Left Right",
                    L"",
                    {L"r"},
                    1,
                    L"Right",
                    L"Pick [Left/Right] : r\n"},
        KeywordCase{"EnterWithoutDefault", L"A B", L"", {L""}, 0, L"unchanged", L"Pick [A/B] : \n"},
        KeywordCase{"EnterTakesTheDefault", L"A B", L"A", {L""}, 1, L"A", L"Pick [A/B] <A>: \n"},
        KeywordCase{"TwoBlanksShowTwoSlashes", L"A  B", L"", {L"A"}, 1, L"A", L"Pick [A//B] : A\n"},
        KeywordCase{"Cancel", L"A B", L"A", {L"^C"}, 0, L"unchanged", L"Pick [A/B] <A>: ^C\n"},
        KeywordCase{"NineteenCharacterKeyword",
                    L"Short Abcdefghijklmnopqrs",
                    L"",
                    {L"Abcdefghijklmnopqrs"},
                    1,
                    L"Abcdefghijklmnopqrs",
                    L"Pick [Short/Abcdefghijklmnopqrs] : Abcdefghijklmnopqrs\n"}),
    [](const testing::TestParamInfo<KeywordCase>& info) { return info.param.pszName; });

TEST_F(UtilitiesTest, KeywordTooLongForTheAnswerIsNotAsked) {
    // Twenty characters would not fit the 20-character answer with its terminator.
    host().queueInput(L"Abcdefghijklmnopqrst");
    CString strResult = L"unchanged";
    EXPECT_EQ(0, AcadUtils::GetKeyword(L"Pick", L"Short Abcdefghijklmnopqrst", strResult, L""));
    EXPECT_STREQ(L"unchanged", strResult.GetString());
    EXPECT_TRUE(transcript().empty());
    EXPECT_EQ(1u, host().pendingInput());
}

TEST_F(UtilitiesTest, QuestionsLeaveTheLastErrorAlone) {
    AcadUtils::SetError(L"earlier failure");
    Queue({L"^C", L"^C"});
    BOOL bAnswer = TRUE;
    CString strResult;
    EXPECT_EQ(0, AcadUtils::GetYesNo(L"Continue", bAnswer));
    EXPECT_EQ(0, AcadUtils::GetKeyword(L"Pick", L"A B", strResult, L""));
    EXPECT_STREQ(L"earlier failure", AcadUtils::GetError().GetString());
}

// ---- FindString -------------------------------------------------------------------

TEST(FindString, FirstExactMatch) {
    CStringArray list;
    EXPECT_EQ(-1, AcadUtils::FindString(list, L"AcDbFace"));
    list.Add(L"AcDbFace");
    list.Add(L"AcDbLine");
    list.Add(L"AcDbLine");
    EXPECT_EQ(0, AcadUtils::FindString(list, L"AcDbFace"));
    EXPECT_EQ(1, AcadUtils::FindString(list, L"AcDbLine"));
    EXPECT_EQ(-1, AcadUtils::FindString(list, L"acdbface"));
    EXPECT_EQ(-1, AcadUtils::FindString(list, L"AcDbFace "));
    EXPECT_EQ(-1, AcadUtils::FindString(list, L""));
}

// ---- Picks ------------------------------------------------------------------------

class PickTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        // A face over (0..1, 0..1) and a line from (5, 0) to (6, 0).
        m_face = Post(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0),
                                   AcGePoint3d(0, 1, 0)));
        m_line = PostLine(AcGePoint3d(5, 0, 0), AcGePoint3d(6, 0, 0));
    }

    AcDbObjectId m_face;
    AcDbObjectId m_line;
};

TEST_F(PickTest, MissesAreAskedAgainUntilAPick) {
    Queue({L"100,100", L"", L"0.5,0.5"});
    AcDbObjectId id;
    AcGePoint3d point;
    ASSERT_EQ(1, AcadUtils::PickEntity(L"", TRUE, id, point));
    EXPECT_EQ(m_face, id);
    EXPECT_EQ(AcGePoint3d(0.5, 0.5, 0), point);
    EXPECT_TRUE(acdbHostIsHighlighted(m_face));
    EXPECT_EQ(std::wstring(L"Select an object:100,100\n\nObject not selected\n"
                           L"Select an object:\n\nObject not selected\n"
                           L"Select an object:0.5,0.5\n"),
              transcript());
}

TEST_F(PickTest, CancelLeavesIdAndPoint) {
    host().queueInput(L"^C");
    AcDbObjectId id = m_line;
    AcGePoint3d point(1, 2, 3);
    EXPECT_EQ(0, AcadUtils::PickEntity(L"Pick a face: ", TRUE, id, point));
    EXPECT_EQ(m_line, id);
    EXPECT_EQ(AcGePoint3d(1, 2, 3), point);
    EXPECT_STREQ(L"Object selection cancelled", AcadUtils::GetError().GetString());
    EXPECT_EQ(0u, transcript().find(L"Pick a face: "));
}

TEST_F(PickTest, OnlyHighlightOfExactlyOneHighlights) {
    Queue({L"0.5,0.5", L"5.5,0"});
    AcDbObjectId id;
    ASSERT_EQ(1, AcadUtils::PickEntity(L"", 2, id));
    EXPECT_FALSE(acdbHostIsHighlighted(m_face));
    ASSERT_EQ(1, AcadUtils::PickEntityOfClass(L"", 2, CString(L"AcDbLine"), id));
    EXPECT_FALSE(acdbHostIsHighlighted(m_line));
}

TEST_F(PickTest, KeywordAnswerEndsThePickWithTheCancelText) {
    // A status that is neither a pick, a miss nor a cancel gives no entity.
    AcadUtils::SetError(L"");
    acedInitGet(0, L"Undo");
    host().queueInput(L"Undo");
    AcDbObjectId id;
    EXPECT_EQ(0, AcadUtils::PickEntity(L"", TRUE, id));
    EXPECT_TRUE(id.isNull());
    EXPECT_STREQ(L"Object selection cancelled", AcadUtils::GetError().GetString());
    // Ended at once: not taken for a miss and asked again.
    EXPECT_EQ(std::wstring(L"Select an object:Undo\n"), transcript());
}

TEST_F(PickTest, OfClassRepicksUntilAListedClass) {
    Queue({L"0.5,0.5", L"5.5,0"});
    AcDbObjectId id;
    AcGePoint3d point;
    CStringArray classNames;
    classNames.Add(L"AcDbPolyFaceMesh");
    classNames.Add(L"AcDbLine");
    ASSERT_EQ(1, AcadUtils::PickEntityOfClass(L"Pick a line: ", TRUE, classNames, id, point));
    EXPECT_EQ(m_line, id);
    EXPECT_EQ(AcGePoint3d(5.5, 0, 0), point);
    EXPECT_FALSE(acdbHostIsHighlighted(m_face));  // refused picks are never highlighted
    EXPECT_TRUE(acdbHostIsHighlighted(m_line));
    EXPECT_EQ(
        std::wstring(L"Pick a line: 0.5,0.5\n\nObject was filtered out\nPick a line: 5.5,0\n"),
        transcript());
}

TEST_F(PickTest, OfClassWithEmptyListRefusesEveryPickUntilCancel) {
    Queue({L"0.5,0.5", L"5.5,0", L"^C"});
    AcDbObjectId id;
    EXPECT_EQ(0, AcadUtils::PickEntityOfClass(L"", TRUE, CStringArray(), id));
    EXPECT_STREQ(L"Object selection cancelled", AcadUtils::GetError().GetString());
    const std::wstring text = transcript();
    size_t nFiltered = 0;
    for (size_t at = text.find(L"Object was filtered out"); at != std::wstring::npos;
         at = text.find(L"Object was filtered out", at + 1))
        ++nFiltered;
    EXPECT_EQ(2u, nFiltered);
    EXPECT_FALSE(acdbHostIsHighlighted(m_face));
    EXPECT_FALSE(acdbHostIsHighlighted(m_line));
}

}  // namespace
