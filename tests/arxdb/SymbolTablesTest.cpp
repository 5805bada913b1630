// The default drawing's tables, adding records, names, and the layer and
// linetype an entity gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HostTest.h"
#include "acutads.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "winplat/strconv.h"
#include "CallSite.h"

namespace {

// Adds addLayer and takeName to the host fixture; both are shared by every test below.
class SymbolTables : public HostTest {
protected:
    // Adds a layer of that name; returns the status of add().
    Acad::ErrorStatus addLayer(const ACHAR* name, AcDbObjectId* pId = nullptr,
                               testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDbLayerTable* pTable = nullptr;
        // Opened for write because add needs that, as AddNeedsTheTableOpenForWrite checks.
        EXPECT_EQ(Acad::eOk, db()->getLayerTable(pTable, AcDb::kForWrite));
        AcDbLayerTableRecord* pRec = new AcDbLayerTableRecord;
        // The name is set first; if setName refuses it, add is never tried.
        Acad::ErrorStatus es = pRec->setName(name);
        AcDbObjectId id;
        if (es == Acad::eOk)
            es = pTable->add(id, pRec);
        // The table is closed on either path. Once add succeeds the table owns the record, so it
        // is closed. A record that never got in is still the caller's and is deleted.
        pTable->close();
        if (es == Acad::eOk)
            pRec->close();
        else
            delete pRec;
        // On failure the id handed back stays null.
        if (pId)
            *pId = id;
        return es;
    }

    // Copies the string and frees it with acutDelString. A null string becomes "(null)", so a
    // comparison fails with readable text.
    static std::wstring takeName(ACHAR* name) {
        std::wstring s = name ? name : L"(null)";
        acutDelString(name);
        return s;
    }
};

TEST_F(SymbolTables, DefaultDrawingHasLayerZeroWhiteAndContinuous) {
    AcDbLayerTableRecord* pLayer = nullptr;
    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
    // The record stays open for read after the table is closed, until the end of the test.
    ASSERT_EQ(Acad::eOk, pTable->getAt(L"0", pLayer, AcDb::kForRead));
    pTable->close();
    EXPECT_TRUE(pLayer->color().isByACI());
    // 7 is the colour index the default layer must carry, given as the ACI number.
    EXPECT_EQ(7, pLayer->color().colorIndex());
    EXPECT_FALSE(pLayer->isFrozen());
    EXPECT_FALSE(pLayer->isOff());
    EXPECT_FALSE(pLayer->isLocked());
    EXPECT_EQ(db()->continuousLinetype(), pLayer->linetypeObjectId());
    EXPECT_EQ(db()->layerZero(), pLayer->objectId());
    pLayer->close();
}

TEST_F(SymbolTables, DefaultTablesHoldTheirStandardRecords) {
    AcDbLinetypeTable* pLt = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLinetypeTable(pLt));
    // "BYLAYER" and "continuous" are found too, so lookups ignore case.
    for (const ACHAR* name : {L"ByLayer", L"ByBlock", L"Continuous", L"BYLAYER", L"continuous"})
        EXPECT_TRUE(pLt->has(name)) << std::wstring(name).c_str();
    EXPECT_FALSE(pLt->has(L"Dashed"));
    pLt->close();

    AcDbBlockTable* pBt = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getBlockTable(pBt));
    AcDbObjectId ms, ps;
    EXPECT_EQ(Acad::eOk, pBt->getAt(ACDB_MODEL_SPACE, ms));
    EXPECT_EQ(Acad::eOk, pBt->getAt(ACDB_PAPER_SPACE, ps));
    // The current space of a new drawing is model space.
    EXPECT_EQ(db()->currentSpaceId(), ms);
    AcDbBlockTableRecord* pMs = nullptr;
    ASSERT_EQ(Acad::eOk, pBt->getAt(ACDB_MODEL_SPACE, pMs, AcDb::kForRead));
    pBt->close();
    ACHAR* name = nullptr;
    ASSERT_EQ(Acad::eOk, pMs->getName(name));
    EXPECT_EQ(L"*Model_Space", takeName(name));
    EXPECT_TRUE(pMs->isLayout());
    pMs->close();
}

