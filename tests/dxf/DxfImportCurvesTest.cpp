// Curves, texts, multilines and hatches imported into the database: each
// kind becomes its host entity with the file's properties, and a bad one
// refuses the whole drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Corpus.h"
#include "DxfImport.h"
#include "HostTest.h"
#include "ModelSpace.h"
#include "acutads.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbhatch.h"
#include "dbmline.h"
#include "dbmtext.h"
#include "dbray.h"
#include "dbspline.h"
#include "dbsymtb.h"
#include "dbxline.h"
#include "PointsNear.h"
#include "CallSite.h"

namespace {

const double kPi = 3.14159265358979323846;

class DxfImportCurves : public HostTest {
protected:
    // Imports the text; the model-space entities, in order, opened for read.
    std::vector<AcDbEntity*> import(const std::string& text, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        dxf::ImportReport report;
        EXPECT_EQ(dxf::ImportText(db(), text, report), Acad::eOk)
            << std::string(report.error.begin(), report.error.end());
        return modelSpace();
    }

    std::vector<AcDbEntity*> modelSpace() {
        std::vector<AcDbEntity*> out = testsupport::OpenModelSpace(db());
        m_open.insert(m_open.end(), out.begin(), out.end());
        return out;
    }

    void TearDown() override {
        for (AcDbEntity* e : m_open)
            e->close();
        HostTest::TearDown();
    }

private:
    std::vector<AcDbEntity*> m_open;
};

std::string Drawing(const std::string& entities, const std::string& objects = "") {
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n" +
           (objects.empty() ? "" : "0\nSECTION\n2\nOBJECTS\n" + objects + "0\nENDSEC\n") +
           "0\nEOF\n";
}

template <class T>
T* As(AcDbEntity* e, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    T* p = T::cast(e);
    EXPECT_NE(p, nullptr) << "a "
                          << std::string(e->isA()->name(),
                                         e->isA()->name() + wcslen(e->isA()->name()));
    return p;
}

TEST_F(DxfImportCurves, CirclesArcsAndEllipsesKeepTheirGeometry) {
    auto ents = import(Drawing(
        "0\nCIRCLE\n8\nC\n62\n3\n10\n1\n20\n2\n30\n3\n40\n2.5\n39\n1\n210\n0\n220\n0\n230\n-1\n"
        "0\nARC\n10\n0\n20\n0\n40\n2\n50\n90\n51\n180\n"
        // Half an ellipse: major (4,0), ratio 0.5, parameters pi/2 to 3 pi/2.
        "0\nELLIPSE\n10\n1\n20\n1\n11\n4\n21\n0\n40\n0.5\n41\n1.5707963267948966\n42\n4."
        "71238898038469\n"
        "0\nELLIPSE\n10\n0\n20\n0\n11\n0\n21\n3\n40\n1\n41\n0\n42\n6.283185307179586\n"));
    ASSERT_EQ(ents.size(), 4u);
    auto* c = As<AcDbCircle>(ents[0]);
    ASSERT_TRUE(c);
    EXPECT_TRUE(testsupport::PointsNear(c->center(), testsupport::Xyz{-1, 2, -3}));
    EXPECT_DOUBLE_EQ(c->radius(), 2.5);
    EXPECT_EQ(c->normal(), AcGeVector3d(0, 0, -1));
    EXPECT_DOUBLE_EQ(c->thickness(), 1.0);
    EXPECT_EQ(c->colorIndex(), 3);
    auto* a = As<AcDbArc>(ents[1]);
    ASSERT_TRUE(a);
    AcGePoint3d s, e;
    a->getStartPoint(s);
    a->getEndPoint(e);
    EXPECT_TRUE(testsupport::PointsNear(s, testsupport::Xyz{0, 2, 0}));
    EXPECT_TRUE(testsupport::PointsNear(e, testsupport::Xyz{-2, 0, 0}));
    auto* el = As<AcDbEllipse>(ents[2]);
    ASSERT_TRUE(el);
    EXPECT_FALSE(el->isClosed());
    el->getStartPoint(s);
    el->getEndPoint(e);
    EXPECT_TRUE(testsupport::PointsNear(s, testsupport::Xyz{1, 3, 0}));   // centre + minor
    EXPECT_TRUE(testsupport::PointsNear(e, testsupport::Xyz{1, -1, 0}));  // centre - minor
    double t0 = 0, t1 = 0;
    el->getStartParam(t0);
    el->getEndParam(t1);
    EXPECT_NEAR(t0, kPi / 2, 1e-12);
    EXPECT_NEAR(t1, 3 * kPi / 2, 1e-12);
    auto* full = As<AcDbEllipse>(ents[3]);
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->isClosed());
}

