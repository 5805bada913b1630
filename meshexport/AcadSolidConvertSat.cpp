// AcadSolidConvertSat.cpp: meshes to ACIS entities and solids. The mesh-file
// library writes the mesh as a SAT file under a fresh temporary name, the
// host reads it back, and the name is removed on every path.
#include "AcadSolidConvert.h"

#include <cstdlib>
#include <cwchar>
#include <windows.h>

#include <AcadErrors.h>
#include <HalvexACISMesh.h>

namespace {

// Every call of the unit writes one mesh file with this option.
const int SatOption = 1;

// A unique name in the TEMP folder; false when none can be had.
bool MakeTempSatPath(CString& strPath) {
    wchar_t* pszName = _wtempnam(_wgetenv(L"temp"), L"ZYV");
    if (pszName == NULL)
        return false;
    strPath = pszName;
    free(pszName);
    return true;
}

// Releases the entities that a read put into the list from `nFirst` on.
void CloseEntities(AcDbVoidPtrArray& entities, int nFirst) {
    for (int i = nFirst; i < entities.length(); i++)
        static_cast<AcDbEntity*>(entities[i])->close();
}

// Reads the file into the list and removes it, whatever the read gave.
int ReadSatFile(const CString& strPath, AcDbVoidPtrArray& entities) {
    Acad::ErrorStatus es = AcDbBody::acisIn(strPath, entities);
    _wunlink(strPath);
    if (es != Acad::eOk) {
        AcadSolidConvert::SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }
    return 1;
}

}  // namespace

int AcadSolidConvert::MeshToBodies(const ON_Mesh& mesh, AcDbVoidPtrArray& entities,
                                   int nSatOption) {
    CString strPath;
    if (!MakeTempSatPath(strPath)) {
        SetError(L"Unable to write temporary file");
        return 0;
    }
    if (!HalvexACISMesh::MeshToSAT(mesh, strPath, nSatOption)) {
        SetError(HalvexACISMesh::GetError());
        // The name may have been reserved by an empty file.
        _wunlink(strPath);
        return 0;
    }
    return ReadSatFile(strPath, entities);
}

int AcadSolidConvert::MeshesToBodies(const ON_ClassArray<ON_Mesh>& meshes,
                                     AcDbVoidPtrArray& entities, int nSatOption1, int nSatOption2) {
    CString strPath;
    if (!MakeTempSatPath(strPath)) {
        SetError(L"Unable to write temporary file");
        return 0;
    }
    if (!HalvexACISMesh::MeshToSAT(meshes, strPath, nSatOption1, nSatOption2)) {
        SetError(HalvexACISMesh::GetError());
        _wunlink(strPath);
        return 0;
    }
    return ReadSatFile(strPath, entities);
}

int AcadSolidConvert::PolyFaceMeshToBodies(const AcDbPolyFaceMesh* pMesh,
                                           AcDbVoidPtrArray& entities) {
    ON_Mesh mesh;
    if (!AcadOnConvert::AcDbPolyFaceMeshToMesh(pMesh, mesh)) {
        SetError(AcadOnConvert::GetError());
        return 0;
    }
    return MeshToBodies(mesh, entities, SatOption);
}

int AcadSolidConvert::PolygonMeshToBodies(const AcDbPolygonMesh* pMesh,
                                          AcDbVoidPtrArray& entities) {
    ON_Mesh mesh;
    if (!AcadOnConvert::AcDbPolygonMeshToMesh(pMesh, mesh)) {
        SetError(AcadOnConvert::GetError());
        return 0;
    }
    return MeshToBodies(mesh, entities, SatOption);
}

int AcadSolidConvert::MeshToSolid(const ON_Mesh& mesh, AcDb3dSolid* pSolid) {
    AcDbVoidPtrArray entities;
    if (!MeshToBodies(mesh, entities, SatOption)) {
        // Whatever the host made before it failed is the unit's own.
        CloseEntities(entities, 0);
        return 0;
    }
    // Only the first body is taken; a file without one describes nothing.
    // The host reads an open mesh back as a body (a sheet, or a region when
    // flat); a solid given a sheet would be a failure passed off as success,
    // so only a 3D solid is taken.
    AcDbEntity* pFirst = entities.length() > 0 ? static_cast<AcDbEntity*>(entities[0]) : NULL;
    if (pFirst == NULL || wcscmp(pFirst->isA()->name(), L"AcDb3dSolid") != 0) {
        SetError(L"Mesh does not describe a solid object");
        CloseEntities(entities, 0);
        return 0;
    }
    pSolid->setBody(static_cast<AcDb3dSolid*>(pFirst)->body());
    CloseEntities(entities, 0);

    Acad::ErrorStatus es = pSolid->cleanBody();
    if (es != Acad::eOk) {
        SetError(AcadErrors::ErrorStatusText(es));
        return 0;
    }
    return 1;
}

int AcadSolidConvert::PolyFaceMeshToSolid(const AcDbPolyFaceMesh* pMesh, AcDb3dSolid* pSolid) {
    ON_Mesh mesh;
    if (!AcadOnConvert::AcDbPolyFaceMeshToMesh(pMesh, mesh)) {
        SetError(AcadOnConvert::GetError());
        return 0;
    }
    return MeshToSolid(mesh, pSolid);
}

int AcadSolidConvert::PolygonMeshToSolid(const AcDbPolygonMesh* pMesh, AcDb3dSolid* pSolid) {
    ON_Mesh mesh;
    if (!AcadOnConvert::AcDbPolygonMeshToMesh(pMesh, mesh)) {
        SetError(AcadOnConvert::GetError());
        return 0;
    }
    return MeshToSolid(mesh, pSolid);
}