TEST_F(SymbolTables, AddNamesTheRecordAndRefusesDuplicatesAndBadNames) {
    struct Case {
        const ACHAR* name;
        Acad::ErrorStatus expected;
    };
    // Cases run in order. "walls" clashes only because "Walls" was added just before it, and "0"
    // clashes with the default layer. '*', '/' and a leading '*' are refused, while a space is
    // allowed.
    const Case cases[] = {
        {L"Walls", Acad::eOk},
        {L"walls", Acad::eDuplicateRecordName},  // names compare without case
        {L"0", Acad::eDuplicateRecordName},
        {L"", Acad::eInvalidSymbolTableName},
        {L"a*b", Acad::eInvalidSymbolTableName},
        {L"*Walls", Acad::eInvalidSymbolTableName},
        {L"x/y", Acad::eInvalidSymbolTableName},
        {L"with space", Acad::eOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, addLayer(c.name)) << std::wstring(c.name).c_str();

    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
    AcDbObjectId id;
    // "WALLS" finds the record added as "Walls".
    EXPECT_EQ(Acad::eOk, pTable->getAt(L"WALLS", id));
    EXPECT_EQ(Acad::eKeyNotFound, pTable->getAt(L"Roof", id));
    // id held the Walls id before this call, so a miss also resets the id passed in to null.
    EXPECT_TRUE(id.isNull());
    pTable->close();
}

TEST_F(SymbolTables, AddNeedsTheTableOpenForWrite) {
    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable, AcDb::kForRead));
    AcDbLayerTableRecord* pRec = new AcDbLayerTableRecord;
    pRec->setName(L"Doors");
    // The table was opened for read, so add is refused. The record never joined the table and is
    // deleted by the test.
    EXPECT_EQ(Acad::eNotOpenForWrite, pTable->add(pRec));
    pTable->close();
    delete pRec;
}

TEST_F(SymbolTables, RenamingToAnotherRecordsNameIsRefused) {
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, addLayer(L"Doors", &id));
    AcDbLayerTableRecord* pRec = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRec, id, AcDb::kForWrite));
    // "0" belongs to another record and is refused.
    EXPECT_EQ(Acad::eDuplicateRecordName, pRec->setName(L"0"));
    EXPECT_EQ(Acad::eOk, pRec->setName(L"DOORS"));  // its own name, other case
    EXPECT_EQ(Acad::eOk, pRec->setName(L"Windows"));
    pRec->close();
    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
    AcDbObjectId found;
    EXPECT_EQ(Acad::eKeyNotFound, pTable->getAt(L"Doors", found));
    // The old name is gone. The new one is found in any case, and under the same id.
    EXPECT_EQ(Acad::eOk, pTable->getAt(L"windows", found));
    EXPECT_EQ(id, found);
    pTable->close();
}

TEST_F(SymbolTables, ErasedRecordIsFoundOnlyWhenAskedFor) {
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, addLayer(L"Old", &id));
    AcDbLayerTableRecord* pRec = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRec, id, AcDb::kForWrite));
    pRec->erase();
    pRec->close();
    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
    AcDbObjectId found;
    // An erased record is skipped by a plain lookup, found when the third argument asks for erased
    // records, and not counted by has().
    EXPECT_EQ(Acad::eKeyNotFound, pTable->getAt(L"Old", found));
    EXPECT_EQ(Acad::eOk, pTable->getAt(L"Old", found, true));
    EXPECT_EQ(id, found);
    EXPECT_FALSE(pTable->has(L"Old"));
    pTable->close();
    // The name is free again.
    EXPECT_EQ(Acad::eOk, addLayer(L"Old"));
}

