// "_dxfin" and AcDbDatabase::dxfIn: drawings into the working database, whole
// or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Corpus.h"
#include "DxfCorpusTable.h"
#include "DxfImport.h"
#include "HostTest.h"
#include "acedads.h"
#include "acedsel.h"
#include "acutads.h"
#include "adscodes.h"
#include "dbents.h"
#include "dbpl.h"
#include "dbsymtb.h"
#include "winplat/strconv.h"
#include "CallSite.h"

namespace {

// Layers Red (1) and Blue (5, locked, off, dashed); a face on Red by layer, a polyface mesh
// on Blue with face records of one, two and four indices, a polygon mesh
// closed in M and dashed on a layer the table does not list, a true-colour face, and a
// ByBlock point in paper space.
const char kDrawing[] =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n3\n__ __ __\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n70\n2\n"
    "0\nLAYER\n2\nRed\n70\n0\n62\n1\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nBlue\n70\n4\n62\n-5\n6\nDASHED\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\n3DFACE\n8\nRed\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n70\n2\n"
    "0\nPOLYLINE\n8\nBlue\n66\n1\n70\n64\n71\n4\n72\n3\n"
    "0\nVERTEX\n8\nBlue\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n8\nBlue\n10\n1\n20\n0\n30\n0\n70"
    "\n192\n"
    "0\nVERTEX\n8\nBlue\n10\n1\n20\n1\n30\n0\n70\n192\n0\nVERTEX\n8\nBlue\n10\n0\n20\n1\n30\n0\n70"
    "\n192\n"
    "0\nVERTEX\n8\nBlue\n70\n128\n71\n1\n72\n-2\n73\n3\n74\n-4\n"
    "0\nVERTEX\n8\nBlue\n70\n128\n71\n2\n"
    "0\nVERTEX\n8\nBlue\n70\n128\n71\n3\n72\n4\n"
    "0\nSEQEND\n8\nBlue\n"
    "0\nPOLYLINE\n8\nGrid\n6\nDASHED\n66\n1\n70\n17\n71\n3\n72\n2\n"
    "0\nVERTEX\n10\n0\n20\n0\n70\n64\n0\nVERTEX\n10\n0\n20\n1\n70\n64\n"
    "0\nVERTEX\n10\n1\n20\n0\n70\n64\n0\nVERTEX\n10\n1\n20\n1\n70\n64\n"
    "0\nVERTEX\n10\n2\n20\n0\n70\n64\n0\nVERTEX\n10\n2\n20\n1\n70\n64\n"
    "0\nSEQEND\n"
    "0\n3DFACE\n8\nRed\n62\n3\n420\n16744448\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n"
    "0\nPOINT\n67\n1\n62\n0\n10\n5\n20\n5\n"
    "0\nDIMENSION\n1\nnot imported\n"
    "0\nENDSEC\n0\nEOF\n";

// Fixture over HostTest that writes drawings into the temp directory, runs the import the way a
// user would, and reads back what reached the database: the entities of a named block table
// record, the layer names in table order, and what an "ALL" selection returns. Each helper opens
// records for read and closes them before it returns, so a test can call the helpers between
// imports.
class DxfImport : public HostTest {
protected:
    // The file is written in binary mode so the drawing's own line ends reach the reader
    // unchanged. The temporary ofstream is flushed and closed at the end of the statement, before
    // the path is handed back as a wide string.
    std::wstring write(const std::string& name, const std::string& text) {
        std::string path = tempDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return winplat::FromUtf8(path);
    }

    // Runs "_dxfin" as acedCommand sends it.
    int dxfin(const std::wstring& path) {
        // The path travels as the second RTSTR argument, so no queued input is needed to answer
        // the file name request.
        return acedCommand(RTSTR, L"_dxfin", RTSTR, path.c_str(), RTNONE);
    }

