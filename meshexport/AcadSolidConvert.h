// AcadSolidConvert.h: the mesh/solid unit: drawing objects to openNURBS
// meshes for export, 3D solids and bodies through the host's STL output.
#pragma once

#include <afx.h>
#include <dbmain.h>
#include <dbidar.h>
#include <dbsol3d.h>
#include <dbbody.h>
#include <opennurbs.h>

#include "AcadOnConvert.h"

class AcadSolidConvert : public AcadOnConvert
{
public:
    AcadSolidConvert();
    ~AcadSolidConvert();

    // Unit frame
    static CString GetError();
    static void SetError(const CString& strText);

    // An object of a kind that is exported (3D face, polyface or polygon
    // mesh, 3D solid, body) that did not convert, and why.
    struct MeshFailure
    {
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

    // This unit's copy of the release names.
    static const CString AcadReleaseNames[AcadReleaseNameCount];

protected:
    // The last failure's words; a success leaves them.
    static CString m_strError;
};
