// AcadSolidConvertExport.cpp: selected objects to coloured meshes. Faces and
// meshes go through the conversion unit's readers; 3D solids and bodies are
// faceted by the host's own STL output and read back.
#include "AcadSolidConvert.h"

#include <cwchar>
#include <windows.h>

#include <AcadErrors.h>
#include <HalvexSTL.h>

namespace {

// The host's default FACETRES, restored if the user's value could not be read.
const double DefaultFacetRes = 0.5;

// Each solid gets a temporary file of its own (GetTempFileNameW makes it
// exclusively, for this user alone): two exports sharing a TEMP folder must
// not read each other's geometry, nor anyone plant a link under a fixed name.
const wchar_t TempPrefix[] = L"ZYV";

const wchar_t* const ExportedClasses[] = {L"AcDbFace", L"AcDbPolyFaceMesh", L"AcDbPolygonMesh",
                                          L"AcDb3dSolid", L"AcDbBody"};

bool IsExportedClass(const ACHAR* pszClass) {
    for (const wchar_t* pszName : ExportedClasses) {
        if (pszClass != NULL && wcscmp(pszClass, pszName) == 0)
            return true;
    }
    return false;
}

int BodyToMeshWhy(AcDbBody* pBody, ON_Mesh& mesh, const double* facetRes, CString* pWhy) {
    AcDb3dSolid* pSolid = new AcDb3dSolid();
    AcDbBody* pClone = AcDbBody::cast(pBody->clone());
    if (pClone != NULL)
        pSolid->setBody(pClone->body());

    int nResult = 0;
    if (pSolid->isNull()) {
        // The unit's text stays as it was; only the caller who asked hears why.
        if (pWhy != NULL)
            *pWhy = L"The body holds no solid";
    } else {
        nResult = AcadSolidConvert::SolidToMesh(pSolid, mesh, facetRes);
        if (!nResult && pWhy != NULL)
            *pWhy = AcadSolidConvert::GetError();
    }

    // The clone's body went into the new solid; both go only now that the
    // solid has been written.
    pSolid->close();
    if (pClone != NULL)
        pClone->close();
    return nResult;
}

// The dispatch by exact class name; on a failure of an exported kind, pWhy
// (when given) gets the failing unit's own words, read before anything else
// can overwrite them.
int ObjectToMeshWhy(AcDbEntity* pEntity, ON_Mesh& mesh, const double* facetRes, CString* pWhy) {
    // By exact class name: a class derived under another name is not taken.
    const ACHAR* pszClass = pEntity->isA()->name();
    int nResult = 0;
    bool bReader = true;
    if (wcscmp(pszClass, L"AcDbFace") == 0) {
        nResult = AcadOnConvert::AcDbFaceToMesh(static_cast<AcDbFace*>(pEntity), mesh);
    } else if (wcscmp(pszClass, L"AcDbPolyFaceMesh") == 0) {
        nResult =
            AcadOnConvert::AcDbPolyFaceMeshToMesh(static_cast<AcDbPolyFaceMesh*>(pEntity), mesh);
    } else if (wcscmp(pszClass, L"AcDbPolygonMesh") == 0) {
        nResult =
            AcadOnConvert::AcDbPolygonMeshToMesh(static_cast<AcDbPolygonMesh*>(pEntity), mesh);
    } else if (wcscmp(pszClass, L"AcDb3dSolid") == 0) {
        bReader = false;
        nResult = AcadSolidConvert::SolidToMesh(static_cast<AcDb3dSolid*>(pEntity), mesh, facetRes);
    } else if (wcscmp(pszClass, L"AcDbBody") == 0) {
        return BodyToMeshWhy(static_cast<AcDbBody*>(pEntity), mesh, facetRes, pWhy);
    } else {
        AcadSolidConvert::SetError(
            L"Entity is not a 3D Face, PolyFace Mesh, Polygon Mesh, Body or 3D Solid");
        return 0;
    }
    if (!nResult && pWhy != NULL)
        *pWhy = bReader ? AcadOnConvert::GetError() : AcadSolidConvert::GetError();
    return nResult;
}

int ObjectIdToMeshWhy(const AcDbObjectId& id, ON_Mesh& mesh, const double* facetRes,
                      CString* pWhy) {
    AcDbEntity* pEntity = NULL;
    if (acdbOpenAcDbEntity(pEntity, id, AcDb::kForRead) != Acad::eOk) {
        AcadSolidConvert::SetError(L"Unable to read object");
        if (pWhy != NULL)
            *pWhy = L"Unable to read object";
        return 0;
    }
    if (!ObjectToMeshWhy(pEntity, mesh, facetRes, pWhy)) {
        pEntity->close();
        return 0;
    }
    PackedRgb rgb = 0xFFFFFF;
    AcadUtils::GetEntityRgb(id, rgb);
    mesh.m_C.Append(ON_Color(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    pEntity->close();
    return 1;
}

// Why the host's STL output of a solid failed: the file, in the unit's own
// words; anything else (a solid the modeler cannot facet) in the host's, so
// that a tiny or broken solid is not taken for a full disk.
CString StlOutErrorText(Acad::ErrorStatus es) {
    switch (es) {
        case Acad::eFileAccessErr:
        case Acad::eFileSystemErr:
        case Acad::eFileInternalErr:
        case Acad::eOutOfDisk:
            break;
        default: {
            const CString strText = AcadErrors::ErrorStatusText(es);
            if (!strText.IsEmpty())
                return strText;
        }
    }
    return L"Unable to write temporary file";
}

}  // namespace

int AcadSolidConvert::ObjectIdsToMeshes(const AcDbObjectIdArray& ids,
                                        ON_ClassArray<ON_Mesh>& meshes, const double* facetRes) {
    return ObjectIdsToMeshes(ids, meshes, facetRes, NULL);
}

int AcadSolidConvert::ObjectIdsToMeshes(const AcDbObjectIdArray& ids,
                                        ON_ClassArray<ON_Mesh>& meshes, const double* facetRes,
                                        ON_ClassArray<MeshFailure>* pFailures) {
    meshes.SetCapacity(0);
    if (pFailures != NULL)
        pFailures->SetCapacity(0);
    // At most one mesh an id: room for all at once spares the doubling's
    // copies and its peak of old and new storage side by side.
    meshes.Reserve(ids.length());
    ON_Mesh mesh;
    for (int i = 0; i < ids.length(); i++) {
        CString strWhy;
        if (ObjectIdToMeshWhy(ids[i], mesh, facetRes, pFailures != NULL ? &strWhy : NULL)) {
            meshes.Append(mesh);
            continue;
        }
        // An erased object is no longer the user's to export.
        AcRxClass* pClass = ids[i].objectClass();
        if (pFailures == NULL || pClass == NULL || ids[i].isErased() ||
            !IsExportedClass(pClass->name()))
            continue;
        MeshFailure& failure = pFailures->AppendNew();
        failure.id = ids[i];
        ACHAR szHandle[20] = L"";
        ids[i].handle().getIntoAsciiBuffer(szHandle, 20);
        failure.strHandle = szHandle;
        failure.strClass = pClass->name();
        failure.strReason = strWhy;
    }
    return 1;
}

int AcadSolidConvert::ObjectIdToMesh(const AcDbObjectId& id, ON_Mesh& mesh,
                                     const double* facetRes) {
    return ObjectIdToMeshWhy(id, mesh, facetRes, NULL);
}

int AcadSolidConvert::ObjectToMesh(AcDbEntity* pEntity, ON_Mesh& mesh, const double* facetRes) {
    return ObjectToMeshWhy(pEntity, mesh, facetRes, NULL);
}

int AcadSolidConvert::SolidToMesh(AcDb3dSolid* pSolid, ON_Mesh& mesh, const double* facetRes) {
    AcDbExtents extents;
    Acad::ErrorStatus es = pSolid->getGeomExtents(extents);
    if (es != Acad::eOk) {
        SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }

    // The host's STL output takes only solids in the positive octant, so a
    // solid below any axis is written from a copy moved onto it.
    const AcGePoint3d minPoint = extents.minPoint();
    double offset[3] = {0.0, 0.0, 0.0};
    const double minimum[3] = {minPoint.x, minPoint.y, minPoint.z};
    bool bShifted = false;
    for (int i = 0; i < 3; i++) {
        if (minimum[i] < 0.0) {
            offset[i] = -minimum[i];
            bShifted = true;
        }
    }

    // Made before FACETRES is touched: a TEMP folder that cannot take a file
    // ends here with nothing to restore.
    const wchar_t* pszTemp = _wgetenv(L"temp");
    wchar_t szPath[MAX_PATH] = L"";
    if (pszTemp == NULL || GetTempFileNameW(pszTemp, TempPrefix, 0, szPath) == 0) {
        SetError(L"Unable to write temporary file");
        return 0;
    }
    const CString strPath(szPath);

    double dSavedFacetRes = DefaultFacetRes;
    if (facetRes != NULL) {
        AcadUtils::GetSysVarReal(L"FACETRES", dSavedFacetRes);
        AcadUtils::SetSysVarReal(L"FACETRES", *facetRes);
    }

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
            _wunlink(strPath);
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
        // Only the empty file made above: nothing to inspect.
        _wunlink(strPath);
        SetError(StlOutErrorText(es));
        return 0;
    }
    // A file that does not read back stays where it is, for inspection.
    if (!HalvexSTL::STLToMesh(strPath, mesh)) {
        SetError(HalvexSTL::GetError());
        return 0;
    }
    _wunlink(strPath);

    if (bShifted)
        mesh.Translate(ON_3dVector(-offset[0], -offset[1], -offset[2]));
    return 1;
}

int AcadSolidConvert::BodyToMesh(AcDbBody* pBody, ON_Mesh& mesh, const double* facetRes) {
    return BodyToMeshWhy(pBody, mesh, facetRes, NULL);
}
