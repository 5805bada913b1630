// The editor's selection: acedSSGet's prompts and answers, its direct
// modes and filters, the set calls, picks with acedEntSel, entity names.
#include <gtest/gtest.h>

#include <array>

#include "HostTest.h"
#include "acedads.h"
#include "acutads.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "CallSite.h"

namespace {

// Four entities in drawing order: a point at (1,1), a face over (4..5, 4..5),
// a line from (0,8) to (10,8), and a point at (9,1).
class Selection : public HostTest {
protected:
    // Ids are kept in posting order, which is the drawing order the expected selections use.
    AcDbObjectId point1, face, line, point2;

    void SetUp() override {
        HostTest::SetUp();
        point1 = post(new AcDbPoint(AcGePoint3d(1, 1, 0)));
        face = post(new AcDbFace(AcGePoint3d(4, 4, 0), AcGePoint3d(5, 4, 0), AcGePoint3d(5, 5, 0),
                                 AcGePoint3d(4, 5, 0)));
        line = post(new AcDbLine(AcGePoint3d(0, 8, 0), AcGePoint3d(10, 8, 0)));
        point2 = post(new AcDbPoint(AcGePoint3d(9, 1, 0)));
    }

    // Runs acedSSGet and returns its status; the set's members go to ids
    // and the set is freed.
    static int select(std::vector<AcDbObjectId>& ids, const ACHAR* mode = nullptr,
                      const void* pt1 = nullptr, const void* pt2 = nullptr,
                      const resbuf* filter = nullptr, testsupport::CallSite at = {}) {
        // The caller's call site is traced, so failures inside this helper point to the calling
        // test.
        TRACE_CALL_SITE(at);
        ids.clear();
        ads_name ss = {0, 0};
        int rc = acedSSGet(mode, pt1, pt2, filter, ss);
        // On any status other than RTNORM no set exists to read or free, and ids stays empty after
        // the clear above.
        if (rc != RTNORM)
            return rc;
        // n starts at -1, so if acedSSLength fails the loop does not run.
        Adesk::Int32 n = -1;
        EXPECT_EQ(RTNORM, acedSSLength(ss, &n));
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name ent;
            EXPECT_EQ(RTNORM, acedSSName(ss, i, ent));
            AcDbObjectId id;
            EXPECT_EQ(Acad::eOk, acdbGetObjectId(id, ent));
            ids.push_back(id);
        }
        // Each set is freed here, so the number of open sets stays low across the many calls a
        // test makes.
        EXPECT_EQ(RTNORM, acedSSFree(ss));
        return rc;
    }

    void erase(AcDbObjectId id, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbEntity* p = nullptr;
        // Opening for write is asserted, but the status of erase() itself is not checked.
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, id, AcDb::kForWrite));
        p->erase();
        p->close();
    }

    // A one-group filter on the entity type, as callers build it by hand.
    static resbuf typeFilter(const ACHAR* type) {
        // Group code 0 filters on entity type; rbnext is null, so the list ends after this one
        // group, and rstring points at the caller's text, which must outlive the filter.
        resbuf rb;
        rb.rbnext = nullptr;
        rb.restype = 0;
        rb.resval.rstring = const_cast<ACHAR*>(type);
        return rb;
    }

    // Ids are compared in order, so the tests check the order of selection as well as its members.
    typedef std::vector<AcDbObjectId> Ids;
};

