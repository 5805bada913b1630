#ifndef AC_DBMAIN_H
#define AC_DBMAIN_H

// The drawing database: objects, entities, the database itself and the
// calls that open objects by id.

#include "acadstrc.h"
#include "acdb.h"
#include "adesk.h"
#include "adsdef.h"
#include "dbcolor.h"
#include "dbextent.h"
#include "dbid.h"
#include "dbidar.h"
#include "dbsubeid.h"
#include "gemat3d.h"
#include "gepnt3d.h"
#include "gevec3d.h"
#include "rxobject.h"

class AcDbDatabase;
class AcDbObject;
class AcDbEntity;
class AcDbSymbolTable;
class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbBlockTableRecord;
class AcDbObjectAccess;
class AcDbDatabaseImp;

typedef AcArray<void*> AcDbVoidPtrArray;

class AcDbObject : public AcRxObject {
    ACRX_DECLARE_MEMBERS(AcDbObject);

public:
    ~AcDbObject() override;

    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const { return m_ownerId; }
    virtual Acad::ErrorStatus setOwnerId(AcDbObjectId objId);
    void getAcDbHandle(AcDbHandle& retHandle) const;
    AcDbDatabase* database() const;

    // Ends one open. An object that no database holds is deleted (unless
    // an owner not yet in a database keeps it, as a polyline its vertices).
    Acad::ErrorStatus close();
    Acad::ErrorStatus cancel() { return close(); }

    // Needs the object open for write.
    Acad::ErrorStatus erase(bool erasing = true);
    bool isErased() const { return m_erased; }

    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();

    bool isReadEnabled() const { return m_readers > 0 || m_writer || m_notifiers > 0; }
    bool isWriteEnabled() const { return m_writer; }
    bool isNotifyEnabled() const { return m_notifiers > 0; }
    bool isNewObject() const { return m_new; }
    bool isModified() const { return m_modified; }
    bool isNotifying() const { return false; }
    bool isUndoing() const { return false; }
    bool isAProxy() const { return false; }

    void assertReadEnabled() const;
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    void assertNotifyEnabled() const;

    // A copy that no database holds, open for write, owned by nobody.
    AcRxObject* clone() const override;

protected:
    AcDbObject();
    // Copies the data only: the copy has no id, owner or database.
    AcDbObject(const AcDbObject& src);
    AcDbObject& operator=(const AcDbObject& src);

    virtual Acad::ErrorStatus subErase(bool /*erasing*/) { return Acad::eOk; }
    // Called when the object enters a database (after it has its id).
    virtual void subAddedToDatabase(AcDbDatabase* /*pDb*/) {}
    // Objects this one owns directly (vertices of a polyline), for the
    // database to take in with their owner.
    virtual void getOwnedObjects(AcArray<AcDbObject*>& /*owned*/) const {}

private:
    friend class AcDbObjectAccess;

    AcDbStub* mpStub;
    AcDbObjectId m_ownerId;
    AcDbObject* mpPendingOwner;  // owner not yet in a database
    int m_readers;
    int m_notifiers;
    bool m_writer;
    bool m_erased;
    bool m_new;
    bool m_modified;
};

class AcDbEntity : public AcDbObject {
    ACRX_DECLARE_MEMBERS(AcDbEntity);

public:
    ~AcDbEntity() override;

    AcDbObjectId blockId() const;

    AcCmColor color() const { return m_color; }
    Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
    Adesk::UInt16 colorIndex() const { return m_color.colorIndex(); }
    Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);
    AcCmEntityColor entityColor() const { return m_color.entityColor(); }

    // The name is allocated for the caller, who frees it with acutDelString.
    ACHAR* layer() const;
    AcDbObjectId layerId() const { return m_layerId; }
    Acad::ErrorStatus setLayer(const ACHAR* newVal, bool doSubents = true,
                               bool allowHiddenLayer = false);
    Acad::ErrorStatus setLayer(AcDbObjectId newVal, bool doSubents = true,
                               bool allowHiddenLayer = false);

    ACHAR* linetype() const;
    AcDbObjectId linetypeId() const { return m_linetypeId; }
    Acad::ErrorStatus setLinetype(const ACHAR* newVal, bool doSubents = true);
    Acad::ErrorStatus setLinetype(AcDbObjectId newVal, bool doSubents = true);

    double linetypeScale() const { return m_linetypeScale; }
    Acad::ErrorStatus setLinetypeScale(double newval, bool doSubents = true);
    AcDb::Visibility visibility() const { return m_visibility; }
    Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, bool doSubents = true);
    AcDb::LineWeight lineWeight() const { return m_lineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, bool doSubents = true);

    // Layer, linetype and colour from the database: CLAYER, CELTYPE, CECOLOR.
    void setDatabaseDefaults();
    void setDatabaseDefaults(AcDbDatabase* pDb);
    Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* pEntity, bool doSubents = true);

    // Highlighting is display state: allowed on an entity open for read.
    Acad::ErrorStatus highlight(const AcDbFullSubentPath& subId = AcDbFullSubentPath::kNull,
                                const Adesk::Boolean highlightAll = false) const;
    Acad::ErrorStatus unhighlight(const AcDbFullSubentPath& subId = AcDbFullSubentPath::kNull,
                                  const Adesk::Boolean highlightAll = false) const;

    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
    virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
    virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const;
    virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;

