// Selected objects to meshes for export: faces and meshes through the
// readers, 3D solids and bodies through the host's STL output.
#include "HalvexTestHooks.h"
#include "HostTest.h"

#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <winplat/strconv.h>

#include "AcadErrors.h"
#include "AcadSolidConvert.h"
#include "HalvexSTL.h"
#include "CallSite.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Set by a test to damage the temporary file after the host has written it
// and before the mesh-file library reads it.
bool g_bDamageTempFile = false;
// The file that the unit last read back.
std::string g_lastRead;

}  // namespace

namespace {

// Every file the unit reads back, seen (and damaged when told) before the
// library reads it.
void WatchStlRead(const std::string& path) {
    g_lastRead = path;
    if (g_bDamageTempFile) {
        EXPECT_EQ(0, truncate(g_lastRead.c_str(), 100));
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

class SolidConvert : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        m_temp = tempDir() + "/temp";  // the folder that TEMP names
        g_bDamageTempFile = false;
        halvex::SetBeforeStlReadHook(WatchStlRead);
    }

    void TearDown() override {
        halvex::SetBeforeStlReadHook(nullptr);
        g_bDamageTempFile = false;
        HostTest::TearDown();
    }

    static void SetTemp(const std::string& folder, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        std::wstring entry = L"TEMP=" + winplat::FromUtf8(folder);
        ASSERT_EQ(0, _wputenv(entry.c_str()));
    }

    // What the TEMP folder holds.
    std::vector<std::string> TempFiles() const { return FilesIn(m_temp); }

    static std::vector<std::string> FilesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().string());
        return names;
    }

    // Appends to model space with the given colour index, closes it.
    static AcDbObjectId Post(AcDbEntity* pEntity, int nColorIndex = 256,
                             testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        pEntity->setColorIndex(static_cast<Adesk::UInt16>(nColorIndex));
        AcDbBlockTableRecord* pSpace = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pSpace, Db()->currentSpaceId(), AcDb::kForWrite));
        AcDbObjectId id;
        EXPECT_EQ(Acad::eOk, pSpace->appendAcDbEntity(id, pEntity));
        pSpace->close();
        pEntity->close();
        return id;
    }

    // A box of the given size with its minimum corner at `min`.
    static AcDbObjectId PostBox(const AcGePoint3d& min, double x, double y, double z,
                                int nColorIndex = 256, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        EXPECT_EQ(Acad::eOk, pSolid->createBox(x, y, z));
        pSolid->transformBy(AcGeMatrix3d::translation(min.asVector() + AcGeVector3d(x, y, z) / 2));
        return Post(pSolid, nColorIndex);
    }

    static AcDbObjectId PostSphere(double radius, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        EXPECT_EQ(Acad::eOk, pSolid->createSphere(radius));
        return Post(pSolid);
    }

    // Model-space entities, erased ones included.
    static int SpaceCount(bool bErasedToo, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbBlockTableRecord* pSpace = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pSpace, Db()->currentSpaceId(), AcDb::kForRead));
        AcDbBlockTableRecordIterator* pIter = nullptr;
        pSpace->newIterator(pIter, true, !bErasedToo);
        int n = 0;
        for (; !pIter->done(); pIter->step(true, !bErasedToo))
            ++n;
        delete pIter;
        pSpace->close();
        return n;
    }

    static double FacetRes(testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        resbuf rb{};
        EXPECT_EQ(RTNORM, acedGetVar(L"FACETRES", &rb));
        return rb.resval.rreal;
    }

    static void SetFacetRes(double value, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        resbuf rb{};
        rb.restype = RTREAL;
        rb.resval.rreal = value;
        ASSERT_EQ(RTNORM, acedSetVar(L"FACETRES", &rb));
    }

    static int MeshOf(const AcDbObjectId& id, ON_Mesh& mesh, const double* facetRes) {
        return AcadSolidConvert::ObjectIdToMesh(id, mesh, facetRes);
    }

    static void ExpectBox(const ON_Mesh& mesh, const AcGePoint3d& min, const AcGePoint3d& max,
                          testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        double lo[3], hi[3];
        ASSERT_TRUE(mesh.GetBBox(lo, hi));
        EXPECT_NEAR(min.x, lo[0], 1e-5);
        EXPECT_NEAR(min.y, lo[1], 1e-5);
        EXPECT_NEAR(min.z, lo[2], 1e-5);
        EXPECT_NEAR(max.x, hi[0], 1e-5);
        EXPECT_NEAR(max.y, hi[1], 1e-5);
        EXPECT_NEAR(max.z, hi[2], 1e-5);
    }

    std::string m_temp;
};