    // Returns the entity ids of the block table record named `name` (model or paper space) in
    // iteration order. The result is empty if the block table or the record cannot be opened. The
    // block table is closed as soon as the record is obtained.
    std::vector<AcDbObjectId> space(const ACHAR* name) {
        std::vector<AcDbObjectId> ids;
        AcDbBlockTable* table = nullptr;
        if (db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk)
            return ids;
        AcDbBlockTableRecord* rec = nullptr;
        Acad::ErrorStatus es = table->getAt(name, rec, AcDb::kForRead);
        table->close();
        if (es != Acad::eOk)
            return ids;
        AcDbBlockTableRecordIterator* it = nullptr;
        rec->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            ids.push_back(id);
        }
        delete it;
        rec->close();
        return ids;
    }

    // Collects the layer names in table order and skips any record that fails to open. A refused
    // import is checked by comparing this vector before and after, so the order takes part in the
    // equality.
    std::vector<std::wstring> layerNames() {
        std::vector<std::wstring> names;
        AcDbLayerTable* table = nullptr;
        if (db()->getLayerTable(table, AcDb::kForRead) != Acad::eOk)
            return names;
        AcDbLayerTableIterator* it = nullptr;
        table->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbLayerTableRecord* rec = nullptr;
            if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk)
                continue;
            const ACHAR* name = nullptr;
            rec->getName(name);
            names.push_back(name);
            rec->close();
        }
        delete it;
        table->close();
        return names;
    }

    // What the selection "ALL" gives, by class name and layer, in order.
    std::vector<std::wstring> selectAll() {
        // Queues the answers to the selection prompt: "ALL", then an empty entry that ends the
        // selection.
        queue({L"ALL", L""});
        ads_name ss;
        std::vector<std::wstring> out;
        // A selection that fails or finds nothing gives an empty vector.
        if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM)
            return out;
        Adesk::Int32 n = 0;
        acedSSLength(ss, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name en;
            AcDbObjectId id;
            acedSSName(ss, i, en);
            acdbGetObjectId(id, en);
            AcDbEntity* ent = nullptr;
            if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk)
                continue;
            ACHAR* layer = ent->layer();
            // Each entry reads as "Class@Layer", for example "AcDbFace@Red". layer() hands back a
            // string that the caller frees with acutDelString.
            out.push_back(std::wstring(ent->isA()->name()) + L"@" + layer);
            acutDelString(layer);
            ent->close();
        }
        acedSSFree(ss);
        return out;
    }
};

// Opens an object for read for the lifetime of a scope and closes it in the destructor. The
// CallSite default argument makes a failed open report the test line that asked for it.
template <class T>
struct Opened {
    T* p = nullptr;
    explicit Opened(AcDbObjectId id, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        EXPECT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk);
    }
    ~Opened() {
        if (p)
            p->close();
    }
    T* operator->() const { return p; }
};

// kDrawing yields two faces, the polyface mesh and the polygon mesh in model space, the point in
// paper space, and one skipped DIMENSION. The selection lists the four model-space entities in
// file order. The polygon mesh appears on Grid even though the layer table never lists that name.
TEST_F(DxfImport, DrawingLoadsAndSelectsInDrawingOrder) {
    ASSERT_EQ(dxfin(write("mix.dxf", kDrawing)), RTNORM) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(
        transcriptHas(L"DXF import: 4 entities added to model space, 1 to paper space, "
                      L"1 skipped (1 DIMENSION)."))
        << winplat::ToUtf8(transcript());
    EXPECT_EQ(selectAll(), (std::vector<std::wstring>{L"AcDbFace@Red", L"AcDbPolyFaceMesh@Blue",
                                                      L"AcDbPolygonMesh@Grid", L"AcDbFace@Red"}));
    EXPECT_EQ(space(ACDB_PAPER_SPACE).size(), 1u);
}

