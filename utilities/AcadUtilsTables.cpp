// AcadUtilsTables.cpp: layers, block names, putting entities on layers and
// appending them to their owners.
#include "AcadUtils.h"

#include <acutads.h>
#include <dbapserv.h>

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// Looks a layer up by name; the table is opened for write, as the creating
// path opens it, and closed again before the caller goes on. A table that
// does not open is reported as such, not as a missing layer.
Acad::ErrorStatus LookUpLayer(const CString& strName, AcDbObjectId& id, bool& bTableOpened) {
    bTableOpened = false;
    AcDbDatabase* pDb = WorkingDatabase();
    if (pDb == NULL)
        return Acad::eNoDatabase;
    AcDbLayerTable* pTable = NULL;
    Acad::ErrorStatus es = pDb->getLayerTable(pTable, AcDb::kForWrite);
    if (es != Acad::eOk)
        return es;
    bTableOpened = true;
    es = pTable->getAt(strName, id, false);
    pTable->close();
    return es;
}

// Adds a new layer record; a record that the table refuses belongs to no
// database and is deleted here rather than left behind.
Acad::ErrorStatus AddLayerRecord(AcDbLayerTableRecord* pRecord, AcDbObjectId& id) {
    AcDbDatabase* pDb = WorkingDatabase();
    AcDbLayerTable* pTable = NULL;
    Acad::ErrorStatus es =
        pDb != NULL ? pDb->getLayerTable(pTable, AcDb::kForWrite) : Acad::eNoDatabase;
    if (es != Acad::eOk) {
        delete pRecord;
        return es;
    }
    es = pTable->add(id, pRecord);
    if (es == Acad::eOk)
        pRecord->close();
    else
        delete pRecord;
    pTable->close();
    return es;
}

}  // namespace

Acad::ErrorStatus AcadUtils::GetLayer(const CString& strName, BOOL bCreate, AcDbObjectId& id) {
    bool bTableOpened = false;
    Acad::ErrorStatus es = LookUpLayer(strName, id, bTableOpened);
    if (es == Acad::eOk)
        return Acad::eOk;
    if (!bTableOpened)
        return es;
    if (!bCreate)
        return Acad::eNullObjectId;
    AcDbLayerTableRecord* pRecord = new AcDbLayerTableRecord;
    pRecord->setName(strName);
    return AddLayerRecord(pRecord, id);
}

AcDbObjectId AcadUtils::GetLayer(const CString& strName, BOOL bCreate) {
    AcDbObjectId id;
    GetLayer(strName, bCreate, id);
    return id;
}

