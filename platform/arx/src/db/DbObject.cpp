// Objects, ids and the open/close rules.
#include <cwchar>
#include <vector>

#include "DbInternal.h"
#include "dbsymtb.h"
#include "acdbhostdb.h"
#include "acrxhost.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcRxObject)

namespace {

// The host's limit on simultaneous read opens of one object.
const int kMaxReaders = 256;

const wchar_t* openStateText(const AcDbObject* pObj) {
    if (pObj->isWriteEnabled())
        return L"open for write";
    if (pObj->isNotifyEnabled())
        return L"open for notify";
    if (pObj->isReadEnabled())
        return L"open for read";
    return L"closed";
}

// An entity on a locked layer cannot be changed.
bool onLockedLayer(const AcDbObject* p) {
    const AcDbEntity* e = AcDbEntity::cast(p);
    if (e == nullptr)
        return false;
    const AcDbLayerTableRecord* layer = AcDbLayerTableRecord::cast(acdbPeekObject(e->layerId()));
    return layer != nullptr && layer->isLocked();
}

}  // namespace

const AcDbObjectId AcDbObjectId::kNull;

namespace {

// Slots come in chunks that never move, so a stub's address stays good for
// the process; the registry itself is never destroyed.
const Adesk::UInt32 kChunkBits = 12;
const Adesk::UInt32 kChunkSize = 1u << kChunkBits;

struct StubRegistry {
    std::vector<AcDbStub*> chunks;
    std::vector<Adesk::UInt32> free;
    Adesk::UInt32 slots = 0;
    std::size_t inUse = 0;
};

StubRegistry& registry() {
    static StubRegistry* s_registry = new StubRegistry;
    return *s_registry;
}

// What a stale id resolves to: a stub of no object in no database.
AcDbStub* goneStub() {
    static AcDbStub* s_gone = new AcDbStub;
    return s_gone;
}

AcDbStub* stubOf(Adesk::UInt64 id) {
    if (id == 0)
        return nullptr;
    const Adesk::UInt64 slot = (id >> 32) - 1;
    StubRegistry& r = registry();
    if (slot >= r.slots)
        return goneStub();
    AcDbStub* s = &r.chunks[slot >> kChunkBits][slot & (kChunkSize - 1)];
    return s->m_generation == static_cast<Adesk::UInt32>(id) ? s : goneStub();
}

}  // namespace

AcDbStub* acdbNewStub() {
    StubRegistry& r = registry();
    AcDbStub* s;
    if (!r.free.empty()) {
        const Adesk::UInt32 slot = r.free.back();
        r.free.pop_back();
        s = &r.chunks[slot >> kChunkBits][slot & (kChunkSize - 1)];
    } else {
        if ((r.slots & (kChunkSize - 1)) == 0)
            r.chunks.push_back(new AcDbStub[kChunkSize]);
        s = &r.chunks.back()[r.slots & (kChunkSize - 1)];
        s->m_slot = r.slots++;
    }
    ++r.inUse;
    return s;
}

void acdbReleaseStub(AcDbStub* pStub) {
    StubRegistry& r = registry();
    pStub->mpDb = nullptr;
    pStub->mpObject = nullptr;
    pStub->m_handle = AcDbHandle();
    pStub->mpClass = nullptr;
    --r.inUse;
    // A slot whose generations are spent is never handed out again, so no
    // id, however old, can name a later object.
    if (++pStub->m_generation != 0)
        r.free.push_back(pStub->m_slot);
}

std::size_t acdbHostStubsInUse() { return registry().inUse; }
std::size_t acdbHostStubSlots() { return registry().slots; }

AcDbObjectId::AcDbObjectId(const AcDbStub* pStub)
    : m_id(pStub ? (static_cast<Adesk::UInt64>(pStub->m_slot) + 1) << 32 | pStub->m_generation
                 : 0) {}

AcDbObjectId::operator AcDbStub*() const { return stubOf(m_id); }

bool AcDbObjectId::isValid() const {
    const AcDbStub* s = stubOf(m_id);
    return s != nullptr && s->mpDb != nullptr && s->mpObject != nullptr;
}

bool AcDbObjectId::isErased() const {
    const AcDbStub* s = stubOf(m_id);
    if (s == nullptr)
        return false;
    if (s->mpObject == nullptr)
        return true;  // gone with its database
    return s->mpObject->isErased();
}

AcDbDatabase* AcDbObjectId::database() const {
    const AcDbStub* s = stubOf(m_id);
    return s ? s->mpDb : nullptr;
}

AcDbHandle AcDbObjectId::handle() const {
    const AcDbStub* s = stubOf(m_id);
    return s ? s->m_handle : AcDbHandle();
}

AcRxClass* AcDbObjectId::objectClass() const {
    const AcDbStub* s = stubOf(m_id);
    return s ? s->mpClass : nullptr;
}

AcDbObject* acdbPeekObject(const AcDbObjectId& id) {
    AcDbStub* s = id;
    return (s && s->mpDb) ? s->mpObject : nullptr;
}

void acdbReportMisuse(const AcDbObject* pObj, const wchar_t* what) {
    std::wstring text = what;
    text += L" on ";
    text += pObj->isA()->name();
    AcDbStub* s = AcDbObjectAccess::stub(pObj);
    if (s) {
        text += L" ";
        text += acdbHandleText(s->m_handle);
    }
    AcHost::instance().reportFault(text);
}