// Calls the import directly to get the report. Three layers are created: Red and Blue from the
// table, and Grid, which only the polygon mesh names. Blue's colour -5 becomes ACI 5 with the
// layer off. Grid gets ACI 7 and Continuous. The file's CONTINUOUS maps to the record named
// "Continuous".
TEST_F(DxfImport, LayersComeWithTheirColoursAndFlags) {
    dxf::ImportReport report;
    ASSERT_EQ(dxf::ImportText(db(), kDrawing, report), Acad::eOk);
    EXPECT_EQ(report.layersCreated, 3);
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    struct {
        const wchar_t* name;
        int aci;
        bool off, locked;
        const wchar_t* linetype;
    } expected[] = {{L"Red", 1, false, false, L"Continuous"},
                    {L"Blue", 5, true, true, L"DASHED"},
                    {L"Grid", 7, false, false, L"Continuous"}};
    for (const auto& x : expected) {
        AcDbLayerTableRecord* rec = nullptr;
        ASSERT_EQ(table->getAt(x.name, rec, AcDb::kForRead), Acad::eOk) << winplat::ToUtf8(x.name);
        EXPECT_EQ(rec->color().colorIndex(), x.aci) << winplat::ToUtf8(x.name);
        EXPECT_EQ(rec->isOff(), x.off) << winplat::ToUtf8(x.name);
        EXPECT_EQ(rec->isLocked(), x.locked) << winplat::ToUtf8(x.name);
        // Flag 70=4 on Blue sets only the locked bit, so no layer here is frozen.
        EXPECT_FALSE(rec->isFrozen());
        AcDbLinetypeTableRecord* lt = nullptr;
        ASSERT_EQ(acdbOpenObject(lt, rec->linetypeObjectId(), AcDb::kForRead), Acad::eOk);
        const ACHAR* ltName = nullptr;
        lt->getName(ltName);
        EXPECT_STREQ(ltName, x.linetype);
        lt->close();
        rec->close();
    }
    table->close();
}

// Model space holds the entities in file order: [0] the first face, [1] the polyface mesh, [2] the
// polygon mesh, [3] the true-colour face.
TEST_F(DxfImport, EntitiesKeepColoursEdgesAndMeshTopology) {
    ASSERT_EQ(dxfin(write("mix.dxf", kDrawing)), RTNORM);
    std::vector<AcDbObjectId> ms = space(ACDB_MODEL_SPACE);
    ASSERT_EQ(ms.size(), 4u);
    {
        Opened<AcDbFace> face(ms[0]);
        EXPECT_TRUE(face->color().isByLayer());
        Adesk::Boolean visible = Adesk::kTrue;
        // The face's 70=2 hides its second edge, which is index 1 when counting from zero.
        face->isEdgeVisibleAt(1, visible);
        EXPECT_FALSE(visible);
        AcGePoint3d p3;
        // The file gives only corners 10, 11 and 12, so the fourth corner repeats the third.
        face->getVertexAt(3, p3);
        EXPECT_EQ(p3, AcGePoint3d(1, 1, 0));  // no fourth corner: the third
    }
    {
        Opened<AcDbFace> face(ms[3]);
        // 420 carries 16744448 = 0xFF8000, which splits into red 0xFF, green 0x80 and blue 0x00.
        EXPECT_TRUE(face->color().isByColor());  // 420 wins over 62
        EXPECT_EQ(face->color().red(), 0xFF);
        EXPECT_EQ(face->color().green(), 0x80);
        EXPECT_EQ(face->color().blue(), 0x00);
    }
    {
        // The vertex iterator also walks the four mesh vertices. Opening those as AcDbFaceRecord
        // fails, and the continue skips them, so only the three face records are kept. A negative
        // index marks a hidden edge, and indices the file leaves out read as 0.
        Opened<AcDbPolyFaceMesh> mesh(ms[1]);
        EXPECT_EQ(mesh->numVertices(), 4);
        EXPECT_EQ(mesh->numFaces(), 3);
        std::vector<std::array<int, 4>> faces;
        AcDbObjectIterator* it = mesh->vertexIterator();
        for (it->start(); !it->done(); it->step()) {
            AcDbFaceRecord* rec = nullptr;
            if (acdbOpenObject(rec, it->objectId(), AcDb::kForRead) != Acad::eOk)
                continue;
            std::array<int, 4> f{};
            for (int k = 0; k < 4; ++k) {
                Adesk::Int16 v = 0;
                rec->getVertexAt(k, v);
                f[k] = v;
            }
            faces.push_back(f);
            rec->close();
        }
        delete it;
        EXPECT_EQ(faces,
                  (std::vector<std::array<int, 4>>{{1, -2, 3, -4}, {2, 0, 0, 0}, {3, 4, 0, 0}}));
    }
    {
        // Flag 17 = 16 (polygon mesh) + 1 (closed in M). Codes 71 and 72 give M = 3 and N = 2,
        // matching the six vertices. The linetype comes from the entity's own code 6.
        Opened<AcDbPolygonMesh> grid(ms[2]);
        ACHAR* linetype = grid->linetype();
        EXPECT_STREQ(linetype, L"DASHED");
        acutDelString(linetype);
        EXPECT_EQ(grid->mSize(), 3);
        EXPECT_EQ(grid->nSize(), 2);
        EXPECT_TRUE(grid->isMClosed());
        EXPECT_FALSE(grid->isNClosed());
    }
    std::vector<AcDbObjectId> ps = space(ACDB_PAPER_SPACE);
    ASSERT_EQ(ps.size(), 1u);
    Opened<AcDbPoint> point(ps[0]);
    // 62=0 makes the point ByBlock, and 67=1 places it in paper space. The missing 30 reads as 0.
    EXPECT_TRUE(point->color().isByBlock());
    EXPECT_EQ(point->position(), AcGePoint3d(5, 5, 0));
}