AcDbObjectId PostPolyFace(int nColorIndex, bool bBeyondFloats = false,
                          testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    // Two triangles over the unit square.
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh;
    const AcGePoint3d corners[] = {
        {0, 0, 0}, {1, 0, 0}, {bBeyondFloats ? 1e308 : 1, 1, 0}, {0, 1, 0}};
    for (const AcGePoint3d& p : corners) {
        AcDbPolyFaceMeshVertex* pVertex = new AcDbPolyFaceMeshVertex(p);
        EXPECT_EQ(Acad::eOk, pMesh->appendVertex(pVertex));
        pVertex->close();
    }
    const Adesk::Int16 faces[2][4] = {{1, 2, 3, 0}, {1, 3, 4, 0}};
    for (const auto& f : faces) {
        AcDbFaceRecord* pFace = new AcDbFaceRecord(f[0], f[1], f[2], f[3]);
        EXPECT_EQ(Acad::eOk, pMesh->appendFaceRecord(pFace));
        pFace->close();
    }
    pMesh->setColorIndex(static_cast<Adesk::UInt16>(nColorIndex));
    AcDbBlockTableRecord* pSpace = nullptr;
    EXPECT_EQ(Acad::eOk, acdbOpenObject(pSpace, Db()->currentSpaceId(), AcDb::kForWrite));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, pSpace->appendAcDbEntity(id, pMesh));
    pSpace->close();
    pMesh->close();
    return id;
}

void ExpectColor(const ON_Mesh& mesh, int red, int green, int blue, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    ASSERT_EQ(1, mesh.m_C.Count());
    EXPECT_EQ(red, mesh.m_C[0].Red());
    EXPECT_EQ(green, mesh.m_C[0].Green());
    EXPECT_EQ(blue, mesh.m_C[0].Blue());
}

// One mesh an object, in the order of the ids, each with its colour once.
TEST_F(SolidConvert, FacePolyFaceAndSolidGiveThreeMeshesInOrder) {
    AcDbObjectIdArray ids;
    ids.append(Post(new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1));
    ids.append(PostPolyFace(3));
    ids.append(PostBox({1, 1, 1}, 1, 2, 3, 5));
    ON_ClassArray<ON_Mesh> meshes;
    const double facetRes = 0.5;
    EXPECT_EQ(1, AcadSolidConvert::ObjectIdsToMeshes(ids, meshes, &facetRes));
    ASSERT_EQ(3, meshes.Count());
    EXPECT_EQ(1, meshes[0].FaceCount());
    EXPECT_EQ(2, meshes[1].FaceCount());
    EXPECT_EQ(12, meshes[2].FaceCount());
    EXPECT_EQ(8, meshes[2].VertexCount());
    ExpectColor(meshes[0], 255, 0, 0);
    ExpectColor(meshes[1], 0, 255, 0);
    ExpectColor(meshes[2], 0, 0, 255);
    ExpectBox(meshes[2], {1, 1, 1}, {2, 3, 4});
}

TEST_F(SolidConvert, EmptyIdListEmptiesTheMeshList) {
    ON_ClassArray<ON_Mesh> meshes;
    meshes.AppendNew();
    meshes.AppendNew();
    AcDbObjectIdArray ids;
    EXPECT_EQ(1, AcadSolidConvert::ObjectIdsToMeshes(ids, meshes, nullptr));
    EXPECT_EQ(0, meshes.Count());
}

