// Faces and meshes of real drawings written by other programs convert to
// valid meshes, or are refused with the reader's text; nothing is left open.
#include "ConversionFixture.h"
#include "Corpus.h"
#include "CallSite.h"

#include <cwchar>
#include <filesystem>
#include <map>
#include <string>

namespace {

struct Tally {
    int converted = 0;
    int refused = 0;
    int faces = 0;
};

class CorpusTest : public ConversionTest {
protected:
    // Imports the drawing into a fresh database and converts every face,
    // 2D solid, polyface and polygon mesh of model space.
    std::map<std::wstring, Tally> ConvertAll(const std::filesystem::path& path,
                                             testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        std::map<std::wstring, Tally> tally;
        acdbHostResetDatabase();
        if (db()->dxfIn(path.wstring().c_str()) != Acad::eOk)
            return tally;
        AcDbObjectIdArray ids;
        if (!AcadUtils::SelectAll(ids))
            return tally;
        for (int i = 0; i < ids.length(); i++) {
            AcDbEntity* pEntity = nullptr;
            if (acdbOpenAcDbEntity(pEntity, ids[i], AcDb::kForRead) != Acad::eOk)
                continue;
            const std::wstring name = pEntity->isA()->name();
            if (name == L"AcDbFace" || name == L"AcDbSolid" || name == L"AcDbPolyFaceMesh" ||
                name == L"AcDbPolygonMesh") {
                int nMost = 1;  // faces the entity can give at most
                if (AcDbPolyFaceMesh* pFace = AcDbPolyFaceMesh::cast(pEntity))
                    nMost = pFace->numFaces();
                if (AcDbPolygonMesh* pGrid = AcDbPolygonMesh::cast(pEntity))
                    nMost = pGrid->mSize() * pGrid->nSize();
                ON_Mesh mesh;
                Tally& t = tally[name];
                if (AcadOnConvert::EntityToMesh(pEntity, mesh) == 1) {
                    t.converted++;
                    t.faces += mesh.FaceCount();
                    EXPECT_GE(mesh.FaceCount(), 1);
                    EXPECT_LE(mesh.FaceCount(), nMost);
                    if (name != L"AcDbFace" && name != L"AcDbSolid")  // these are not culled
                    {
                        EXPECT_TRUE(mesh.IsValid());
                    }
                } else {
                    t.refused++;
                    EXPECT_EQ(AcadOnConvert::GetError(), CString(L"Invalid mesh"));
                    EXPECT_EQ(mesh.VertexCount(), 0);
                }
            }
            pEntity->close();
        }
        return tally;
    }
};

TEST_F(CorpusTest, EveryMeshConvertsOrIsRefusedCleanly) {
    const std::filesystem::path dir = corpus::Path("dxf");
    SKIP_WITHOUT_CORPUS(dir);
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::map<std::wstring, Tally> total;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".dxf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        for (const auto& kv : ConvertAll(entry.path())) {
            Tally& t = total[kv.first];
            t.converted += kv.second.converted;
            t.refused += kv.second.refused;
            t.faces += kv.second.faces;
            std::printf("%s %ls: %d converted (%d faces), %d refused\n",
                        entry.path().filename().string().c_str(), kv.first.c_str(),
                        kv.second.converted, kv.second.faces, kv.second.refused);
        }
        expectBalanced();
    }
    // The corpus holds real 3D faces and polyface meshes.
    EXPECT_GT(total[L"AcDbFace"].converted, 0);
    EXPECT_GT(total[L"AcDbPolyFaceMesh"].converted, 0);
}

}  // namespace