protected:
    AcDbEntity();
    AcDbEntity(const AcDbEntity& src) = default;
    AcDbEntity& operator=(const AcDbEntity& src) = default;

    void subAddedToDatabase(AcDbDatabase* pDb) override;
    // The entities that doSubents reaches (a polyline's vertices).
    virtual void getSubentities(AcArray<AcDbEntity*>& /*subents*/) const {}

private:
    // Applies a property change to the sub-entities too.
    template <class F>
    void forSubents(bool doSubents, F change);

    AcCmColor m_color;
    AcDbObjectId m_layerId;
    AcDbObjectId m_linetypeId;
    double m_linetypeScale;
    AcDb::Visibility m_visibility;
    AcDb::LineWeight m_lineWeight;
};

// Walks the objects an entity owns (the vertices of a polyline).
class AcDbObjectIterator : public AcRxObject {
    ACRX_DECLARE_MEMBERS(AcDbObjectIterator);

public:
    ~AcDbObjectIterator() override;

    bool done() const;
    // Skips erased objects at the start.
    void start(bool atEnd = false);
    void step(bool backwards = false, bool skipDeleted = true);
    void setPosition(AcDbEntity* pEnt);
    void setPosition(AcDbObjectId pObj);

    AcDbObjectId objectId() const;
    AcDbEntity* entity();

private:
    friend class AcDbObjectAccess;
    AcDbObjectIterator();
    bool isSkipped(int i) const;

    AcArray<AcDbEntity*> m_items;
    int m_pos;
};

class AcDbDatabase : public AcRxObject {
    ACRX_DECLARE_MEMBERS(AcDbDatabase);

public:
    // A default drawing: layer "0", linetypes ByBlock, ByLayer and
    // Continuous, model and paper space.
    AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~AcDbDatabase() override;

    Acad::ErrorStatus addAcDbObject(AcDbObject* pObj);
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj);

    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& pTable,
                                       AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& pTable,
                                     AcDb::OpenMode mode = AcDb::kForRead);

    AcDbObjectId blockTableId() const;
    AcDbObjectId layerTableId() const;
    AcDbObjectId linetypeTableId() const;

    AcDbObjectId layerZero() const;
    AcDbObjectId byLayerLinetype() const;
    AcDbObjectId byBlockLinetype() const;
    AcDbObjectId continuousLinetype() const;

    AcDbObjectId clayer() const;
    Acad::ErrorStatus setClayer(AcDbObjectId objId);
    AcDbObjectId celtype() const;
    Acad::ErrorStatus setCeltype(AcDbObjectId objId);
    AcCmColor cecolor() const;
    Acad::ErrorStatus setCecolor(const AcCmColor& color);
    // Model space.
    AcDbObjectId currentSpaceId() const;

    // The id of the object with that handle; eUnknownHandle if none.
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                      const AcDbHandle& objHandle, Adesk::UInt32 xRefId = 0);
    AcDbHandle handseed() const;
    Adesk::Int32 approxNumObjects() const;

    AcGePoint3d extmin() const;
    AcGePoint3d extmax() const;
    // Recomputes EXTMIN and EXTMAX from the entities of model space.
    Acad::ErrorStatus updateExt(bool doBestJob = false);

    // Reads a DXF file into this database (the DXF reader defines it).
    Acad::ErrorStatus dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename = nullptr);

private:
    friend class AcDbObjectAccess;
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    AcDbDatabaseImp* mpImp;
};

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErasedObject = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErasedEntity = false);
// Opens only an object of class pClass or one derived from it.
Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased, const AcRxClass* pClass);

template <class T_OBJECT>
inline Acad::ErrorStatus acdbOpenObject(T_OBJECT*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased = false) {
    AcDbObject* pOpened = nullptr;
    Acad::ErrorStatus es = ::acdbOpenObject(pOpened, id, mode, openErased, T_OBJECT::desc());
    pObj = (es == Acad::eOk) ? T_OBJECT::cast(pOpened) : nullptr;
    return es;
}

// Entity names: an ads_name is the database's serial number and the handle.
Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);

// Toggles the erasure of an entity; RTNORM on success.
int acdbEntDel(const ads_name ent);

#endif