// Objects that give no mesh leave no entry and no message; the rest go on.
TEST_F(SolidConvert, UnconvertibleObjectsAreSkipped) {
    AcDbObjectId line = Post(new AcDbLine({0, 0, 0}, {1, 1, 1}));
    AcDbObjectId erased = Post(new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, erased, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, pEntity->erase());
    pEntity->close();

    ON_Mesh mesh;
    EXPECT_EQ(0, MeshOf(line, mesh, nullptr));
    EXPECT_STREQ(L"Entity is not a 3D Face, PolyFace Mesh, Polygon Mesh, Body or 3D Solid",
                 AcadSolidConvert::GetError().GetString());
    EXPECT_EQ(0, mesh.VertexCount());
    EXPECT_EQ(0, MeshOf(erased, mesh, nullptr));
    EXPECT_STREQ(L"Unable to read object", AcadSolidConvert::GetError().GetString());

    AcDbObjectIdArray ids;
    ids.append(line);
    ids.append(erased);
    ids.append(PostBox({0, 0, 0}, 1, 1, 1));
    ON_ClassArray<ON_Mesh> meshes;
    EXPECT_EQ(1, AcadSolidConvert::ObjectIdsToMeshes(ids, meshes, nullptr));
    ASSERT_EQ(1, meshes.Count());
    EXPECT_EQ(12, meshes[0].FaceCount());
    EXPECT_EQ(L"", AcHost::instance().transcript());
}

// Asked for them, the list operation names each object of an exported kind
// that did not convert, with the words of its own failure; other kinds and
// erased objects are no failure, and the meshes are the same as without it.
TEST_F(SolidConvert, FailuresOfExportedKindsAreListedWithTheirOwnReasons) {
    AcDbObjectId erased = Post(new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, erased, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, pEntity->erase());
    pEntity->close();

    AcDbObjectIdArray ids;
    ids.append(PostPolyFace(3, true));
    ids.append(Post(new AcDbLine({0, 0, 0}, {1, 1, 1})));
    ids.append(erased);
    ids.append(Post(new AcDbFace({0, 0, 0}, {1, 0, 0}, {0, 1, 0})));
    ids.append(Post(new AcDbBody));
    ids.append(PostBox({0, 0, 0}, 1, 1, 1));
    SetTemp(m_temp + "/missing");

    ON_ClassArray<ON_Mesh> meshes;
    ON_ClassArray<AcadSolidConvert::MeshFailure> failures;
    failures.AppendNew();
    EXPECT_EQ(1, AcadSolidConvert::ObjectIdsToMeshes(ids, meshes, nullptr, &failures));
    ASSERT_EQ(1, meshes.Count());
    EXPECT_EQ(1, meshes[0].FaceCount());

    struct Expected {
        int index;
        const wchar_t* cls;
        CString reason;
    };
    const Expected expected[] = {{0, L"AcDbPolyFaceMesh", AcadOnConvert::GetError()},
                                 {4, L"AcDbBody", L"The body holds no solid"},
                                 {5, L"AcDb3dSolid", L"Unable to write temporary file"}};
    ASSERT_EQ(3, failures.Count());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const AcadSolidConvert::MeshFailure& f = failures[i];
        EXPECT_EQ(ids[expected[i].index], f.id);
        EXPECT_STREQ(expected[i].cls, f.strClass.GetString());
        EXPECT_STREQ(expected[i].reason.GetString(), f.strReason.GetString());
        EXPECT_FALSE(f.strReason.IsEmpty());
        ACHAR szHandle[20];
        ids[expected[i].index].handle().getIntoAsciiBuffer(szHandle, 20);
        EXPECT_STREQ(szHandle, f.strHandle.GetString());
    }
    // The unit's own text is the last failure's, as without the list.
    EXPECT_STREQ(L"Unable to write temporary file", AcadSolidConvert::GetError().GetString());

    ON_ClassArray<ON_Mesh> same;
    EXPECT_EQ(1, AcadSolidConvert::ObjectIdsToMeshes(ids, same, nullptr));
    EXPECT_EQ(1, same.Count());
    EXPECT_EQ(L"", AcHost::instance().transcript());
}

