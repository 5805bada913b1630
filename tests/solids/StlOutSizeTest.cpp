// AcDb3dSolid::stlOut of solids far from the size and place of everyday
// drawings: a solid scaled up or down, or lying far out, is faceted as its
// shape asks, into as many facets as the same solid at unit size.
#include "SolidFixture.h"
#include "SolidTestUtil.h"
#include "StlCheck.h"

#include <cmath>

using namespace solidtest;

namespace {

class StlOutSize : public SolidHostTest {
protected:
    // Writes the solid and reads its facets back.
    stlcheck::StlFile Write(const AcDb3dSolid& solid, Acad::ErrorStatus expected = Acad::eOk) {
        EXPECT_EQ(expected, solid.stlOut(m_dir.wfile("s.stl").c_str(), Adesk::kFalse));
        return stlcheck::Read(m_dir.file("s.stl"));
    }

    TempFolder m_dir;
};

// transformBy takes a scale of 1e-9 at the least: smaller ones go in steps.
void ScaleBy(AcDb3dSolid& solid, double scale) {
    for (double left = scale; left < 1e-9; left *= 1e9, scale *= 1e9)
        ASSERT_EQ(Acad::eOk, solid.transformBy(AcGeMatrix3d::scaling(1e-9)));
    ASSERT_EQ(Acad::eOk, solid.transformBy(AcGeMatrix3d::scaling(scale)));
}

// The unit torus (tube 0.2) scaled by `scale`, its extents starting at
// `corner` on every axis. Scaled rather than made at size, so that the shape
// is the very same one.
std::unique_ptr<AcDb3dSolid> Torus(double scale, double corner) {
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(Acad::eOk, solid->createTorus(1, 0.2));
    ScaleBy(*solid, scale);
    AcDbExtents ext;
    EXPECT_EQ(Acad::eOk, solid->getGeomExtents(ext));
    MoveBy(*solid, corner - ext.minPoint().x, corner - ext.minPoint().y, corner - ext.minPoint().z);
    return solid;
}

TEST_F(StlOutSize, ATorusGetsTheSameFacetsAtAnySizeAndPlace) {
    const struct {
        const char* name;
        double scale, corner;
        double precision;  // of the file's floats beside the size; 0: none left
    } cases[] = {
        {"radius 1e10", 1e10, 0, 1e-5},
        {"radius 1e-6", 1e-6, 0, 1e-5},
        // Placed by its extents, which stand 1e-7 off: 400 times its size.
        {"radius 1e-10", 1e-10, 0, 1e-3},
        {"radius 1e10, 1e12 out", 1e10, 1e12, 1e-5},
        // Floats 1e9 out are 64 apart: the facets stay, their corners merge.
        {"radius 1, 1e9 out", 1, 1e9, 0},
    };
    for (double facetRes : {0.01, 0.5, 4.0}) {
        SCOPED_TRACE(facetRes);
        ASSERT_EQ(RTNORM, SetFacetRes(facetRes));
        const stlcheck::StlFile unit = Write(*Torus(1, 0));
        ASSERT_TRUE(unit.ok);
        const stlcheck::Shell unitShell = stlcheck::Measure(unit.facets);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const stlcheck::StlFile file = Write(*Torus(c.scale, c.corner));
            ASSERT_TRUE(file.ok);
            EXPECT_EQ(unit.facets.size(), file.facets.size());
            if (c.precision == 0)
                continue;
            const stlcheck::Shell shell = stlcheck::Measure(file.facets);
            EXPECT_EQ(0u, shell.openEdges);
            EXPECT_NEAR(unitShell.volume * std::pow(c.scale, 3), shell.volume,
                        10 * c.precision * std::fabs(shell.volume));
            // The same facets, scaled: as wide on every axis, and where the
            // solid lies (the extents it was placed by may be 1e-7 loose).
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR((unitShell.max[i] - unitShell.min[i]) * c.scale,
                            double(shell.max[i]) - shell.min[i], c.precision * c.scale);
                EXPECT_NEAR(unitShell.min[i] * c.scale + c.corner, shell.min[i],
                            c.precision * (c.scale + c.corner) + 2e-7);
            }
        }
    }
}

// A box shrunk far below the modeler's tolerance is still a box: twelve
// facets round its corners.
TEST_F(StlOutSize, ABoxScaledFarDownIsWritten) {
    for (double scale : {1e-10, 1e-30}) {
        SCOPED_TRACE(scale);
        auto box = NewBox(2, 3, 4);
        MoveBy(*box, 1, 1.5, 2);
        ScaleBy(*box, scale);
        const stlcheck::StlFile file = Write(*box);
        ASSERT_TRUE(file.ok);
        ASSERT_EQ(12u, file.facets.size());
        const stlcheck::Shell shell = stlcheck::Measure(file.facets);
        EXPECT_EQ(0u, shell.openEdges);
        EXPECT_NEAR(24 * std::pow(scale, 3), shell.volume, 1e-4 * 24 * std::pow(scale, 3));
        const double top[3] = {2, 3, 4};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(0.0f, shell.min[i]);
            EXPECT_FLOAT_EQ(static_cast<float>(top[i] * scale), shell.max[i]);
        }
    }
}

}  // namespace
