// Symbol names on their way from a drawing into the database: the host's own
// system names, many layers, and names the host refuses.
#include <gtest/gtest.h>

#include <string>

#include "DxfImport.h"
#include "HostTest.h"
#include "ModelSpace.h"
#include "acutads.h"
#include "dbents.h"
#include "dbmline.h"
#include "dbsymtb.h"
#include "winplat/strconv.h"
#include "CallSite.h"

namespace {

// Builds a TABLES section with the LTYPE table first, then the LAYER table. An empty linetypes
// string leaves an empty LTYPE table.
std::string Tables(const std::string& linetypes, const std::string& layers) {
    return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n" + linetypes +
           "0\nENDTAB\n0\nTABLE\n2\nLAYER\n" + layers + "0\nENDTAB\n0\nENDSEC\n";
}

// Appends EOF after the section, so it must come last when joined with Tables().
std::string Entities(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

class DxfNames : public HostTest {
protected:
    Acad::ErrorStatus import(const std::string& text, dxf::ImportReport& report) {
        return dxf::ImportText(db(), text, report);
    }

    // The layer and linetype names of the entity.
    static std::pair<std::wstring, std::wstring> namesOf(AcDbObjectId id,
                                                         testsupport::CallSite at = {}) {
        // A failed open leaves the entity null, and the function then returns a pair of empty
        // strings.
        TRACE_CALL_SITE(at);
        AcDbEntity* e = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(e, id, AcDb::kForRead));
        if (!e)
            return {};
        ACHAR* layer = e->layer();
        ACHAR* linetype = e->linetype();
        // A null layer or linetype string is read as empty. Both strings are freed, and the entity
        // is closed before returning, so later opens of the same id succeed.
        std::pair<std::wstring, std::wstring> names{layer ? layer : L"", linetype ? linetype : L""};
        acutDelString(layer);
        acutDelString(linetype);
        e->close();
        return names;
    }

    // Returns the ids in model-space order, which the tests rely on to match the file's entity
    // order.
    static std::vector<AcDbObjectId> modelSpace() { return testsupport::ModelSpaceIds(db()); }
};

// Drawings saved by the host's later releases carry system layers and
// linetypes whose names begin with '*': they load with the rest.
TEST_F(DxfNames, SystemRecordsWhoseNamesBeginWithAStarImport) {
    const std::string text =
        Tables("0\nLTYPE\n2\n*SYSTEM_DOTS\n3\n. . .\n",
               "0\nLAYER\n2\n*ADSK_SYSTEM_LIGHTS\n70\n0\n62\n7\n6\n*SYSTEM_"
               "DOTS\n0\nLAYER\n2\nWalls\n62\n1\n") +
        Entities(
            "0\nPOINT\n8\n*ADSK_SYSTEM_LIGHTS\n10\n1\n20\n2\n0\nPOINT\n8\nWalls\n6\n*SYSTEM_"
            "DOTS\n10\n3\n20\n4\n");
    dxf::ImportReport report;
    ASSERT_EQ(Acad::eOk, import(text, report)) << winplat::ToUtf8(report.error);
    EXPECT_EQ(2, report.modelSpace);
    // Both LAYER records are created, including the star-named one.
    EXPECT_EQ(2, report.layersCreated);
    const std::vector<AcDbObjectId> ids = modelSpace();
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(L"*ADSK_SYSTEM_LIGHTS", namesOf(ids[0]).first);
    EXPECT_EQ((std::pair<std::wstring, std::wstring>{L"Walls", L"*SYSTEM_DOTS"}), namesOf(ids[1]));

    // Checks that the system layer's 6 reference resolves to the star-named linetype record, not
    // just that the name string survives.
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(layers));
    AcDbLayerTableRecord* system = nullptr;
    ASSERT_EQ(Acad::eOk, layers->getAt(L"*ADSK_SYSTEM_LIGHTS", system, AcDb::kForRead));
    // The table is closed once the record is fetched. The record stays open until its linetype id
    // has been used.
    layers->close();
    AcDbLinetypeTableRecord* dots = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(dots, system->linetypeObjectId(), AcDb::kForRead));
    const ACHAR* name = nullptr;
    dots->getName(name);
    EXPECT_STREQ(L"*SYSTEM_DOTS", name);
    dots->close();
    system->close();
}

