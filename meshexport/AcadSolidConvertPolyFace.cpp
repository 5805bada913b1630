// AcadSolidConvertPolyFace.cpp: 3D solids and bodies tessellated into the
// vertices and faces of a polyface mesh.
#include "AcadSolidConvert.h"

int AcadSolidConvert::SolidToPolyFaceMesh(AcDb3dSolid* pSolid, AcDbPolyFaceMesh* pPolyFaceMesh,
                                          const double* facetRes) {
    ON_Mesh mesh;
    if (!SolidToMesh(pSolid, mesh, facetRes))
        return 0;
    if (!AcadOnConvert::SetAcDbPolyFaceMesh(mesh, pPolyFaceMesh)) {
        SetError(AcadOnConvert::GetError());
        return 0;
    }
    return 1;
}

int AcadSolidConvert::BodyToPolyFaceMesh(const AcDbBody* pBody, AcDbPolyFaceMesh* pPolyFaceMesh,
                                         const double* facetRes) {
    AcDb3dSolid* pSolid = new AcDb3dSolid();
    AcDbBody* pCopy = AcDbBody::cast(pBody->clone());
    if (pCopy == NULL) {
        SetError(L"Error processing solid");
        pSolid->close();
        return 0;
    }
    pSolid->setBody(pCopy->body());
    pCopy->close();
    if (pSolid->isNull()) {
        pSolid->close();
        return 0;
    }
    const int nResult = SolidToPolyFaceMesh(pSolid, pPolyFaceMesh, facetRes);
    pSolid->close();
    return nResult;
}
