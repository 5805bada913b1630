// Meshes to ACIS entities and solids through SAT files, and objects to
// solids, driven through the stand-in host.
#include "HostTest.h"

#include <dbents.h>
#include <winplat/strconv.h>

#include "AcadErrors.h"
#include "AcadSolidConvert.h"
#include "BodyProbe.h"
#include "HalvexACISMesh.h"
#include "HalvexTestHooks.h"
#include "acdbhostdb.h"
#include "CallSite.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Set by a test to spoil the SAT file after the library has written it.
bool g_bSpoilSatFile = false;
// Set by a test to have the host read no entity from a good file.
bool g_bReadNothing = false;
// The path of the last SAT file written, as the library was given it.
std::string g_lastSatPath;

}  // namespace

namespace {

// The host's reader, or none of what it reads.
Acad::ErrorStatus ReadUnlessTold(const ACHAR* fileName, AcDbVoidPtrArray& entities,
                                 const AcDbHostAcisIn& read) {
    if (g_bReadNothing)
        return Acad::eOk;
    return read(fileName, entities);
}

// Every SAT file the library writes, seen (and spoilt when told) after it.
void WatchSat(const std::string& path, bool written) {
    g_lastSatPath = path;
    if (written && g_bSpoilSatFile) {
        EXPECT_EQ(0, truncate(path.c_str(), 150));
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

ON_Mesh MeshOf(const std::vector<std::array<float, 3>>& points,
               const std::vector<std::array<int, 4>>& faces) {
    ON_Mesh mesh;
    for (const auto& p : points)
        mesh.SetVertex(mesh.m_V.Count(), ON_3fPoint(p[0], p[1], p[2]));
    for (const auto& f : faces)
        mesh.SetQuad(mesh.m_F.Count(), f[0], f[1], f[2], f[3]);
    return mesh;
}

// An octahedron off the origin, with coordinates that are no short decimals.
ON_Mesh Octahedron() {
    const float cx = 10.3f, cy = -4.7f, cz = 2.1f, r = 1.7f;
    return MeshOf({{cx + r, cy, cz},
                   {cx - r, cy, cz},
                   {cx, cy + r, cz},
                   {cx, cy - r, cz},
                   {cx, cy, cz + r},
                   {cx, cy, cz - r}},
                  {{0, 2, 4, 4},
                   {2, 1, 4, 4},
                   {1, 3, 4, 4},
                   {3, 0, 4, 4},
                   {2, 0, 5, 5},
                   {1, 2, 5, 5},
                   {3, 1, 5, 5},
                   {0, 3, 5, 5}});
}

// A box from (0,0,0) to (2,3,4) as twelve triangles.
ON_Mesh TriangleBox() {
    ON_Mesh mesh;
    for (int i = 0; i < 8; ++i)
        mesh.SetVertex(i,
                       ON_3fPoint(i & 1 ? 2.0f : 0.0f, i & 2 ? 3.0f : 0.0f, i & 4 ? 4.0f : 0.0f));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        mesh.SetTriangle(mesh.m_F.Count(), q[0], q[1], q[2]);
        mesh.SetTriangle(mesh.m_F.Count(), q[0], q[2], q[3]);
    }
    return mesh;
}

// The box without its top: open, and not flat.
ON_Mesh OpenBox() {
    ON_Mesh box = TriangleBox();
    ON_Mesh open;
    open.m_V = box.m_V;
    for (int f = 0; f < box.m_F.Count(); ++f)
        if (f != 2 && f != 3)
            open.m_F.Append(box.m_F[f]);
    return open;
}

ON_Mesh FlatSquare() {
    return MeshOf({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 2}, {0, 2, 3, 3}});
}

double MeshVolume(const ON_Mesh& mesh) {
    double six = 0.0;
    auto add = [&](int a, int b, int c) {
        const ON_3fPoint &p = mesh.m_V[a], &q = mesh.m_V[b], &r = mesh.m_V[c];
        six += double(p.x) * (double(q.y) * r.z - double(q.z) * r.y) -
               double(p.y) * (double(q.x) * r.z - double(q.z) * r.x) +
               double(p.z) * (double(q.x) * r.y - double(q.y) * r.x);
    };
    for (int f = 0; f < mesh.m_F.Count(); ++f) {
        const int* vi = mesh.m_F[f].vi;
        add(vi[0], vi[1], vi[2]);
        if (vi[2] != vi[3])
            add(vi[0], vi[2], vi[3]);
    }
    return six / 6.0;
}

bodyprobe::Measure Measured(const AcDb3dSolid* pSolid, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    bodyprobe::Measure m;
    EXPECT_TRUE(bodyprobe::Probe(pSolid->body(), m));
    return m;
}

class MeshSolid : public HostTest {
protected:
    void SetUp() override {
        // _wtempnam takes TMP before the folder the unit names.
        const char* tmp = std::getenv("TMP");
        m_bHadTmp = tmp != nullptr;
        m_oldTmp = tmp ? tmp : "";
        unsetenv("TMP");
        HostTest::SetUp();
        g_bSpoilSatFile = false;
        g_bReadNothing = false;
        g_lastSatPath.clear();
        acdbHostSetAcisInHook(ReadUnlessTold);
        halvex::SetAfterSatWriteHook(WatchSat);
        AcadSolidConvert::SetError(L"before");
    }