// Flags and colour are set while open for write, then checked after closing and reopening for
// read.
TEST_F(SymbolTables, LayerFlagsAndColourPersist) {
    AcDbObjectId id;
    ASSERT_EQ(Acad::eOk, addLayer(L"Hidden", &id));
    AcDbLayerTableRecord* pRec = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRec, id, AcDb::kForWrite));
    pRec->setIsFrozen(true);
    pRec->setIsOff(true);
    pRec->setIsLocked(true);
    AcCmColor c;
    c.setColorIndex(3);
    pRec->setColor(c);
    pRec->close();
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRec, id, AcDb::kForRead));
    EXPECT_TRUE(pRec->isFrozen());
    EXPECT_TRUE(pRec->isOff());
    EXPECT_TRUE(pRec->isLocked());
    EXPECT_EQ(3, pRec->color().colorIndex());
    pRec->close();
}

TEST_F(SymbolTables, AppendedEntityTakesCurrentLayerAndByLayerLinetype) {
    // post gives back the new entity's id; the checks below show it sits in the current space.
    AcDbObjectId id = post(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, id, AcDb::kForWrite));
    EXPECT_EQ(db()->layerZero(), p->layerId());
    EXPECT_EQ(L"0", takeName(p->layer()));
    EXPECT_EQ(L"ByLayer", takeName(p->linetype()));
    EXPECT_TRUE(p->color().isByLayer());
    // 256 is the colour index a ByLayer colour reports, matching isByLayer above.
    EXPECT_EQ(256, p->colorIndex());
    EXPECT_EQ(db()->currentSpaceId(), p->blockId());

    // An unknown layer is refused and the layer stays as it was.
    EXPECT_EQ(Acad::eKeyNotFound, p->setLayer(L"NoSuchLayer"));
    EXPECT_EQ(db()->layerZero(), p->layerId());
    // The id of a linetype record is refused as a layer.
    EXPECT_EQ(Acad::eWrongObjectType, p->setLayer(db()->continuousLinetype()));
    p->close();
}

TEST_F(SymbolTables, AppendRefusesAnEntityAlreadyInTheDatabase) {
    AcDbObjectId id = post(new AcDbPoint(AcGePoint3d(1, 2, 3)));
    AcDbEntity* pEnt = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite));
    AcDbBlockTableRecord* pMs = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMs, db()->currentSpaceId(), AcDb::kForWrite));
    AcDbObjectId again;
    // The entity is already in the database and still open for write, and appending it again is
    // refused.
    EXPECT_EQ(Acad::eAlreadyInDb, pMs->appendAcDbEntity(again, pEnt));
    EXPECT_EQ(Acad::eNullEntityPointer, pMs->appendAcDbEntity(again, nullptr));
    pMs->close();
    pEnt->close();
}

TEST_F(SymbolTables, ExtentsCoverModelSpaceOnceUpdated) {
    // Before any entity is added, extmin lies beyond extmax, which marks empty extents.
    EXPECT_GT(db()->extmin().x, db()->extmax().x);  // empty
    post(new AcDbLine(AcGePoint3d(-1, 2, 0), AcGePoint3d(4, 5, 6)));
    AcDbObjectId erased = post(new AcDbPoint(AcGePoint3d(100, 100, 100)));
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, erased, AcDb::kForWrite));
    p->erase();
    p->close();
    // The erased point at (100,100,100) must not count, so the extents are exactly the line's two
    // end points.
    ASSERT_EQ(Acad::eOk, db()->updateExt());
    EXPECT_EQ(AcGePoint3d(-1, 2, 0), db()->extmin());
    EXPECT_EQ(AcGePoint3d(4, 5, 6), db()->extmax());
}

