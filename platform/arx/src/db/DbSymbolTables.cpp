// Symbol tables and their records: layers, linetypes, blocks.
#include <cwctype>

#include "DbInternal.h"
#include "acdbhostdb.h"
#include "acutads.h"
#include "dbents.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, 0, 0, 0, BLOCK_RECORD, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable, 0, 0, 0, TABLE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LAYER, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable, 0, 0, 0, TABLE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LTYPE, ACAD)
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTable, AcDbSymbolTable, 0, 0, 0, TABLE, ACAD)

namespace {

template <class RECORD>
Acad::ErrorStatus getRecordAs(const AcDbSymbolTable* pTable, const ACHAR* name, RECORD*& pRec,
                              AcDb::OpenMode mode, bool openErased) {
    pRec = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus es = pTable->getAt(name, id, openErased);
    if (es != Acad::eOk)
        return es;
    return acdbOpenObject(pRec, id, mode, openErased);
}

}  // namespace

// --- Records --------------------------------------------------------------

AcDbSymbolTableRecord::AcDbSymbolTableRecord() {}
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() {}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& pName) const {
    pName = nullptr;
    return acutNewString(m_name.c_str(), pName) == RTNORM ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& pName) const {
    pName = m_name.c_str();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName) {
    ACDB_ASSERT_WRITE();
    std::wstring name = pName ? pName : L"";
    if (!acdbIsValidSymbolName(name, allowsStarName()))
        return Acad::eInvalidSymbolTableName;
    AcDbSymbolTable* pTable = AcDbSymbolTable::cast(acdbPeekObject(ownerId()));
    if (pTable) {
        AcDbObjectId other;
        if (pTable->getAt(name.c_str(), other) == Acad::eOk && other != objectId())
            return Acad::eDuplicateRecordName;
        // The table's index knows the record by its old name.
        AcDbObjectAccess::forgetIndex(pTable);
    }
    m_name = name;
    return Acad::eOk;
}

AcDbBlockTableRecord::AcDbBlockTableRecord() {}
AcDbBlockTableRecord::~AcDbBlockTableRecord() {}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* pEntity) {
    AcDbObjectId id;
    return appendAcDbEntity(id, pEntity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& pOutputId,
                                                         AcDbEntity* pEntity) {
    pOutputId = AcDbObjectId::kNull;
    if (pEntity == nullptr)
        return Acad::eNullEntityPointer;
    if (!isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (database() == nullptr)
        return Acad::eNoDatabase;
    if (pEntity->database() != nullptr || AcDbObjectAccess::pendingOwner(pEntity) != nullptr)
        return Acad::eAlreadyInDb;
    Acad::ErrorStatus es =
        AcDbObjectAccess::addToDatabase(database(), pEntity, objectId(), pOutputId);
    if (es != Acad::eOk)
        return es;
    m_entities.append(pOutputId);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& pIterator,
                                                    bool atBeginning, bool skipDeleted) const {
    pIterator = new AcDbBlockTableRecordIterator(this, m_entities);
    pIterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& pt) {
    ACDB_ASSERT_WRITE();
    m_origin = pt;
    return Acad::eOk;
}

bool AcDbBlockTableRecord::isLayout() const {
    const ACHAR* n = nullptr;
    getName(n);
    return acdbSymbolNamesEqual(n, ACDB_MODEL_SPACE) || acdbSymbolNamesEqual(n, ACDB_PAPER_SPACE);
}

bool AcDbBlockTableRecord::isAnonymous() const {
    const ACHAR* n = nullptr;
    getName(n);
    return n[0] == L'*' && !isLayout();
}

AcDbLayerTableRecord::AcDbLayerTableRecord()
    : m_lineWeight(AcDb::kLnWtByLwDefault),
      m_frozen(false),
      m_off(false),
      m_locked(false),
      m_plottable(true) {
    m_color.setColorIndex(7);
}

AcDbLayerTableRecord::~AcDbLayerTableRecord() {}

void AcDbLayerTableRecord::setIsFrozen(bool frozen) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_frozen = frozen;
}

void AcDbLayerTableRecord::setIsOff(bool off) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_off = off;
}

void AcDbLayerTableRecord::setIsLocked(bool locked) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_locked = locked;
}

Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plot) {
    ACDB_ASSERT_WRITE();
    m_plottable = plot;
    return Acad::eOk;
}

void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_color = color;
}

void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
    assertWriteEnabled();
    if (isWriteEnabled())
        m_linetypeId = id;
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
    ACDB_ASSERT_WRITE();
    m_lineWeight = weight;
    return Acad::eOk;
}

void AcDbLayerTableRecord::subAddedToDatabase(AcDbDatabase* pDb) {
    if (m_linetypeId.isNull())
        m_linetypeId = pDb->continuousLinetype();
}

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() : m_patternLength(0.0) {}
AcDbLinetypeTableRecord::~AcDbLinetypeTableRecord() {}

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(ACHAR*& pString) const {
    pString = nullptr;
    return acutNewString(m_comments.c_str(), pString) == RTNORM ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* pString) {
    ACDB_ASSERT_WRITE();
    m_comments = pString ? pString : L"";
    return Acad::eOk;
}