TEST_F(DxfImportCurves, SplinesRaysAndConstructionLines) {
    auto ents = import(Drawing(
        // A rational quadratic: a quarter circle of radius 2.
        "0\nSPLINE\n70\n12\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
        "41\n1\n41\n0.7071067811865476\n41\n1\n10\n2\n20\n0\n10\n2\n20\n2\n10\n0\n20\n2\n"
        // Weights all 1: not rational.
        "0\nSPLINE\n70\n4\n71\n1\n40\n0\n40\n0\n40\n1\n40\n1\n41\n1\n41\n1\n10\n0\n20\n0\n10\n1\n20"
        "\n0\n"
        // Fit points only.
        "0\nSPLINE\n71\n3\n74\n4\n11\n0\n21\n0\n11\n1\n21\n1\n11\n2\n21\n0\n11\n3\n21\n1\n"
        "0\nRAY\n10\n1\n20\n2\n30\n3\n11\n0\n21\n0\n31\n1\n"
        "0\nXLINE\n10\n0\n20\n0\n11\n0\n21\n-2\n"));
    ASSERT_EQ(ents.size(), 5u);
    auto* q = As<AcDbSpline>(ents[0]);
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->isRational());
    EXPECT_EQ(q->degree(), 2);
    AcGePoint3d mid;
    ASSERT_EQ(q->getPointAtParam(0.5, mid), Acad::eOk);
    EXPECT_NEAR(mid.distanceTo(AcGePoint3d::kOrigin), 2.0, 1e-12);
    auto* lin = As<AcDbSpline>(ents[1]);
    ASSERT_TRUE(lin);
    EXPECT_FALSE(lin->isRational());
    auto* fit = As<AcDbSpline>(ents[2]);
    ASSERT_TRUE(fit);
    ASSERT_FALSE(fit->isNull());
    EXPECT_EQ(fit->numFitPoints(), 4);
    for (const AcGePoint3d& p : {AcGePoint3d(1, 1, 0), AcGePoint3d(2, 0, 0)}) {
        double t = 0;
        EXPECT_EQ(fit->getParamAtPoint(p, t), Acad::eOk) << p.x;
    }
    auto* ray = As<AcDbRay>(ents[3]);
    ASSERT_TRUE(ray);
    EXPECT_TRUE(testsupport::PointsNear(ray->basePoint(), testsupport::Xyz{1, 2, 3}));
    EXPECT_EQ(ray->unitDir(), AcGeVector3d(0, 0, 1));
    auto* x = As<AcDbXline>(ents[4]);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->unitDir(), AcGeVector3d(0, -1, 0));
}

