// The database's private side: stubs behind object ids, the database's own
// state, and the one class that may touch the objects' open state.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbmain.h"
#include "dbsymtb.h"

// What an object id points at. Stubs live in one registry that outlives
// every database: a database takes a slot for each of its objects and gives
// them all back when it goes, each with its generation moved on, so an id of
// a dropped database no longer matches any stub and fails cleanly.
class AcDbPolyFaceMesh;

class AcDbStub {
public:
    AcDbDatabase* mpDb = nullptr;
    AcDbObject* mpObject = nullptr;
    AcDbHandle m_handle;
    AcRxClass* mpClass = nullptr;
    Adesk::UInt32 m_slot = 0;        // its place in the registry
    Adesk::UInt32 m_generation = 1;  // of the ids that name it now
};

// A stub of the registry, cleared, for a new object.
AcDbStub* acdbNewStub();
// Gives the stub's slot back: every id of it goes stale.
void acdbReleaseStub(AcDbStub* pStub);

class AcDbDatabaseImp {
public:
    AcDbDatabase* mpDb = nullptr;
    Adesk::LongPtr m_serial = 0;                              // the first half of an ads_name
    std::vector<AcDbStub*> m_stubs;                           // handle order
    std::unordered_map<Adesk::UInt64, AcDbStub*> m_byHandle;  // every entity name is looked up here
    Adesk::UInt64 m_nextHandle = 1;

    AcDbObjectId m_blockTable, m_layerTable, m_linetypeTable;
    AcDbObjectId m_modelSpace, m_paperSpace;
    AcDbObjectId m_layerZero, m_byLayer, m_byBlock, m_continuous;
    AcDbObjectId m_clayer, m_celtype;
    AcCmColor m_cecolor;
    AcGePoint3d m_extMin, m_extMax;
};

class AcDbObjectAccess {
public:
    static AcDbStub* stub(const AcDbObject* pObj) { return pObj->mpStub; }
    static AcDbObject* pendingOwner(const AcDbObject* pObj) { return pObj->mpPendingOwner; }
    static void setPendingOwner(AcDbObject* pObj, AcDbObject* pOwner) {
        pObj->mpPendingOwner = pOwner;
    }
    static int readers(const AcDbObject* pObj) { return pObj->m_readers; }
    static int notifiers(const AcDbObject* pObj) { return pObj->m_notifiers; }
    static bool writer(const AcDbObject* pObj) { return pObj->m_writer; }
    // An object taken in by an owner that is not in a database yet: it is
    // closed, and owned.
    static void setClosed(AcDbObject* pObj) {
        pObj->m_readers = 0;
        pObj->m_notifiers = 0;
        pObj->m_writer = false;
        pObj->m_new = false;
    }
    static void markOpened(AcDbObject* pObj, AcDb::OpenMode mode) {
        if (mode == AcDb::kForRead)
            ++pObj->m_readers;
        else if (mode == AcDb::kForWrite)
            pObj->m_writer = true;
        else
            ++pObj->m_notifiers;
    }
    // Lets an owner change an object it owns without opening it.
    static bool swapWriter(AcDbObject* pObj, bool writer) {
        bool old = pObj->m_writer;
        pObj->m_writer = writer;
        return old;
    }
    static void setErasedFlag(AcDbObject* pObj, bool erased) { pObj->m_erased = erased; }
    static void setOwner(AcDbObject* pObj, AcDbObjectId owner) { pObj->m_ownerId = owner; }

    static AcDbDatabaseImp* imp(const AcDbDatabase* pDb) { return pDb->mpImp; }

    // Makes pObj (and what it owns) resident in pDb under owner. The object
    // keeps its open state.
    static Acad::ErrorStatus addToDatabase(AcDbDatabase* pDb, AcDbObject* pObj, AcDbObjectId owner,
                                           AcDbObjectId& newId);

    // Adds a record to an open table: its name must follow the rules (a
    // leading '*' only where allowed) and be new to the table.
    static Acad::ErrorStatus addRecord(AcDbSymbolTable* pTable, AcDbObjectId& recordId,
                                       AcDbSymbolTableRecord* pRecord, bool allowLeadingStar);
    // The table looks its records up afresh (a record was renamed).
    static void forgetIndex(const AcDbSymbolTable* pTable) { pTable->m_indexedCount = -1; }
    static const AcDbObjectIdArray& records(const AcDbSymbolTable* pTable) {
        return pTable->m_records;
    }
    static AcDbObjectIdArray& records(AcDbSymbolTable* pTable) { return pTable->m_records; }
    static const std::wstring& recordName(const AcDbSymbolTableRecord* pRec) {
        return pRec->m_name;
    }
    static void setRecordName(AcDbSymbolTableRecord* pRec, const std::wstring& name) {
        pRec->m_name = name;
    }
    static AcDbObjectIdArray& entities(AcDbBlockTableRecord* pRec) { return pRec->m_entities; }
    static const AcDbObjectIdArray& entities(const AcDbBlockTableRecord* pRec) {
        return pRec->m_entities;
    }

    // Vertices appended to a polyface mesh (erased ones included).
    static int polyfaceVertexCount(const AcDbPolyFaceMesh* pMesh);

    static AcDbObjectIterator* newObjectIterator() { return new AcDbObjectIterator(); }
    static AcArray<AcDbEntity*>& iteratorItems(AcDbObjectIterator* pIter) { return pIter->m_items; }
};

// The object behind an id without opening it, or null (no object, or its
// database is gone). For the database's own bookkeeping only.
AcDbObject* acdbPeekObject(const AcDbObjectId& id);

// Drops a database that is being destroyed from the host's pointers.
void acdbForgetDatabase(AcDbDatabase* pDb);
// Deletes the host's drawing and makes a fresh one the working database.
void acdbReplaceHostDatabase();
// Deletes the host's drawing and makes none; the next use makes a fresh one.
void acdbDropHostDatabase();

// Every database that exists now.
std::vector<AcDbDatabaseImp*>& acdbLiveDatabases();

// A symbol name as the host accepts it: not empty, at most 255 characters,
// none of <>/\":;?*|,=` (a '*' may lead a block name).
bool acdbIsValidSymbolName(const std::wstring& name, bool allowLeadingStar);
// Case-insensitive, as symbol names compare.
bool acdbSymbolNamesEqual(const std::wstring& a, const std::wstring& b);

// Reports a misuse that the real host answers with an assertion failure
// (a setter on an object not open for write, ...).
void acdbReportMisuse(const AcDbObject* pObj, const wchar_t* what);

// "open for read", "open for write", ...
std::wstring acdbOpenStateText(const AcDbObject* pObj);

// The handle of an id as upper-case hexadecimal.
std::wstring acdbHandleText(const AcDbHandle& h);

// Refuses a change to an object not open for write.
#define ACDB_ASSERT_WRITE()                \
    do {                                   \
        if (!isWriteEnabled()) {           \
            assertWriteEnabled();          \
            return Acad::eNotOpenForWrite; \
        }                                  \
    } while (0)

// An entity's normal is kept as a unit vector; a zero one is refused.
inline Acad::ErrorStatus acdbSetNormal(AcGeVector3d& normal, const AcGeVector3d& newNormal) {
    if (newNormal.isZeroLength())
        return Acad::eInvalidInput;
    normal = newNormal.normal();
    return Acad::eOk;
}