TEST_F(SymbolTables, BlockIteratorWalksDrawingOrderSkippingErased) {
    AcDbObjectId a = post(new AcDbPoint(AcGePoint3d(1, 0, 0)));
    AcDbObjectId b = post(new AcDbPoint(AcGePoint3d(2, 0, 0)));
    AcDbObjectId c = post(new AcDbPoint(AcGePoint3d(3, 0, 0)));
    AcDbEntity* p = nullptr;
    // The middle of three points is erased; the default walk must yield the other two in the order
    // they were added.
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, b, AcDb::kForWrite));
    p->erase();
    p->close();

    AcDbBlockTableRecord* pMs = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMs, db()->currentSpaceId(), AcDb::kForRead));
    AcDbBlockTableRecordIterator* pIter = nullptr;
    ASSERT_EQ(Acad::eOk, pMs->newIterator(pIter));
    std::vector<AcDbObjectId> seen;
    for (; !pIter->done(); pIter->step()) {
        AcDbObjectId id;
        pIter->getEntityId(id);
        seen.push_back(id);
    }
    delete pIter;
    pMs->close();
    EXPECT_EQ((std::vector<AcDbObjectId>{a, c}), seen);
}

// Both kinds of iterator walk either way, keep erased members when asked,
// and seek to a member by id.
struct WalkCase {
    bool atBeginning;
    bool skipDeleted;
    std::vector<int> order;  // indexes into the members; the first, middle and last are erased
};

// Members 0, 2 and 4 are erased. Skipping them gives {1, 3} forward and {3, 1} backward; keeping
// them gives all five either way.
const WalkCase kWalkCases[] = {
    {true, true, {1, 3}},
    {false, true, {3, 1}},
    {true, false, {0, 1, 2, 3, 4}},
    {false, false, {4, 3, 2, 1, 0}},
};

// Templated over the iterator type and a pointer to its id getter, so the layer-table iterator
// (getRecordId) and the block iterator (getEntityId) go through the same checks.
template <class ITER, class GETID>
void checkWalks(const std::vector<AcDbObjectId>& members, ITER* pIter, GETID getId,
                testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    for (const WalkCase& c : kWalkCases) {
        std::vector<AcDbObjectId> seen, expected;
        for (int i : c.order)
            expected.push_back(members[i]);
        // step takes the same flags as start, so a walk begun at the end keeps going backward.
        pIter->start(c.atBeginning, c.skipDeleted);
        for (; !pIter->done(); pIter->step(c.atBeginning, c.skipDeleted)) {
            AcDbObjectId id;
            EXPECT_EQ(Acad::eOk, (pIter->*getId)(id));
            // The table's own records come first; only the added ones count here.
            if (std::find(members.begin(), members.end(), id) != members.end())
                seen.push_back(id);
        }
        EXPECT_EQ(expected, seen) << "from " << (c.atBeginning ? "start" : "end")
                                  << (c.skipDeleted ? ", skipping erased" : "");
        AcDbObjectId id;
        // Once the walk is done, asking for an id gives eInvalidIndex.
        EXPECT_EQ(Acad::eInvalidIndex, (pIter->*getId)(id));
    }
    // members[2] is erased, and seek still finds it even after a walk that skipped erased members.
    EXPECT_EQ(Acad::eOk, pIter->seek(members[2]));
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, (pIter->*getId)(id));
    EXPECT_EQ(members[2], id);
    // A null id is never a member.
    EXPECT_EQ(Acad::eKeyNotFound, pIter->seek(AcDbObjectId::kNull));
}

TEST_F(SymbolTables, IteratorsWalkBothWaysKeepErasedWhenAskedAndSeek) {
    std::vector<AcDbObjectId> layers(5), points(5);
    const ACHAR* names[] = {L"a", L"b", L"c", L"d", L"e"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Acad::eOk, addLayer(names[i], &layers[i]));
        points[i] = post(new AcDbPoint(AcGePoint3d(i, 0, 0)));
    }
    // Erases the first, middle and last of both the layers and the points, as kWalkCases expects.
    for (int i : {0, 2, 4}) {
        for (AcDbObjectId id : {layers[i], points[i]}) {
            AcDbObject* p = nullptr;
            ASSERT_EQ(Acad::eOk, acdbOpenObject(p, id, AcDb::kForWrite));
            p->erase();
            p->close();
        }
    }

    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
    AcDbLayerTableIterator* pLayers = nullptr;
    ASSERT_EQ(Acad::eOk, pTable->newIterator(pLayers));
    // The table is closed before its iterator walks.
    pTable->close();
    checkWalks(layers, pLayers, &AcDbSymbolTableIterator::getRecordId);
    delete pLayers;

    AcDbBlockTableRecord* pMs = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pMs, db()->currentSpaceId(), AcDb::kForRead));
    AcDbBlockTableRecordIterator* pPoints = nullptr;
    ASSERT_EQ(Acad::eOk, pMs->newIterator(pPoints));
    pMs->close();
    checkWalks(points, pPoints, &AcDbBlockTableRecordIterator::getEntityId);
    delete pPoints;
}

