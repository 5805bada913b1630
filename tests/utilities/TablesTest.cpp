// Layers, block names, putting entities on layers and appending them.
#include "UtilitiesFixture.h"

#include "AcadUtils.h"
#include "CallSite.h"

namespace {

using namespace fixture;

class TablesTest : public UtilitiesTest {
protected:
    struct LayerState {
        AcCmColor color;
        bool bFrozen, bLocked, bOff;
    };

    static LayerState ReadLayer(const AcDbObjectId& id, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbLayerTableRecord* pRecord = nullptr;
        EXPECT_EQ(Acad::eOk, acdbOpenObject(pRecord, id, AcDb::kForRead));
        LayerState state{pRecord->color(), pRecord->isFrozen(), pRecord->isLocked(),
                         pRecord->isOff()};
        pRecord->close();
        return state;
    }

    static int LayerCount(testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbLayerTable* pTable = nullptr;
        EXPECT_EQ(Acad::eOk, Db()->getLayerTable(pTable, AcDb::kForRead));
        AcDbLayerTableIterator* pIter = nullptr;
        pTable->newIterator(pIter);
        int n = 0;
        for (; !pIter->done(); pIter->step())
            ++n;
        delete pIter;
        pTable->close();
        return n;
    }
};

TEST_F(TablesTest, GetLayerFindsOrCreates) {
    const AcDbObjectId existing = AddLayer(L"PARTS", 1);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, AcadUtils::GetLayer(L"PARTS", FALSE, id));
    EXPECT_EQ(existing, id);

    AcDbObjectId missing;
    EXPECT_EQ(Acad::eNullObjectId, AcadUtils::GetLayer(L"NEW", FALSE, missing));
    EXPECT_TRUE(AcadUtils::GetLayer(L"NEW", FALSE).isNull());

    const AcDbObjectId created = AcadUtils::GetLayer(L"NEW", TRUE);
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created, AcadUtils::GetLayer(L"NEW", FALSE));
    // The host's defaults: colour 7, thawed, unlocked, on.
    const LayerState state = ReadLayer(created);
    EXPECT_EQ(7, state.color.colorIndex());
    EXPECT_FALSE(state.bFrozen || state.bLocked || state.bOff);
}

TEST_F(TablesTest, RefusedLayerNameAddsNothing) {
    const int nBefore = LayerCount();
    AcDbObjectId id;
    EXPECT_NE(Acad::eOk, AcadUtils::GetLayer(L"bad<name>", TRUE, id));
    EXPECT_NE(Acad::eOk, AcadUtils::CreateLayer(L"bad|name", id, 0x0000FF, FALSE, FALSE, FALSE));
    EXPECT_EQ(nBefore, LayerCount());
}

TEST_F(TablesTest, CreateLayerSetsTrueColourAndFlags) {
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, AcadUtils::CreateLayer(L"RED", id, 0x0000FF, TRUE, TRUE, TRUE));
    const LayerState state = ReadLayer(id);
    EXPECT_TRUE(state.color.isByColor());
    EXPECT_EQ(255, state.color.red());
    EXPECT_EQ(0, state.color.green());
    EXPECT_EQ(0, state.color.blue());
    EXPECT_TRUE(state.bFrozen && state.bLocked && state.bOff);
}

TEST_F(TablesTest, CreateLayerTakesAnExistingLayerAsItIs) {
    const AcDbObjectId existing = AddLayer(L"PARTS", 3);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, AcadUtils::CreateLayer(L"PARTS", id, 0x0000FF, TRUE, TRUE, TRUE));
    EXPECT_EQ(existing, id);
    EXPECT_EQ(Acad::eOk, AcadUtils::CreateLayer(L"PARTS", 0xFF0000, TRUE, FALSE, TRUE));
    const LayerState state = ReadLayer(existing);
    EXPECT_TRUE(state.color.isByACI());
    EXPECT_EQ(3, state.color.colorIndex());
    EXPECT_FALSE(state.bFrozen || state.bLocked || state.bOff);
}

TEST_F(TablesTest, LayerColourIndexAndRgb) {
    AddLayer(L"BLUE", 5);
    int nIndex = 0;
    PackedRgb rgb = 0;
    EXPECT_EQ(Acad::eOk, AcadUtils::GetLayerColorIndex(L"BLUE", nIndex));
    EXPECT_EQ(5, nIndex);
    EXPECT_EQ(Acad::eOk, AcadUtils::GetLayerRgb(L"BLUE", rgb));
    EXPECT_EQ(0xFF0000u, rgb);
    EXPECT_EQ(5, AcadUtils::GetLayerColorIndex(L"BLUE"));
    EXPECT_EQ(0xFF0000u, AcadUtils::GetLayerRgb(L"BLUE"));

    // A missing layer leaves the outputs; the value forms read as white.
    nIndex = 42;
    rgb = 0x123456;
    EXPECT_EQ(Acad::eKeyNotFound, AcadUtils::GetLayerColorIndex(L"NONE", nIndex));
    EXPECT_EQ(Acad::eKeyNotFound, AcadUtils::GetLayerRgb(L"NONE", rgb));
    EXPECT_EQ(42, nIndex);
    EXPECT_EQ(0x123456u, rgb);
    EXPECT_EQ(7, AcadUtils::GetLayerColorIndex(L"NONE"));
    EXPECT_EQ(0xFFFFFFu, AcadUtils::GetLayerRgb(L"NONE"));
}