TEST_F(DxfImportCurves, TextsKeepTheirStringsAndPlacement) {
    auto ents =
        import(Drawing("0\nTEXT\n10\n1\n20\n2\n40\n0.5\n50\n90\n1\nFlange \\U+00D8\n"
                       "0\nTEXT\n10\n0\n20\n0\n40\n0\n1\nstyle height\n"
                       "0\nMTEXT\n10\n5\n20\n6\n40\n2\n41\n10\n71\n5\n72\n1\n3\nfirst \n1\nlast\n"
                       "11\n0\n21\n1\n"));
    ASSERT_EQ(ents.size(), 3u);
    auto* t = As<AcDbText>(ents[0]);
    ASSERT_TRUE(t);
    ACHAR* str = t->textString();
    EXPECT_STREQ(str, L"Flange \u00d8");
    acutDelString(str);
    EXPECT_DOUBLE_EQ(t->height(), 0.5);
    EXPECT_NEAR(t->rotation(), kPi / 2, 1e-15);
    EXPECT_TRUE(testsupport::PointsNear(t->position(), testsupport::Xyz{1, 2, 0}));
    // No height in the file: the host's default stands.
    EXPECT_GT(As<AcDbText>(ents[1])->height(), 0.0);
    auto* m = As<AcDbMText>(ents[2]);
    ASSERT_TRUE(m);
    ACHAR* contents = m->contents();
    EXPECT_STREQ(contents, L"first last");
    acutDelString(contents);
    EXPECT_DOUBLE_EQ(m->textHeight(), 2.0);
    EXPECT_DOUBLE_EQ(m->width(), 10.0);
    EXPECT_EQ(m->attachment(), AcDbMText::kMiddleCenter);
    EXPECT_NEAR(m->rotation(), kPi / 2, 1e-12);
}

TEST_F(DxfImportCurves, MultilinesExplodeInTheirStyle) {
    // Three elements with round start caps and square end caps.
    const std::string objects =
        "0\nMLINESTYLE\n5\n2A\n2\nCAPPED\n70\n320\n71\n3\n49\n1\n49\n0\n49\n-1\n";
    auto ents = import(Drawing(
        "0\nMLINE\n2\nCAPPED\n340\n2A\n40\n1\n70\n1\n71\n1\n72\n3\n"
        "11\n0\n21\n0\n11\n10\n21\n0\n11\n10\n21\n10\n"
        "0\nMLINE\n2\nCAPPED\n340\n2A\n40\n1\n70\n1\n71\n13\n72\n2\n11\n0\n21\n0\n11\n5\n21\n0\n",
        objects));
    ASSERT_EQ(ents.size(), 2u);
    auto* ml = As<AcDbMline>(ents[0]);
    ASSERT_TRUE(ml);
    EXPECT_EQ(ml->styleData().numElements(), 3);
    EXPECT_EQ(ml->justification(), Mline::kZero);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(ml->explode(pieces), Acad::eOk);
    std::map<std::wstring, int> kinds;
    for (int i = 0; i < pieces.length(); ++i) {
        auto* p = static_cast<AcDbEntity*>(pieces[i]);
        ++kinds[p->isA()->name()];
        delete p;
    }
    EXPECT_EQ(kinds[L"AcDbLine"], 3 * 2 + 1);  // two segments per element, the square end cap
    EXPECT_EQ(kinds[L"AcDbArc"], 1);           // the round start cap
    // Both ends suppressed: lines only.
    auto* bare = As<AcDbMline>(ents[1]);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->supressStartCaps());
    EXPECT_TRUE(bare->supressEndCaps());
    AcDbVoidPtrArray lines;
    ASSERT_EQ(bare->explode(lines), Acad::eOk);
    EXPECT_EQ(lines.length(), 3);
    for (int i = 0; i < lines.length(); ++i)
        delete static_cast<AcDbEntity*>(lines[i]);
}

