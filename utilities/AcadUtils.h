// AcadUtils.h: the host-utility unit: system variables, the host release,
// entity properties and colours, layers and owners, entity builders,
// prompts and selection, DXF and SAT transfer.
#pragma once

#include <afx.h>
#include <adesk.h>
#include <acadstrc.h>
#include <adslib.h>
#include <dbmain.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <dbcolor.h>
#include <dbsubeid.h>
#include <dbidar.h>
#include <gepnt3d.h>
#include <gept3dar.h>
#include <gemat3d.h>

#include "AcadReleaseNames.h"

// An RGB colour: red in bits 0-7, green 8-15, blue 16-23, the rest zero.
typedef Adesk::UInt32 PackedRgb;

// The host release as an index into AcadReleaseNames (0 when unknown).
typedef int AcadReleaseCode;

// The AutoCAD Color Index palette: red, green and blue of indices 1 to 255.
// Index 0 (ByBlock) has no entry, so index n sits at AciPalette[n - 1].
const int AciPaletteSize = 255;
extern const int (&AciPalette)[AciPaletteSize][3];

// The sub-entity path handed to every highlight call: null ids, type 0.
extern const AcDbFullSubentPath NullSubentPath;

class AcadUtils {
public:
    AcadUtils();
    ~AcadUtils();

    // Unit frame
    static CString GetError();
    static void SetError(const CString& strText);
    static void ShowMessage(CString strCaption, UINT nType, const wchar_t* pszFormat, ...);

    // System variables; a getter fails on a variable of another type.
    static int GetSysVarReal(const CString& strName, double& dValue);
    static int GetSysVarInt(const CString& strName, int& nValue);
    static int GetSysVarString(const CString& strName, CString& strValue);
    static int SetSysVarReal(const CString& strName, double dValue);
    static int SetSysVarInt(const CString& strName, int nValue);
    static int SetSysVarString(const CString& strName, const CString& strValue);

    // Host release
    static AcadReleaseCode GetAcadRelease();
    static int CheckAcadRelease(AcadReleaseCode nExpected);