TEST_F(DxfImport, ExistingLayersAreReusedAsTheyStand) {
    // Layer "Red" already exists in green; the file's red does not repaint it.
    AcDbLayerTable* table = nullptr;
    // The table is closed again before the import so that the import can open it for write.
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord();
    rec->setName(L"Red");
    AcCmColor green;
    green.setColorIndex(3);
    rec->setColor(green);
    ASSERT_EQ(table->add(rec), Acad::eOk);
    rec->close();
    table->close();

    ASSERT_EQ(dxfin(write("mix.dxf", kDrawing)), RTNORM);
    ASSERT_EQ(db()->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(table->getAt(L"Red", rec, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(rec->color().colorIndex(), 3);
    rec->close();
    table->close();
}

// A first good import sets the baseline. Each malformed case must then return RTERROR, print its
// reason and the discard line, and leave model space and the layer list exactly as they were.
TEST_F(DxfImport, MalformedDrawingsAddNothingAndSayWhy) {
    ASSERT_EQ(dxfin(write("first.dxf", kDrawing)), RTNORM);
    const std::vector<AcDbObjectId> before = space(ACDB_MODEL_SPACE);
    const std::vector<std::wstring> layersBefore = layerNames();
    struct Case {
        const char* name;
        std::string text;
        const wchar_t* why;
    } cases[] = {
        {"bad number",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nNew\n62\n2\n0\nENDTAB\n0\nENDSEC"
         "\n"
         "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nNew\n10\n0\n20\nzero\n0\nENDSEC\n0\nEOF\n",
         L"Error on line 30, group code 20: invalid number \"zero\"."},
        {"truncated", std::string(kDrawing).substr(0, 900), L"unexpected end of file"},
        {"polyface index",
         "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nNew\n70\n64\n0\nVERTEX\n70\n192\n"
         "0\nVERTEX\n70\n128\n71\n1\n72\n9\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n",
         L"Error on line 22, group code 72: face record index 9 beyond the 1 vertices."},
        // The host refuses the name only once the layers are being made: the
        // layer "New" made before it is taken back.
        {"layer name the host refuses",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nNew\n62\n2\n0\nLAYER\n2\nBad<"
         "Name\n62\n2\n"
         "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nNew\n0\nENDSEC\n0\nEOF\n",
         L"Error on line 16, group code 2: layer name \"Bad<Name\" refused by the host"},
    };
    // Clearing the transcript makes transcriptHas see only the messages of the current case.
    for (const Case& c : cases) {
        host().clearTranscript();
        EXPECT_EQ(dxfin(write("bad.dxf", c.text)), RTERROR) << c.name;
        EXPECT_TRUE(transcriptHas(c.why)) << c.name << ": " << winplat::ToUtf8(transcript());
        EXPECT_TRUE(transcriptHas(L"Invalid or incomplete DXF input -- drawing discarded.\n"))
            << c.name;
        EXPECT_EQ(space(ACDB_MODEL_SPACE), before) << c.name;
        EXPECT_EQ(layerNames(), layersBefore) << c.name;
    }
    // The layer taken back does not stand in the way of a later import.
    host().clearTranscript();
    // This file makes layer "New" again. It succeeds only because the refused import above took
    // back the "New" it had made.
    EXPECT_EQ(dxfin(write("good.dxf",
                          "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nNew\n62\n2\n"
                          "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nNew\n"
                          "0\nENDSEC\n0\nEOF\n")),
              RTNORM)
        << winplat::ToUtf8(transcript());
    EXPECT_EQ(space(ACDB_MODEL_SPACE).size(), before.size() + 1);
    // With nothing skipped, the summary has no parenthesised list.
    EXPECT_TRUE(transcriptHas(L"DXF import: 1 entity added to model space, 0 skipped.\n"));
}

// A missing path is reported by name. A directory path is also refused. The fixture's model space
// stays empty after both.
TEST_F(DxfImport, FilesThatCannotBeReadAreReported) {
    EXPECT_EQ(dxfin(L"/nonexistent/none.dxf"), RTERROR);
    EXPECT_TRUE(transcriptHas(L"Cannot find file \"/nonexistent/none.dxf\"."));
    EXPECT_EQ(dxfin(winplat::FromUtf8(tempDir())), RTERROR);
    EXPECT_TRUE(space(ACDB_MODEL_SPACE).empty());
}

// Run without a path, the command prompts for one and accepts the quoted name. At the second
// prompt ^C cancels with RTCAN, and the four entities from the first import stay the only ones.
TEST_F(DxfImport, PromptTakesTheTypedNameAndCancels) {
    std::wstring path = write("typed.dxf", kDrawing);
    queue({L"\"" + path + L"\""});
    EXPECT_EQ(host().runCommand(L"_dxfin"), RTNORM);
    EXPECT_TRUE(transcriptHas(L"Enter name of drawing to open: "));
    EXPECT_EQ(space(ACDB_MODEL_SPACE).size(), 4u);
    queue({L"^C"});
    EXPECT_EQ(host().runCommand(L"_dxfin"), RTCAN);
    EXPECT_EQ(space(ACDB_MODEL_SPACE).size(), 4u);
}

// dxfIn reports through its status rather than the transcript. The truncated file gives
// eDxfReadAborted and writes the discard line to the log. A missing file with no log gives
// eFileNotFound. The model-space count stays at 4 after both failures.
TEST_F(DxfImport, DatabaseDxfInReturnsStatusAndWritesTheLog) {
    std::wstring log = winplat::FromUtf8(tempDir() + "/dxfin.log");
    EXPECT_EQ(db()->dxfIn(write("mix.dxf", kDrawing).c_str(), log.c_str()), Acad::eOk);
    EXPECT_EQ(space(ACDB_MODEL_SPACE).size(), 4u);
    EXPECT_EQ(db()->dxfIn(write("bad.dxf", "0\nSECTION\n").c_str(), log.c_str()),
              Acad::eDxfReadAborted);
    std::ifstream in(tempDir() + "/dxfin.log");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Invalid or incomplete DXF input -- drawing discarded."), std::string::npos)
        << text;
    EXPECT_EQ(db()->dxfIn(L"/nonexistent/none.dxf"), Acad::eFileNotFound);
    EXPECT_EQ(space(ACDB_MODEL_SPACE).size(), 4u);
}

// Skipped entities are counted by kind where they appear: each placement of
// a block counts its own, ATTRIBs after an INSERT, a reference to an xref, a
// refused solid (also named on its own line); a block never placed counts
// nothing.
TEST_F(DxfImport, SkippedEntitiesAreNamedByKind) {
    // Worked count: B is placed 1 + 4 + 1 = 6 times, so six LINEs are added and six WIPEOUTs are
    // skipped. Add 2 ATTRIB, 2 DIMENSION and 1 3DSOLID. LEADER and the X reference, one each, form
    // "2 of 2 other kinds", for 13 skipped. MESH sits in the never-placed Unused block and counts
    // nothing.
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
        "0\nWIPEOUT\n0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n"
        "0\nBLOCK\n2\nX\n70\n4\n1\nother.dxf\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n"
        "0\nBLOCK\n2\nUnused\n70\n0\n10\n0\n20\n0\n30\n0\n0\nMESH\n0\nENDBLK\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nDIMENSION\n0\nDIMENSION\n0\nLEADER\n"
        "0\nINSERT\n2\nB\n10\n0\n20\n0\n30\n0\n"
        // two columns by two rows: four placements
        "0\nINSERT\n2\nB\n10\n0\n20\n0\n30\n0\n70\n2\n71\n2\n44\n5\n45\n5\n"
        "0\nINSERT\n2\nB\n66\n1\n10\n0\n20\n0\n30\n0\n"
        "0\nATTRIB\n2\nTAG\n1\nvalue\n0\nATTRIB\n2\nTAG2\n1\nvalue\n0\nSEQEND\n"
        "0\nINSERT\n2\nX\n10\n0\n20\n0\n30\n0\n"
        "0\n3DSOLID\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(dxfin(write("kinds.dxf", text)), RTNORM) << winplat::ToUtf8(transcript());
    // The refused solid also gets its own line, which quotes where it appears.
    EXPECT_TRUE(transcriptHas(L"3DSOLID on line ")) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(
        transcriptHas(L"DXF import: 6 entities added to model space, 13 skipped (6 WIPEOUT, "
                      L"2 ATTRIB, 2 DIMENSION, 1 3DSOLID, 2 of 2 other kinds).\n"))
        << winplat::ToUtf8(transcript());
}

// The line names at most a few kinds, largest first and ties by name, and
// sums the rest; it stays short whatever the file holds.
TEST(DxfImportSummary, NamesTheLargestKindsInOneBoundedLine) {
    // Each case fills a report by hand, so Summary is tested apart from the reader.
    const std::wstring head = L"DXF import: 1 entity added to model space, ";
    struct Case {
        const char* name;
        std::map<std::string, long long> kinds;
        std::wstring tail;
    } cases[] = {
        {"none", {}, L"0 skipped."},
        {"one", {{"DIMENSION", 3}}, L"3 skipped (3 DIMENSION)."},
        {"ties by name",
         {{"VIEWPORT", 2}, {"ATTRIB", 2}, {"LEADER", 5}},
         L"9 skipped (5 LEADER, 2 ATTRIB, 2 VIEWPORT)."},
        {"five, all named",
         {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}},
         L"15 skipped (5 E, 4 D, 3 C, 2 B, 1 A)."},
        {"six, two summed",
         {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 6}},
         L"21 skipped (6 F, 5 E, 4 D, 3 C, 3 of 2 other kinds)."},
        {"control characters", {{"BAD\x1b[2J", 1}}, L"1 skipped (1 BAD?[2J)."},
    };
    // report.skipped is summed from the kinds so the total agrees with the map. In "six, two
    // summed" the four largest are named and B (2) + A (1) become "3 of 2 other kinds". ESC is
    // shown as '?'.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dxf::ImportReport report;
        report.modelSpace = 1;
        report.skippedKinds = c.kinds;
        for (const auto& [kind, n] : c.kinds)
            report.skipped += static_cast<int>(n);
        EXPECT_EQ(dxf::Summary(report), head + c.tail);
    }
    // A thousand kinds of the longest name the reader keeps.
    dxf::ImportReport many;
    // Names run "1000KKK…" to "1999KKK…" (four digits and 60 K), with counts 1 + i % 7. The total
    // is 142 × 28 + (1+…+6) = 3997. Count 7 falls on i = 6, 13, 20, 27. Ties by name put 1006
    // first, and the four named sevens leave 3997 − 28 = 3969 over 996 kinds.
    for (int i = 0; i < 1000; ++i) {
        many.skippedKinds[std::to_string(1000 + i) + std::string(60, 'K')] = 1 + i % 7;
        many.skipped += 1 + i % 7;
    }
    const std::wstring line = dxf::Summary(many);
    // Even with a thousand 64-character names, the line stays under 500 characters.
    EXPECT_LT(line.size(), 500u);
    EXPECT_NE(line.find(L"3997 skipped (7 1006K"), std::wstring::npos) << winplat::ToUtf8(line);
    EXPECT_NE(line.find(L"K, 3969 of 996 other kinds)."), std::wstring::npos)
        << winplat::ToUtf8(line);
}