    void TearDown() override {
        acdbHostSetAcisInHook(nullptr);
        halvex::SetAfterSatWriteHook(nullptr);
        g_bSpoilSatFile = false;
        EXPECT_EQ(0, TempSatFiles()) << "a temporary SAT file was left behind";
        // The files went where the unit said: TEMP, under the prefix.
        if (!g_lastSatPath.empty()) {
            EXPECT_EQ(fs::path(TempFolder()), fs::path(g_lastSatPath).parent_path());
            EXPECT_EQ(0u, fs::path(g_lastSatPath).filename().string().rfind("ZYV", 0));
            EXPECT_FALSE(fs::exists(g_lastSatPath));
        }
        HostTest::TearDown();
        if (m_bHadTmp)
            setenv("TMP", m_oldTmp.c_str(), 1);
    }

    std::string TempFolder() const { return tempDir() + "/temp"; }

    // Files of the temporary name in the TEMP folder.
    int TempSatFiles() const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(TempFolder(), ec))
            n += e.path().filename().string().rfind("ZYV", 0) == 0;
        return n;
    }

    bool m_bHadTmp = false;
    std::string m_oldTmp;

    static std::string Error() { return winplat::ToUtf8(AcadSolidConvert::GetError().GetString()); }

    static void CloseAll(AcDbVoidPtrArray& entities) {
        for (int i = 0; i < entities.length(); ++i)
            static_cast<AcDbEntity*>(entities[i])->close();
        entities.setLogicalLength(0);
    }

    static AcDbObjectId PostPolyFace(const ON_Mesh& mesh, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
        EXPECT_EQ(1, AcadOnConvert::SetAcDbPolyFaceMesh(mesh, pMesh));
        return post(pMesh);
    }

    static AcDbObjectId PostBox(double size, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        EXPECT_EQ(Acad::eOk, pSolid->createBox(size, size, size));
        return post(pSolid);
    }
};