TEST_F(Selection, AnswersOfTheSelectObjectsPrompt) {
    struct Case {
        const char* name;
        std::vector<std::wstring> answers;
        std::vector<int> expected;  // indices into {point1, face, line, point2}
    };
    const Case cases[] = {
        {"all in drawing order", {L"ALL", L""}, {0, 1, 2, 3}},
        {"last", {L"L", L""}, {3}},
        {"window takes what lies wholly inside", {L"W", L"0,0", L"6,6", L""}, {0, 1}},
        {"window corners in any order", {L"w", L"6,6", L"0,0", L""}, {0, 1}},
        {"crossing takes what touches", {L"C", L"3,3", L"4.5,9", L""}, {1, 2}},
        {"order is the order picked", {L"L", L"W", L"0,0", L"6,6", L""}, {3, 0, 1}},
        {"remove then add", {L"ALL", L"R", L"W", L"0,0", L"6,6", L"A", L"L", L""}, {2, 3}},
        {"removed objects added again go to the end",
         {L"ALL", L"R", L"W", L"0,0", L"6,6", L"A", L"W", L"0,0", L"6,6", L""},
         {2, 3, 0, 1}},
        {"a point picks the entity under it", {L"4.5,4.5", L""}, {1}},
        {"a duplicate is not added twice", {L"L", L"ALL", L""}, {3, 0, 1, 2}},
        {"bad input asks again", {L"bogus", L"L", L""}, {3}},
        {"a bad corner asks again", {L"W", L"nowhere", L"0,0", L"2,2", L""}, {0}},
    };
    // Window 0,0 to 6,6 holds point1 and the face wholly; crossing 3,3 to 4.5,9 touches the face
    // (x 4 to 4.5) and the line at y 8 but neither point; answers append to the set in order, skip
    // members already in it, and remove-then-add puts re-added members at the end.
    const AcDbObjectId all[] = {point1, face, line, point2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // queue hands the host the answers one per prompt; pendingInput must be zero afterwards,
        // so every queued answer, including the final Enter, was read.
        queue(c.answers);
        Ids ids;
        ASSERT_EQ(RTNORM, select(ids));
        Ids expected;
        for (int i : c.expected)
            expected.push_back(all[i]);
        EXPECT_EQ(expected, ids);
        EXPECT_EQ(0u, host().pendingInput());
    }
}

TEST_F(Selection, TranscriptShowsPromptsAndCounts) {
    // ALL finds four, then R with L finds point2 and removes it, leaving three, as the last
    // transcript line records.
    queue({L"ALL", L"R", L"L", L""});
    Ids ids;
    ASSERT_EQ(RTNORM, select(ids));
    EXPECT_TRUE(transcriptHas(L"Select objects: "))
        << std::string(transcript().begin(), transcript().end());
    EXPECT_TRUE(transcriptHas(L"4 found\n"));
    EXPECT_TRUE(transcriptHas(L"Remove objects: "));
    EXPECT_TRUE(transcriptHas(L"1 found, 1 removed, 3 total\n"));
}

TEST_F(Selection, EnterWithNothingSelectedIsAnError) {
    queue({L""});
    Ids ids;
    // Pressing Enter with an empty set returns RTERROR, and so does a window that finds nothing,
    // after the host reports 0 found.
    EXPECT_EQ(RTERROR, select(ids));
    queue({L"W", L"20,20", L"30,30", L""});  // a window that holds nothing
    EXPECT_EQ(RTERROR, select(ids));
    EXPECT_TRUE(transcriptHas(L"0 found\n"));
}

TEST_F(Selection, CancelEndsTheSelection) {
    for (const std::vector<std::wstring>& answers :
         {std::vector<std::wstring>{L"ALL", L"^C"},
          std::vector<std::wstring>{L"W", L"0,0", L"^C"}}) {
        // Cancelling at the object prompt or at a corner prompt returns RTCAN and leaves no
        // selection set open.
        queue(answers);
        Ids ids;
        EXPECT_EQ(RTCAN, select(ids));
        EXPECT_EQ(0, acedHostOpenSelectionSetCount());
    }
}

TEST_F(Selection, PreviousIsTheLastSetSelected) {
    queue({L"W", L"0,0", L"6,6", L""});
    Ids ids;
    ASSERT_EQ(RTNORM, select(ids));
    queue({L"P", L""});
    // P recalls the last set that was selected, here the window's point1 and face.
    ASSERT_EQ(RTNORM, select(ids));
    EXPECT_EQ((Ids{point1, face}), ids);
    // Erased members drop out.
    erase(point1);
    // point1 was erased just before this call, so P also works as a direct mode and drops the
    // erased member.
    ASSERT_EQ(RTNORM, select(ids, L"P"));
    EXPECT_EQ((Ids{face}), ids);
}

TEST_F(Selection, ErasedEntitiesAreNotSelectable) {
    erase(point2);
    Ids ids;
    // The erased point2 is skipped by A, and L then gives the line, the last entity that is still
    // present.
    ASSERT_EQ(RTNORM, select(ids, L"A"));
    EXPECT_EQ((Ids{point1, face, line}), ids);
    ASSERT_EQ(RTNORM, select(ids, L"L"));
    EXPECT_EQ((Ids{line}), ids);
}