    // Entity properties and colours
    // White for an index without a palette entry (0 ByBlock, 256 ByLayer...).
    static PackedRgb AciToRgb(int nAci);
    static AcCmColor RgbToColor(PackedRgb rgb);
    static Acad::ErrorStatus GetEntityLayer(const AcDbObjectId& id, CString& strName);
    static CString GetEntityLayer(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityLinetype(const AcDbObjectId& id, CString& strName);
    static CString GetEntityLinetype(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityColor(const AcDbObjectId& id, AcCmColor& color);
    static AcCmColor GetEntityColor(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityLayerAndColor(const AcDbObjectId& id, CString& strLayer,
                                                    AcCmColor& color);
    static Acad::ErrorStatus GetEntityLayerId(const AcDbObjectId& id, AcDbObjectId& layerId);
    static AcDbObjectId GetEntityLayerId(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityLinetypeId(const AcDbObjectId& id, AcDbObjectId& linetypeId);
    static AcDbObjectId GetEntityLinetypeId(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityBlockId(const AcDbObjectId& id, AcDbObjectId& blockId);
    static AcDbObjectId GetEntityBlockId(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityBlockName(const AcDbObjectId& id, CString& strName);
    static CString GetEntityBlockName(const AcDbObjectId& id);
    static CString GetEntityClassName(const AcDbObjectId& id);
    static Acad::ErrorStatus GetEntityRgb(const AcDbObjectId& id, PackedRgb& rgb);
    static PackedRgb GetEntityRgb(const AcDbObjectId& id);
    static Acad::ErrorStatus SetEntityColor(AcDbEntity* pEntity, const PackedRgb& rgb);
    static int DeleteEntity(const AcDbObjectId& id);
    static void HighlightEntity(const AcDbObjectId& id);

    // Layers, blocks and model space
    static Acad::ErrorStatus GetLayer(const CString& strName, BOOL bCreate, AcDbObjectId& id);
    static AcDbObjectId GetLayer(const CString& strName, BOOL bCreate);
    static Acad::ErrorStatus GetLayerColorIndex(const CString& strName, int& nColorIndex);
    static int GetLayerColorIndex(const CString& strName);
    static Acad::ErrorStatus GetLayerRgb(const CString& strName, PackedRgb& rgb);
    static PackedRgb GetLayerRgb(const CString& strName);
    static Acad::ErrorStatus GetBlockName(const AcDbObjectId& blockId, CString& strName);
    static CString GetBlockName(const AcDbObjectId& blockId);
    static Acad::ErrorStatus CreateLayer(const CString& strName, AcDbObjectId& id, PackedRgb rgb,
                                         BOOL bFrozen, BOOL bLocked, BOOL bOff);
    static Acad::ErrorStatus CreateLayer(const CString& strName, PackedRgb rgb, BOOL bFrozen,
                                         BOOL bLocked, BOOL bOff);
    static Acad::ErrorStatus SetEntityLayer(AcDbEntity* pEntity, const CString& strLayer);
    static Acad::ErrorStatus SetEntityLayerAndRgb(AcDbEntity* pEntity, const CString& strLayer,
                                                  const PackedRgb& rgb);
    static Acad::ErrorStatus SetEntityLayerAndColor(AcDbEntity* pEntity, const CString& strLayer,
                                                    const AcCmColor& color);
    static Acad::ErrorStatus AppendEntity(AcDbEntity* pEntity, AcDbObjectId& id,
                                          AcDbBlockTableRecord* pOwner = NULL);
    static Acad::ErrorStatus AppendEntity(AcDbEntity* pEntity, AcDbBlockTableRecord* pOwner = NULL);
    static Acad::ErrorStatus AddEntityWithRgb(AcDbEntity* pEntity, const CString& strLayer,
                                              const PackedRgb& rgb, AcDbObjectId& id,
                                              AcDbBlockTableRecord* pOwner = NULL);
    static Acad::ErrorStatus AddEntityWithRgb(AcDbEntity* pEntity, const CString& strLayer,
                                              const PackedRgb& rgb,
                                              AcDbBlockTableRecord* pOwner = NULL);
    static Acad::ErrorStatus AddEntity(AcDbEntity* pEntity, const CString& strLayer,
                                       const AcCmColor& color, AcDbBlockTableRecord* pOwner = NULL);
    static Acad::ErrorStatus AddEntity(AcDbEntity* pEntity, const CString& strLayer,
                                       const AcCmColor& color, AcDbObjectId& id,
                                       AcDbBlockTableRecord* pOwner = NULL);

    // Entity builders
    static Acad::ErrorStatus Add3dPolylineVertex(AcDb3dPolyline* pPolyline,
                                                 const AcGePoint3d& point);
    static Acad::ErrorStatus AddPolyFaceVertex(AcDbPolyFaceMesh* pMesh, const AcGePoint3d& point);
    static Acad::ErrorStatus AddPolyFaceFace(AcDbPolyFaceMesh* pMesh, Adesk::Int16 nVertex1,
                                             Adesk::Int16 nVertex2, Adesk::Int16 nVertex3,
                                             Adesk::Int16 nVertex4);
    static int DeleteEntities(const AcDbObjectIdArray& ids);
    // 0, with the target untouched, for a grid that cannot be copied whole:
    // over 32,767 vertices, or a vertex that cannot be opened.
    static int PolygonMeshToPolyFace(const AcDbPolygonMesh* pSource, AcDbPolyFaceMesh* pTarget);
    // A step that cannot advance (not positive, no length) gives the start
    // and end points only. 0, with the list untouched and the last-error
    // text set, for a division whose points would take over 256 MB or whose
    // step the curve's parameter cannot resolve.
    static int DivideCurve(const AcDbCurve* pCurve, double dStep, AcGePoint3dArray& points);

    // Selection (a caller's prompt is cut to the host's 254 characters)
    static int SelectEntities(const CString& strPrompt, BOOL bHighlight, AcDbObjectIdArray& ids);
    static int SelectEntitiesOfClass(const CString& strPrompt, BOOL bHighlight,
                                     const CStringArray& classNames, AcDbObjectIdArray& ids);
    static int SelectAll(AcDbObjectIdArray& ids);
    static int SelectPoints(AcGePoint3dArray& points);

    // Picks, keywords and lists. A pick that ends without an entity (cancel,
    // or any status but a miss) fails with "Object selection cancelled".
    static int PickEntity(const CString& strPrompt, BOOL bHighlight, AcDbObjectId& id,
                          AcGePoint3d& pickPoint);
    static int PickEntity(const CString& strPrompt, BOOL bHighlight, AcDbObjectId& id);
    static int PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CStringArray& classNames, AcDbObjectId& id,
                                 AcGePoint3d& pickPoint);
    static int PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CStringArray& classNames, AcDbObjectId& id);
    static int PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CString& strClassName, AcDbObjectId& id,
                                 AcGePoint3d& pickPoint);
    static int PickEntityOfClass(const CString& strPrompt, BOOL bHighlight,
                                 const CString& strClassName, AcDbObjectId& id);
    static int GetYesNo(const CString& strPrompt, BOOL& bAnswer);
    // 0 without asking when a keyword is longer than the 19-character answer.
    static int GetKeyword(const CString& strPrompt, const CString& strKeywords, CString& strResult,
                          const CString& strDefaultKeyword);
    static int FindString(const CStringArray& list, CString strValue);

    // DXF and SAT transfer. ImportDxfFiles imports, then deletes, every
    // "<base name>*.dxf" in the base path's folder (one that does not import
    // is kept) and prints its messages;
    // ImportSat adds the file's entities, transformed, to model space.
    static int ImportDxf(const CString& strFileName, int nZoom);
    static int ImportDxfFiles(const CString& strBasePath, int& nCount);
    static int ImportSat(const CString& strFileName, const AcGeMatrix3d& xform, int nZoom);
    // 0, with nothing written, when an object cannot be opened.
    static int ExportSat(const AcDbObjectIdArray& ids, const CString& strFileName);

    // This unit's copy of the release names.
    static const CString AcadReleaseNames[AcadReleaseNameCount];

protected:
    // The last failure's words; a success leaves them.
    static CString m_strError;
};