// --- Tables ---------------------------------------------------------------

AcDbSymbolTable::AcDbSymbolTable() {}
AcDbSymbolTable::~AcDbSymbolTable() {}

namespace {

std::wstring upperName(const std::wstring& name) {
    std::wstring u = name;
    for (wchar_t& c : u)
        c = static_cast<wchar_t>(std::towupper(c));
    return u;
}

}  // namespace

// Records only ever join the end of the list, so the index takes in the new
// ones; a rename starts it afresh. Look-ups and additions are amortised
// constant time, and a name the index does not know is in no record.
void AcDbSymbolTable::rebuildIndex() const {
    if (m_indexedCount < 0 || m_indexedCount > m_records.length()) {
        m_index.clear();
        m_indexedCount = 0;
    }
    for (int i = m_indexedCount; i < m_records.length(); ++i) {
        AcDbSymbolTableRecord* r = AcDbSymbolTableRecord::cast(acdbPeekObject(m_records[i]));
        if (r != nullptr)
            m_index[upperName(AcDbObjectAccess::recordName(r))].append(m_records[i]);
    }
    m_indexedCount = m_records.length();
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                                         bool getErased) const {
    recordId = AcDbObjectId::kNull;
    if (entryName == nullptr)
        return Acad::eInvalidInput;
    const std::wstring name = entryName;
    if (m_indexedCount != m_records.length())
        rebuildIndex();
    auto hit = m_index.find(upperName(name));
    if (hit == m_index.end())
        return Acad::eKeyNotFound;
    AcDbObjectId erasedMatch;
    for (int i = 0; i < hit->second.length(); ++i) {
        AcDbSymbolTableRecord* r = AcDbSymbolTableRecord::cast(acdbPeekObject(hit->second[i]));
        if (r == nullptr || !acdbSymbolNamesEqual(AcDbObjectAccess::recordName(r), name))
            continue;
        if (!r->isErased()) {
            recordId = hit->second[i];
            return Acad::eOk;
        }
        if (erasedMatch.isNull())
            erasedMatch = hit->second[i];
    }
    if (getErased && !erasedMatch.isNull()) {
        recordId = erasedMatch;
        return Acad::eOk;
    }
    return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                                         AcDb::OpenMode openMode, bool openErasedRec) const {
    return getRecordAs(this, entryName, pRec, openMode, openErasedRec);
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
    AcDbObjectId id;
    return getAt(name, id, false) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
    AcDbObject* p = acdbPeekObject(id);
    return p != nullptr && !p->isErased() && m_records.contains(id);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* pRecord) {
    AcDbObjectId id;
    return add(id, pRecord);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord) {
    const bool block = pRecord != nullptr && pRecord->isKindOf(AcDbBlockTableRecord::desc());
    return AcDbObjectAccess::addRecord(this, recordId, pRecord, block);
}

Acad::ErrorStatus AcDbObjectAccess::addRecord(AcDbSymbolTable* pTable, AcDbObjectId& recordId,
                                              AcDbSymbolTableRecord* pRecord,
                                              bool allowLeadingStar) {
    recordId = AcDbObjectId::kNull;
    if (pRecord == nullptr)
        return Acad::eNullObjectPointer;
    if (!pTable->isWriteEnabled())
        return Acad::eNotOpenForWrite;
    if (pRecord->database() != nullptr)
        return Acad::eAlreadyInDb;
    if (!pRecord->isKindOf(pTable->recordClass()))
        return Acad::eWrongObjectType;
    const std::wstring& name = recordName(pRecord);
    if (!acdbIsValidSymbolName(name, allowLeadingStar))
        return Acad::eInvalidSymbolTableName;
    if (pTable->has(name.c_str()))
        return Acad::eDuplicateRecordName;
    Acad::ErrorStatus es = addToDatabase(pTable->database(), pRecord, pTable->objectId(), recordId);
    if (es != Acad::eOk)
        return es;
    pTable->m_records.append(recordId);
    return Acad::eOk;
}

// Names that the host's own files carry: a leading '*' marks the host's
// system records (layers such as *ADSK_SYSTEM_LIGHTS) in every table.
Acad::ErrorStatus acdbHostAddFiledRecord(AcDbSymbolTable* pTable, AcDbSymbolTableRecord* pRecord,
                                         const ACHAR* name, AcDbObjectId& recordId) {
    recordId = AcDbObjectId::kNull;
    if (pTable == nullptr || pRecord == nullptr || name == nullptr)
        return Acad::eNullObjectPointer;
    if (pRecord->database() != nullptr)
        return Acad::eAlreadyInDb;
    if (!acdbIsValidSymbolName(name, true))
        return Acad::eInvalidSymbolTableName;
    AcDbObjectAccess::setRecordName(pRecord, name);
    return AcDbObjectAccess::addRecord(pTable, recordId, pRecord, true);
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& pIterator,
                                               bool atBeginning, bool skipDeleted) const {
    pIterator = new AcDbSymbolTableIterator(m_records);
    pIterator->start(atBeginning, skipDeleted);
    return Acad::eOk;
}

