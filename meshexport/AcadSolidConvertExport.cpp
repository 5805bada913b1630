// AcadSolidConvertExport.cpp: selected objects to coloured meshes. Faces and
// meshes go through the conversion unit's readers; 3D solids and bodies are
// faceted by the host's own STL output and read back.
#include "AcadSolidConvert.h"

#include <cwchar>
#include <windows.h>

#include <AcadErrors.h>
#include <HalvexSTL.h>

namespace
{

// The host's default FACETRES, restored if the user's value could not be read.
const double DefaultFacetRes = 0.5;

const wchar_t TempStlFormat[] = L"%s\\ZYVTemp.stl";

} // namespace

int AcadSolidConvert::ObjectIdsToMeshes(const AcDbObjectIdArray& ids, ON_ClassArray<ON_Mesh>& meshes,
                                        const double* facetRes)
{
    meshes.SetCapacity(0);
    // At most one mesh an id: room for all at once spares the doubling's
    // copies and its peak of old and new storage side by side.
    meshes.Reserve(ids.length());
    ON_Mesh mesh;
    for (int i = 0; i < ids.length(); i++) {
        if (ObjectIdToMesh(ids[i], mesh, facetRes))
            meshes.Append(mesh);
    }
    return 1;
}

int AcadSolidConvert::ObjectIdToMesh(const AcDbObjectId& id, ON_Mesh& mesh, const double* facetRes)
{
    AcDbEntity* pEntity = NULL;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) {
        SetError(L"Unable to read object");
        return 0;
    }
    if (!ObjectToMesh(pEntity, mesh, facetRes)) {
        pEntity->close();
        return 0;
    }
    PackedRgb rgb = 0xFFFFFF;
    AcadUtils::GetEntityRgb(id, rgb);
    mesh.m_C.Append(ON_Color(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    pEntity->close();
    return 1;
}

int AcadSolidConvert::ObjectToMesh(AcDbEntity* pEntity, ON_Mesh& mesh, const double* facetRes)
{
    // By exact class name: a class derived under another name is not taken.
    const ACHAR* pszClass = pEntity->isA()->name();
    if (wcscmp(pszClass, L"AcDbFace") == 0)
        return AcadOnConvert::AcDbFaceToMesh(static_cast<AcDbFace*>(pEntity), mesh);
    if (wcscmp(pszClass, L"AcDbPolyFaceMesh") == 0)
        return AcadOnConvert::AcDbPolyFaceMeshToMesh(static_cast<AcDbPolyFaceMesh*>(pEntity), mesh);
    if (wcscmp(pszClass, L"AcDbPolygonMesh") == 0)
        return AcadOnConvert::AcDbPolygonMeshToMesh(static_cast<AcDbPolygonMesh*>(pEntity), mesh);
    if (wcscmp(pszClass, L"AcDb3dSolid") == 0)
        return SolidToMesh(static_cast<AcDb3dSolid*>(pEntity), mesh, facetRes);
    if (wcscmp(pszClass, L"AcDbBody") == 0)
        return BodyToMesh(static_cast<AcDbBody*>(pEntity), mesh, facetRes);
    SetError(L"Entity is not a 3D Face, PolyFace Mesh, Polygon Mesh, Body or 3D Solid");
    return 0;
}

int AcadSolidConvert::SolidToMesh(AcDb3dSolid* pSolid, ON_Mesh& mesh, const double* facetRes)
{
    AcDbExtents extents;
    Acad::ErrorStatus es = pSolid->getGeomExtents(extents);
    if (es != Acad::eOk) {
        SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }

    // The host's STL output takes only solids in the positive octant, so a
    // solid below any axis is written from a copy moved onto it.
    const AcGePoint3d minPoint = extents.minPoint();
    double offset[3] = { 0.0, 0.0, 0.0 };
    const double minimum[3] = { minPoint.x, minPoint.y, minPoint.z };
    bool bShifted = false;
    for (int i = 0; i < 3; i++) {
        if (minimum[i] < 0.0) {
            offset[i] = -minimum[i];
            bShifted = true;
        }
    }

    double dSavedFacetRes = DefaultFacetRes;
    if (facetRes != NULL) {
        AcadUtils::GetSysVarReal(L"FACETRES", dSavedFacetRes);
        AcadUtils::SetSysVarReal(L"FACETRES", *facetRes);
    }

    CString strPath;
    strPath.Format(TempStlFormat, _wgetenv(L"temp"));

    if (bShifted) {
        AcGeMatrix3d shift;
        shift.setToTranslation(AcGeVector3d(offset[0], offset[1], offset[2]));
        AcDb3dSolid* pCopy = static_cast<AcDb3dSolid*>(pSolid->clone());
        AcDbObjectId copyId;
        if (pCopy != NULL) {
            pCopy->transformBy(shift);
            // A copy that model space would not take is no longer anyone's.
            if (AcadUtils::AppendEntity(pCopy, copyId, NULL) != Acad::eOk) {
                pCopy->close();
                pCopy = NULL;
            }
        }
        if (pCopy == NULL) {
            SetError(L"Error processing solid");
            if (facetRes != NULL)
                AcadUtils::SetSysVarReal(L"FACETRES", dSavedFacetRes);
            return 0;
        }
        es = pCopy->stlOut(strPath, Adesk::kFalse);
        // Erased while still open for write: the host would not open it again
        // on a locked layer, and the copy must not stay in the drawing.
        pCopy->erase();
        pCopy->close();
    } else {
        es = pSolid->stlOut(strPath, Adesk::kFalse);
    }

    if (facetRes != NULL)
        AcadUtils::SetSysVarReal(L"FACETRES", dSavedFacetRes);

    if (es != Acad::eOk) {
        SetError(L"Unable to write temporary file");
        return 0;
    }
    if (!HalvexSTL::STLToMesh(strPath, mesh)) {
        SetError(HalvexSTL::GetError());
        return 0;
    }
    _wunlink(strPath);

    if (bShifted)
        mesh.Translate(ON_3dVector(-offset[0], -offset[1], -offset[2]));
    return 1;
}

int AcadSolidConvert::BodyToMesh(AcDbBody* pBody, ON_Mesh& mesh, const double* facetRes)
{
    AcDb3dSolid* pSolid = new AcDb3dSolid();
    AcDbBody* pClone = AcDbBody::cast(pBody->clone());
    if (pClone != NULL)
        pSolid->setBody(pClone->body());

    int nResult = 0;
    if (!pSolid->isNull())
        nResult = SolidToMesh(pSolid, mesh, facetRes);

    // The clone's body went into the new solid; both go only now that the
    // solid has been written.
    pSolid->close();
    if (pClone != NULL)
        pClone->close();
    return nResult;
}
