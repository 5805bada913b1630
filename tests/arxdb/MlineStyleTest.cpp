// Multilines in a style of their own: the element offsets, and the caps
// that an explode draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "HostTest.h"
#include "Pieces.h"
#include "dbents.h"
#include "dbmline.h"
#include "acutads.h"
#include "dbmtext.h"
#include "CallSite.h"

namespace {

class MlineStyles : public HostTest {};

using testsupport::Pieces;

// Three elements at 1, 0.25 and -1; a straight mline along x from 0 to 10.
AcDbMlineStyle ThreeLines(bool square, bool round, bool inner, testsupport::CallSite at = {}) {
    // The caller's call site is traced, so a failed expectation inside this helper points to the
    // test that called it.
    TRACE_CALL_SITE(at);
    AcDbMlineStyle style;
    // A default style already holds elements (a fresh mline reports two in the first test), so
    // they are cleared first to leave exactly the three added below.
    while (style.numElements() > 0)
        style.removeElementAt(0);
    AcCmColor c;
    int index = -1;
    // addElement reports through index where the element landed: -1.0 goes to 0, then 1.0 lands at
    // 0 ahead of it, and 0.25 lands at 1 between them, giving the order 1, 0.25, -1.
    style.addElement(index, -1.0, c, AcDbObjectId::kNull);
    style.addElement(index, 1.0, c, AcDbObjectId::kNull);
    EXPECT_EQ(0, index);  // sorted by falling offset
    style.addElement(index, 0.25, c, AcDbObjectId::kNull);
    EXPECT_EQ(1, index);
    // Each flag is set at both ends, so a case checks the caps at the start and at the end
    // together.
    style.setStartSquareCap(square);
    style.setEndSquareCap(square);
    style.setStartRoundCap(round);
    style.setEndRoundCap(round);
    style.setStartInnerArcs(inner);
    style.setEndInnerArcs(inner);
    return style;
}

TEST_F(MlineStyles, ElementsFollowTheStyleAndTheJustification) {
    const struct {
        Mline::MlineJustification just;
        // Element offsets 1, 0.25 and -1 are doubled by scale 2 to 2, 0.5 and -2; kZero keeps
        // them, kTop shifts them by -2 so the top element lies on the path, and kBottom shifts
        // them by +2 so the bottom element does.
        double ys[3];
    } cases[] = {
        {Mline::kTop, {0, -1.5, -4}}, {Mline::kZero, {2, 0.5, -2}}, {Mline::kBottom, {4, 2.5, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.just);
        AcDbMline ml;
        ASSERT_EQ(Acad::eOk, ml.setStyleData(ThreeLines(false, false, false)));
        ml.setScale(2.0);
        ml.setJustification(c.just);
        ml.appendSeg(AcGePoint3d(0, 0, 0));
        ml.appendSeg(AcGePoint3d(10, 0, 0));
        Pieces pieces;
        ASSERT_EQ(Acad::eOk, ml.explode(pieces.items));
        ASSERT_EQ(3, pieces.items.length());
        // Explode yields one line per element in style order, so piece e belongs to offset e.
        for (int e = 0; e < 3; ++e) {
            auto* line = AcDbLine::cast(pieces.at(e));
            ASSERT_NE(nullptr, line);
            EXPECT_TRUE(line->startPoint().isEqualTo(AcGePoint3d(0, c.ys[e], 0))) << e;
            EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(10, c.ys[e], 0))) << e;
        }
    }
    // setStyleData refuses a style with no elements, and the mline keeps the two elements it had.
    AcDbMline ml;
    AcDbMlineStyle empty;
    while (empty.numElements() > 0)
        empty.removeElementAt(0);
    EXPECT_EQ(Acad::eInvalidInput, ml.setStyleData(empty));
    EXPECT_EQ(2, ml.styleData().numElements());
}