#define TYPED_TABLE(TABLE, RECORD, ITERATOR)                                                       \
    TABLE::TABLE() {}                                                                              \
    TABLE::~TABLE() {}                                                                             \
    const AcRxClass* TABLE::recordClass() const { return RECORD::desc(); }                         \
    Acad::ErrorStatus TABLE::getAt(const ACHAR* entryName, RECORD*& pRec, AcDb::OpenMode openMode, \
                                   bool openErasedRec) const {                                     \
        return getRecordAs(this, entryName, pRec, openMode, openErasedRec);                        \
    }                                                                                              \
    Acad::ErrorStatus TABLE::add(RECORD* pRecord) { return AcDbSymbolTable::add(pRecord); }        \
    Acad::ErrorStatus TABLE::add(AcDbObjectId& recordId, RECORD* pRecord) {                        \
        return AcDbSymbolTable::add(recordId, pRecord);                                            \
    }                                                                                              \
    Acad::ErrorStatus TABLE::newIterator(ITERATOR*& pIterator, bool atBeginning, bool skipDeleted) \
        const {                                                                                    \
        pIterator = new ITERATOR(AcDbObjectAccess::records(this));                                 \
        pIterator->start(atBeginning, skipDeleted);                                                \
        return Acad::eOk;                                                                          \
    }                                                                                              \
    Acad::ErrorStatus ITERATOR::getRecord(RECORD*& pRecord, AcDb::OpenMode openMode,               \
                                          bool openErasedRec) const {                              \
        pRecord = nullptr;                                                                         \
        if (done())                                                                                \
            return Acad::eInvalidIndex;                                                            \
        return acdbOpenObject(pRecord, m_records[m_pos], openMode, openErasedRec);                 \
    }

TYPED_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator)
TYPED_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator)
TYPED_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator)

// --- Iterators ------------------------------------------------------------

namespace {

// Both iterators keep a position in a list of ids; deleted ids are passed
// over where the caller asks.
bool isSkipped(const AcDbObjectIdArray& ids, int i, bool skipDeleted) {
    if (!skipDeleted)
        return false;
    AcDbObject* p = acdbPeekObject(ids[i]);
    return p == nullptr || p->isErased();
}

bool isDone(const AcDbObjectIdArray& ids, int pos) { return pos < 0 || pos >= ids.length(); }

void startAt(const AcDbObjectIdArray& ids, int& pos, bool atBeginning, bool skipDeleted) {
    if (atBeginning) {
        pos = 0;
        while (pos < ids.length() && isSkipped(ids, pos, skipDeleted))
            ++pos;
    } else {
        pos = ids.length() - 1;
        while (pos >= 0 && isSkipped(ids, pos, skipDeleted))
            --pos;
    }
}

void stepOn(const AcDbObjectIdArray& ids, int& pos, bool forward, bool skipDeleted) {
    do {
        pos += forward ? 1 : -1;
    } while (!isDone(ids, pos) && isSkipped(ids, pos, skipDeleted));
}

Acad::ErrorStatus seekTo(const AcDbObjectIdArray& ids, int& pos, AcDbObjectId id) {
    int i = -1;
    if (!ids.find(id, i))
        return Acad::eKeyNotFound;
    pos = i;
    return Acad::eOk;
}

}  // namespace

AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbObjectIdArray& records)
    : m_records(records), m_pos(0) {}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    startAt(m_records, m_pos, atBeginning, skipDeleted);
}

bool AcDbSymbolTableIterator::done() const { return isDone(m_records, m_pos); }

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    stepOn(m_records, m_pos, forward, skipDeleted);
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
    if (done())
        return Acad::eInvalidIndex;
    id = m_records[m_pos];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& pRecord,
                                                     AcDb::OpenMode openMode,
                                                     bool openErasedRec) const {
    pRecord = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenObject(pRecord, m_records[m_pos], openMode, openErasedRec);
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
    return seekTo(m_records, m_pos, id);
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* pRecord,
                                                           const AcDbObjectIdArray& ids)
    : mpRecord(pRecord), m_ids(ids), m_pos(0) {}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
    startAt(m_ids, m_pos, atBeginning, skipDeleted);
}

bool AcDbBlockTableRecordIterator::done() const { return isDone(m_ids, m_pos); }

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
    stepOn(m_ids, m_pos, forward, skipDeleted);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
    if (done())
        return Acad::eInvalidIndex;
    entityId = m_ids[m_pos];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& pEntity,
                                                          AcDb::OpenMode openMode,
                                                          bool openErasedEntity) const {
    pEntity = nullptr;
    if (done())
        return Acad::eInvalidIndex;
    return acdbOpenAcDbEntity(pEntity, m_ids[m_pos], openMode, openErasedEntity);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
    return seekTo(m_ids, m_pos, id);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(const AcDbEntity* pEntity) {
    if (pEntity == nullptr)
        return Acad::eNullEntityPointer;
    return seek(pEntity->objectId());
}
