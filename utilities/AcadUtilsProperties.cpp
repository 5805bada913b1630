// AcadUtilsProperties.cpp: entity properties, colours, erasing and highlighting.
#include "AcadUtils.h"

#include <acedads.h>
#include <acutads.h>

const AcDbFullSubentPath NullSubentPath(AcDbObjectId::kNull,
                                        AcDbSubentId(AcDb::kNullSubentType, 0));

namespace {

const PackedRgb kWhite = 0xFFFFFF;

// The host hands names out as its own strings; they go back to it once copied.
void TakeHostString(ACHAR* pszHost, CString& strOut) {
    strOut = pszHost != NULL ? pszHost : L"";
    if (pszHost != NULL)
        acutDelString(pszHost);
}

PackedRgb PackRgb(unsigned nRed, unsigned nGreen, unsigned nBlue) {
    return (nRed & 0xFF) | (nGreen & 0xFF) << 8 | (nBlue & 0xFF) << 16;
}

// Opens the entity for read, lets read() take what it needs and closes it;
// the status is the open's, or else the close's.
template <typename Read>
Acad::ErrorStatus ReadEntity(const AcDbObjectId& id, Read read) {
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    read(pEntity);
    return pEntity->close();
}

// The value a getter fills in, its status dropped: what the getter leaves
// on failure.
template <typename T>
T ValueOf(Acad::ErrorStatus (*get)(const AcDbObjectId&, T&), const AcDbObjectId& id) {
    T value{};
    get(id, value);
    return value;
}

}  // namespace

PackedRgb AcadUtils::AciToRgb(int nAci) {
    // ByBlock (0), ByLayer (256) and the rest have no palette entry.
    if (nAci < 1 || nAci > AciPaletteSize)
        return kWhite;
    const int* pEntry = AciPalette[nAci - 1];
    return PackRgb(pEntry[0], pEntry[1], pEntry[2]);
}

AcCmColor AcadUtils::RgbToColor(PackedRgb rgb) {
    AcCmColor color;
    color.setRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return color;
}

Acad::ErrorStatus AcadUtils::GetEntityLayer(const AcDbObjectId& id, CString& strName) {
    return ReadEntity(id, [&](AcDbEntity* pEntity) { TakeHostString(pEntity->layer(), strName); });
}

CString AcadUtils::GetEntityLayer(const AcDbObjectId& id) {
    return ValueOf<CString>(GetEntityLayer, id);
}

Acad::ErrorStatus AcadUtils::GetEntityLinetype(const AcDbObjectId& id, CString& strName) {
    return ReadEntity(id,
                      [&](AcDbEntity* pEntity) { TakeHostString(pEntity->linetype(), strName); });
}

CString AcadUtils::GetEntityLinetype(const AcDbObjectId& id) {
    return ValueOf<CString>(GetEntityLinetype, id);
}

Acad::ErrorStatus AcadUtils::GetEntityColor(const AcDbObjectId& id, AcCmColor& color) {
    return ReadEntity(id, [&](AcDbEntity* pEntity) { color = pEntity->color(); });
}

AcCmColor AcadUtils::GetEntityColor(const AcDbObjectId& id) {
    return ValueOf<AcCmColor>(GetEntityColor, id);
}

Acad::ErrorStatus AcadUtils::GetEntityLayerAndColor(const AcDbObjectId& id, CString& strLayer,
                                                    AcCmColor& color) {
    return ReadEntity(id, [&](AcDbEntity* pEntity) {
        TakeHostString(pEntity->layer(), strLayer);
        color = pEntity->color();
    });
}

Acad::ErrorStatus AcadUtils::GetEntityLayerId(const AcDbObjectId& id, AcDbObjectId& layerId) {
    return ReadEntity(id, [&](AcDbEntity* pEntity) { layerId = pEntity->layerId(); });
}

AcDbObjectId AcadUtils::GetEntityLayerId(const AcDbObjectId& id) {
    return ValueOf<AcDbObjectId>(GetEntityLayerId, id);
}

Acad::ErrorStatus AcadUtils::GetEntityLinetypeId(const AcDbObjectId& id, AcDbObjectId& linetypeId) {
    return ReadEntity(id, [&](AcDbEntity* pEntity) { linetypeId = pEntity->linetypeId(); });
}

AcDbObjectId AcadUtils::GetEntityLinetypeId(const AcDbObjectId& id) {
    return ValueOf<AcDbObjectId>(GetEntityLinetypeId, id);
}

Acad::ErrorStatus AcadUtils::GetEntityBlockId(const AcDbObjectId& id, AcDbObjectId& blockId) {
    return ReadEntity(id, [&](AcDbEntity* pEntity) { blockId = pEntity->blockId(); });
}

AcDbObjectId AcadUtils::GetEntityBlockId(const AcDbObjectId& id) {
    return ValueOf<AcDbObjectId>(GetEntityBlockId, id);
}

Acad::ErrorStatus AcadUtils::GetEntityBlockName(const AcDbObjectId& id, CString& strName) {
    AcDbObjectId blockId;
    Acad::ErrorStatus es =
        ReadEntity(id, [&](AcDbEntity* pEntity) { blockId = pEntity->blockId(); });
    if (es != Acad::eOk)
        return es;
    return GetBlockName(blockId, strName);
}

CString AcadUtils::GetEntityBlockName(const AcDbObjectId& id) {
    return ValueOf<CString>(GetEntityBlockName, id);
}

CString AcadUtils::GetEntityClassName(const AcDbObjectId& id) {
    CString strName;
    ReadEntity(id, [&](AcDbEntity* pEntity) { strName = pEntity->isA()->name(); });
    return strName;
}

Acad::ErrorStatus AcadUtils::GetEntityRgb(const AcDbObjectId& id, PackedRgb& rgb) {
    rgb = kWhite;
    AcCmColor color;
    Acad::ErrorStatus es = GetEntityColor(id, color);
    if (es != Acad::eOk)
        return es;
    if (color.isByLayer())
        rgb = GetLayerRgb(GetEntityLayer(id));
    else if (color.isByBlock())
        rgb = kWhite;
    else if (color.isByColor())
        rgb = PackRgb(color.red(), color.green(), color.blue());
    else if (color.isByACI())
        rgb = AciToRgb(color.colorIndex());
    return Acad::eOk;
}

PackedRgb AcadUtils::GetEntityRgb(const AcDbObjectId& id) {
    return ValueOf<PackedRgb>(GetEntityRgb, id);
}

Acad::ErrorStatus AcadUtils::SetEntityColor(AcDbEntity* pEntity, const PackedRgb& rgb) {
    if (pEntity == NULL)
        return Acad::eNullEntityPointer;
    // Black stands for "no colour given": it becomes the foreground, index 7.
    if (rgb == 0)
        return pEntity->setColorIndex(7, true);
    return pEntity->setColor(RgbToColor(rgb), true);
}

int AcadUtils::DeleteEntity(const AcDbObjectId& id) {
    ads_name ename;
    if (acdbGetAdsName(ename, id) != Acad::eOk)
        return 0;
    return acdbEntDel(ename) == RTNORM ? 1 : 0;
}

void AcadUtils::HighlightEntity(const AcDbObjectId& id) {
    ReadEntity(id, [](AcDbEntity* pEntity) { pEntity->highlight(NullSubentPath, false); });
}