TEST_F(MlineStyles, CapsAreLinesAndArcsAtTheOpenEnds) {
    const struct {
        const char* name;
        bool square, round, inner, closed, suppressStart;
        // Expected counts, traced: three element lines, plus one square cap line at each open end
        // (5), less the suppressed start (4); round caps add one arc per end; the closed
        // three-vertex path has three segments of three lines (9) and no caps.
        int lines, arcs;
    } cases[] = {
        {"no caps", false, false, false, false, false, 3, 0},
        {"square", true, false, false, false, false, 5, 0},
        {"round", false, true, false, false, false, 3, 2},
        // Three elements have no inner pair.
        {"inner arcs only", false, false, true, false, false, 3, 0},
        {"square, start suppressed", true, false, false, false, true, 4, 0},
        {"closed mlines have no caps", true, true, false, true, false, 9, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbMline ml;
        ASSERT_EQ(Acad::eOk, ml.setStyleData(ThreeLines(c.square, c.round, c.inner)));
        // With kZero at scale 1 the outer elements sit at y = 1 and y = -1 around the path on y =
        // 0.
        ml.setJustification(Mline::kZero);
        ml.appendSeg(AcGePoint3d(0, 0, 0));
        ml.appendSeg(AcGePoint3d(10, 0, 0));
        if (c.closed)
            ml.appendSeg(AcGePoint3d(10, 10, 0));
        ml.setClosedMline(c.closed);
        ml.setSupressStartCaps(c.suppressStart);
        Pieces pieces;
        ASSERT_EQ(Acad::eOk, ml.explode(pieces.items));
        std::map<std::wstring, int> kinds;
        for (int i = 0; i < pieces.items.length(); ++i)
            ++kinds[pieces.at(i)->isA()->name()];
        EXPECT_EQ(c.lines, kinds[L"AcDbLine"]);
        EXPECT_EQ(c.arcs, kinds[L"AcDbArc"]);
        // The caps follow the three element lines, so the arcs are pieces 3 and 4; they join the
        // outer elements at ±1, so the radius is 1 and the arc midpoints lie one unit beyond the
        // ends, at (-1,0) and (11,0).
        if (c.round && !c.closed) {
            // The start arc bulges back past the first vertex, the end arc on past the last.
            auto* start = AcDbArc::cast(pieces.at(3));
            auto* end = AcDbArc::cast(pieces.at(4));
            ASSERT_NE(nullptr, start);
            ASSERT_NE(nullptr, end);
            EXPECT_NEAR(1.0, start->radius(), 1e-12);
            AcGePoint3d mid;
            double t0 = 0, t1 = 0;
            start->getStartParam(t0);
            start->getEndParam(t1);
            start->getPointAtParam((t0 + t1) / 2, mid);
            EXPECT_TRUE(mid.isEqualTo(AcGePoint3d(-1, 0, 0), AcGeTol())) << mid.x << "," << mid.y;
            end->getStartParam(t0);
            end->getEndParam(t1);
            end->getPointAtParam((t0 + t1) / 2, mid);
            EXPECT_TRUE(mid.isEqualTo(AcGePoint3d(11, 0, 0), AcGeTol())) << mid.x << "," << mid.y;
        }
    }
}

TEST_F(MlineStyles, InnerArcsPairTheInnerElements) {
    AcDbMlineStyle style = ThreeLines(false, false, true);
    AcCmColor c;
    int index = -1;
    // Adding -0.25 gives elements 1, 0.25, -0.25 and -1, so 0.25 and -0.25 form the inner pair.
    style.addElement(index, -0.25, c, AcDbObjectId::kNull);
    AcDbMline ml;
    ASSERT_EQ(Acad::eOk, ml.setStyleData(style));
    ml.setJustification(Mline::kZero);
    ml.appendSeg(AcGePoint3d(0, 0, 0));
    ml.appendSeg(AcGePoint3d(0, 5, 0));
    Pieces pieces;
    ASSERT_EQ(Acad::eOk, ml.explode(pieces.items));
    // Four element lines and one inner arc per end make six pieces; the first arc follows the
    // lines, and its radius is half the 0.5 gap between the inner elements.
    ASSERT_EQ(6, pieces.items.length());
    auto* arc = AcDbArc::cast(pieces.at(4));
    ASSERT_NE(nullptr, arc);
    EXPECT_NEAR(0.25, arc->radius(), 1e-12);
}

TEST_F(MlineStyles, TextsKeepWhatTheyAreGiven) {
    AcDbMText mt;
    // The literal holds A, backslash, P and b, so the count is 4; contents() returns the same
    // escaped text in a string that the caller frees with acutDelString.
    EXPECT_EQ(4, mt.setContents(L"A\\Pb"));
    ACHAR* text = mt.contents();
    EXPECT_STREQ(L"A\\Pb", text);
    acutDelString(text);
    // A zero height and an attachment value outside the enum are both refused.
    EXPECT_EQ(Acad::eInvalidInput, mt.setTextHeight(0));
    EXPECT_EQ(Acad::eInvalidInput, mt.setAttachment(static_cast<AcDbMText::AttachmentPoint>(10)));
    // A quarter turn points the text direction along +y; flipping the normal to -z still reports
    // the same rotation.
    ASSERT_EQ(Acad::eOk, mt.setRotation(3.14159265358979323846 / 2));
    EXPECT_TRUE(mt.direction().isEqualTo(AcGeVector3d(0, 1, 0)));
    ASSERT_EQ(Acad::eOk, mt.setNormal(AcGeVector3d(0, 0, -1)));
    EXPECT_NEAR(3.14159265358979323846 / 2, mt.rotation(), 1e-12);
    EXPECT_STREQ(L"AcDbMText", mt.isA()->name());

    // The attribute keeps the tag it was given and refuses an empty one, and it counts as a kind
    // of AcDbText.
    AcDbAttribute att(AcGePoint3d(1, 2, 3), L"value", L"TAG");
    ACHAR* tag = att.tag();
    EXPECT_STREQ(L"TAG", tag);
    acutDelString(tag);
    EXPECT_EQ(Acad::eInvalidInput, att.setTag(L""));
    EXPECT_STREQ(L"AcDbAttribute", att.isA()->name());
    EXPECT_TRUE(att.isKindOf(AcDbText::desc()));
}

}  // namespace