TEST_F(Selection, FrozenAndOffLayersLimitWhatIsReached) {
    // point1 on a frozen layer, face on a layer that is off.
    for (auto entry : {std::make_pair(point1, L"Frozen"), std::make_pair(face, L"Off")}) {
        // Each pass makes a new layer, frozen or off, and moves one entity onto it.
        AcDbLayerTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable, AcDb::kForWrite));
        AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
        pLayer->setName(entry.second);
        if (std::wstring(entry.second) == L"Frozen")
            pLayer->setIsFrozen(true);
        else
            pLayer->setIsOff(true);
        AcDbObjectId layerId;
        ASSERT_EQ(Acad::eOk, pTable->add(layerId, pLayer));
        pLayer->close();
        pTable->close();
        AcDbEntity* p = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, entry.first, AcDb::kForWrite));
        p->setLayer(layerId);
        p->close();
    }
    Ids ids;
    // X reaches every entity; A and a prompted ALL skip the frozen point1 but keep the face on the
    // off layer; the crossing and the pick at 4.5,4.5 reach neither, so nothing is found.
    ASSERT_EQ(RTNORM, select(ids, L"X"));
    EXPECT_EQ((Ids{point1, face, line, point2}), ids);
    ASSERT_EQ(RTNORM, select(ids, L"A"));
    EXPECT_EQ((Ids{face, line, point2}), ids);
    queue({L"ALL", L""});
    ASSERT_EQ(RTNORM, select(ids));
    EXPECT_EQ((Ids{face, line, point2}), ids);
    queue({L"C", L"0,0", L"6,6", L"4.5,4.5", L""});
    EXPECT_EQ(RTERROR, select(ids));  // neither the frozen point nor the hidden face
}

TEST_F(Selection, CallersPromptsReplaceTheHosts) {
    const ACHAR* prompts[2] = {L"Select points: ", L"Remove points: "};
    queue({L"ALL", L"R", L"L", L""});
    Ids ids;
    // With mode ":$" the pointer passed as pt1 is read as two prompts, one for adding and one for
    // removing; ALL minus L leaves three ids.
    ASSERT_EQ(RTNORM, select(ids, L":$", prompts));
    EXPECT_TRUE(transcriptHas(L"Select points: "));
    EXPECT_TRUE(transcriptHas(L"Remove points: "));
    EXPECT_FALSE(transcriptHas(L"Select objects: "));
    EXPECT_EQ(3u, ids.size());
}

TEST_F(Selection, DirectModesAskNothing) {
    Ids ids;
    // Direct modes take their points from the arguments and write nothing to the transcript; C
    // over 0,0 to 6,6 finds the same two entities as W because nothing else crosses that box.
    ASSERT_EQ(RTNORM, select(ids, L"A"));
    EXPECT_EQ((Ids{point1, face, line, point2}), ids);
    ads_point lo = {0, 0, 0}, hi = {6, 6, 0};
    ASSERT_EQ(RTNORM, select(ids, L"W", lo, hi));
    EXPECT_EQ((Ids{point1, face}), ids);
    ASSERT_EQ(RTNORM, select(ids, L"C", lo, hi));
    EXPECT_EQ((Ids{point1, face}), ids);
    EXPECT_TRUE(transcript().empty());
    // The unknown mode Q fails, and so does A on the empty drawing left by the reset.
    EXPECT_EQ(RTERROR, select(ids, L"Q"));
    host().reset();  // an empty drawing
    EXPECT_EQ(RTERROR, select(ids, L"A"));
}

TEST_F(Selection, FilterOnEntityType) {
    struct Case {
        const ACHAR* type;
        Ids expected;
    };
    const Case cases[] = {
        {L"POINT", {point1, point2}},
        {L"point", {point1, point2}},
        {L"3DFACE", {face}},
        {L"LINE,3DFACE", {face, line}},
        {L"*POINT", {point1, point2}},
        {L"~POINT", {face, line}},
        {L"3DSOLID", {}},
    };
    // Type names match regardless of case, and a filter may be a comma list, a * wildcard or a ~
    // negation; a filter that matches nothing returns RTERROR with ids left empty.
    for (const Case& c : cases) {
        const std::wstring type = c.type;
        SCOPED_TRACE(std::string(type.begin(), type.end()));
        resbuf filter = typeFilter(c.type);
        Ids ids;
        int rc = select(ids, L"X", nullptr, nullptr, &filter);
        EXPECT_EQ(c.expected.empty() ? RTERROR : RTNORM, rc);
        EXPECT_EQ(c.expected, ids);
    }
}