// A 10 x 10 square hatched four ways.
TEST_F(DxfImportCurves, HatchesExplodeIntoTheirPatternLines) {
    const std::string square =
        "91\n1\n92\n2\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n"
        "10\n0\n20\n10\n97\n0\n75\n0\n";
    auto ents = import(
        Drawing("0\nHATCH\n2\nSOLID\n70\n1\n" + square + "76\n1\n98\n0\n" +
                // User-defined lines every 1 at 90 degrees.
                "0\nHATCH\n2\n_USER\n70\n0\n" + square +
                "76\n0\n52\n90\n41\n1\n77\n0\n78\n1\n53\n90\n43\n0\n44\n0\n"
                "45\n-1\n46\n0\n79\n0\n98\n0\n" +
                // A pattern the host does not know, dashed: 2 drawn, 3 gap, rows every 5.
                "0\nHATCH\n2\nDASHES\n70\n0\n" + square +
                "76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n0\n"
                "45\n0\n46\n5\n79\n2\n49\n2\n49\n-3\n98\n0\n" +
                // A known pattern without definition lines: the host's own.
                "0\nHATCH\n2\nANSI31\n70\n0\n" + square + "76\n1\n52\n0\n41\n8\n77\n0\n98\n0\n"));
    ASSERT_EQ(ents.size(), 4u);
    std::vector<int> counts;
    for (AcDbEntity* e : ents) {
        auto* h = As<AcDbHatch>(e);
        ASSERT_TRUE(h);
        ASSERT_EQ(h->numLoops(), 1);
        AcDbVoidPtrArray pieces;
        Acad::ErrorStatus es = h->explode(pieces);
        counts.push_back(es == Acad::eOk ? pieces.length() : -1);
        for (int i = 0; i < pieces.length(); ++i)
            delete static_cast<AcDbEntity*>(pieces[i]);
    }
    // Solid: no lines. User lines x = 1..9. Dashed rows: y = 5 only, with
    // dashes [0,2] and [5,7]. ANSI31 at scale 8: spacing 1 across 45 degrees,
    // the 15 diagonals y - x = k sqrt(2) for |k| <= 7.
    EXPECT_EQ(counts[0], -1);
    EXPECT_EQ(counts[1], 9);
    EXPECT_EQ(counts[2], 2);
    EXPECT_EQ(counts[3], 15);
}

TEST_F(DxfImportCurves, ABadCurveLeavesTheDrawingAsItWas) {
    dxf::ImportReport report;
    const std::string text = Drawing(
        "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n"
        "0\nSPLINE\n71\n2\n40\n0\n40\n1\n10\n0\n20\n0\n10\n1\n20\n0\n");
    EXPECT_EQ(dxf::ImportText(db(), text, report), Acad::eDxfReadAborted);
    EXPECT_NE(report.error.find(L"spline degree 2"), std::wstring::npos);
    EXPECT_TRUE(modelSpace().empty());
}