// The solid's volume is the mesh's, and faces on one plane are merged.
TEST_F(MeshSolid, ClosedMeshBecomesASolidOfItsVolume) {
    const struct {
        const char* name;
        ON_Mesh mesh;
        int faces;
    } cases[] = {{"octahedron", Octahedron(), 8}, {"box of triangles", TriangleBox(), 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        ASSERT_EQ(1, AcadSolidConvert::MeshToSolid(c.mesh, pSolid)) << Error();
        const bodyprobe::Measure m = Measured(pSolid);
        EXPECT_EQ(1, m.solids);
        EXPECT_TRUE(m.valid);
        EXPECT_EQ(c.faces, m.faces);
        EXPECT_NEAR(MeshVolume(c.mesh), m.volume, 1e-6 * m.volume);
        pSolid->close();
    }
}

// An open mesh describes no solid; the target keeps its body.
TEST_F(MeshSolid, OpenMeshLeavesTheTargetUntouched) {
    const struct {
        const char* name;
        ON_Mesh mesh;
    } cases[] = {{"flat square", FlatSquare()}, {"box without its top", OpenBox()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        ASSERT_EQ(Acad::eOk, pSolid->createBox(2, 2, 2));
        EXPECT_EQ(0, AcadSolidConvert::MeshToSolid(c.mesh, pSolid));
        EXPECT_EQ("Mesh does not describe a solid object", Error());
        EXPECT_NEAR(8.0, Measured(pSolid).volume, 1e-9);
        pSolid->close();
    }
}

// The library's refusal and the host's read failure each give their text,
// and neither leaves the file behind.
TEST_F(MeshSolid, FailuresGiveTheirTextsAndRemoveTheFile) {
    ON_Mesh bad = Octahedron();
    bad.SetTriangle(bad.m_F.Count(), 0, 1, 99);
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    EXPECT_EQ(0, AcadSolidConvert::MeshToSolid(bad, pSolid));
    EXPECT_NE(std::string::npos, Error().find("refers to vertex 99")) << Error();
    EXPECT_EQ(Error(), winplat::ToUtf8(HalvexACISMesh::GetError().GetString()));
    EXPECT_TRUE(pSolid->isNull());

    g_bSpoilSatFile = true;
    EXPECT_EQ(0, AcadSolidConvert::MeshToSolid(Octahedron(), pSolid));
    EXPECT_NE("before", Error());
    EXPECT_NE(std::string::npos, Error().find_first_not_of(' ')) << "a status text";
    EXPECT_TRUE(pSolid->isNull());
    AcDbVoidPtrArray entities;
    EXPECT_EQ(0, AcadSolidConvert::MeshToBodies(Octahedron(), entities, 1));
    CloseAll(entities);

    // A read that gives no entity describes no solid.
    g_bSpoilSatFile = false;
    g_bReadNothing = true;
    AcadSolidConvert::SetError(L"before");
    EXPECT_EQ(0, AcadSolidConvert::MeshToSolid(Octahedron(), pSolid));
    EXPECT_EQ("Mesh does not describe a solid object", Error());
    EXPECT_TRUE(pSolid->isNull());
    pSolid->close();
}

// A solid whose clean-up the host refuses, as it does when its modeller
// cannot merge the faces.
class CleanRefused : public AcDb3dSolid {
public:
    Acad::ErrorStatus cleanBody() override { return Acad::eGeneralModelingFailure; }
};

// The clean-up after the read fails: the host's status in the unit's words,
// and the file is gone all the same.
TEST_F(MeshSolid, CleanUpThatFailsGivesItsStatusText) {
    AcDb3dSolid* pSolid = new CleanRefused;
    EXPECT_EQ(0, AcadSolidConvert::MeshToSolid(TriangleBox(), pSolid));
    EXPECT_EQ("General Modeling Failure", Error());
    EXPECT_FALSE(g_lastSatPath.empty());
    pSolid->close();
}

// Each mesh of a list becomes an entity of its own with body option 1;
// a closed one a solid, an open one not.
TEST_F(MeshSolid, MeshesToBodiesAddsOneEntityPerMesh) {
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(Octahedron());
    meshes.Append(TriangleBox());
    AcDbVoidPtrArray entities;
    entities.append(nullptr);  // what the list held stays
    ASSERT_EQ(1, AcadSolidConvert::MeshesToBodies(meshes, entities, 1, 1)) << Error();
    ASSERT_EQ(3, entities.length());
    EXPECT_EQ(nullptr, entities[0]);
    entities.removeAt(0);
    for (int i = 0; i < 2; ++i)
        EXPECT_STREQ(L"AcDb3dSolid", static_cast<AcDbEntity*>(entities[i])->isA()->name());
    CloseAll(entities);

    ASSERT_EQ(1, AcadSolidConvert::MeshToBodies(OpenBox(), entities, 1)) << Error();
    ASSERT_EQ(1, entities.length());
    EXPECT_STRNE(L"AcDb3dSolid", static_cast<AcDbEntity*>(entities[0])->isA()->name());
    CloseAll(entities);

    EXPECT_EQ(0, AcadSolidConvert::MeshesToBodies(meshes, entities, 1, 7));
    EXPECT_EQ("Unknown body option 7", Error());
    EXPECT_EQ(0, entities.length());
}

// The entity readers: a polyface and a polygon mesh through their readers;
// a reader's refusal passes its unit's text on.
TEST_F(MeshSolid, PolyFaceAndPolygonMeshes) {
    const AcDbObjectId id = PostPolyFace(TriangleBox());
    AcDbPolyFaceMesh* pFaceMesh = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pFaceMesh, id, AcDb::kForRead));
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    EXPECT_EQ(1, AcadSolidConvert::PolyFaceMeshToSolid(pFaceMesh, pSolid)) << Error();
    EXPECT_NEAR(24.0, Measured(pSolid).volume, 1e-9);
    AcDbVoidPtrArray entities;
    EXPECT_EQ(1, AcadSolidConvert::PolyFaceMeshToBodies(pFaceMesh, entities)) << Error();
    EXPECT_EQ(1, entities.length());
    CloseAll(entities);
    pFaceMesh->close();

    // A 3 x 3 grid of unit squares: open.
    AcGePoint3dArray points;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            points.append(AcGePoint3d(i, j, i * j * 0.25));
    AcDbPolygonMesh* pGrid = new AcDbPolygonMesh(AcDb::kSimpleMesh, 3, 3, points, false, false);
    const AcDbObjectId gridId = post(pGrid);
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pGrid, gridId, AcDb::kForRead));
    EXPECT_EQ(0, AcadSolidConvert::PolygonMeshToSolid(pGrid, pSolid));
    EXPECT_EQ("Mesh does not describe a solid object", Error());
    EXPECT_NEAR(24.0, Measured(pSolid).volume, 1e-9);
    EXPECT_EQ(1, AcadSolidConvert::PolygonMeshToBodies(pGrid, entities)) << Error();
    EXPECT_EQ(1, entities.length());
    CloseAll(entities);
    pGrid->close();

    // An empty polyface mesh: the reader's own words.
    AcDbPolyFaceMesh* pEmpty = new AcDbPolyFaceMesh;
    AcadOnConvert::SetError(L"");
    EXPECT_EQ(0, AcadSolidConvert::PolyFaceMeshToSolid(pEmpty, pSolid));
    EXPECT_FALSE(AcadOnConvert::GetError().IsEmpty());
    EXPECT_EQ(Error(), winplat::ToUtf8(AcadOnConvert::GetError().GetString()));
    EXPECT_EQ(0, AcadSolidConvert::PolyFaceMeshToBodies(pEmpty, entities));
    EXPECT_EQ(Error(), winplat::ToUtf8(AcadOnConvert::GetError().GetString()));
    pEmpty->close();
    pSolid->close();
}