// A solid already in positive space is written as it is: no copy is made.
TEST_F(SolidConvert, SolidInPositiveSpaceIsWrittenWithoutACopy) {
    AcDbObjectId id = PostBox({0, 5, 2}, 2, 2, 2);
    ON_Mesh mesh;
    ASSERT_EQ(1, MeshOf(id, mesh, nullptr));
    ExpectBox(mesh, {0, 5, 2}, {2, 7, 4});
    EXPECT_EQ(1, SpaceCount(true));
}

// A solid below the origin is written from a copy moved onto the axes; the
// copy is erased and the mesh comes back where the solid is.
TEST_F(SolidConvert, SolidBelowTheOriginIsCopiedMovedAndErased) {
    AcDbObjectId id = PostBox({-3, 5, -1}, 2, 2, 2);
    ON_Mesh mesh;
    ASSERT_EQ(1, MeshOf(id, mesh, nullptr));
    ExpectBox(mesh, {-3, 5, -1}, {-1, 7, 1});

    EXPECT_EQ(1, SpaceCount(false));
    ASSERT_EQ(2, SpaceCount(true));
    // The erased copy sits where the shift put it: (3, 0, 1) further on.
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pSpace, Db()->currentSpaceId(), AcDb::kForRead));
    AcDbBlockTableRecordIterator* pIter = nullptr;
    pSpace->newIterator(pIter, true, false);
    pIter->step(true, false);
    AcDbEntity* pCopy = nullptr;
    ASSERT_EQ(Acad::eOk, pIter->getEntity(pCopy, AcDb::kForRead, true));
    EXPECT_TRUE(pCopy->isErased());
    EXPECT_STREQ(L"AcDb3dSolid", pCopy->isA()->name());
    AcDbExtents extents;
    ASSERT_EQ(Acad::eOk, pCopy->getGeomExtents(extents));
    EXPECT_NEAR(0, extents.minPoint().x, 1e-9);
    EXPECT_NEAR(5, extents.minPoint().y, 1e-9);
    EXPECT_NEAR(0, extents.minPoint().z, 1e-9);
    pCopy->close();
    delete pIter;
    pSpace->close();

    // The solid itself did not move.
    AcDbEntity* pSolid = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pSolid, id, AcDb::kForRead));
    ASSERT_EQ(Acad::eOk, pSolid->getGeomExtents(extents));
    EXPECT_NEAR(-3, extents.minPoint().x, 1e-9);
    pSolid->close();
}

// The chosen resolution faces the solid; the user's FACETRES comes back.
TEST_F(SolidConvert, FacetResIsAppliedAndRestored) {
    AcDbObjectId id = PostSphere(3);
    SetFacetRes(2.0);
    int faces[3] = {};
    const double resolutions[3] = {0.01, 2.0, 10.0};
    for (int i = 0; i < 3; ++i) {
        ON_Mesh mesh;
        ASSERT_EQ(1, MeshOf(id, mesh, &resolutions[i]));
        EXPECT_EQ(2.0, FacetRes());
        faces[i] = mesh.FaceCount();
    }
    EXPECT_LT(faces[0], faces[1]);
    EXPECT_LT(faces[1], faces[2]);

    // No resolution: the user's FACETRES is used and left alone.
    ON_Mesh mesh;
    ASSERT_EQ(1, MeshOf(id, mesh, nullptr));
    EXPECT_EQ(faces[1], mesh.FaceCount());
    EXPECT_EQ(2.0, FacetRes());
}

// When the host cannot write the temporary file the unit says so, restores
// FACETRES and leaves no copy in the drawing.
TEST_F(SolidConvert, UnwritableTempFolderFailsCleanly) {
    SetTemp(m_temp + "/missing");
    SetFacetRes(2.0);
    const double facetRes = 0.5;
    const AcGePoint3d minima[] = {{1, 1, 1}, {-1, -1, -1}};
    for (const AcGePoint3d& min : minima) {
        AcDbObjectId id = PostBox(min, 1, 1, 1);
        ON_Mesh mesh;
        EXPECT_EQ(0, MeshOf(id, mesh, &facetRes));
        EXPECT_STREQ(L"Unable to write temporary file", AcadSolidConvert::GetError().GetString());
        EXPECT_EQ(2.0, FacetRes());
        EXPECT_EQ(0, mesh.VertexCount());
    }
    EXPECT_EQ(2, SpaceCount(false));
}

