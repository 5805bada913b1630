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

    // Objects to meshes for export. facetRes, when not NULL, is the FACETRES
    // that solids and bodies are faceted at; the user's value is restored.
    static int ObjectIdsToMeshes(const AcDbObjectIdArray& ids, ON_ClassArray<ON_Mesh>& meshes,
                                 const double* facetRes);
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
