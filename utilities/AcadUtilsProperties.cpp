// AcadUtilsProperties.cpp: entity properties, colours, erasing and highlighting.
#include "AcadUtils.h"

#include <acedads.h>
#include <acutads.h>

const AcDbFullSubentPath NullSubentPath(AcDbObjectId::kNull, AcDbSubentId(AcDb::kNullSubentType, 0));

namespace {

const PackedRgb kWhite = 0xFFFFFF;

// The host hands names out as its own strings; they go back to it once copied.
void TakeHostString(ACHAR* pszHost, CString& strOut)
{
    strOut = pszHost != NULL ? pszHost : L"";
    if (pszHost != NULL)
        acutDelString(pszHost);
}

PackedRgb PackRgb(unsigned nRed, unsigned nGreen, unsigned nBlue)
{
    return (nRed & 0xFF) | (nGreen & 0xFF) << 8 | (nBlue & 0xFF) << 16;
}

} // namespace

PackedRgb AcadUtils::AciToRgb(int nAci)
{
    // ByBlock (0), ByLayer (256) and the rest have no palette entry.
    if (nAci < 1 || nAci > AciPaletteSize)
        return kWhite;
    const int* pEntry = AciPalette[nAci - 1];
    return PackRgb(pEntry[0], pEntry[1], pEntry[2]);
}

AcCmColor AcadUtils::RgbToColor(PackedRgb rgb)
{
    AcCmColor color;
    color.setRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return color;
}

Acad::ErrorStatus AcadUtils::GetEntityLayer(const AcDbObjectId& id, CString& strName)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    TakeHostString(pEntity->layer(), strName);
    return pEntity->close();
}

CString AcadUtils::GetEntityLayer(const AcDbObjectId& id)
{
    CString strName;
    GetEntityLayer(id, strName);
    return strName;
}

Acad::ErrorStatus AcadUtils::GetEntityLinetype(const AcDbObjectId& id, CString& strName)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    TakeHostString(pEntity->linetype(), strName);
    return pEntity->close();
}

CString AcadUtils::GetEntityLinetype(const AcDbObjectId& id)
{
    CString strName;
    GetEntityLinetype(id, strName);
    return strName;
}

Acad::ErrorStatus AcadUtils::GetEntityColor(const AcDbObjectId& id, AcCmColor& color)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    color = pEntity->color();
    return pEntity->close();
}

AcCmColor AcadUtils::GetEntityColor(const AcDbObjectId& id)
{
    AcCmColor color;
    GetEntityColor(id, color);
    return color;
}

Acad::ErrorStatus AcadUtils::GetEntityLayerAndColor(const AcDbObjectId& id, CString& strLayer,
                                                    AcCmColor& color)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    TakeHostString(pEntity->layer(), strLayer);
    color = pEntity->color();
    return pEntity->close();
}

Acad::ErrorStatus AcadUtils::GetEntityLayerId(const AcDbObjectId& id, AcDbObjectId& layerId)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    layerId = pEntity->layerId();
    return pEntity->close();
}

AcDbObjectId AcadUtils::GetEntityLayerId(const AcDbObjectId& id)
{
    AcDbObjectId layerId;
    GetEntityLayerId(id, layerId);
    return layerId;
}

Acad::ErrorStatus AcadUtils::GetEntityLinetypeId(const AcDbObjectId& id, AcDbObjectId& linetypeId)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    linetypeId = pEntity->linetypeId();
    return pEntity->close();
}

AcDbObjectId AcadUtils::GetEntityLinetypeId(const AcDbObjectId& id)
{
    AcDbObjectId linetypeId;
    GetEntityLinetypeId(id, linetypeId);
    return linetypeId;
}

Acad::ErrorStatus AcadUtils::GetEntityBlockId(const AcDbObjectId& id, AcDbObjectId& blockId)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    blockId = pEntity->blockId();
    return pEntity->close();
}

AcDbObjectId AcadUtils::GetEntityBlockId(const AcDbObjectId& id)
{
    AcDbObjectId blockId;
    GetEntityBlockId(id, blockId);
    return blockId;
}

Acad::ErrorStatus AcadUtils::GetEntityBlockName(const AcDbObjectId& id, CString& strName)
{
    AcDbEntity* pEntity = NULL;
    Acad::ErrorStatus es = acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    const AcDbObjectId blockId = pEntity->blockId();
    es = pEntity->close();
    if (es != Acad::eOk)
        return es;
    return GetBlockName(blockId, strName);
}

CString AcadUtils::GetEntityBlockName(const AcDbObjectId& id)
{
    CString strName;
    GetEntityBlockName(id, strName);
    return strName;
}

CString AcadUtils::GetEntityClassName(const AcDbObjectId& id)
{
    CString strName;
    AcDbEntity* pEntity = NULL;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
        return strName;
    strName = pEntity->isA()->name();
    pEntity->close();
    return strName;
}

Acad::ErrorStatus AcadUtils::GetEntityRgb(const AcDbObjectId& id, PackedRgb& rgb)
{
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

PackedRgb AcadUtils::GetEntityRgb(const AcDbObjectId& id)
{
    PackedRgb rgb;
    GetEntityRgb(id, rgb);
    return rgb;
}

Acad::ErrorStatus AcadUtils::SetEntityColor(AcDbEntity* pEntity, const PackedRgb& rgb)
{
    if (pEntity == NULL)
        return Acad::eNullEntityPointer;
    // Black stands for "no colour given": it becomes the foreground, index 7.
    if (rgb == 0)
        return pEntity->setColorIndex(7, true);
    return pEntity->setColor(RgbToColor(rgb), true);
}

int AcadUtils::DeleteEntity(const AcDbObjectId& id)
{
    ads_name ename;
    if (acdbGetAdsName(ename, id) != Acad::eOk)
        return 0;
    return acdbEntDel(ename) == RTNORM ? 1 : 0;
}

void AcadUtils::HighlightEntity(const AcDbObjectId& id)
{
    AcDbEntity* pEntity = NULL;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk)
        return;
    pEntity->highlight(NullSubentPath, false);
    pEntity->close();
}