// A copy that model space will not take (here: it is open for read
// elsewhere) is deleted, and the unit says it could not process the solid.
TEST_F(SolidConvert, CopyThatCannotBeAppendedIsDeleted) {
    AcDbObjectId id = PostBox({-1, 0, 0}, 1, 1, 1);
    SetFacetRes(2.0);
    const double facetRes = 0.5;
    AcDbBlockTableRecord* pSpace = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pSpace, Db()->currentSpaceId(), AcDb::kForRead));
    const int nOpenBefore = acdbHostOpenObjectCount();
    ON_Mesh mesh;
    EXPECT_EQ(0, MeshOf(id, mesh, &facetRes));
    EXPECT_EQ(nOpenBefore, acdbHostOpenObjectCount());
    pSpace->close();
    EXPECT_STREQ(L"Error processing solid", AcadSolidConvert::GetError().GetString());
    EXPECT_EQ(2.0, FacetRes());
    EXPECT_EQ(1, SpaceCount(true));
    EXPECT_TRUE(TempFiles().empty());
}

// The temporary file goes after a good read and stays after a failed one,
// private to the user.
TEST_F(SolidConvert, TempFileRemovedAfterReadKeptAfterFailedRead) {
    AcDbObjectId id = PostBox({0, 0, 0}, 1, 1, 1);
    ON_Mesh mesh;
    ASSERT_EQ(1, MeshOf(id, mesh, nullptr));
    EXPECT_EQ(m_temp, fs::path(g_lastRead).parent_path().string());
    EXPECT_TRUE(TempFiles().empty());

    SetFacetRes(2.0);
    const double facetRes = 0.5;
    g_bDamageTempFile = true;
    EXPECT_EQ(0, MeshOf(id, mesh, &facetRes));
    EXPECT_EQ(std::vector<std::string>{g_lastRead}, TempFiles());
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(g_lastRead).permissions() & fs::perms::all);
    EXPECT_STREQ(HalvexSTL::GetError().GetString(), AcadSolidConvert::GetError().GetString());
    EXPECT_FALSE(AcadSolidConvert::GetError().IsEmpty());
    EXPECT_EQ(2.0, FacetRes());
}

// Without TEMP the file goes to the user's private temporary folder.
TEST_F(SolidConvert, WithoutTempThePrivateFolderServes) {
    const char* pszTmp = std::getenv("TMP");
    const std::string oldTmp = pszTmp ? pszTmp : "";
    unsetenv("TEMP");
    unsetenv("TMP");
    struct RestoreTmp {
        const char* pszOld;
        std::string value;
        ~RestoreTmp() {
            if (pszOld)
                setenv("TMP", value.c_str(), 1);
        }
    } restore{pszTmp, oldTmp};
    const wchar_t* pszTemp = _wgetenv(L"temp");
    ASSERT_NE(nullptr, pszTemp);
    const std::string folder = winplat::ToNativePath(pszTemp);
    EXPECT_EQ(fs::perms::owner_all, fs::status(folder).permissions() & (fs::perms::all));

    AcDbObjectId id = PostBox({-1, -1, -1}, 1, 1, 1);
    ON_Mesh mesh;
    ASSERT_EQ(1, MeshOf(id, mesh, nullptr));
    ExpectBox(mesh, {-1, -1, -1}, {0, 0, 0});
    EXPECT_EQ(folder, fs::path(g_lastRead).parent_path().string());
    EXPECT_FALSE(fs::exists(g_lastRead));
}

// A solid whose output fails with the given status, as one the modeler
// cannot facet or a disk that fills up would.
class FailingSolid : public AcDb3dSolid {
public:
    explicit FailingSolid(Acad::ErrorStatus es) : m_es(es) {}
    Acad::ErrorStatus stlOut(const ACHAR*, Adesk::Boolean, double) const override { return m_es; }

private:
    Acad::ErrorStatus m_es;
};

