#ifndef AC_DBSUBEID_H
#define AC_DBSUBEID_H

#include "acdb.h"
#include "dbidar.h"

class AcDbSubentId {
public:
    AcDbSubentId() : mType(AcDb::kNullSubentType), mIndex(0) {}
    AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : mType(type), mIndex(index) {}

    static const AcDbSubentId kNull;

    AcDb::SubentType type() const { return mType; }
    void setType(AcDb::SubentType type) { mType = type; }
    Adesk::GsMarker index() const { return mIndex; }
    void setIndex(Adesk::GsMarker index) { mIndex = index; }

    bool operator==(const AcDbSubentId& id) const { return mType == id.mType && mIndex == id.mIndex; }
    bool operator!=(const AcDbSubentId& id) const { return !(*this == id); }

private:
    AcDb::SubentType mType;
    Adesk::GsMarker mIndex;
};

// A path of object ids, outermost first, down to a sub-entity of the last one.
class AcDbFullSubentPath {
public:
    AcDbFullSubentPath() {}
    AcDbFullSubentPath(AcDb::SubentType type, Adesk::GsMarker index) : mSubentId(type, index) {}
    AcDbFullSubentPath(AcDbObjectId entId, AcDb::SubentType type, Adesk::GsMarker index)
        : mSubentId(type, index)
    {
        mObjectIds.append(entId);
    }
    AcDbFullSubentPath(AcDbObjectId entId, AcDbSubentId subId) : mSubentId(subId)
    {
        mObjectIds.append(entId);
    }
    AcDbFullSubentPath(const AcDbObjectIdArray& objectIds, AcDbSubentId subId)
        : mObjectIds(objectIds), mSubentId(subId) {}

    static const AcDbFullSubentPath kNull;

    void objectIds(AcDbObjectIdArray& objectIds) const { objectIds = mObjectIds; }
    AcDbObjectIdArray& objectIds() { return mObjectIds; }
    const AcDbObjectIdArray& objectIds() const { return mObjectIds; }
    const AcDbSubentId subentId() const { return mSubentId; }
    AcDbSubentId& subentId() { return mSubentId; }

    bool operator==(const AcDbFullSubentPath& p) const
    {
        return mObjectIds == p.mObjectIds && mSubentId == p.mSubentId;
    }
    bool operator!=(const AcDbFullSubentPath& p) const { return !(*this == p); }

private:
    AcDbObjectIdArray mObjectIds;
    AcDbSubentId mSubentId;
};

#endif