TEST_F(TablesTest, BlockNameOfARecordOnly) {
    CString strName = L"kept";
    EXPECT_EQ(Acad::eOk, AcadUtils::GetBlockName(ModelSpaceId(), strName));
    EXPECT_STREQ(L"*Model_Space", strName.GetString());

    // A layer is not a block table record.
    strName = L"kept";
    EXPECT_EQ(Acad::eNotThatKindOfClass, AcadUtils::GetBlockName(Db()->layerZero(), strName));
    EXPECT_STREQ(L"kept", strName.GetString());
    EXPECT_TRUE(AcadUtils::GetBlockName(Db()->layerZero()).IsEmpty());
}

TEST_F(TablesTest, SetEntityLayerCreatesTheLayerAndEmptyNameKeepsIt) {
    AcDbFace face;
    face.setLayer(Db()->layerZero());
    EXPECT_EQ(Acad::eOk, AcadUtils::SetEntityLayer(&face, L""));
    EXPECT_EQ(Db()->layerZero(), face.layerId());

    EXPECT_EQ(Acad::eOk, AcadUtils::SetEntityLayer(&face, L"MESHES"));
    const AcDbObjectId layerId = AcadUtils::GetLayer(L"MESHES", FALSE);
    ASSERT_FALSE(layerId.isNull());
    EXPECT_EQ(layerId, face.layerId());
}

TEST_F(TablesTest, AppendEntityWithoutOwnerGoesToModelSpaceAndStaysOpen) {
    AcDbFace* pFace =
        new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, AcadUtils::AppendEntity(pFace, id));
    EXPECT_EQ(id, pFace->objectId());
    EXPECT_TRUE(pFace->isWriteEnabled());
    EXPECT_EQ(ModelSpaceId(), pFace->ownerId());
    pFace->close();
}

TEST_F(TablesTest, AppendEntityWithOwnerLeavesTheOwnerOpen) {
    AcDbBlockTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, Db()->getBlockTable(pTable, AcDb::kForRead));
    AcDbBlockTableRecord* pOwner = nullptr;
    ASSERT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pOwner, AcDb::kForWrite));
    pTable->close();

    AcDbFace* pFace =
        new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(Acad::eOk, AcadUtils::AppendEntity(pFace, pOwner));
    EXPECT_TRUE(pOwner->isWriteEnabled());
    EXPECT_EQ(pOwner->objectId(), pFace->ownerId());
    pFace->close();
    pOwner->close();
}

TEST_F(TablesTest, AddEntityPlacesColoursAndAppends) {
    AcDbFace* pFace =
        new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, AcadUtils::AddEntityWithRgb(pFace, L"WITHRGB", 0x1E140A, id));
    pFace->close();
    EXPECT_STREQ(L"WITHRGB", AcadUtils::GetEntityLayer(id).GetString());
    EXPECT_EQ(0x1E140Au, AcadUtils::GetEntityRgb(id));

    AcDbLine* pLine = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcCmColor color;
    color.setColorIndex(1);
    ASSERT_EQ(Acad::eOk, AcadUtils::AddEntity(pLine, L"WITHACI", color, id));
    pLine->close();
    EXPECT_STREQ(L"WITHACI", AcadUtils::GetEntityLayer(id).GetString());
    EXPECT_EQ(0x0000FFu, AcadUtils::GetEntityRgb(id));
    EXPECT_EQ(ModelSpaceId(), AcadUtils::GetEntityBlockId(id));
}

TEST_F(TablesTest, AddEntityStopsBeforeTheAppendWhenTheLayerIsRefused) {
    AcDbFace face;
    AcCmColor color;
    color.setColorIndex(1);
    AcDbObjectId id;
    EXPECT_NE(Acad::eOk, AcadUtils::AddEntity(&face, L"bad<name>", color, id));
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(face.objectId().isNull());
    EXPECT_NE(Acad::eOk, AcadUtils::AddEntityWithRgb(&face, L"bad<name>", 0xFF, id));
    EXPECT_TRUE(face.objectId().isNull());
}

TEST_F(TablesTest, TableThatDoesNotOpenIsReportedAndNothingIsAdded) {
    // Held open for write by someone else: no second writer, no reader.
    AcDbLayerTable* pLayers = nullptr;
    ASSERT_EQ(Acad::eOk, Db()->getLayerTable(pLayers, AcDb::kForWrite));
    AcDbObjectId id;
    int nIndex = 42;
    EXPECT_EQ(Acad::eWasOpenForWrite, AcadUtils::GetLayer(L"0", FALSE, id));
    EXPECT_EQ(Acad::eWasOpenForWrite, AcadUtils::GetLayer(L"NEW", TRUE, id));
    EXPECT_EQ(Acad::eWasOpenForWrite,
              AcadUtils::CreateLayer(L"NEW", id, 0xFF, FALSE, FALSE, FALSE));
    EXPECT_EQ(Acad::eWasOpenForWrite, AcadUtils::GetLayerColorIndex(L"0", nIndex));
    EXPECT_EQ(42, nIndex);
    EXPECT_TRUE(id.isNull());
    pLayers->close();
    EXPECT_TRUE(AcadUtils::GetLayer(L"NEW", FALSE).isNull());

    AcDbBlockTable* pBlocks = nullptr;
    ASSERT_EQ(Acad::eOk, Db()->getBlockTable(pBlocks, AcDb::kForWrite));
    AcDbFace* pFace =
        new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0));
    EXPECT_EQ(Acad::eWasOpenForWrite, AcadUtils::AppendEntity(pFace, id));
    EXPECT_TRUE(pFace->objectId().isNull());
    pBlocks->close();
    delete pFace;
}

}  // namespace