// The reason names what failed: a file that could not be written in the
// unit's own words, a solid that could not be faceted in the host's.
TEST_F(SolidConvert, FailedOutputNamesWhatFailed) {
    const struct {
        Acad::ErrorStatus es;
        const wchar_t* reason;
    } cases[] = {
        {Acad::eGeneralModelingFailure, L"General Modeling Failure"},
        {Acad::eDegenerateGeometry, L"Degenerate Geometry"},
        {Acad::eFileAccessErr, L"Unable to write temporary file"},
        {Acad::eOutOfDisk, L"Unable to write temporary file"},
        // A status without words of its own says no less than before.
        {static_cast<Acad::ErrorStatus>(143), L"Unable to write temporary file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.es));
        FailingSolid* pSolid = new FailingSolid(c.es);
        ASSERT_EQ(Acad::eOk, pSolid->createBox(1, 1, 1));
        // Above the origin: the unit writes the solid itself, not a copy.
        pSolid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(1, 1, 1)));
        AcDbObjectId id = Post(pSolid);
        ON_Mesh mesh;
        EXPECT_EQ(0, MeshOf(id, mesh, nullptr));
        EXPECT_STREQ(c.reason, AcadSolidConvert::GetError().GetString());
        EXPECT_TRUE(TempFiles().empty());
    }
}

// A solid scaled far below the modeler's tolerance is no less a solid: it
// is faceted where it lies, above the origin or below it (near it: the
// mesh's floats could not tell its corners apart further out).
TEST_F(SolidConvert, SolidScaledFarDownIsExported) {
    for (const AcGePoint3d& min : {AcGePoint3d(0, 0, 0), AcGePoint3d(-3e-10, 1e-9, -1e-10)}) {
        AcDb3dSolid* pSolid = new AcDb3dSolid;
        ASSERT_EQ(Acad::eOk, pSolid->createBox(2, 2, 2));
        ASSERT_EQ(Acad::eOk, pSolid->transformBy(AcGeMatrix3d::scaling(1e-9)));
        ASSERT_EQ(Acad::eOk, pSolid->transformBy(AcGeMatrix3d::scaling(0.1)));
        pSolid->transformBy(
            AcGeMatrix3d::translation(min.asVector() + AcGeVector3d(1, 1, 1) * 1e-10));
        AcDbObjectId id = Post(pSolid);
        ON_Mesh mesh;
        ASSERT_EQ(1, MeshOf(id, mesh, nullptr)) << AcadSolidConvert::GetError().GetString();
        EXPECT_EQ(12, mesh.FaceCount());
        double lo[3], hi[3];
        ASSERT_TRUE(mesh.GetBBox(lo, hi));
        const double at[3] = {min.x, min.y, min.z};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(at[i], lo[i], 1e-14);
            EXPECT_NEAR(2e-10, hi[i] - lo[i], 1e-14);
        }
    }
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SolidConvert, NullSolidReportsItsExtentsStatus) {
    AcDbObjectId id = Post(new AcDb3dSolid);
    ON_Mesh mesh;
    EXPECT_EQ(0, MeshOf(id, mesh, nullptr));
    EXPECT_STREQ(AcadErrors::ErrorStatusText(Acad::eNullExtents).GetString(),
                 AcadSolidConvert::GetError().GetString());
}

// A body is faceted through a solid made from its modeler body; a body with
// none gives no mesh and no new error text.
TEST_F(SolidConvert, BodiesGoThroughASolid) {
    AcDb3dSolid box;
    ASSERT_EQ(Acad::eOk, box.createBox(2, 2, 2));
    AcDbBody* pBody = new AcDbBody;
    ASSERT_EQ(Acad::eOk, pBody->setBody(box.body()));
    AcDbObjectId id = Post(pBody, 2);
    ON_Mesh mesh;
    ASSERT_EQ(1, MeshOf(id, mesh, nullptr));
    ExpectBox(mesh, {-1, -1, -1}, {1, 1, 1});
    ExpectColor(mesh, 255, 255, 0);

    AcDbObjectId empty = Post(new AcDbBody);
    AcadSolidConvert::SetError(L"earlier");
    EXPECT_EQ(0, MeshOf(empty, mesh, nullptr));
    EXPECT_STREQ(L"earlier", AcadSolidConvert::GetError().GetString());
}

}  // namespace