// A multiline style the file names with a leading '*' keeps its name.
TEST_F(DxfNames, AMultilineStyleNamedWithAStarKeepsItsName) {
    // The MLINE finds its style through handle 340 2A, the same handle as the MLINESTYLE's group
    // 5, although OBJECTS comes after ENTITIES.
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n0\nMLINE\n2\n*SYSTEM_STYLE\n340\n2A\n40\n1\n70\n0\n71\n1\n"
        "72\n2\n11\n0\n21\n0\n11\n10\n21\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nOBJECTS\n0\nMLINESTYLE\n5\n2A\n2\n*SYSTEM_STYLE\n70\n0\n71\n2\n49\n1\n49\n-"
        "1\n"
        "0\nENDSEC\n0\nEOF\n";
    dxf::ImportReport report;
    ASSERT_EQ(Acad::eOk, import(text, report)) << winplat::ToUtf8(report.error);
    const std::vector<AcDbObjectId> ids = modelSpace();
    ASSERT_EQ(1u, ids.size());
    AcDbMline* ml = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(ml, ids[0], AcDb::kForRead));
    EXPECT_STREQ(L"*SYSTEM_STYLE", ml->styleData().name());
    // The style's two 49 offsets give two elements.
    EXPECT_EQ(2, ml->styleData().numElements());
    ml->close();
    // Typed, the same name is refused.
    AcDbMlineStyle style;
    // The contrast shows the import kept a name that setName refuses.
    EXPECT_NE(Acad::eOk, style.setName(L"*SYSTEM_STYLE"));
}

// Twenty thousand layers, each with an entity of its own, all arrive.
TEST_F(DxfNames, TwentyThousandLayersEachKeepTheirEntity) {
    const int kLayers = 20000;
    std::string layers, entities;
    for (int i = 0; i < kLayers; ++i) {
        const std::string name = "Layer" + std::to_string(i);
        // The colour 1 + i % 255 stays within 1..255: i = 254 gives 255, and i = 255 gives 1
        // again.
        layers += "0\nLAYER\n2\n" + name + "\n62\n" + std::to_string(1 + i % 255) + "\n";
        entities += "0\nPOINT\n8\n" + name + "\n10\n" + std::to_string(i) + "\n20\n0\n";
    }
    dxf::ImportReport report;
    ASSERT_EQ(Acad::eOk, import(Tables("", layers) + Entities(entities), report))
        << winplat::ToUtf8(report.error);
    EXPECT_EQ(kLayers, report.layersCreated);
    const std::vector<AcDbObjectId> ids = modelSpace();
    ASSERT_EQ(static_cast<std::size_t>(kLayers), ids.size());
    // Samples every 1999th entity: ids 0, 1999, …, 19990, which is eleven checks.
    for (int i = 0; i < kLayers; i += 1999)
        EXPECT_EQ(L"Layer" + std::to_wstring(i), namesOf(ids[i]).first);
}

// A name the host refuses is quoted by its first 40 characters only.
TEST_F(DxfNames, ARefusedNameIsQuotedByItsPrefix) {
    // The 1 MiB layer name tests that the error quotes a bounded prefix.
    const std::string huge(1 << 20, 'N');
    dxf::ImportReport report;
    EXPECT_EQ(Acad::eDxfReadAborted,
              import(Entities("0\nPOINT\n8\n" + huge + "\n10\n0\n20\n0\n"), report));
    const std::wstring expected =
        L"layer name \"" + std::wstring(40, L'N') + L"...\" refused by the host";
    EXPECT_NE(std::wstring::npos, report.error.find(expected))
        << winplat::ToUtf8(report.error.substr(0, 200));
    // The whole message stays under 200 characters despite the huge name.
    EXPECT_LT(report.error.size(), 200u);
    // The aborted import adds nothing to model space.
    EXPECT_EQ(0u, modelSpace().size());
}

}  // namespace