// Which objects give a solid, and with what.
TEST_F(MeshSolid, ObjectIdToSolidByClass) {
    AcDb3dSolid* pBox = new AcDb3dSolid;
    ASSERT_EQ(Acad::eOk, pBox->createBox(1, 2, 3));
    AcDbBody* pBody = new AcDbBody;
    ASSERT_EQ(Acad::eOk, pBody->setBody(pBox->body()));
    const AcDbObjectId bodyId = post(pBody);
    const AcDbObjectId boxId = post(pBox);
    const AcDbObjectId erased = PostBox(1);
    AcDbEntity* pErased = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pErased, erased, AcDb::kForWrite));
    pErased->erase();
    pErased->close();

    const struct {
        const char* name;
        AcDbObjectId id;
        int result;
        const char* text;  // nullptr: the text stays
        double volume;     // < 0: the solid stays null
    } cases[] = {
        {"3D solid", boxId, 1, nullptr, 6},
        {"body", bodyId, 1, nullptr, 6},
        {"polyface mesh", PostPolyFace(TriangleBox()), 1, nullptr, 24},
        {"empty 3D solid", post(new AcDb3dSolid), 1, nullptr, -1},
        {"line", post(new AcDbLine({0, 0, 0}, {1, 1, 1})), 0, "Object is not a mesh or solid", -1},
        {"3D face", post(new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0})), 0,
         "Object is not a mesh or solid", -1},
        {"2D solid", post(new AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0})), 0,
         "Object is not a mesh or solid", -1},
        {"erased", erased, 0, "Unable to read object", -1},
        {"null id", AcDbObjectId::kNull, 0, "Unable to read object", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcadSolidConvert::SetError(L"before");
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        EXPECT_EQ(c.result, AcadSolidConvert::ObjectIdToSolid(c.id, pSolid));
        EXPECT_EQ(c.text ? c.text : "before", Error());
        if (c.volume < 0)
            EXPECT_TRUE(pSolid->isNull());
        else
            EXPECT_NEAR(c.volume, Measured(pSolid).volume, 1e-9);
        pSolid->close();
    }
}

// A body without a modeler body gives 0 and leaves the text alone.
TEST_F(MeshSolid, BodyToSolid) {
    AcDbBody empty;
    AcDb3dSolid* pSolid = new AcDb3dSolid;
    EXPECT_EQ(0, AcadSolidConvert::BodyToSolid(&empty, pSolid));
    EXPECT_EQ("before", Error());
    AcDb3dSolid box;
    ASSERT_EQ(Acad::eOk, box.createSphere(1));
    AcDbBody body;
    ASSERT_EQ(Acad::eOk, body.setBody(box.body()));
    EXPECT_EQ(1, AcadSolidConvert::BodyToSolid(&body, pSolid));
    EXPECT_NEAR(4.0 / 3.0 * M_PI, Measured(pSolid).volume, 1e-6);
    pSolid->close();
}

}  // namespace
