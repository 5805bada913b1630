// Selection sets gathered into id and point lists, and their failure texts.
#include "UtilitiesFixture.h"

#include <string>

#include "AcadUtils.h"

namespace {

using namespace fixture;

class SelectionTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        m_face = PostFace();
        m_line = PostLine(AcGePoint3d(5, 0, 0), AcGePoint3d(6, 0, 0));
        m_point = Post(new AcDbPoint(AcGePoint3d(1, 2, 3)));
    }

    static size_t Count(const std::wstring& text, const std::wstring& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    AcDbObjectId m_face, m_line, m_point;
};

// ---- SelectEntities ------------------------------------------------------------

TEST_F(SelectionTest, ExportSelectionReturnsTheSetInOrderAndHighlightsIt) {
    Queue({L"ALL", L""});
    AcDbObjectIdArray ids;
    ASSERT_EQ(1, AcadUtils::SelectEntities(L"", TRUE, ids));
    ASSERT_EQ(3, ids.length());
    EXPECT_EQ(m_face, ids[0]);
    EXPECT_EQ(m_line, ids[1]);
    EXPECT_EQ(m_point, ids[2]);
    for (int i = 0; i < ids.length(); ++i)
        EXPECT_TRUE(acdbHostIsHighlighted(ids[i])) << i;
    // The host asked in its own words.
    EXPECT_EQ(0u, transcript().find(L"Select objects: "));
}

TEST_F(SelectionTest, KeepsWhatTheListHeldInFront) {
    Queue({L"L", L""});
    AcDbObjectIdArray ids;
    ids.append(m_face);
    ASSERT_EQ(1, AcadUtils::SelectEntities(L"", FALSE, ids));
    ASSERT_EQ(2, ids.length());
    EXPECT_EQ(m_face, ids[0]);
    EXPECT_EQ(m_point, ids[1]);
    EXPECT_FALSE(acdbHostIsHighlighted(m_point));
}

TEST_F(SelectionTest, NothingSelectedFailsAndLeavesTheList) {
    for (const wchar_t* pszAnswer : {L"", L"^C"}) {
        Queue({pszAnswer});
        AcadUtils::SetError(L"");
        AcDbObjectIdArray ids;
        ids.append(m_line);
        EXPECT_EQ(0, AcadUtils::SelectEntities(L"", TRUE, ids));
        EXPECT_STREQ(L"No entities selected", AcadUtils::GetError().GetString());
        ASSERT_EQ(1, ids.length());
        EXPECT_EQ(m_line, ids[0]);
    }
}

TEST_F(SelectionTest, EntityThatCannotBeOpenedIsReturnedUnhighlighted) {
    AcDbEntity* pHeld = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pHeld, m_line, AcDb::kForWrite));
    Queue({L"ALL", L""});
    AcDbObjectIdArray ids;
    EXPECT_EQ(1, AcadUtils::SelectEntities(L"", TRUE, ids));
    pHeld->close();
    EXPECT_EQ(3, ids.length());
    EXPECT_TRUE(acdbHostIsHighlighted(m_face));
    EXPECT_FALSE(acdbHostIsHighlighted(m_line));
    EXPECT_TRUE(acdbHostIsHighlighted(m_point));
}

TEST_F(SelectionTest, CallersPromptIsShownWholeUpTo254Characters) {
    const std::wstring prompt254 = std::wstring(250, L'p') + L"end:";
    Queue({L"ALL", L""});
    AcDbObjectIdArray ids;
    ASSERT_EQ(1, AcadUtils::SelectEntities(prompt254.c_str(), FALSE, ids));
    EXPECT_EQ(0u, transcript().find(prompt254 + L"ALL\n"));

    // A longer one is cut to what the prompt buffer holds.
    host().clearTranscript();
    const std::wstring prompt300 = std::wstring(254, L'q') + std::wstring(46, L'X');
    Queue({L"ALL", L""});
    ASSERT_EQ(1, AcadUtils::SelectEntities(prompt300.c_str(), FALSE, ids));
    EXPECT_EQ(0u, transcript().find(std::wstring(254, L'q') + L"ALL\n"));
    EXPECT_EQ(std::wstring::npos, transcript().find(L'X'));
}

// ---- SelectEntitiesOfClass --------------------------------------------------------

struct ClassFilterCase {
    const char* pszName;
    std::vector<const wchar_t*> classNames;
    int nResult;
    int nIds;
    const wchar_t* pszMessage;  // nullptr: nothing printed about filtering
};

class SelectOfClassTest : public SelectionTest,
                          public testing::WithParamInterface<ClassFilterCase> {};