TEST_F(Selection, FilterAppliesToPromptedAnswers) {
    resbuf filter = typeFilter(L"POINT");
    queue({L"ALL", L""});
    Ids ids;
    // The filter also applies to prompted answers: ALL finds four and two are filtered out, as the
    // transcript shows.
    int rc = select(ids, nullptr, nullptr, nullptr, &filter);
    ASSERT_EQ(RTNORM, rc);
    EXPECT_EQ((Ids{point1, point2}), ids);
    EXPECT_TRUE(transcriptHas(L"4 found\n2 were filtered out.\n"));
}

TEST_F(Selection, SetCallsRefuseBadNamesAndIndices) {
    ads_name ss;
    ASSERT_EQ(RTNORM, acedSSGet(L"A", nullptr, nullptr, nullptr, ss));
    EXPECT_EQ(1, acedHostOpenSelectionSetCount());
    ads_name ent;
    // The set from A has four members, so index 4 and index -1 both fall outside 0 to 3.
    EXPECT_EQ(RTERROR, acedSSName(ss, 4, ent));
    EXPECT_EQ(RTERROR, acedSSName(ss, -1, ent));
    ASSERT_EQ(RTNORM, acedSSFree(ss));
    Adesk::Int32 n = 0;
    // After acedSSFree the name is stale, so both length and a second free are refused, as is an
    // all-zero name.
    EXPECT_EQ(RTERROR, acedSSLength(ss, &n));  // freed
    EXPECT_EQ(RTERROR, acedSSFree(ss));
    ads_name zero = {0, 0};
    EXPECT_EQ(RTERROR, acedSSLength(zero, &n));
}

TEST_F(Selection, AtMost128SetsAreOpen) {
    // Each two-element array serves as an ads_name through data(); 128 open sets are allowed, the
    // 129th is refused, and freeing them makes room again.
    std::vector<std::array<Adesk::LongPtr, 2>> sets(128);
    for (auto& s : sets)
        ASSERT_EQ(RTNORM, acedSSGet(L"L", nullptr, nullptr, nullptr, s.data()));
    ads_name extra;
    EXPECT_EQ(RTERROR, acedSSGet(L"L", nullptr, nullptr, nullptr, extra));
    for (auto& s : sets)
        acedSSFree(s.data());
    EXPECT_EQ(RTNORM, acedSSGet(L"L", nullptr, nullptr, nullptr, extra));
    acedSSFree(extra);
}

TEST_F(Selection, EntSelPicksByPoint) {
    struct Case {
        std::wstring answer;
        int rc;
        AcDbObjectId expected;
    };
    const Case cases[] = {
        {L"4.5,4.5", RTNORM, face},
        {L"9,1,0", RTNORM, point2},
        {L"5,8", RTNORM, line},
        {L"7,5", RTERROR, AcDbObjectId::kNull},  // nothing there
        {L"9.5,7.95", RTNORM, line},             // the pick box is 0.1 here
        {L"4.5,5.09", RTNORM, face},             // within the pick box of its edge
        {L"", RTERROR, AcDbObjectId::kNull},
        {L"face", RTERROR, AcDbObjectId::kNull},
        {L"^C", RTCAN, AcDbObjectId::kNull},
    };
    // A pick finds an entity within 0.1 of it: 9.5,7.95 is 0.05 below the line at y 8, and
    // 4.5,5.09 is 0.09 above the face's top edge; 7,5 hits nothing, an empty or non-point answer
    // gives RTERROR, and ^C gives RTCAN.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer.begin(), c.answer.end()));
        queue({c.answer});
        ads_name ent = {0, 0};
        ads_point pt = {0, 0, 0};
        ASSERT_EQ(c.rc, acedEntSel(L"Pick one: ", ent, pt));
        if (c.rc == RTNORM) {
            AcDbObjectId id;
            ASSERT_EQ(Acad::eOk, acdbGetObjectId(id, ent));
            EXPECT_EQ(c.expected, id);
        }
    }
    EXPECT_TRUE(transcriptHas(L"Pick one: "));
}

