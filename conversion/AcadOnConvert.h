// AcadOnConvert.h: the geometry-conversion unit: AcGe and openNURBS values,
// the mesh readers that turn faces and meshes of the drawing into ON_Mesh
// objects, points and curves both ways, the creators that turn openNURBS
// geometry into new entities, and the dispatcher that turns any supported
// entity into openNURBS objects.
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

class AcDbRay;
class AcDbXline;
class AcDbEllipse;
class AcDbPolyline;
class AcDbSpline;
class AcDbMline;
class AcDbHatch;
class AcDb3dSolid;
class AcDbBody;
class AcDbRegion;

class AcadOnConvert : public AcadUtils {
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
    static int SelectMeshes(const CString& strPrompt, BOOL bHighlight,
                            ON_ClassArray<ON_Mesh>& meshes, AcDbObjectIdArray& ids);
    static int SelectMeshArray(const CString& strPrompt, BOOL bHighlight,
                               ON_ClassArray<ON_Mesh>& meshes);

    // Setters of an entity the caller owns (new, or open for write); they
    // neither add nor close it. The arc's angles are measured afresh from
    // the reference axis that its normal fixes.
    static int SetAcDbPoint(const ON_Point& point, AcDbPoint* pPoint);
    static int SetAcDbLine(const ON_Line& line, AcDbLine* pLine);
    static int SetAcDbArc(const ON_Arc& arc, AcDbArc* pArc);
    static int SetAcDbCircle(const ON_Circle& circle, AcDbCircle* pCircle);
    static int SetAcDb3dPolyline(const ON_Polyline& polyline, AcDb3dPolyline* pPolyline);
    // 0 at the first append the host refuses, with its status and its
    // text; what was appended before stays.
    static int SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh,
                                   Acad::ErrorStatus& es);
    static int SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh);
    // 0, "Enable to create Spline", when the curve is not valid (the spline
    // is then left as it was) or the spline stays null.
    static int SetAcDbSpline(const ON_NurbsCurve& curve, AcDbSpline* pSpline);

    // Readers of one entity, open for read: the destination is replaced
    // (the poly curve gets its pieces appended). They always give 1.
    static int AcDbPointToOnPoint(const AcDbPoint* pPoint, ON_Point& point);
    static int AcDbLineToLineCurve(const AcDbLine* pLine, ON_LineCurve& curve);
    // Length 1 along the ray.
    static int AcDbRayToLineCurve(const AcDbRay* pRay, ON_LineCurve& curve);
    // Length 2 about the base point, against the line's direction.
    static int AcDbXlineToLineCurve(const AcDbXline* pXline, ON_LineCurve& curve);
    static int AcDbCircleToArcCurve(const AcDbCircle* pCircle, ON_ArcCurve& curve);
    static int AcDbArcToArcCurve(const AcDbArc* pArc, ON_ArcCurve& curve);
    // An ellipse openNURBS cannot put in NURBS form leaves the curve as it was.
    static int AcDbEllipseToNurbsCurve(const AcDbEllipse* pEllipse, ON_NurbsCurve& curve);
    static int AcDbPolylineToPolyCurve(const AcDbPolyline* pPolyline, ON_PolyCurve& curve);

    // Compound readers. The polyline readers take the vertices as points
    // (bulges come out straight) and repeat the first at the end of a
    // closed one; the spline reader keeps the control points and the inner
    // knots only: the curve comes out non-rational.
    static int AcDbSolidToNurbsSurface(const AcDbSolid* pSolid, ON_NurbsSurface& surface);
    static int AcDbBlockReferenceToInstanceRef(
        const AcDbBlockReference* pReference, ON_InstanceRef& reference,
        const ON_ClassArray<ON_InstanceDefinition>& definitions);
    static ON_3dPointArray AcGePoint3dArrayToPointArray(const AcGePoint3dArray& points);
    static int AcDbPolylineToPolylineCurve(const AcDbPolyline* pPolyline, ON_PolylineCurve& curve);
    static int AcDb2dPolylineToPolylineCurve(const AcDb2dPolyline* pPolyline,
                                             ON_PolylineCurve& curve);
    static int AcDb3dPolylineToPolylineCurve(const AcDb3dPolyline* pPolyline,
                                             ON_PolylineCurve& curve);
    static int AcDbSplineToNurbsCurve(const AcDbSpline* pSpline, ON_NurbsCurve& curve);

    // Explode readers: every piece goes through EntityToObjects; 0 only when
    // the entity does not explode, and then the list is as it was.
    static int Explode3dSolidToObjects(const AcDb3dSolid* pSolid,
                                       ON_SimpleArray<ON_Object*>& objects);
    static int ExplodeBodyToObjects(const AcDbBody* pBody, ON_SimpleArray<ON_Object*>& objects);
    static int ExplodeRegionToObjects(const AcDbRegion* pRegion,
                                      ON_SimpleArray<ON_Object*>& objects);
    // The line pieces of the exploded entity, appended to the list.
    static int AcDbMlineToLineCurves(const AcDbMline* pMline, ON_ClassArray<ON_LineCurve>& lines);
    static int AcDbHatchToLineCurves(const AcDbHatch* pHatch, ON_ClassArray<ON_LineCurve>& lines);

    // New objects for the entity, chosen by its exact class name, appended
    // to the list, which then owns them; 0 for a class without a row.
    static int EntityToObjects(const AcDbEntity* pEntity, ON_SimpleArray<ON_Object*>& objects,
                               const ON_ClassArray<ON_InstanceDefinition>& definitions);

    // Creators: each new entity goes to model space on the layer with the
    // colour; one the drawing does not take is deleted. They give 1 whether
    // or not the drawing took it.
    static int AddAcDbPoint(const ON_3dPoint& point, const CString& strLayer,
                            const AcCmColor& color);
    static int AddAcDbLine(const ON_Line& line, const CString& strLayer, const AcCmColor& color);
    static int AddAcDbLineFromPoints(const ON_3dPoint& start, const ON_3dPoint& end,
                                     const CString& strLayer, const AcCmColor& color);
    static int AddAcDbCircle(const ON_Circle& circle, const CString& strLayer,
                             const AcCmColor& color);
    // A full turn comes as a circle.
    static int AddAcDbArc(const ON_Arc& arc, const CString& strLayer, const AcCmColor& color);
    static int AddAcDb3dPolyline(const ON_Polyline& polyline, const CString& strLayer,
                                 const AcCmColor& color);
    // Over the host's polyface limit the mesh comes as 3D faces (with a
    // message when bShowMessage); 0 for any other refusal.
    static int AddAcDbPolyFaceMesh(const ON_Mesh& mesh, BOOL bShowMessage, const CString& strLayer,
                                   const AcCmColor& color);
    static int AddMeshAsFaces(const ON_Mesh& mesh, const CString& strLayer, const AcCmColor& color);
    // One line per topological edge, one point per topological vertex.
    static int AddMeshEdges(const ON_Mesh& mesh, const CString& strLayer, const AcCmColor& color);
    static int AddMeshVertices(const ON_Mesh& mesh, const CString& strLayer,
                               const AcCmColor& color);
    // The simplest entity for the curve: line, circle, arc, 3D polyline,
    // else a spline.
    static int AddCurve(const ON_NurbsCurve& curve, const CString& strLayer,
                        const AcCmColor& color);
    static int AddSplineThroughPoints(const ON_3dPointArray& points, const CString& strLayer,
                                      const AcCmColor& color);

    // Walkers: the creator on every element in order; always 1.
    static int AddAcDbPoints(const ON_3dPointArray& points, const CString& strLayer,
                             const AcCmColor& color);
    static int AddAcDbLines(const ON_SimpleArray<ON_Line>& lines, const CString& strLayer,
                            const AcCmColor& color);
    static int AddAcDbCircles(const ON_ClassArray<ON_Circle>& circles, const CString& strLayer,
                              const AcCmColor& color);
    static int AddAcDbArcs(const ON_ClassArray<ON_Arc>& arcs, const CString& strLayer,
                           const AcCmColor& color);
    static int AddAcDb3dPolylines(const ON_ClassArray<ON_Polyline>& polylines,
                                  const CString& strLayer, const AcCmColor& color);
    static int AddAcDbPolyFaceMeshes(const ON_ClassArray<ON_Mesh>& meshes, BOOL bShowMessage,
                                     const CString& strLayer, const AcCmColor& color);
    static int AddMeshesAsFaces(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                const AcCmColor& color);
    static int AddMeshesEdges(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                              const AcCmColor& color);
    static int AddMeshesVertices(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                 const AcCmColor& color);
    static int AddCurves(const ON_ClassArray<ON_NurbsCurve>& curves, const CString& strLayer,
                         const AcCmColor& color);

    // This unit's copy of the release names.
    static const CString AcadReleaseNames[AcadReleaseNameCount];

protected:
    // The last failure's words; a success leaves them.
    static CString m_strError;
};