TEST_P(SelectOfClassTest, KeepsListedClassesAndCountsTheRest) {
    const ClassFilterCase& c = GetParam();
    CStringArray classNames;
    for (const wchar_t* psz : c.classNames)
        classNames.Add(psz);
    AcadUtils::SetError(L"");
    Queue({L"ALL", L""});
    AcDbObjectIdArray ids;
    EXPECT_EQ(c.nResult,
              AcadUtils::SelectEntitiesOfClass(L"Select meshes: ", TRUE, classNames, ids));
    EXPECT_EQ(c.nIds, ids.length());
    if (c.pszMessage != nullptr)
        EXPECT_EQ(1u, Count(transcript(), c.pszMessage));
    else
        EXPECT_EQ(std::wstring::npos, transcript().find(L"were filtered out"));
    EXPECT_STREQ(c.nResult ? L"" : L"No valid objects selected", AcadUtils::GetError().GetString());
    // Highlighted exactly when kept.
    for (const AcDbObjectId& id : {m_face, m_line, m_point})
        EXPECT_EQ(ids.contains(id), acdbHostIsHighlighted(id));
}

INSTANTIATE_TEST_SUITE_P(
    Filters, SelectOfClassTest,
    testing::Values(
        ClassFilterCase{"OneListed", {L"AcDbFace"}, 1, 1, L"\n2 object(s) were filtered out\n"},
        ClassFilterCase{
            "NoneListed", {L"AcDbPolyFaceMesh"}, 0, 0, L"\n3 object(s) were filtered out\n"},
        ClassFilterCase{"AllListed", {L"AcDbPoint", L"AcDbLine", L"AcDbFace"}, 1, 3, nullptr},
        ClassFilterCase{
            "CaseMatters", {L"acdbface", L"AcDbLine"}, 1, 1, L"2 object(s) were filtered out\n"}),
    [](const testing::TestParamInfo<ClassFilterCase>& info) { return info.param.pszName; });

TEST_F(SelectionTest, OfClassCancelledSelection) {
    CStringArray classNames;
    classNames.Add(L"AcDbFace");
    Queue({L"^C"});
    AcDbObjectIdArray ids;
    EXPECT_EQ(0, AcadUtils::SelectEntitiesOfClass(L"", TRUE, classNames, ids));
    EXPECT_STREQ(L"No entities selected", AcadUtils::GetError().GetString());
    EXPECT_EQ(std::wstring::npos, transcript().find(L"filtered"));
}

// ---- SelectAll -----------------------------------------------------------------------

TEST_F(SelectionTest, SelectAllReplacesTheListWithoutAsking) {
    AcDbObjectIdArray ids;
    ids.append(m_line);
    ids.append(m_line);
    ASSERT_EQ(1, AcadUtils::SelectAll(ids));
    ASSERT_EQ(3, ids.length());
    EXPECT_EQ(m_face, ids[0]);
    EXPECT_FALSE(acdbHostIsHighlighted(m_face));
    EXPECT_TRUE(transcript().empty());
}

TEST_F(SelectionTest, SelectAllOfAnEmptyDrawing) {
    AcadUtils::DeleteEntity(m_face);
    AcadUtils::DeleteEntity(m_line);
    AcadUtils::DeleteEntity(m_point);
    AcDbObjectIdArray ids;
    ids.append(m_face);
    EXPECT_EQ(0, AcadUtils::SelectAll(ids));
    EXPECT_STREQ(L"Drawing empty", AcadUtils::GetError().GetString());
    EXPECT_EQ(1, ids.length());
}

// ---- SelectPoints ----------------------------------------------------------------------

TEST_F(SelectionTest, SelectPointsKeepsOnlyPointPositions) {
    Post(new AcDbPoint(AcGePoint3d(-4, 5.5, 0)));
    Queue({L"ALL", L""});
    AcGePoint3dArray points;
    points.append(AcGePoint3d(9, 9, 9));
    ASSERT_EQ(1, AcadUtils::SelectPoints(points));
    ASSERT_EQ(3, points.length());
    EXPECT_EQ(AcGePoint3d(9, 9, 9), points[0]);
    EXPECT_EQ(AcGePoint3d(1, 2, 3), points[1]);
    EXPECT_EQ(AcGePoint3d(-4, 5.5, 0), points[2]);
    EXPECT_EQ(0u, transcript().find(L"Select points: "));
}

TEST_F(SelectionTest, SelectPointsWhenNoPointIsPicked) {
    Queue({L"^C"});
    AcGePoint3dArray points;
    EXPECT_EQ(0, AcadUtils::SelectPoints(points));
    EXPECT_STREQ(L"No entities selected", AcadUtils::GetError().GetString());
    EXPECT_EQ(0, points.length());
}

// ---- The last-error text ------------------------------------------------------------------

TEST_F(SelectionTest, SuccessKeepsTheLastFailureText) {
    Queue({L"^C", L"ALL", L""});
    AcDbObjectIdArray ids;
    EXPECT_EQ(0, AcadUtils::SelectEntities(L"", FALSE, ids));
    EXPECT_EQ(1, AcadUtils::SelectEntities(L"", FALSE, ids));
    EXPECT_STREQ(L"No entities selected", AcadUtils::GetError().GetString());
}

}  // namespace
