// Opening and closing objects by id: many readers or one writer, erased
// objects, typed opens, and what close() does to an object no database holds.
#include <gtest/gtest.h>

#include "HostTest.h"
#include "dbents.h"
#include "acedads.h"
#include "dbsymtb.h"

namespace {

// Each test starts with one three-corner face posted to the drawing and held by id, with no open
// on it.
class OpenRules : public HostTest {
protected:
    AcDbObjectId face = AcDbObjectId::kNull;
    void SetUp() override {
        HostTest::SetUp();
        face = post(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0)));
    }
};

// Opening in `second` while the object is already open in `first`.
struct OpenPair {
    // The open mode used first, the mode tried while that open is still held, and the status the
    // second try must return.
    AcDb::OpenMode first;
    AcDb::OpenMode second;
    Acad::ErrorStatus expected;
};

TEST_F(OpenRules, SecondOpenFollowsTheReaderWriterRule) {
    const OpenPair cases[] = {
        {AcDb::kForRead, AcDb::kForRead, Acad::eOk},
        {AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
        {AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
        {AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite},
    };
    // Only two reads may share the object; any pair with a write is refused, leaves b null and
    // leaves the first open alone.
    for (const OpenPair& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " then " << c.second);
        AcDbEntity* a = nullptr;
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(a, face, c.first));
        AcDbEntity* b = nullptr;
        EXPECT_EQ(c.expected, acdbOpenAcDbEntity(b, face, c.second));
        if (c.expected == Acad::eOk) {
            // A second read returns the same pointer, and each open needs its own close.
            EXPECT_EQ(a, b);
            b->close();
        } else {
            EXPECT_EQ(nullptr, b);
        }
        a->close();
    }
}

TEST_F(OpenRules, At256ReadersTheNextReadIsRefused) {
    AcDbEntity* p = nullptr;
    // Each read open is counted on the same object, so 256 opens need 256 closes, and the 257th
    // read is refused with eAtMaxReaders.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead)) << i;
    AcDbEntity* extra = nullptr;
    EXPECT_EQ(Acad::eAtMaxReaders, acdbOpenAcDbEntity(extra, face, AcDb::kForRead));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Acad::eOk, p->close());
    // Once every close is done the object is no longer read-enabled and a write open succeeds, so
    // the count is back to zero.
    EXPECT_FALSE(p->isReadEnabled());
    EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForWrite));
    p->close();
}

TEST_F(OpenRules, ErasedObjectOpensOnlyWhenAskedFor) {
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, p->erase());
    p->close();
    EXPECT_TRUE(face.isErased());

    // A plain open of an erased object fails with eWasErased and sets the pointer to null.
    EXPECT_EQ(Acad::eWasErased, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    EXPECT_EQ(nullptr, p);
    // Passing true for the erased flag opens it anyway; erase(false) then unerases it, after which
    // a plain read open works again.
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForWrite, true));
    EXPECT_TRUE(p->isErased());
    EXPECT_EQ(Acad::eOk, p->erase(false));
    p->close();
    EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    p->close();
}

TEST_F(OpenRules, EraseNeedsWriteOpen) {
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    // erase() on a read-open object returns eNotOpenForWrite, and the face stays unerased.
    EXPECT_EQ(Acad::eNotOpenForWrite, p->erase());
    p->close();
    EXPECT_FALSE(face.isErased());
}

TEST_F(OpenRules, TypedOpenRefusesAnotherClass) {
    AcDbLine* pLine = nullptr;
    // A typed open checks the object's class against the pointer type; the face is no line, so the
    // pointer stays null.
    EXPECT_EQ(Acad::eNotThatKindOfClass, acdbOpenObject(pLine, face, AcDb::kForRead));
    EXPECT_EQ(nullptr, pLine);
    // A base class is fine.
    AcDbObject* pObj = nullptr;
    // The class passed last is the required class; AcDbEntity is a base of the face, so the open
    // succeeds.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pObj, face, AcDb::kForRead, false, AcDbEntity::desc()));
    pObj->close();
    // The layer table is an object but no entity.
    AcDbEntity* pEnt = nullptr;
    // The layer table is an object but no entity, so an entity open is refused, and afterwards
    // acdbHostOpenObjectCount reports that nothing is left open.
    EXPECT_EQ(Acad::eNotThatKindOfClass,
              acdbOpenAcDbEntity(pEnt, db()->layerTableId(), AcDb::kForRead));
    // A refused open leaves nothing open.
    EXPECT_EQ(0, acdbHostOpenObjectCount());
}

TEST_F(OpenRules, EntityOnALockedLayerOpensOnlyForRead) {
    AcDbLayerTableRecord* pLayer = nullptr;
    // The test relies on the face sitting on layer zero, so locking that layer locks the face.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLayer, db()->layerZero(), AcDb::kForWrite));
    pLayer->setIsLocked(true);
    pLayer->close();

    AcDbEntity* p = nullptr;
    // While the layer is locked the face opens for read but not for write, and acdbEntDel fails
    // without erasing it.
    EXPECT_EQ(Acad::eOnLockedLayer, acdbOpenAcDbEntity(p, face, AcDb::kForWrite));
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    p->close();
    ads_name name;
    ASSERT_EQ(Acad::eOk, acdbGetAdsName(name, face));
    EXPECT_EQ(RTERROR, acdbEntDel(name));
    EXPECT_FALSE(face.isErased());
    // The layer itself is no entity: it still opens for write.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(pLayer, db()->layerZero(), AcDb::kForWrite));
    pLayer->setIsLocked(false);
    pLayer->close();
    // Unlocking the layer restores write opens on the face.
    EXPECT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForWrite));
    p->close();
}

