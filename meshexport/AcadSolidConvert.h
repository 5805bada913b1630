// AcadSolidConvert.h: the mesh/solid unit: drawing objects to openNURBS
// meshes for export, 3D solids and bodies through the host's STL output;
// meshes to ACIS bodies and solids through SAT files, solid booleans.
#pragma once

#include <afx.h>
#include <dbmain.h>
#include <dbidar.h>
#include <dbsol3d.h>
#include <dbbody.h>
#include <dbents.h>
#include <opennurbs.h>

#include "AcadOnConvert.h"

class AcadSolidConvert : public AcadOnConvert {
public:
    AcadSolidConvert();
    ~AcadSolidConvert();

    // Unit frame
    static CString GetError();
    static void SetError(const CString& strText);

    // An object of a kind that is exported (3D face, polyface or polygon
    // mesh, 3D solid, body) that did not convert, and why.
    struct MeshFailure {
        AcDbObjectId id;
        CString strHandle;  // upper-case hexadecimal
        CString strClass;   // "AcDb3dSolid", ...
        CString strReason;  // the failing unit's own words at the time
    };

    // Objects to meshes for export. facetRes, when not NULL, is the FACETRES
    // that solids and bodies are faceted at; the user's value is restored.
    // Always 1; an object that does not convert leaves no mesh. When
    // pFailures is given it is emptied and then receives, in id order, each
    // object of an exported kind that did not convert: objects of other kinds
    // are no failure. The last-error texts behave as without it.
    static int ObjectIdsToMeshes(const AcDbObjectIdArray& ids, ON_ClassArray<ON_Mesh>& meshes,
                                 const double* facetRes);
    static int ObjectIdsToMeshes(const AcDbObjectIdArray& ids, ON_ClassArray<ON_Mesh>& meshes,
                                 const double* facetRes, ON_ClassArray<MeshFailure>* pFailures);
    static int ObjectIdToMesh(const AcDbObjectId& id, ON_Mesh& mesh, const double* facetRes);
    static int ObjectToMesh(AcDbEntity* pEntity, ON_Mesh& mesh, const double* facetRes);
    static int SolidToMesh(AcDb3dSolid* pSolid, ON_Mesh& mesh, const double* facetRes);
    static int BodyToMesh(AcDbBody* pBody, ON_Mesh& mesh, const double* facetRes);

    // Meshes to ACIS entities through a temporary SAT file (the options are
    // HalvexACISMesh::MeshToSAT's). The new entities are added to the list
    // and belong to the caller.
    static int MeshToBodies(const ON_Mesh& mesh, AcDbVoidPtrArray& entities, int nSatOption);
    static int MeshesToBodies(const ON_ClassArray<ON_Mesh>& meshes, AcDbVoidPtrArray& entities,
                              int nSatOption1, int nSatOption2);
    static int PolyFaceMeshToBodies(const AcDbPolyFaceMesh* pMesh, AcDbVoidPtrArray& entities);
    static int PolygonMeshToBodies(const AcDbPolygonMesh* pMesh, AcDbVoidPtrArray& entities);

    // Bodies into a solid the caller owns, open for write.
    static int MeshToSolid(const ON_Mesh& mesh, AcDb3dSolid* pSolid);
    static int PolyFaceMeshToSolid(const AcDbPolyFaceMesh* pMesh, AcDb3dSolid* pSolid);
    static int PolygonMeshToSolid(const AcDbPolygonMesh* pMesh, AcDb3dSolid* pSolid);
    // 0 without a text when the body gives a null solid.
    static int BodyToSolid(const AcDbBody* pBody, AcDb3dSolid* pSolid);
    static int ObjectIdToSolid(const AcDbObjectId& id, AcDb3dSolid* pSolid);

    // Booleans of the objects' solids into the result. A failure leaves the
    // result as the steps before it made it.
    static int UniteObjects(const AcDbObjectIdArray& ids, AcDb3dSolid* pResult);
    static int IntersectObjects(const AcDbObjectIdArray& ids, AcDb3dSolid* pResult);
    static int SubtractObjects(const AcDbObjectIdArray& ids, const AcDbObjectIdArray& toolIds,
                               AcDb3dSolid* pResult);
    // One new solid (outside the database, the caller's) per object that converts.
    static int SolidifyObjects(const AcDbObjectIdArray& ids, AcDbVoidPtrArray& solids);

    // Tessellations appended to a polyface mesh the caller owns.
    static int SolidToPolyFaceMesh(AcDb3dSolid* pSolid, AcDbPolyFaceMesh* pPolyFaceMesh,
                                   const double* facetRes);
    static int BodyToPolyFaceMesh(const AcDbBody* pBody, AcDbPolyFaceMesh* pPolyFaceMesh,
                                  const double* facetRes);

    // This unit's copy of the release names.
    static const CString AcadReleaseNames[AcadReleaseNameCount];

protected:
    // The last failure's words; a success leaves them.
    static CString m_strError;
};