// --- AcDbObject -----------------------------------------------------------

// A new object is open for write, as the host's new objects are.
AcDbObject::AcDbObject()
    : mpStub(nullptr),
      mpPendingOwner(nullptr),
      m_readers(0),
      m_notifiers(0),
      m_writer(true),
      m_erased(false),
      m_new(true),
      m_modified(false) {}

AcDbObject::AcDbObject(const AcDbObject&) : AcDbObject() {}

AcDbObject& AcDbObject::operator=(const AcDbObject&) { return *this; }

AcDbObject::~AcDbObject() {
    // Deleted by someone other than its database: the id outlives it.
    if (mpStub && mpStub->mpObject == this)
        mpStub->mpObject = nullptr;
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(mpStub); }

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId objId) {
    ACDB_ASSERT_WRITE();
    m_ownerId = objId;
    return Acad::eOk;
}

void AcDbObject::getAcDbHandle(AcDbHandle& retHandle) const {
    retHandle = mpStub ? mpStub->m_handle : AcDbHandle();
}

AcDbDatabase* AcDbObject::database() const { return mpStub ? mpStub->mpDb : nullptr; }

Acad::ErrorStatus AcDbObject::close() {
    if (mpStub == nullptr || mpStub->mpDb == nullptr) {
        if (mpPendingOwner != nullptr) {
            // Its owner keeps it until the owner enters a database.
            AcDbObjectAccess::setClosed(this);
            return Acad::eOk;
        }
        delete this;
        return Acad::eOk;
    }
    if (m_writer) {
        m_writer = false;
        m_new = false;
    } else if (m_notifiers > 0) {
        --m_notifiers;
    } else if (m_readers > 0) {
        --m_readers;
    } else {
        acdbReportMisuse(this, L"close of an object that is not open");
        return Acad::eNotOpenForRead;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    if (m_erased == erasing)
        return Acad::eOk;
    Acad::ErrorStatus es = subErase(erasing);
    if (es != Acad::eOk)
        return es;
    m_erased = erasing;
    m_modified = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
    if (m_writer)
        return Acad::eWasOpenForWrite;
    if (m_readers > 1)
        return Acad::eHadMultipleReaders;
    if (m_readers == 0)
        return Acad::eNotOpenForRead;
    m_readers = 0;
    m_writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    m_writer = false;
    m_readers = 1;
    return Acad::eOk;
}

void AcDbObject::assertReadEnabled() const {
    if (!isReadEnabled())
        acdbReportMisuse(this, L"eNotOpenForRead");
}

void AcDbObject::assertWriteEnabled(bool, bool recordModified) {
    if (!m_writer) {
        acdbReportMisuse(this, L"eNotOpenForWrite");
        return;
    }
    if (recordModified)
        m_modified = true;
}

void AcDbObject::assertNotifyEnabled() const {
    if (!isNotifyEnabled())
        acdbReportMisuse(this, L"eNotOpenForNotify");
}

AcRxObject* AcDbObject::clone() const { return nullptr; }

// --- Opening by id --------------------------------------------------------

Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased, const AcRxClass* pClass) {
    pObj = nullptr;
    AcDbStub* s = id;
    if (s == nullptr)
        return Acad::eNullObjectId;
    if (s->mpDb == nullptr || s->mpObject == nullptr)
        return Acad::ePermanentlyErased;
    AcDbObject* p = s->mpObject;
    if (pClass != nullptr && !p->isKindOf(pClass))
        return Acad::eNotThatKindOfClass;
    if (p->isErased() && !openErased)
        return Acad::eWasErased;

    const int readers = AcDbObjectAccess::readers(p);
    const int notifiers = AcDbObjectAccess::notifiers(p);
    const bool writer = AcDbObjectAccess::writer(p);
    switch (mode) {
        case AcDb::kForRead:
            if (writer)
                return Acad::eWasOpenForWrite;
            if (readers >= kMaxReaders)
                return Acad::eAtMaxReaders;
            break;
        case AcDb::kForWrite:
            if (writer)
                return Acad::eWasOpenForWrite;
            if (readers > 0)
                return Acad::eWasOpenForRead;
            if (notifiers > 0)
                return Acad::eWasOpenForNotify;
            if (onLockedLayer(p))
                return Acad::eOnLockedLayer;
            break;
        case AcDb::kForNotify:
            if (notifiers > 0)
                return Acad::eWasOpenForNotify;
            break;
        default:
            return Acad::eInvalidOpenState;
    }
    AcDbObjectAccess::markOpened(p, mode);
    pObj = p;
    return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    return acdbOpenObject(pObj, id, mode, openErased, nullptr);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
    AcDbObject* p = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(p, id, mode, openErased, AcDbEntity::desc());
    pEnt = es == Acad::eOk ? AcDbEntity::cast(p) : nullptr;
    return es;
}

std::wstring acdbHandleText(const AcDbHandle& h) {
    ACHAR buf[20];
    h.getIntoAsciiBuffer(buf, 20);
    return buf;
}

std::wstring acdbOpenStateText(const AcDbObject* pObj) { return openStateText(pObj); }
