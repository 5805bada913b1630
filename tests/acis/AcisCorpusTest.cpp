// Every SAT body of the shared corpus reads into a valid shape with the
// topology and size its file describes; skipped when the corpus is absent.
#include "AcisFixtures.h"

#include "Corpus.h"

#include "acdbhostacis.h"
#include "DxfReader.h"

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <TopoDS_Edge.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace acistest;

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Largest distance from a face's vertices to the face's surface: the reader's
// geometry and the file's vertices must agree.
double WorstVertexOffSurface(const TopoDS_Shape& shape) {
    double worst = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        Handle(Geom_Surface) s = BRep_Tool::Surface(face);
        for (TopExp_Explorer v(face, TopAbs_VERTEX); v.More(); v.Next()) {
            gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
            GeomAPI_ProjectPointOnSurf proj(p, s);
            if (proj.NbPoints() > 0)
                worst = std::max(worst, proj.LowerDistance());
        }
    }
    return worst;
}

struct CorpusCase {
    const char* file;
    acis::BodyKind kind;
    int faces;      // -1: not checked
    double volume;  // 0: area checked instead
    double area;
    double tolerance;  // relative
};

}  // namespace

class AcisCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(AcisCorpus, ReadsIntoAValidShape) {
    const CorpusCase& c = GetParam();
    const auto path = corpus::Path(std::string("acis/") + c.file);
    SKIP_WITHOUT_CORPUS(path);
    std::string data = Slurp(path);
    const auto read = acis::ReadAcisShapes(data.data(), data.size());
    ASSERT_TRUE(read) << read.Why();
    const std::vector<acis::BodyShape>& bodies = *read;
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].kind, c.kind);
    // Built sound as it stands: no repair, and no check but for an open sheet.
    EXPECT_FALSE(bodies[0].stats.repaired);
    EXPECT_EQ(bodies[0].stats.checked, c.kind == acis::BodyKind::Sheet);
    Measure m = Measured(bodies[0].shape);
    EXPECT_TRUE(m.valid);
    if (c.faces >= 0) {
        EXPECT_EQ(m.faces, c.faces);
    }
    if (c.volume > 0) {
        EXPECT_NEAR(m.volume, c.volume, c.volume * c.tolerance);
    }
    if (c.area > 0) {
        EXPECT_NEAR(m.area, c.area, c.area * c.tolerance);
    }
    EXPECT_GT(m.area, 0);
    if (c.kind == acis::BodyKind::Solid) {
        // No solid holds more than its box.
        Bnd_Box box;
        BRepBndLib::AddOptimal(bodies[0].shape, box, false, false);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        EXPECT_GT(m.volume, 0);
        EXPECT_LE(m.volume, (x1 - x0) * (y1 - y0) * (z1 - z0) * (1 + 1e-9));
    }
    EXPECT_LT(WorstVertexOffSurface(bodies[0].shape), 1e-5);
    std::printf("%s: %d faces %d edges %d vertices, volume %.9g, area %.9g\n", c.file, m.faces,
                m.edges, m.vertices, m.volume, m.area);
}