TEST_F(Selection, EntSelMeasuresCurvesByTheirGeometry) {
    AcDbObjectId diagonal = post(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)));
    ads_name ent;
    ads_point pt;
    // 6,3 lies inside the diagonal's 0..10 extents but about 2.1 from the line itself, so it is
    // refused; 6,6.05 is about 0.035 away and picks it.
    queue({L"6,3"});  // inside the line's extents, far from the line itself
    EXPECT_EQ(RTERROR, acedEntSel(nullptr, ent, pt));
    queue({L"6,6.05"});
    ASSERT_EQ(RTNORM, acedEntSel(nullptr, ent, pt));
    AcDbObjectId id;
    acdbGetObjectId(id, ent);
    EXPECT_EQ(diagonal, id);
}

TEST_F(Selection, EntSelAnswersAKeywordOfInitGetOnce) {
    // The keywords apply to the next input call only: u matches Undo and returns RTKWORD, and
    // acedGetInput gives the full keyword.
    ASSERT_EQ(RTNORM, acedInitGet(0, L"Undo eXit"));
    queue({L"u", L"Undo"});
    ads_name ent;
    ads_point pt;
    ASSERT_EQ(RTKWORD, acedEntSel(nullptr, ent, pt));
    ACHAR keyword[512] = L"";
    // The second queued answer, Undo, is read by the last acedEntSel, which has no keywords left,
    // so it is refused with RTERROR.
    ASSERT_EQ(RTNORM, acedGetInput(keyword));
    EXPECT_STREQ(L"Undo", keyword);
    // The keywords applied to that call only.
    EXPECT_EQ(RTERROR, acedEntSel(nullptr, ent, pt));
}

TEST_F(Selection, EntSelReturnsThePickedPoint) {
    queue({L"4.25,4.75,3"});
    ads_name ent;
    ads_point pt = {0, 0, 0};
    // The picked point comes back with all three coordinates, including z = 3, and a null prompt
    // shows the host's default prompt.
    ASSERT_EQ(RTNORM, acedEntSel(nullptr, ent, pt));
    EXPECT_EQ(4.25, pt[0]);
    EXPECT_EQ(4.75, pt[1]);
    EXPECT_EQ(3.0, pt[2]);
    EXPECT_TRUE(transcriptHas(L"Select object: "));
}

TEST_F(Selection, EntityNamesRoundTripAndStaleOnesAreRefused) {
    ads_name name;
    // An entity name converts to an id and back; a zero name and a null id are both refused.
    ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, face));
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, acdbGetObjectId(id, name));
    EXPECT_EQ(face, id);
    ads_name zero = {0, 0};
    EXPECT_EQ(Acad::eInvalidAdsName, acdbGetObjectId(id, zero));
    EXPECT_EQ(Acad::eNullObjectId, acdbGetAdsName(name, AcDbObjectId::kNull));
    host().reset();  // the drawing that named it is gone
    // After the reset the old name is stale: converting it fails and acdbEntDel returns RTERROR.
    EXPECT_EQ(Acad::eInvalidAdsName, acdbGetObjectId(id, name));
    EXPECT_EQ(RTERROR, acdbEntDel(name));
}

TEST_F(Selection, EntDelTogglesErasure) {
    ads_name name;
    ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, line));
    // Each acdbEntDel flips erasure, so two calls restore the line.
    EXPECT_EQ(RTNORM, acdbEntDel(name));
    EXPECT_TRUE(line.isErased());
    EXPECT_EQ(RTNORM, acdbEntDel(name));
    EXPECT_FALSE(line.isErased());
    // An entity open for read elsewhere cannot be erased.
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, line, AcDb::kForRead));
    // acdbEntDel fails while the line is held open for read, and the line stays unerased.
    EXPECT_EQ(RTERROR, acdbEntDel(name));
    p->close();
    EXPECT_FALSE(line.isErased());
}

TEST_F(Selection, HighlightIsVisibleToTests) {
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    EXPECT_FALSE(acdbHostIsHighlighted(face));
    // The host keeps the highlight state itself, so it can be queried by id, and it lasts after
    // the object is closed; the line was never highlighted.
    p->highlight(AcDbFullSubentPath(), false);
    EXPECT_TRUE(acdbHostIsHighlighted(face));
    p->unhighlight();
    EXPECT_FALSE(acdbHostIsHighlighted(face));
    p->highlight();
    p->close();
    EXPECT_TRUE(acdbHostIsHighlighted(face));  // it outlasts the open
    EXPECT_FALSE(acdbHostIsHighlighted(line));
}

}  // namespace