Acad::ErrorStatus AcadUtils::GetLayerColorIndex(const CString& strName, int& nColorIndex) {
    AcDbDatabase* pDb = WorkingDatabase();
    if (pDb == NULL)
        return Acad::eNoDatabase;
    AcDbLayerTable* pTable = NULL;
    Acad::ErrorStatus es = pDb->getLayerTable(pTable, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbLayerTableRecord* pRecord = NULL;
    es = pTable->getAt(strName, pRecord, AcDb::kForRead, false);
    if (es == Acad::eOk) {
        nColorIndex = static_cast<int>(static_cast<Adesk::UInt16>(pRecord->color().colorIndex()));
        pRecord->close();
    }
    pTable->close();
    return es;
}

int AcadUtils::GetLayerColorIndex(const CString& strName) {
    // An unreadable layer reads as the foreground colour, as GetLayerRgb's white.
    int nColorIndex = 7;
    GetLayerColorIndex(strName, nColorIndex);
    return nColorIndex;
}

Acad::ErrorStatus AcadUtils::GetLayerRgb(const CString& strName, PackedRgb& rgb) {
    int nColorIndex = 0;
    Acad::ErrorStatus es = GetLayerColorIndex(strName, nColorIndex);
    if (es == Acad::eOk)
        rgb = AciToRgb(nColorIndex);
    return es;
}

PackedRgb AcadUtils::GetLayerRgb(const CString& strName) {
    PackedRgb rgb = 0xFFFFFF;
    GetLayerRgb(strName, rgb);
    return rgb;
}

Acad::ErrorStatus AcadUtils::GetBlockName(const AcDbObjectId& blockId, CString& strName) {
    AcDbBlockTableRecord* pRecord = NULL;
    Acad::ErrorStatus es = acdbOpenObject(pRecord, blockId, AcDb::kForRead, false);
    if (es != Acad::eOk)
        return es;
    ACHAR* pszName = NULL;
    es = pRecord->getName(pszName);
    if (es == Acad::eOk) {
        strName = pszName != NULL ? pszName : L"";
        if (pszName != NULL)
            acutDelString(pszName);
    }
    pRecord->close();
    return es;
}

CString AcadUtils::GetBlockName(const AcDbObjectId& blockId) {
    CString strName;
    GetBlockName(blockId, strName);
    return strName;
}

Acad::ErrorStatus AcadUtils::CreateLayer(const CString& strName, AcDbObjectId& id, PackedRgb rgb,
                                         BOOL bFrozen, BOOL bLocked, BOOL bOff) {
    // An existing layer is taken as it stands, colour and flags untouched.
    bool bTableOpened = false;
    Acad::ErrorStatus es = LookUpLayer(strName, id, bTableOpened);
    if (es == Acad::eOk || !bTableOpened)
        return es;
    AcCmColor color;
    color.setRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    AcDbLayerTableRecord* pRecord = new AcDbLayerTableRecord;
    pRecord->setName(strName);
    pRecord->setColor(color);
    pRecord->setIsFrozen(bFrozen != 0);
    pRecord->setIsLocked(bLocked != 0);
    pRecord->setIsOff(bOff != 0);
    return AddLayerRecord(pRecord, id);
}

Acad::ErrorStatus AcadUtils::CreateLayer(const CString& strName, PackedRgb rgb, BOOL bFrozen,
                                         BOOL bLocked, BOOL bOff) {
    AcDbObjectId id;
    return CreateLayer(strName, id, rgb, bFrozen, bLocked, bOff);
}

Acad::ErrorStatus AcadUtils::SetEntityLayer(AcDbEntity* pEntity, const CString& strLayer) {
    if (pEntity == NULL)
        return Acad::eNullEntityPointer;
    if (strLayer == L"")
        return Acad::eOk;
    AcDbObjectId layerId;
    Acad::ErrorStatus es = GetLayer(strLayer, TRUE, layerId);
    if (es != Acad::eOk)
        return es;
    return pEntity->setLayer(layerId, true, false);
}

Acad::ErrorStatus AcadUtils::SetEntityLayerAndRgb(AcDbEntity* pEntity, const CString& strLayer,
                                                  const PackedRgb& rgb) {
    Acad::ErrorStatus es = SetEntityLayer(pEntity, strLayer);
    if (es != Acad::eOk)
        return es;
    return SetEntityColor(pEntity, rgb);
}

Acad::ErrorStatus AcadUtils::SetEntityLayerAndColor(AcDbEntity* pEntity, const CString& strLayer,
                                                    const AcCmColor& color) {
    Acad::ErrorStatus es = SetEntityLayer(pEntity, strLayer);
    if (es != Acad::eOk)
        return es;
    return pEntity->setColor(color, true);
}

Acad::ErrorStatus AcadUtils::AppendEntity(AcDbEntity* pEntity, AcDbObjectId& id,
                                          AcDbBlockTableRecord* pOwner) {
    if (pEntity == NULL)
        return Acad::eNullEntityPointer;
    if (pOwner != NULL)
        return pOwner->appendAcDbEntity(id, pEntity);

    AcDbDatabase* pDb = WorkingDatabase();
    if (pDb == NULL)
        return Acad::eNoDatabase;
    AcDbBlockTable* pTable = NULL;
    Acad::ErrorStatus es = pDb->getBlockTable(pTable, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    AcDbBlockTableRecord* pModelSpace = NULL;
    es = pTable->getAt(ACDB_MODEL_SPACE, pModelSpace, AcDb::kForWrite, false);
    pTable->close();
    if (es != Acad::eOk)
        return es;
    es = pModelSpace->appendAcDbEntity(id, pEntity);
    pModelSpace->close();
    return es;
}

Acad::ErrorStatus AcadUtils::AppendEntity(AcDbEntity* pEntity, AcDbBlockTableRecord* pOwner) {
    AcDbObjectId id;
    return AppendEntity(pEntity, id, pOwner);
}

Acad::ErrorStatus AcadUtils::AddEntityWithRgb(AcDbEntity* pEntity, const CString& strLayer,
                                              const PackedRgb& rgb, AcDbObjectId& id,
                                              AcDbBlockTableRecord* pOwner) {
    Acad::ErrorStatus es = SetEntityLayerAndRgb(pEntity, strLayer, rgb);
    if (es != Acad::eOk)
        return es;
    return AppendEntity(pEntity, id, pOwner);
}

Acad::ErrorStatus AcadUtils::AddEntityWithRgb(AcDbEntity* pEntity, const CString& strLayer,
                                              const PackedRgb& rgb, AcDbBlockTableRecord* pOwner) {
    AcDbObjectId id;
    return AddEntityWithRgb(pEntity, strLayer, rgb, id, pOwner);
}

Acad::ErrorStatus AcadUtils::AddEntity(AcDbEntity* pEntity, const CString& strLayer,
                                       const AcCmColor& color, AcDbBlockTableRecord* pOwner) {
    AcDbObjectId id;
    return AddEntity(pEntity, strLayer, color, id, pOwner);
}

Acad::ErrorStatus AcadUtils::AddEntity(AcDbEntity* pEntity, const CString& strLayer,
                                       const AcCmColor& color, AcDbObjectId& id,
                                       AcDbBlockTableRecord* pOwner) {
    Acad::ErrorStatus es = SetEntityLayerAndColor(pEntity, strLayer, color);
    if (es != Acad::eOk)
        return es;
    return AppendEntity(pEntity, id, pOwner);
}
