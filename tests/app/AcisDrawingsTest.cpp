// Solids that real drawings and SAT files carry, exported by "Trivane": each
// drawing of the corpus read with _dxfin (each SAT file with _ACISIN), its 3D
// solids exported on ALL, and admesh finding one closed part per solid where
// the drawing has it, finer at a finer resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Corpus.h"
#include "ModelSpace.h"
#include "ModuleFixture.h"
#include "acdbhostdb.h"
#include "dbapserv.h"
#include "dbmain.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "CallSite.h"

namespace fs = std::filesystem;
using namespace trivane_test;

namespace {

struct Source {
    const char* file;  // inside the corpus folder
    int solids;        // 3D solids it brings into model space
    bool curved;       // some solid has a face that is not planar
};

class AcisExport : public ModuleTest, public ::testing::WithParamInterface<Source> {
protected:
    // Leaves only the 3D solids in model space; gives their number and the
    // box round them.
    int KeepSolids(double lo[3], double hi[3], testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        const std::vector<AcDbObjectId> ids = testsupport::ModelSpaceIds(db);
        int solids = 0;
        for (int i = 0; i < 3; ++i) {
            lo[i] = 1e300;
            hi[i] = -1e300;
        }
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* e = nullptr;
            if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk)
                continue;
            if (AcDb3dSolid::cast(e)) {
                AcDbExtents ext;
                EXPECT_EQ(Acad::eOk, e->getGeomExtents(ext));
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::min(lo[i], ext.minPoint()[i]);
                    hi[i] = std::max(hi[i], ext.maxPoint()[i]);
                }
                ++solids;
            } else {
                e->erase();
            }
            e->close();
        }
        return solids;
    }

    StlReport Export(const std::string& name, const wchar_t* resolution) {
        const fs::path stl = m_dir / name;
        Run(L"Trivane",
            {L"ALL", L"", FromUtf8(stl.string()), L"Binary", L"Resolution", resolution, L"OK"});
        return ReadWithAdmesh(stl);
    }
};

TEST_P(AcisExport, OneClosedMeshPerSolidWhereTheDrawingHasIt) {
    const Source& s = GetParam();
    const fs::path path = corpus::Path(s.file);
    SKIP_WITHOUT_CORPUS(path);
    const bool sat = path.extension() == ".sat";
    Run(sat ? L"_ACISIN" : L"_dxfin", {FromUtf8(path.string())});
    double lo[3], hi[3];
    ASSERT_EQ(s.solids, KeepSolids(lo, hi)) << ToUtf8(Transcript());

    const StlReport coarse = Export("coarse.stl", L"10");
    const StlReport fine = Export("fine.stl", L"90");
    for (const StlReport* r : {&coarse, &fine}) {
        ASSERT_TRUE(r->read) << ToUtf8(Transcript());
        EXPECT_EQ(0, r->disconnected);
        EXPECT_EQ(s.solids, r->parts);
        // Corners on the surfaces: the mesh's box is the solids' box, up to
        // the chords' sag at the coarse end.
        double size = 0;
        for (int i = 0; i < 3; ++i)
            size = std::max(size, hi[i] - lo[i]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], r->min[i], 0.02 * size + 1e-4) << i;
            EXPECT_NEAR(hi[i], r->max[i], 0.02 * size + 1e-4) << i;
        }
    }
    if (s.curved)
        EXPECT_GT(fine.facets, coarse.facets);
    else
        EXPECT_EQ(fine.facets, coarse.facets);
}

// The example drawing: five solids and a block of one placed twice, written
// by the host's own SAT writer.
TEST_F(AcisExport, TheExampleDrawing) {
    Run(L"_dxfin", {FromUtf8(TRIVANE_EXAMPLES_DIR "/solids.dxf")});
    EXPECT_NE(std::wstring::npos,
              Transcript().find(L"DXF import: 7 entities added to model space, 0 skipped."))
        << ToUtf8(Transcript());
    double lo[3], hi[3];
    ASSERT_EQ(7, KeepSolids(lo, hi));
    const StlReport r = Export("solids.stl", L"60");
    ASSERT_TRUE(r.read);
    EXPECT_EQ(0, r.disconnected);
    EXPECT_EQ(7, r.parts);
}

INSTANTIATE_TEST_SUITE_P(Corpus, AcisExport,
                         ::testing::Values(Source{"acis/ezdxf__3dsolids.dxf", 4, true},
                                           Source{"acis/ezdxf__sphere.dxf", 1, true},
                                           Source{"acis/libredwg__example_r14.dxf", 1, false},
                                           Source{"acis/libredwg__example_2004.dxf", 1, false},
                                           Source{"acis/libredwg__example_2013.dxf", 1, false},
                                           Source{"dxf/ezdxf__torus_r2000.dxf", 1, true},
                                           Source{"acis/ezdxf__cube777.sat", 1, false},
                                           Source{"acis/inventorloader__Dice.sat", 1, true},
                                           Source{"acis/meshkit__threeholecube.sat", 1, true}),
                         [](const ::testing::TestParamInfo<Source>& info) {
                             std::string n = fs::path(info.param.file).filename().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

}  // namespace
