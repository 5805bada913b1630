// Entity properties common to all entities, and the owned-object iterator.
#include "DbInternal.h"
#include "acutads.h"
#include "dbapserv.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectIterator, AcRxObject)

void acdbSetHighlighted(const AcDbObjectId& id, bool on);

namespace {

AcDbDatabase* databaseFor(const AcDbEntity* pEnt) {
    AcDbDatabase* pDb = pEnt->database();
    return pDb ? pDb : acdbHostApplicationServices()->workingDatabase();
}

ACHAR* recordNameCopy(AcDbObjectId id) {
    const ACHAR* name = L"";
    AcDbSymbolTableRecord* pRec = AcDbSymbolTableRecord::cast(acdbPeekObject(id));
    if (pRec)
        pRec->getName(name);
    ACHAR* copy = nullptr;
    acutNewString(name, copy);
    return copy;
}

// The record named in the entity's database (or the working one), from the
// table that getTableId names.
template <class TABLE>
Acad::ErrorStatus findRecord(const AcDbEntity* pEnt,
                             AcDbObjectId (AcDbDatabase::*getTableId)() const, const ACHAR* name,
                             AcDbObjectId& id) {
    if (name == nullptr)
        return Acad::eInvalidInput;
    AcDbDatabase* pDb = databaseFor(pEnt);
    if (pDb == nullptr)
        return Acad::eNoDatabase;
    TABLE* pTable = TABLE::cast(acdbPeekObject((pDb->*getTableId)()));
    if (pTable == nullptr)
        return Acad::eNoDatabase;
    return pTable->getAt(name, id, false);
}

// Whether id names a live record of the given class; an erased one is refused
// only where the caller asks.
Acad::ErrorStatus checkRecord(AcDbObjectId id, AcRxClass* desc, bool refuseErased) {
    if (id.isNull())
        return Acad::eNullObjectId;
    AcDbObject* p = acdbPeekObject(id);
    if (p == nullptr)
        return Acad::ePermanentlyErased;
    if (!p->isKindOf(desc))
        return Acad::eWrongObjectType;
    if (refuseErased && p->isErased())
        return Acad::eWasErased;
    return Acad::eOk;
}

}  // namespace

AcDbEntity::AcDbEntity()
    : m_linetypeScale(1.0), m_visibility(AcDb::kVisible), m_lineWeight(AcDb::kLnWtByLayer) {
    m_color.setColorMethod(AcCmEntityColor::kByLayer);
}

AcDbEntity::~AcDbEntity() {}

AcDbObjectId AcDbEntity::blockId() const { return ownerId(); }

// Sub-entities are owned and closed: they change without being opened.
template <class F>
void AcDbEntity::forSubents(bool doSubents, F change) {
    if (!doSubents)
        return;
    AcArray<AcDbEntity*> subents;
    getSubentities(subents);
    for (int i = 0; i < subents.length(); ++i) {
        bool old = AcDbObjectAccess::swapWriter(subents[i], true);
        change(subents[i]);
        AcDbObjectAccess::swapWriter(subents[i], old);
    }
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool doSubents) {
    ACDB_ASSERT_WRITE();
    m_color = color;
    forSubents(doSubents, [&](AcDbEntity* e) { e->m_color = color; });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 color, bool doSubents) {
    ACDB_ASSERT_WRITE();
    if (color > 256)
        return Acad::eOutOfRange;
    Acad::ErrorStatus es = m_color.setColorIndex(color);
    if (es == Acad::eOk)
        forSubents(doSubents, [&](AcDbEntity* e) { e->m_color = m_color; });
    return es;
}