TEST_F(OpenRules, NullAndStaleIdsAreRefused) {
    AcDbObject* p = nullptr;
    // A null id is refused with eNullObjectId before anything is looked up.
    EXPECT_EQ(Acad::eNullObjectId, acdbOpenAcDbObject(p, AcDbObjectId::kNull, AcDb::kForRead));
    // A new drawing: the old drawing's ids name objects that are gone.
    host().reset();
    // After host().reset() the old drawing's ids no longer name live objects: the id is invalid
    // and opening it reports ePermanentlyErased.
    EXPECT_FALSE(face.isValid());
    EXPECT_EQ(Acad::ePermanentlyErased, acdbOpenAcDbObject(p, face, AcDb::kForRead));
}

TEST_F(OpenRules, UpgradeAndDowngrade) {
    AcDbEntity* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(p, face, AcDb::kForRead));
    AcDbEntity* q = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenAcDbEntity(q, face, AcDb::kForRead));
    // upgradeOpen is refused with eHadMultipleReaders while q also holds a read open; after q
    // closes it succeeds.
    EXPECT_EQ(Acad::eHadMultipleReaders, p->upgradeOpen());
    q->close();
    EXPECT_EQ(Acad::eOk, p->upgradeOpen());
    EXPECT_TRUE(p->isWriteEnabled());
    // downgradeOpen turns the write open back into a read open on the same pointer.
    EXPECT_EQ(Acad::eOk, p->downgradeOpen());
    EXPECT_FALSE(p->isWriteEnabled());
    EXPECT_TRUE(p->isReadEnabled());
    p->close();
}

TEST_F(OpenRules, SetterOnReadOpenObjectIsRefusedAndReported) {
    AcDbFace* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(p, face, AcDb::kForRead));
    // The host records a fault for the refused setter, so the count is taken before the call and
    // checked to grow by exactly one.
    size_t faults = host().faults().size();
    EXPECT_EQ(Acad::eNotOpenForWrite, p->setVertexAt(0, AcGePoint3d(5, 5, 5)));
    EXPECT_EQ(faults + 1, host().faults().size());
    AcGePoint3d pt;
    p->getVertexAt(0, pt);
    // The refused setter leaves vertex 0 at its original (0,0,0).
    EXPECT_EQ(AcGePoint3d(0, 0, 0), pt);
    p->close();
    // The fault this test caused is cleared before the test ends.
    host().clearFaults();
}

// Counts its own destruction, to see what close() does.
class CountedPoint : public AcDbPoint {
public:
    // The caller's counter must outlive the point; the destructor adds one to it, so the tests can
    // see exactly when close() or a reset deletes the object.
    explicit CountedPoint(int* deaths) : m_deaths(deaths) {}
    ~CountedPoint() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST_F(OpenRules, CloseDeletesAnObjectNoDatabaseHolds) {
    int deaths = 0;
    AcDbPoint* p = new CountedPoint(&deaths);
    // A newly created object is open for write and belongs to no database, so close() deletes it
    // and the counter becomes 1.
    EXPECT_TRUE(p->isNewObject());
    EXPECT_TRUE(p->isWriteEnabled());
    EXPECT_EQ(nullptr, p->database());
    EXPECT_EQ(Acad::eOk, p->close());
    EXPECT_EQ(1, deaths);
}

TEST_F(OpenRules, CloseKeepsAResidentObject) {
    int deaths = 0;
    // Once posted, the point stays alive through an open and close; only the reset that discards
    // the drawing destroys it.
    AcDbObjectId id = post(new CountedPoint(&deaths));
    EXPECT_EQ(0, deaths);
    AcDbPoint* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(p, id, AcDb::kForRead));
    EXPECT_EQ(Acad::eOk, p->close());
    EXPECT_EQ(0, deaths);
    host().reset();  // the drawing goes, and its objects with it
    EXPECT_EQ(1, deaths);
}

TEST_F(OpenRules, CloneIsANewObjectOfNoDatabase) {
    AcDbFace* p = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(p, face, AcDb::kForRead));
    // The clone has a null id, no database and a write open, so by the rule above its close()
    // deletes it; vertex 1 copies the face's (1,0,0).
    AcDbFace* copy = AcDbFace::cast(p->clone());
    p->close();
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->objectId().isNull());
    EXPECT_EQ(nullptr, copy->database());
    EXPECT_TRUE(copy->isWriteEnabled());
    AcGePoint3d pt;
    copy->getVertexAt(1, pt);
    EXPECT_EQ(AcGePoint3d(1, 0, 0), pt);
    copy->close();
}

TEST_F(OpenRules, HandlesAreUniqueAndFindTheirObject) {
    AcDbObjectId other = post(new AcDbPoint(AcGePoint3d(2, 2, 0)));
    // Two posted objects get different handles, and getAcDbObjectId maps a handle back to the same
    // id.
    EXPECT_NE(face.handle(), other.handle());
    AcDbObjectId found;
    ASSERT_EQ(Acad::eOk, db()->getAcDbObjectId(found, false, other.handle()));
    EXPECT_EQ(other, found);
    // A handle that names no object here gives eUnknownHandle.
    EXPECT_EQ(Acad::eUnknownHandle, db()->getAcDbObjectId(found, false, AcDbHandle(0xFFFFFF)));
    EXPECT_EQ(AcDbFace::desc(), face.objectClass());
}

}  // namespace
