// AcadOnConvert.h: the geometry-conversion unit: AcGe and openNURBS values,
// the mesh readers that turn faces and meshes of the drawing into ON_Mesh
// objects, and the creators that turn openNURBS geometry into new entities.
#pragma once

#include <afx.h>
#include <dbmain.h>
#include <dbents.h>
#include <dbidar.h>
#include <gemat3d.h>
#include <gepnt3d.h>
#include <gevec3d.h>
#include <opennurbs.h>

#include "AcadUtils.h"

class AcadOnConvert : public AcadUtils
{
public:
    AcadOnConvert();
    ~AcadOnConvert();

    // Unit frame
    static CString GetError();
    static void SetError(const CString& strText);

    // Value conversions, one to one with no scaling
    static AcGePoint3d ToAcGePoint3d(const ON_3dPoint& point);
    static AcGeVector3d ToAcGeVector3d(const ON_3dVector& vector);
    static AcGeMatrix3d ToAcGeMatrix3d(const ON_Xform& xform);
    static AcCmColor ToAcCmColor(const ON_3dmObjectAttributes& attributes);
    static ON_3dPoint ToOn3dPoint(const AcGePoint3d& point);
    static ON_3dVector ToOn3dVector(const AcGeVector3d& vector);
    static ON_Xform ToOnXform(const AcGeMatrix3d& matrix);

    // Mesh readers: the entity is open for read; the mesh is replaced whole
    // on success and left as it was on failure.
    static int AcDbFaceToMesh(const AcDbFace* pFace, ON_Mesh& mesh);
    static int AcDbSolidToMesh(const AcDbSolid* pSolid, ON_Mesh& mesh);
    static int AcDbPolyFaceMeshToMesh(const AcDbPolyFaceMesh* pMesh, ON_Mesh& mesh);
    static int AcDbPolygonMeshToMesh(const AcDbPolygonMesh* pMesh, ON_Mesh& mesh);
    static int EntityToMesh(AcDbEntity* pEntity, ON_Mesh& mesh);

    // Pickers and selectors of faces, polyface and polygon meshes
    static int SelectEntityToMesh(const CString& strPrompt, BOOL bHighlight, ON_Mesh& mesh,
                                  AcDbObjectId& id);
    static int SelectMesh(const CString& strPrompt, BOOL bHighlight, ON_Mesh& mesh);
    static int SelectMeshes(const CString& strPrompt, BOOL bHighlight, ON_ClassArray<ON_Mesh>& meshes,
                            AcDbObjectIdArray& ids);
    static int SelectMeshArray(const CString& strPrompt, BOOL bHighlight, ON_ClassArray<ON_Mesh>& meshes);

    // Setters of an entity the caller owns (new, or open for write); they
    // neither add nor close it. 0 at the first append the host refuses,
    // with its status and its text; what was appended before stays.
    static int SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh, Acad::ErrorStatus& es);
    static int SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh);

    // Creators: each new entity goes to model space on the layer with the
    // colour; one the drawing does not take is deleted. They give 1 whether
    // or not the drawing took it.
    static int AddAcDbPoint(const ON_3dPoint& point, const CString& strLayer, const AcCmColor& color);
    // Over the host's polyface limit the mesh comes as 3D faces (with a
    // message when bShowMessage); 0 for any other refusal.
    static int AddAcDbPolyFaceMesh(const ON_Mesh& mesh, BOOL bShowMessage, const CString& strLayer,
                                   const AcCmColor& color);
    static int AddMeshAsFaces(const ON_Mesh& mesh, const CString& strLayer, const AcCmColor& color);

    // Walkers: the creator on every element in order; always 1.
    static int AddAcDbPoints(const ON_3dPointArray& points, const CString& strLayer, const AcCmColor& color);
    static int AddAcDbPolyFaceMeshes(const ON_ClassArray<ON_Mesh>& meshes, BOOL bShowMessage,
                                     const CString& strLayer, const AcCmColor& color);
    static int AddMeshesAsFaces(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                const AcCmColor& color);

    // This unit's copy of the release names.
    static const CString AcadReleaseNames[AcadReleaseNameCount];

protected:
    // The last failure's words; a success leaves them.
    static CString m_strError;
};
