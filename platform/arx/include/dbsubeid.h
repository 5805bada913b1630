#ifndef AC_DBSUBEID_H
#define AC_DBSUBEID_H

#include "acdb.h"
#include "dbidar.h"

class AcDbSubentId {
public:
    AcDbSubentId() : m_type(AcDb::kNullSubentType), m_index(0) {}
    AcDbSubentId(AcDb::SubentType type, Adesk::GsMarker index) : m_type(type), m_index(index) {}

    static const AcDbSubentId kNull;

    AcDb::SubentType type() const { return m_type; }
    void setType(AcDb::SubentType type) { m_type = type; }
    Adesk::GsMarker index() const { return m_index; }
    void setIndex(Adesk::GsMarker index) { m_index = index; }

    bool operator==(const AcDbSubentId& id) const {
        return m_type == id.m_type && m_index == id.m_index;
    }
    bool operator!=(const AcDbSubentId& id) const { return !(*this == id); }

private:
    AcDb::SubentType m_type;
    Adesk::GsMarker m_index;
};

// A path of object ids, outermost first, down to a sub-entity of the last one.
class AcDbFullSubentPath {
public:
    AcDbFullSubentPath() {}
    AcDbFullSubentPath(AcDb::SubentType type, Adesk::GsMarker index) : m_subentId(type, index) {}
    AcDbFullSubentPath(AcDbObjectId entId, AcDb::SubentType type, Adesk::GsMarker index)
        : m_subentId(type, index) {
        m_objectIds.append(entId);
    }
    AcDbFullSubentPath(AcDbObjectId entId, AcDbSubentId subId) : m_subentId(subId) {
        m_objectIds.append(entId);
    }
    AcDbFullSubentPath(const AcDbObjectIdArray& objectIds, AcDbSubentId subId)
        : m_objectIds(objectIds), m_subentId(subId) {}

    static const AcDbFullSubentPath kNull;

    void objectIds(AcDbObjectIdArray& objectIds) const { objectIds = m_objectIds; }
    AcDbObjectIdArray& objectIds() { return m_objectIds; }
    const AcDbObjectIdArray& objectIds() const { return m_objectIds; }
    const AcDbSubentId subentId() const { return m_subentId; }
    AcDbSubentId& subentId() { return m_subentId; }

    bool operator==(const AcDbFullSubentPath& p) const {
        return m_objectIds == p.m_objectIds && m_subentId == p.m_subentId;
    }
    bool operator!=(const AcDbFullSubentPath& p) const { return !(*this == p); }

private:
    AcDbObjectIdArray m_objectIds;
    AcDbSubentId m_subentId;
};

#endif