// The current layer and linetype take only a record of their own kind from
// the same drawing; a refused one leaves the current one as it was.
TEST_F(SymbolTables, CurrentLayerAndLinetypeTakeOnlyTheirOwnRecords) {
    AcDbObjectId layer;
    ASSERT_EQ(Acad::eOk, addLayer(L"Walls", &layer));
    const AcDbObjectId linetype = db()->continuousLinetype();
    // A second database supplies a layer and a linetype of the right kinds but from another
    // drawing.
    AcDbDatabase other;
    const AcDbObjectId otherLayer = other.layerZero();
    const AcDbObjectId otherLinetype = other.continuousLinetype();

    struct {
        Acad::ErrorStatus (AcDbDatabase::*set)(AcDbObjectId);
        AcDbObjectId (AcDbDatabase::*get)() const;
        AcDbObjectId id;
        Acad::ErrorStatus result;
    } cases[] = {
        {&AcDbDatabase::setClayer, &AcDbDatabase::clayer, layer, Acad::eOk},
        {&AcDbDatabase::setClayer, &AcDbDatabase::clayer, linetype, Acad::eWrongObjectType},
        {&AcDbDatabase::setClayer, &AcDbDatabase::clayer, AcDbObjectId::kNull, Acad::eInvalidInput},
        {&AcDbDatabase::setClayer, &AcDbDatabase::clayer, otherLayer, Acad::eInvalidInput},
        {&AcDbDatabase::setCeltype, &AcDbDatabase::celtype, linetype, Acad::eOk},
        {&AcDbDatabase::setCeltype, &AcDbDatabase::celtype, layer, Acad::eWrongObjectType},
        {&AcDbDatabase::setCeltype, &AcDbDatabase::celtype, AcDbObjectId::kNull,
         Acad::eInvalidInput},
        {&AcDbDatabase::setCeltype, &AcDbDatabase::celtype, otherLinetype, Acad::eInvalidInput},
    };
    // Cases run in order: once Walls is set, the refused layer cases after it must leave Walls
    // current. The same holds for Continuous among the linetype cases.
    for (const auto& c : cases) {
        const AcDbObjectId before = (db()->*c.get)();
        EXPECT_EQ(c.result, (db()->*c.set)(c.id));
        EXPECT_EQ(c.result == Acad::eOk ? c.id : before, (db()->*c.get)());
    }
}

}  // namespace

namespace {

// Looking up names that are missing, adding them, renaming: the index keeps
// up with every step, also over many records.
TEST_F(SymbolTables, LookupsKeepUpWithAdditionsMissesAndRenames) {
    // Each of the 20000 names is first looked up while missing and then added, so a miss must not
    // leave anything behind that blocks the add.
    const int kLayers = 20000;
    std::vector<AcDbObjectId> ids(kLayers);
    for (int i = 0; i < kLayers; ++i) {
        const std::wstring name = L"Layer" + std::to_wstring(i);
        AcDbLayerTable* pTable = nullptr;
        ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
        AcDbObjectId missing;
        ASSERT_EQ(Acad::eKeyNotFound, pTable->getAt(name.c_str(), missing));
        pTable->close();
        ASSERT_EQ(Acad::eOk, addLayer(name.c_str(), &ids[i]));
    }
    AcDbLayerTableRecord* pRec = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRec, ids[7], AcDb::kForWrite));
    // Layer7 becomes Renamed. Renaming it again to LAYER8 clashes with Layer8 despite the case.
    ASSERT_EQ(Acad::eOk, pRec->setName(L"Renamed"));
    EXPECT_EQ(Acad::eDuplicateRecordName, pRec->setName(L"LAYER8"));
    pRec->close();
    // The new name is in use for adding too, in any case.
    EXPECT_EQ(Acad::eDuplicateRecordName, addLayer(L"renamed"));

    AcDbLayerTable* pTable = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pTable));
    AcDbObjectId found;
    EXPECT_EQ(Acad::eKeyNotFound, pTable->getAt(L"Layer7", found));
    EXPECT_EQ(Acad::eOk, pTable->getAt(L"RENAMED", found));
    EXPECT_EQ(ids[7], found);
    // Every 997th layer, from 0 to 19940, is looked up with a lowercase "layer" prefix.
    for (int i = 0; i < kLayers; i += 997) {
        if (i == 7)
            continue;
        EXPECT_EQ(Acad::eOk, pTable->getAt((L"layer" + std::to_wstring(i)).c_str(), found)) << i;
        EXPECT_EQ(ids[i], found) << i;
    }
    pTable->close();
}