// Every solid, body and region that the corpus drawings carry (SAT text and
// SAB bytes, in entities and blocks) reads into a valid shape without the
// repair.
TEST(AcisCorpusDrawings, EveryBodyReadsSoundWithoutTheRepair) {
    const char* const drawings[] = {
        "acis/ezdxf__3dsolids.dxf",        "acis/ezdxf__sphere.dxf",
        "acis/libredwg__example_r14.dxf",  "acis/libredwg__example_2004.dxf",
        "acis/libredwg__example_2013.dxf", "dxf/ezdxf__torus_r2000.dxf",
        "dxf/ezdxf__uncommon.dxf",         "dxf/gdsestimating__api-cw750-details.dxf"};
    SKIP_WITHOUT_CORPUS(corpus::Path(drawings[0]));
    int read = 0;
    for (const char* name : drawings) {
        SCOPED_TRACE(name);
        const std::string text = Slurp(corpus::Path(name));
        dxf::Drawing drawing;
        dxf::Error err;
        ASSERT_TRUE(dxf::Parse(text, drawing, err)) << dxf::Describe(err);
        std::vector<const dxf::Entity*> carriers;
        for (const dxf::Entity& e : drawing.entities)
            carriers.push_back(&e);
        for (const dxf::Block& b : drawing.blocks)
            for (const dxf::Entity& e : b.entities)
                carriers.push_back(&e);
        for (const dxf::Entity* e : carriers) {
            if (!e->acis)
                continue;
            SCOPED_TRACE(e->handle);
            const auto got = acis::ReadAcisShapes(e->acis->data(), e->acis->size());
            ASSERT_TRUE(got) << got.Why();
            const std::vector<acis::BodyShape>& bodies = *got;
            for (const acis::BodyShape& b : bodies) {
                EXPECT_FALSE(b.stats.repaired);
                EXPECT_TRUE(Measured(b.shape).valid);
                ++read;
            }
        }
    }
    EXPECT_GE(read, 17);
}

// The cube of side 1 less three bored holes of radius r along the axes:
// three cylinders, less the pairwise Steinmetz overlaps, plus the triple one.
constexpr double kHoleR = 0.1;
const double kThreeHoleCube =
    1.0 - (3 * M_PI * kHoleR * kHoleR - 3 * (16.0 / 3) * std::pow(kHoleR, 3) +
           8 * (2 - std::sqrt(2.0)) * std::pow(kHoleR, 3));

// The B-spline sheet's file gives a pcurve per coedge, in the surface's own
// parameters (u 0..1224.74, v 3..4): those are the ones the face carries.
TEST(AcisCorpusPcurves, FilePcurvesAreKept) {
    const auto path = corpus::Path("acis/adapy__bsplinesurfacewithknots.sat");
    SKIP_WITHOUT_CORPUS(path);
    std::string data = Slurp(path);
    const auto read = acis::ReadAcisShapes(data.data(), data.size());
    ASSERT_TRUE(read) << read.Why();
    const std::vector<acis::BodyShape>& bodies = *read;
    std::vector<gp_Pnt2d> starts;
    for (TopExp_Explorer f(bodies[0].shape, TopAbs_FACE); f.More(); f.Next())
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
            Standard_Real a, b;
            Handle(Geom2d_BSplineCurve) pc =
                Handle(Geom2d_BSplineCurve)::DownCast(BRep_Tool::CurveOnSurface(
                    TopoDS::Edge(e.Current()), TopoDS::Face(f.Current()), a, b));
            ASSERT_FALSE(pc.IsNull());
            EXPECT_EQ(pc->Degree(), 1);
            starts.push_back(pc->Pole(1));
        }
    const double u1 = 1224.7448713920001;
    const gp_Pnt2d expected[] = {{0, 3}, {u1, 3}, {u1, 4}, {0, 4}};
    ASSERT_EQ(starts.size(), 4u);
    for (const gp_Pnt2d& e : expected) {
        bool found = false;
        for (const gp_Pnt2d& p : starts)
            found = found || p.Distance(e) < 1e-6;
        EXPECT_TRUE(found) << e.X() << " " << e.Y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AcisCorpus,
    ::testing::Values(
        CorpusCase{"ezdxf__cube777.sat", acis::BodyKind::Solid, 6, 777.0 * 777 * 777, 0, 1e-9},
        CorpusCase{"inventorloader__Dice.sat", acis::BodyKind::Solid, 47, 0, 0, 0},
        CorpusCase{"meshkit__threeholecube.sat", acis::BodyKind::Solid, 12, kThreeHoleCube, 0,
                   1e-6},
        CorpusCase{"adapy__bsplinesurfacewithknots.sat", acis::BodyKind::Sheet, 1, 0, 0, 0}),
    [](const auto& info) {
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });
