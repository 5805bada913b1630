#ifndef AC_DBID_H
#define AC_DBID_H

#include "adesk.h"
#include "dbhandle.h"

class AcDbStub;
class AcDbDatabase;
class AcRxClass;

// The identity of a database-resident object. It stays valid while the
// object is closed, erased, or even after its database has gone (then it
// opens as permanently erased).
class AcDbObjectId {
public:
    AcDbObjectId() : mId(nullptr) {}
    AcDbObjectId(const AcDbStub* pStub) : mId(const_cast<AcDbStub*>(pStub)) {}

    static const AcDbObjectId kNull;

    bool isNull() const { return mId == nullptr; }
    void setNull() { mId = nullptr; }

    Adesk::IntDbId asOldId() const { return reinterpret_cast<Adesk::IntDbId>(mId); }
    AcDbObjectId& setFromOldId(Adesk::IntDbId oldId)
    {
        mId = reinterpret_cast<AcDbStub*>(oldId);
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

    bool operator==(const AcDbObjectId& id) const { return mId == id.mId; }
    bool operator!=(const AcDbObjectId& id) const { return mId != id.mId; }
    bool operator<(const AcDbObjectId& id) const { return mId < id.mId; }
    bool operator>(const AcDbObjectId& id) const { return mId > id.mId; }
    bool operator<=(const AcDbObjectId& id) const { return mId <= id.mId; }
    bool operator>=(const AcDbObjectId& id) const { return mId >= id.mId; }

    operator AcDbStub*() const { return mId; }

protected:
    AcDbStub* mId;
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

#endif