ACHAR* AcDbEntity::layer() const { return recordNameCopy(m_layerId); }
ACHAR* AcDbEntity::linetype() const { return recordNameCopy(m_linetypeId); }

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* newVal, bool doSubents, bool allowHiddenLayer) {
    ACDB_ASSERT_WRITE();
    AcDbObjectId id;
    Acad::ErrorStatus es =
        findRecord<AcDbLayerTable>(this, &AcDbDatabase::layerTableId, newVal, id);
    if (es != Acad::eOk)
        return es;
    return setLayer(id, doSubents, allowHiddenLayer);
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId newVal, bool doSubents, bool) {
    ACDB_ASSERT_WRITE();
    Acad::ErrorStatus es = checkRecord(newVal, AcDbLayerTableRecord::desc(), true);
    if (es != Acad::eOk)
        return es;
    m_layerId = newVal;
    forSubents(doSubents, [&](AcDbEntity* e) { e->m_layerId = newVal; });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* newVal, bool doSubents) {
    ACDB_ASSERT_WRITE();
    AcDbObjectId id;
    Acad::ErrorStatus es =
        findRecord<AcDbLinetypeTable>(this, &AcDbDatabase::linetypeTableId, newVal, id);
    if (es != Acad::eOk)
        return es;
    return setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId newVal, bool doSubents) {
    ACDB_ASSERT_WRITE();
    Acad::ErrorStatus es = checkRecord(newVal, AcDbLinetypeTableRecord::desc(), false);
    if (es != Acad::eOk)
        return es;
    m_linetypeId = newVal;
    forSubents(doSubents, [&](AcDbEntity* e) { e->m_linetypeId = newVal; });
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double newval, bool) {
    ACDB_ASSERT_WRITE();
    if (!(newval > 0.0))
        return Acad::eInvalidInput;
    m_linetypeScale = newval;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility newVal, bool) {
    ACDB_ASSERT_WRITE();
    m_visibility = newVal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight newVal, bool) {
    ACDB_ASSERT_WRITE();
    m_lineWeight = newVal;
    return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults() {
    setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase());
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* pDb) {
    if (pDb == nullptr)
        return;
    m_layerId = pDb->clayer();
    m_linetypeId = pDb->celtype();
    m_color = pDb->cecolor();
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* pEntity, bool) {
    ACDB_ASSERT_WRITE();
    if (pEntity == nullptr)
        return Acad::eNullEntityPointer;
    m_color = pEntity->m_color;
    m_layerId = pEntity->m_layerId;
    m_linetypeId = pEntity->m_linetypeId;
    m_linetypeScale = pEntity->m_linetypeScale;
    m_visibility = pEntity->m_visibility;
    m_lineWeight = pEntity->m_lineWeight;
    return Acad::eOk;
}

// An entity appended without a layer or linetype takes the database's.
void AcDbEntity::subAddedToDatabase(AcDbDatabase* pDb) {
    if (m_layerId.isNull() || m_layerId.database() != pDb)
        m_layerId = pDb->clayer();
    if (m_linetypeId.isNull() || m_linetypeId.database() != pDb)
        m_linetypeId = pDb->celtype();
}

Acad::ErrorStatus AcDbEntity::highlight(const AcDbFullSubentPath&, const Adesk::Boolean) const {
    if (!objectId().isNull())
        acdbSetHighlighted(objectId(), true);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::unhighlight(const AcDbFullSubentPath&, const Adesk::Boolean) const {
    if (!objectId().isNull())
        acdbSetHighlighted(objectId(), false);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eNullExtents; }
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }

Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform,
                                                 AcDbEntity*& ent) const {
    ent = nullptr;
    AcDbEntity* pCopy = AcDbEntity::cast(clone());
    if (pCopy == nullptr)
        return Acad::eNotApplicable;
    Acad::ErrorStatus es = pCopy->transformBy(xform);
    if (es != Acad::eOk) {
        delete pCopy;
        return es;
    }
    ent = pCopy;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::explode(AcDbVoidPtrArray&) const { return Acad::eNotApplicable; }

// --- AcDbObjectIterator ---------------------------------------------------

AcDbObjectIterator::AcDbObjectIterator() : m_pos(0) {}
AcDbObjectIterator::~AcDbObjectIterator() {}

bool AcDbObjectIterator::isSkipped(int i) const { return m_items[i]->isErased(); }

bool AcDbObjectIterator::done() const { return m_pos < 0 || m_pos >= m_items.length(); }

void AcDbObjectIterator::start(bool atEnd) {
    if (!atEnd) {
        m_pos = 0;
        while (!done() && isSkipped(m_pos))
            ++m_pos;
    } else {
        m_pos = m_items.length() - 1;
        while (!done() && isSkipped(m_pos))
            --m_pos;
    }
}

void AcDbObjectIterator::step(bool backwards, bool skipDeleted) {
    do {
        m_pos += backwards ? -1 : 1;
    } while (skipDeleted && !done() && isSkipped(m_pos));
}

void AcDbObjectIterator::setPosition(AcDbEntity* pEnt) {
    int i = -1;
    if (m_items.find(pEnt, i))
        m_pos = i;
}

void AcDbObjectIterator::setPosition(AcDbObjectId id) {
    for (int i = 0; i < m_items.length(); ++i)
        if (m_items[i]->objectId() == id && !id.isNull()) {
            m_pos = i;
            return;
        }
}

AcDbObjectId AcDbObjectIterator::objectId() const {
    return done() ? AcDbObjectId::kNull : m_items[m_pos]->objectId();
}
AcDbEntity* AcDbObjectIterator::entity() { return done() ? nullptr : m_items[m_pos]; }
