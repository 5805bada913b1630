// A database's object-id stubs go with it, while the ids of its objects stay
// safe to hold and compare: they never open, and no later object takes one.
#include <gtest/gtest.h>

#include <vector>

#include "HostTest.h"
#include "acdbhostdb.h"
#include "dbents.h"
#include "dbsymtb.h"
#include "CallSite.h"

namespace {

class DatabaseLifetime : public HostTest {
protected:
    // A side database with `n` lines in its model space; their ids.
    static std::vector<AcDbObjectId> addLines(AcDbDatabase* pDb, int n,
                                              testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        std::vector<AcDbObjectId> ids;
        AcDbBlockTable* pTable = nullptr;
        EXPECT_EQ(Acad::eOk, pDb->getBlockTable(pTable, AcDb::kForRead));
        AcDbBlockTableRecord* pSpace = nullptr;
        EXPECT_EQ(Acad::eOk, pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForWrite));
        pTable->close();
        for (int i = 0; i < n; ++i) {
            AcDbLine* pLine = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
            AcDbObjectId id;
            EXPECT_EQ(Acad::eOk, pSpace->appendAcDbEntity(id, pLine));
            pLine->close();
            ids.push_back(id);
        }
        pSpace->close();
        return ids;
    }
};

TEST_F(DatabaseLifetime, IdsOfADroppedDatabaseAreSafeToHoldNeverToOpen) {
    const std::size_t before = acdbHostStubsInUse();
    AcDbDatabase* pOld = new AcDbDatabase(true, false);
    const std::vector<AcDbObjectId> old = addLines(pOld, 100);
    EXPECT_GT(acdbHostStubsInUse(), before + 100);
    const AcDbObjectId held = old[42];
    const AcDbObjectId copy = held;
    delete pOld;
    EXPECT_EQ(before, acdbHostStubsInUse());

    // A new database takes the slots the old one gave back.
    AcDbDatabase* pNew = new AcDbDatabase(true, false);
    const std::vector<AcDbObjectId> fresh = addLines(pNew, 100);
    for (const AcDbObjectId& id : old) {
        EXPECT_FALSE(id.isNull());
        EXPECT_FALSE(id.isValid());
        EXPECT_TRUE(id.isErased());
        EXPECT_EQ(nullptr, id.database());
        EXPECT_EQ(nullptr, id.objectClass());
        AcDbObject* p = nullptr;
        ASSERT_EQ(Acad::ePermanentlyErased, acdbOpenAcDbObject(p, id, AcDb::kForRead));
        EXPECT_EQ(nullptr, p);
        for (const AcDbObjectId& other : fresh)
            ASSERT_NE(id, other);
    }
    EXPECT_EQ(held, copy);
    EXPECT_NE(held, old[43]);
    for (const AcDbObjectId& id : fresh) {
        EXPECT_TRUE(id.isValid());
        EXPECT_EQ(pNew, id.database());
    }
    delete pNew;
}

// Building and dropping drawings over and over holds the registry to the
// largest drawing, not to the sum of them.
TEST_F(DatabaseLifetime, RepeatedDrawingsReuseTheSameStubs) {
    AcDbDatabase* pFirst = new AcDbDatabase(true, false);
    addLines(pFirst, 5000);
    delete pFirst;
    const std::size_t slots = acdbHostStubSlots();
    for (int round = 0; round < 20; ++round) {
        AcDbDatabase* pDb = new AcDbDatabase(true, false);
        addLines(pDb, 5000);
        delete pDb;
    }
    EXPECT_EQ(slots, acdbHostStubSlots());
}

// A highlight of a dropped database's object does not pass to the object of
// a later database that takes its stub's slot.
TEST_F(DatabaseLifetime, AHighlightDoesNotPassToTheNextTenantOfASlot) {
    AcDbDatabase* pOld = new AcDbDatabase(true, false);
    const std::vector<AcDbObjectId> old = addLines(pOld, 10);
    AcDbEntity* pEntity = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(pEntity, old[3], AcDb::kForRead));
    pEntity->highlight();
    pEntity->close();
    ASSERT_TRUE(acdbHostIsHighlighted(old[3]));
    delete pOld;
    AcDbDatabase* pNew = new AcDbDatabase(true, false);
    for (const AcDbObjectId& id : addLines(pNew, 10))
        EXPECT_FALSE(acdbHostIsHighlighted(id));
    delete pNew;
}

}  // namespace
