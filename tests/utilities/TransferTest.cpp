// DXF and SAT transfer: drawings imported through the host's "_dxfin", SAT
// files read into model space and written from entities.
#include "UtilitiesFixture.h"
#include "ModelSpace.h"

#include <acdbhostdb.h>
#include <dbbody.h>
#include <dbsol3d.h>
#include <winplat/strconv.h>

#include "AcadUtils.h"
#include "BodyProbe.h"
#include "HalvexACISMesh.h"
#include "CallSite.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// What the host's reader answers, for the cases a real file cannot make.
enum class ReadFake { None, NoEntities, FailAfterOne };
ReadFake g_readFake = ReadFake::None;

}  // namespace

namespace {

// How each entity stood when the writer had it: open for read and no more.
std::vector<bool> g_writtenOpenForRead;

// The unit's reads and writes pass through the host's hooks on their way.
Acad::ErrorStatus FakeAcisIn(const ACHAR* fileName, AcDbVoidPtrArray& entities,
                             const AcDbHostAcisIn& read) {
    switch (g_readFake) {
        case ReadFake::NoEntities:
            return Acad::eOk;
        case ReadFake::FailAfterOne:
            entities.append(new AcDb3dSolid);
            return Acad::eCannotRestoreFromAcisFile;
        case ReadFake::None:
            break;
    }
    return read(fileName, entities);
}

Acad::ErrorStatus WatchedAcisOut(const ACHAR* fileName, const AcDbVoidPtrArray& entities,
                                 const AcDbHostAcisOut& write) {
    g_writtenOpenForRead.clear();
    for (int i = 0; i < entities.length(); i++) {
        const AcDbEntity* pEntity = static_cast<const AcDbEntity*>(entities[i]);
        g_writtenOpenForRead.push_back(pEntity->isReadEnabled() && !pEntity->isWriteEnabled());
    }
    return write(fileName, entities);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

const char GoodDxf[] =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4\n21\n5\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";
const char BadDxf[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";

class Transfer : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        m_dir = tempDir() + "/files";
        fs::create_directory(m_dir);
        AcadUtils::SetError(L"before");
        g_readFake = ReadFake::None;
        acdbHostSetAcisInHook(FakeAcisIn);
        acdbHostSetAcisOutHook(WatchedAcisOut);
    }

    void TearDown() override {
        acdbHostSetAcisInHook(nullptr);
        acdbHostSetAcisOutHook(nullptr);
        g_readFake = ReadFake::None;
        UtilitiesTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << text;
        return m_dir + "/" + name;
    }

    // The path as the module would build it: Windows separators.
    CString Win(const std::string& name) const {
        std::wstring path = winplat::FromUtf8(m_dir + "/" + name);
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return CString(path.c_str());
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static int Entities() { return static_cast<int>(ModelSpaceIds().size()); }

    static std::vector<AcDbObjectId> ModelSpaceIds() {
        return testsupport::ModelSpaceIds(fixture::Db());
    }

    static AcDbObjectId LastEntity() {
        const std::vector<AcDbObjectId> ids = ModelSpaceIds();
        return ids.empty() ? AcDbObjectId() : ids.back();
    }

    static size_t Count(const std::wstring& text) {
        size_t n = 0;
        for (size_t at = transcript().find(text); at != std::wstring::npos;
             at = transcript().find(text, at + 1))
            ++n;
        return n;
    }

    static std::string Error() { return winplat::ToUtf8(AcadUtils::GetError().GetString()); }

    std::string m_dir;
};

TEST_F(Transfer, ImportDxfZoomsOnlyWhenAskedAndWhenItRan) {
    Write("good.dxf", GoodDxf);
    Write("bad.dxf", BadDxf);
    EXPECT_EQ(1, AcadUtils::ImportDxf(Win("good.dxf"), 0));
    EXPECT_EQ(0u, Count(L"_zoom"));
    EXPECT_EQ(1, Entities());
    EXPECT_EQ(1, AcadUtils::ImportDxf(Win("good.dxf"), 1));
    EXPECT_EQ(1u, Count(L"_zoom"));
    EXPECT_EQ(0, AcadUtils::ImportDxf(Win("bad.dxf"), 1));
    EXPECT_EQ(1u, Count(L"_zoom"));
    EXPECT_EQ(2, Entities());
    EXPECT_EQ("before", Error());
}

// model*.dxf beside a base named model.igs: model.dxf and model_top.dxf,
// not top_model.dxf; each found file imported, zoomed to and deleted.
TEST_F(Transfer, ImportDxfFilesTakesTheFilesThatBeginWithTheBaseName) {
    Write("model.dxf", GoodDxf);
    Write("model_top.dxf", GoodDxf);
    Write("top_model.dxf", GoodDxf);
    Write("model.igs", "not a drawing");
    int nCount = -1;
    EXPECT_EQ(1, AcadUtils::ImportDxfFiles(Win("model.igs"), nCount));
    EXPECT_EQ(2, nCount);
    EXPECT_EQ(2, Entities());
    EXPECT_EQ(2u, Count(L"_zoom"));
    EXPECT_EQ((std::vector<std::string>{"model.igs", "top_model.dxf"}), Files());
    EXPECT_EQ(0u, Count(L"Unable to read 2D data"));
    EXPECT_EQ("before", Error());
}

// The second of three fails: the others still come in and go, the failed
// one stays on disk, and the failure is named once.
TEST_F(Transfer, ImportDxfFilesGoesOnAfterAFailure) {
    Write("part_a.dxf", GoodDxf);
    Write("part_b.dxf", BadDxf);
    Write("part_c.dxf", GoodDxf);
    int nCount = -1;
    EXPECT_EQ(0, AcadUtils::ImportDxfFiles(Win("part"), nCount));
    EXPECT_EQ(2, nCount);
    EXPECT_EQ(2, Entities());
    EXPECT_EQ((std::vector<std::string>{"part_b.dxf"}), Files());
    EXPECT_EQ(1u, Count(L"Unable to read 2D data from part_b.dxf"));
    EXPECT_EQ(1u, Count(L"Unable to read 2D data"));
    EXPECT_EQ("before", Error());
}

TEST_F(Transfer, ImportDxfFilesWithNothingToFind) {
    Write("other.dxf", GoodDxf);
    const std::string longFolder(300, 'x');
    const struct {
        const char* name;
        CString base;
    } cases[] = {
        {"no match", Win("model.igs")},
        {"no folder", Win("absent\\model.igs")},
        // Too long to split whole: refused rather than cut to another folder.
        {"folder too long", Win(longFolder + "\\model.igs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host().clearTranscript();
        int nCount = 7;
        EXPECT_EQ(0, AcadUtils::ImportDxfFiles(c.base, nCount));
        EXPECT_EQ(0, nCount);
        EXPECT_EQ(1u, Count(L"Unable to read 2D data\n"));
    }
    EXPECT_EQ((std::vector<std::string>{"other.dxf"}), Files());
    EXPECT_EQ(0, Entities());
}

// A closed 1 x 2 x 3 box from x0 on.
ON_Mesh BoxMesh(float x0) {
    ON_Mesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.SetVertex(
            i, ON_3fPoint(x0 + (i & 1 ? 1.0f : 0.0f), i & 2 ? 2.0f : 0.0f, i & 4 ? 3.0f : 0.0f));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        mesh.SetQuad(mesh.m_F.Count(), q[0], q[1], q[2], q[3]);
    return mesh;
}

// Two boxes, at x 0 and x 5, as two bodies of one SAT file.
std::string WriteBoxesSat(const std::string& path, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(BoxMesh(0.0f));
    meshes.Append(BoxMesh(5.0f));
    EXPECT_EQ(
        1, HalvexACISMesh::MeshToSAT(meshes, CString(winplat::FromUtf8(path).c_str()),
                                     HalvexACISMesh::kWeldVertices, HalvexACISMesh::kBodyPerMesh));
    return path;
}

void ExpectExtents(const AcDbObjectId& id, const AcGePoint3d& min, const AcGePoint3d& max,
                   testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead));
    AcDbExtents extents;
    EXPECT_EQ(Acad::eOk, pEntity->getGeomExtents(extents));
    EXPECT_TRUE(extents.minPoint().isEqualTo(min, AcGeTol())) << extents.minPoint().x;
    EXPECT_TRUE(extents.maxPoint().isEqualTo(max, AcGeTol())) << extents.maxPoint().x;
    pEntity->close();
}

TEST_F(Transfer, ImportSatTransformsEveryEntityIntoModelSpace) {
    WriteBoxesSat(m_dir + "/boxes.sat");
    const AcGeMatrix3d move = AcGeMatrix3d::translation(AcGeVector3d(10, 20, 30));
    EXPECT_EQ(1, AcadUtils::ImportSat(Win("boxes.sat"), move, 1)) << Error();
    const std::vector<AcDbObjectId> ids = ModelSpaceIds();
    ASSERT_EQ(2u, ids.size());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(L"AcDb3dSolid", AcadUtils::GetEntityClassName(ids[i]));
        ExpectExtents(ids[i], {10.0 + 5 * i, 20, 30}, {11.0 + 5 * i, 22, 33});
    }
    EXPECT_EQ(1u, Count(L"_zoom"));
    EXPECT_EQ("before", Error());
}

TEST_F(Transfer, ImportSatFailures) {
    Write("garbled.sat", "700 0 1 0\n@3 abc @3 xyz @3 now\n1 1e-06 1e-10\nbody $9 -1 #\n");
    EXPECT_EQ(0, AcadUtils::ImportSat(Win("garbled.sat"), AcGeMatrix3d(), 1));
    EXPECT_NE("before", Error());
    EXPECT_EQ(0u, Count(L"_zoom")) << "a failed read does not zoom";
    EXPECT_EQ(0, AcadUtils::ImportSat(Win("absent.sat"), AcGeMatrix3d(), 0));
    EXPECT_NE("before", Error());

    // What a failed read made is released, and nothing is added.
    g_readFake = ReadFake::FailAfterOne;
    EXPECT_EQ(0, AcadUtils::ImportSat(Win("any.sat"), AcGeMatrix3d(), 1));
    EXPECT_EQ("Cannot Restore From Acis File", Error());

    // A read without entities still zooms before it says so.
    g_readFake = ReadFake::NoEntities;
    EXPECT_EQ(0, AcadUtils::ImportSat(Win("any.sat"), AcGeMatrix3d(), 1));
    EXPECT_EQ("No entites imported", Error());
    EXPECT_EQ(1u, Count(L"_zoom"));
    EXPECT_EQ(0, Entities());
}

// A solid written and read back is the same solid.
TEST_F(Transfer, ExportSatThenImportSatGivesTheSolidBack) {
    queue({L"1,2,3", L"4,6,8"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    const AcDbObjectId box = LastEntity();
    AcDbObjectIdArray ids;
    ids.append(box);
    ASSERT_EQ(1, AcadUtils::ExportSat(ids, Win("out.sat"))) << Error();
    // The writer had the solid open for read; it is closed again after.
    EXPECT_EQ(std::vector<bool>{true}, g_writtenOpenForRead);
    AcDbEntity* pWritable = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pWritable, box, AcDb::kForWrite));
    pWritable->close();
    ASSERT_EQ(1, AcadUtils::ImportSat(Win("out.sat"), AcGeMatrix3d(), 0)) << Error();
    ASSERT_EQ(2, Entities());
    ExpectExtents(LastEntity(), {1, 2, 3}, {4, 6, 8});
    AcDb3dSolid* pSolid = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pSolid, LastEntity(), AcDb::kForRead));
    bodyprobe::Measure m;
    EXPECT_TRUE(bodyprobe::Probe(pSolid->body(), m));
    pSolid->close();
    EXPECT_NEAR(3.0 * 4.0 * 5.0, m.volume, 1e-9);
    EXPECT_EQ(6, m.faces);
    EXPECT_TRUE(m.valid);
}

// An object that cannot be opened, or one without an ACIS body, writes
// nothing; every opened entity is closed (the host checks at TearDown).
TEST_F(Transfer, ExportSatRefusals) {
    queue({L"0,0,0", L"1,1,1"});
    ASSERT_EQ(RTNORM, host().runCommand(L"_BOX"));
    const AcDbObjectId box = LastEntity();
    const struct {
        const char* name;
        AcDbObjectId extra;
    } cases[] = {
        {"erased", fixture::ErasedFace()},
        {"line", fixture::PostLine({0, 0, 0}, {1, 1, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcadUtils::SetError(L"before");
        AcDbObjectIdArray ids;
        ids.append(box);
        ids.append(c.extra);
        EXPECT_EQ(0, AcadUtils::ExportSat(ids, Win("out.sat")));
        EXPECT_NE("before", Error());
        EXPECT_TRUE(Files().empty());
    }
}

}  // namespace