// The kinds that a real drawing skips, as ezdxf's walk of the same files
// finds them.
TEST_F(DxfImport, CorpusDrawingsNameWhatTheySkip) {
    // Each expected line is the whole summary the import prints for that corpus file.
    const struct {
        const char* file;
        const wchar_t* line;
    } cases[] = {
        {"gdsestimating__api-cw750-details.dxf",
         L"DXF import: 1231 entities added to model space, 53 to paper space, 469 skipped "
         L"(293 DIMENSION, 58 MULTILEADER, 52 ATTDEF, 52 ATTRIB, 14 of 2 other kinds).\n"},
        {"libredwg__gh109_1.dxf",
         L"DXF import: 10 entities added to model space, 41 skipped (25 ACAD_PROXY_ENTITY, "
         L"14 DIMENSION, 2 VIEWPORT).\n"},
        {"libredwg__r2.6_entities.dxf",
         L"DXF import: 10 entities added to model space, 6 skipped (2 ATTDEF, 1 ATTRIB, "
         L"1 DIMENSION, 1 SHAPE, 1 TRACE).\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = corpus::Path("dxf") / c.file;
        // Files absent from the corpus skip the case instead of failing it.
        SKIP_WITHOUT_CORPUS(path);
        ASSERT_EQ(dxfin(winplat::FromUtf8(path.string())), RTNORM) << winplat::ToUtf8(transcript());
        EXPECT_TRUE(transcriptHas(c.line)) << winplat::ToUtf8(transcript());
    }
}

// Runs once for each entry of dxftest::kCorpus, each in a fresh fixture database.
class DxfImportCorpus : public DxfImport,
                        public ::testing::WithParamInterface<dxftest::CorpusCase> {};

TEST_P(DxfImportCorpus, ImportsWholeIntoAFreshDrawing) {
    const dxftest::CorpusCase& c = GetParam();
    const std::filesystem::path path = corpus::Path("dxf") / c.file;
    SKIP_WITHOUT_CORPUS(path);
    ASSERT_EQ(dxfin(winplat::FromUtf8(path.string())), RTNORM) << winplat::ToUtf8(transcript());
    // The model-space expectation is built by dxftest::Total from the case's modelSpace field. The
    // paper-space count is compared directly.
    EXPECT_EQ(static_cast<int>(space(ACDB_MODEL_SPACE).size()), dxftest::Total(c.modelSpace));
    EXPECT_EQ(static_cast<int>(space(ACDB_PAPER_SPACE).size()), c.paperSpace);
}

// Test names are the file name up to its first dot, with every non-alphanumeric character turned
// into '_'. For example, "libredwg__gh109_1.dxf" becomes "libredwg__gh109_1", a name gtest
// accepts.
INSTANTIATE_TEST_SUITE_P(Files, DxfImportCorpus, ::testing::ValuesIn(dxftest::kCorpus),
                         [](const ::testing::TestParamInfo<dxftest::CorpusCase>& info) {
                             std::string n = info.param.file;
                             n = n.substr(0, n.find('.'));
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

}  // namespace