// The real drawings' hatches, multilines, splines and ellipses: each explodes
// (a solid fill excepted) or evaluates, with geometry inside the drawing's
// own extents.
TEST_F(DxfImportCurves, TheCorpusCurvesExplodeAndEvaluate) {
    for (const char* file : {"gdsestimating__api-cw750-details.dxf", "libredwg__example_2000.dxf",
                             "libredwg__gh109_1.dxf"}) {
        SCOPED_TRACE(file);
        const std::filesystem::path path = corpus::Path(std::string("dxf/") + file);
        SKIP_WITHOUT_CORPUS(path);
        ASSERT_EQ(db()->dxfIn(path.wstring().c_str()), Acad::eOk);
        int exploded = 0;
        for (AcDbEntity* e : modelSpace()) {
            AcDbExtents box;
            if (e->getGeomExtents(box) != Acad::eOk)
                continue;  // rays and construction lines
            const double size = box.minPoint().distanceTo(box.maxPoint());
            AcDbVoidPtrArray pieces;
            Acad::ErrorStatus es = Acad::eNotApplicable;
            if (auto* h = AcDbHatch::cast(e)) {
                es = h->explode(pieces);
                if (h->isSolidFill()) {
                    EXPECT_EQ(es, Acad::eNotImplementedYet);
                    continue;
                }
            } else if (AcDbMline::cast(e)) {
                es = e->explode(pieces);
            } else if (auto* c = AcDbCurve::cast(e)) {
                // Splines and ellipses: the ends lie on the curve's own box.
                AcGePoint3d s, t;
                ASSERT_EQ(c->getStartPoint(s), Acad::eOk);
                ASSERT_EQ(c->getEndPoint(t), Acad::eOk);
                for (const AcGePoint3d& p : {s, t})
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_GE(p[k], box.minPoint()[k] - 1e-6 * (1 + size));
                        EXPECT_LE(p[k], box.maxPoint()[k] + 1e-6 * (1 + size));
                    }
                continue;
            } else {
                continue;
            }
            ASSERT_EQ(es, Acad::eOk) << e->isA()->name();
            ++exploded;
            for (int i = 0; i < pieces.length(); ++i) {
                auto* line = AcDbLine::cast(static_cast<AcDbEntity*>(pieces[i]));
                if (line) {
                    // Pattern lines and element lines stay inside what they came from.
                    for (const AcGePoint3d& p : {line->startPoint(), line->endPoint()})
                        for (int k = 0; k < 3; ++k) {
                            EXPECT_GE(p[k], box.minPoint()[k] - 1e-6 * (1 + size));
                            EXPECT_LE(p[k], box.maxPoint()[k] + 1e-6 * (1 + size));
                        }
                }
                delete static_cast<AcDbEntity*>(pieces[i]);
            }
        }
        EXPECT_GT(exploded, 0);
    }
}

// ezdxf draws each pattern-filled hatch of the drawing's model space; the host's
// explode of the same hatch gives lines of the same total length. (The host's
// model space also holds the hatches of block references, which ezdxf's list
// leaves out: each of its totals is matched to one of the host's. The host
// cuts the lines at chords of a boundary's arcs, 32 to an arc, hence the
// tolerance; boundaries of straight edges agree to the last digit.)
TEST_F(DxfImportCurves, PatternLinesMeasureAsEzdxfDrawsThem) {
    if (std::system(TRIVANE_PYTHON3 " -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    for (const char* file :
         {"gdsestimating__api-cw750-details.dxf", "libredwg__example_2000.dxf"}) {
        SCOPED_TRACE(file);
        const std::filesystem::path path = corpus::Path(std::string("dxf/") + file);
        SKIP_WITHOUT_CORPUS(path);
        std::vector<double> theirs;
        const std::string command =
            std::string(TRIVANE_PYTHON3 " ") + TRIVANE_EZDXF_HATCH + " '" + path.string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        double total = 0;
        while (std::fscanf(pipe, "%lf", &total) == 1)
            theirs.push_back(total);
        ASSERT_EQ(pclose(pipe), 0);
        ASSERT_FALSE(theirs.empty());

        const std::size_t before = modelSpace().size();
        ASSERT_EQ(db()->dxfIn(path.wstring().c_str()), Acad::eOk);
        const std::vector<AcDbEntity*> all = modelSpace();
        std::vector<double> ours;
        for (std::size_t k = before; k < all.size(); ++k) {
            AcDbEntity* e = all[k];
            auto* h = AcDbHatch::cast(e);
            if (!h || h->isSolidFill())
                continue;
            AcDbVoidPtrArray pieces;
            ASSERT_EQ(h->explode(pieces), Acad::eOk);
            double length = 0;
            for (int i = 0; i < pieces.length(); ++i) {
                auto* line = static_cast<AcDbLine*>(pieces[i]);
                length += line->startPoint().distanceTo(line->endPoint());
                delete line;
            }
            ours.push_back(length);
        }
        for (double t : theirs) {
            auto match = std::find_if(ours.begin(), ours.end(),
                                      [&](double o) { return std::fabs(o - t) <= 1e-4 * t; });
            EXPECT_NE(match, ours.end()) << "no hatch of the host measures " << t;
            if (match != ours.end())
                ours.erase(match);
        }
    }
}

}  // namespace
