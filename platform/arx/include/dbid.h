#ifndef AC_DBID_H
#define AC_DBID_H

#include <functional>

#include "adesk.h"
#include "dbhandle.h"

class AcDbStub;
class AcDbDatabase;
class AcRxClass;

// The identity of a database-resident object. It stays safe to hold, copy
// and compare while the object is closed, erased, or after its database has
// gone: then it opens as permanently erased, and no later object ever takes
// it over. An id is a stub's slot with the generation it had when the object
// was added; a dropped database gives its slots back with a new generation.
class AcDbObjectId {
public:
    AcDbObjectId() : m_id(0) {}
    // The id of a stub that is in use now.
    AcDbObjectId(const AcDbStub* pStub);

    static const AcDbObjectId kNull;

    bool isNull() const { return m_id == 0; }
    void setNull() { m_id = 0; }

    Adesk::IntDbId asOldId() const { return static_cast<Adesk::IntDbId>(m_id); }
    AcDbObjectId& setFromOldId(Adesk::IntDbId oldId) {
        m_id = static_cast<Adesk::UInt64>(oldId);
        return *this;
    }

    // Points at an object of a database that still exists.
    bool isValid() const;
    bool isErased() const;
    bool isEffectivelyErased() const { return isErased(); }
    bool isResident() const { return isValid(); }

    AcDbDatabase* database() const;
    AcDbDatabase* originalDatabase() const { return database(); }
    AcDbHandle handle() const;
    AcDbHandle nonForwardedHandle() const { return handle(); }
    AcRxClass* objectClass() const;

    bool operator==(const AcDbObjectId& id) const { return m_id == id.m_id; }
    bool operator!=(const AcDbObjectId& id) const { return m_id != id.m_id; }
    bool operator<(const AcDbObjectId& id) const { return m_id < id.m_id; }
    bool operator>(const AcDbObjectId& id) const { return m_id > id.m_id; }
    bool operator<=(const AcDbObjectId& id) const { return m_id <= id.m_id; }
    bool operator>=(const AcDbObjectId& id) const { return m_id >= id.m_id; }

    // The stub while this id is its current one; a stub of no object and no
    // database for an id whose object has gone; null for the null id.
    operator AcDbStub*() const;

protected:
    Adesk::UInt64 m_id;  // slot + 1 in the high half, generation in the low; 0 is null
};

class AcDbHardOwnershipId : public AcDbObjectId {
public:
    AcDbHardOwnershipId() {}
    AcDbHardOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};

class AcDbSoftPointerId : public AcDbObjectId {
public:
    AcDbSoftPointerId() {}
    AcDbSoftPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}
};

// Ids as keys of unordered containers.
template <>
struct std::hash<AcDbObjectId> {
    std::size_t operator()(const AcDbObjectId& id) const {
        return std::hash<Adesk::IntDbId>()(id.asOldId());
    }
};

#endif
