// Hatches: loops, patterns, and the lines an explode gives.
#include <gtest/gtest.h>

#include "HostTest.h"
#include "dbents.h"
#include "dbhatch.h"
#include "CallSite.h"

namespace {

class Hatch : public HostTest {
protected:
    // Corners counterclockwise from (lo,lo).
    static AcGePoint2dArray square(double lo, double hi) {
        AcGePoint2dArray pts;
        pts.append(AcGePoint2d(lo, lo));
        pts.append(AcGePoint2d(hi, lo));
        pts.append(AcGePoint2d(hi, hi));
        pts.append(AcGePoint2d(lo, hi));
        return pts;
    }

    // Explodes and returns the lines' end points; deletes the pieces.
    static std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines(const AcDbHatch& h,
                                                                  testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbVoidPtrArray pieces;
        EXPECT_EQ(Acad::eOk, h.explode(pieces));
        std::vector<std::pair<AcGePoint3d, AcGePoint3d>> out;
        // Every piece is expected to be a line; its end points are copied before it is closed.
        for (int i = 0; i < pieces.length(); ++i) {
            AcDbLine* l = AcDbLine::cast(static_cast<AcRxObject*>(pieces[i]));
            EXPECT_NE(nullptr, l);
            if (l)
                out.emplace_back(l->startPoint(), l->endPoint());
            // Closed even when the cast failed, so no piece is left behind.
            static_cast<AcDbEntity*>(pieces[i])->close();
        }
        return out;
    }
};

TEST_F(Hatch, UserDefinedLinesFillTheLoopEvenOdd) {
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kUserDefined, L"_USER"));
    // Spacing 2.5 across the square 0 to 10 gives lines at y = 2.5, 5 and 7.5; none run along the
    // edges y = 0 or y = 10.
    h.setPatternSpace(2.5);
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kExternal, square(0, 10), AcGeDoubleArray()));
    auto out = lines(h);
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(AcGePoint3d(0, 2.5, 0), out[0].first);
    EXPECT_EQ(AcGePoint3d(10, 2.5, 0), out[0].second);

    // A hole cuts the middle line in two.
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kDefault, square(4, 6), AcGeDoubleArray()));
    // The hole from 4 to 6 only crosses y = 5, splitting it into (0,5)-(4,5) and (6,5)-(10,5), so
    // there are 4 lines in all.
    out = lines(h);
    ASSERT_EQ(4u, out.size());
    EXPECT_EQ(AcGePoint3d(4, 5, 0), out[1].second);
    EXPECT_EQ(AcGePoint3d(6, 5, 0), out[2].first);

    // Double adds the crossing set of 4 vertical lines, giving 8.
    h.setPatternDouble(true);
    EXPECT_EQ(8u, lines(h).size());
}

TEST_F(Hatch, PredefinedPatternsAndTheirScale) {
    AcDbHatch h;
    ASSERT_EQ(Acad::eOk, h.setPattern(AcDbHatch::kPreDefined, L"ansi31"));
    h.setPatternScale(8.0);  // spacing 1
    // The elevation puts every line at z = 3.
    h.setElevation(3.0);
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kExternal, square(0, 2), AcGeDoubleArray()));
    auto out = lines(h);
    // 45 degree lines x - y = c, spaced 1 apart across the diagonal of length 2 sqrt 2.
    ASSERT_FALSE(out.empty());
    for (const auto& l : out) {
        EXPECT_NEAR(3.0, l.first.z, 1e-12);
        // Each line has equal rise and run, a 45 degree slope.
        EXPECT_NEAR(l.second.y - l.first.y, l.second.x - l.first.x, 1e-9);
    }
    // An unknown name is refused and the previous pattern name is kept.
    EXPECT_EQ(Acad::eInvalidInput, h.setPattern(AcDbHatch::kPreDefined, L"NOSUCH"));
    EXPECT_STREQ(L"ansi31", h.patternName());
}

TEST_F(Hatch, SolidFillHasNoLinesToExplode) {
    AcDbHatch h;
    // A new hatch is a solid fill.
    EXPECT_TRUE(h.isSolidFill());
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kExternal, square(0, 1), AcGeDoubleArray()));
    AcDbVoidPtrArray pieces;
    // A solid fill has no lines; explode reports eNotImplementedYet and leaves pieces empty.
    EXPECT_EQ(Acad::eNotImplementedYet, h.explode(pieces));
    EXPECT_TRUE(pieces.isEmpty());
}

TEST_F(Hatch, LoopsAreCheckedAndKept) {
    AcDbHatch h;
    AcGePoint2dArray one;
    one.append(AcGePoint2d(0, 0));
    // A single point is too few for a loop.
    EXPECT_EQ(Acad::eInvalidInput, h.appendLoop(AcDbHatch::kExternal, one, AcGeDoubleArray()));
    AcGeDoubleArray bulges;
    bulges.append(0.0);
    // One bulge for four vertices is refused, while an empty bulge array is accepted.
    EXPECT_EQ(Acad::eInvalidInput, h.appendLoop(AcDbHatch::kExternal, square(0, 1), bulges));
    // Refused loops leave nothing behind.
    EXPECT_EQ(0, h.numLoops());
    ASSERT_EQ(Acad::eOk, h.appendLoop(AcDbHatch::kPolyline, square(0, 1), AcGeDoubleArray()));
    Adesk::Int32 type = 0;
    AcGePoint2dArray pts;
    AcGeDoubleArray b;
    ASSERT_EQ(Acad::eOk, h.getLoopAt(0, type, pts, b));
    EXPECT_EQ(AcDbHatch::kPolyline, type);
    EXPECT_EQ(4, pts.length());
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, h.getGeomExtents(ext));
    // The extents come from the loop's corners, (0,0) to (1,1), at elevation 0.
    EXPECT_EQ(AcGePoint3d(1, 1, 0), ext.maxPoint());
}

}  // namespace