// Names as the host's own files carry them: a leading '*' marks a system
// record in any table; a name typed by the user still may not begin so.
TEST_F(SymbolTables, FiledNamesMayBeginWithAStarTypedNamesMayNot) {
    // A typed name starting with '*' is refused, even though the filed path below accepts it.
    EXPECT_EQ(Acad::eInvalidSymbolTableName, addLayer(L"*ADSK_SYSTEM_LIGHTS"));

    AcDbLayerTable* pLayers = nullptr;
    // Both tables stay open for write through every filed add.
    ASSERT_EQ(Acad::eOk, db()->getLayerTable(pLayers, AcDb::kForWrite));
    AcDbLinetypeTable* pLinetypes = nullptr;
    ASSERT_EQ(Acad::eOk, db()->getLinetypeTable(pLinetypes, AcDb::kForWrite));
    struct Case {
        AcDbSymbolTable* table;
        AcDbSymbolTableRecord* record;
        const wchar_t* name;
        Acad::ErrorStatus expected;
    } cases[] = {
        {pLayers, new AcDbLayerTableRecord, L"*ADSK_SYSTEM_LIGHTS", Acad::eOk},
        {pLayers, new AcDbLayerTableRecord, L"*adsk_system_lights", Acad::eDuplicateRecordName},
        {pLayers, new AcDbLayerTableRecord, L"*", Acad::eInvalidSymbolTableName},
        {pLayers, new AcDbLayerTableRecord, L"A*B", Acad::eInvalidSymbolTableName},
        {pLayers, new AcDbLayerTableRecord, L"*Bad<Name", Acad::eInvalidSymbolTableName},
        {pLinetypes, new AcDbLinetypeTableRecord, L"*SYSTEM_DOTS", Acad::eOk},
        {pLinetypes, new AcDbLayerTableRecord, L"*Wrong", Acad::eWrongObjectType},
    };
    for (const Case& c : cases) {
        AcDbObjectId id;
        const Acad::ErrorStatus es = acdbHostAddFiledRecord(c.table, c.record, c.name, id);
        EXPECT_EQ(c.expected, es) << winplat::ToUtf8(c.name);
        // On success the record carries the id it was given and is closed. A refused record never
        // joined a table and is deleted.
        if (es == Acad::eOk) {
            EXPECT_EQ(id, c.record->objectId());
            c.record->close();
        } else {
            delete c.record;
        }
    }
    AcDbObjectId found;
    // The starred layer is found while its table is still open.
    EXPECT_EQ(Acad::eOk, pLayers->getAt(L"*ADSK_SYSTEM_LIGHTS", found));
    pLinetypes->close();
    pLayers->close();

    // Renaming it to another starred name is a typed name: refused.
    AcDbLayerTableRecord* pRec = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pRec, found, AcDb::kForWrite));
    EXPECT_EQ(Acad::eInvalidSymbolTableName, pRec->setName(L"*Other"));
    pRec->close();
}

}  // namespace
