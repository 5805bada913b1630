// AcadOnConvertCreate.cpp: new drawing entities from openNURBS geometry, the
// polyface setter, and the walkers over arrays.
#include "AcadOnConvert.h"

#include <windows.h>

#include <dbspline.h>
#include <gedblar.h>

#include <ZYVCurve.h>

#include "AcadErrors.h"

static const wchar_t* const kSplineNotMade = L"Enable to create Spline";

static const wchar_t* const kLimitCaption = L"AutoCAD limitation";
static const wchar_t* const kLimitText =
    L"The mesh contains %d vertices and %d faces.\n\n"
    L"AutoCAD does not allow a PolyFace Mesh to contain more than 32,767 vertices and/or faces. Due to this AutoCAD limitation the mesh will be created as a set of 3D Faces and not a single PolyFace Mesh.";

// Face records hold 16-bit vertex numbers.
static const int kMaxFaceIndex = 32767;

// Adds the new entity to model space and lets go of it: closed when the
// drawing took it, deleted when it did not, so nothing leaks or lingers.
static Acad::ErrorStatus AddAndRelease(AcDbEntity* pEntity, const CString& strLayer,
                                       const AcCmColor& color) {
    const Acad::ErrorStatus es = AcadUtils::AddEntity(pEntity, strLayer, color);
    if (pEntity->objectId().isNull())
        delete pEntity;
    else
        pEntity->close();
    return es;
}

static AcGePoint3d ToPoint(const ON_3fPoint& point) {
    return AcGePoint3d(point.x, point.y, point.z);
}

// The host's 1-based number of a mesh vertex; 0 when it cannot be one.
static Adesk::Int16 FaceIndex(int vi, int nVertices) {
    if (vi < 0 || vi >= nVertices || vi >= kMaxFaceIndex)
        return 0;
    return static_cast<Adesk::Int16>(vi + 1);
}

int AcadOnConvert::SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh,
                                       Acad::ErrorStatus& es) {
    const int nVertices = mesh.VertexCount();
    for (int i = 0; i < nVertices; i++) {
        const Acad::ErrorStatus esAdd = AddPolyFaceVertex(pMesh, ToPoint(mesh.m_V[i]));
        if (esAdd != Acad::eOk) {
            es = esAdd;
            m_strError = AcadErrors::ErrorStatusText(es);
            return 0;
        }
    }
    for (int f = 0; f < mesh.FaceCount(); f++) {
        const ON_MeshFace& face = mesh.m_F[f];
        Adesk::Int16 n[4];
        bool bIndexable = true;
        for (int k = 0; k < 4; k++) {
            n[k] = FaceIndex(face.vi[k], nVertices);
            bIndexable = bIndexable && n[k] != 0;
        }
        if (face.vi[2] == face.vi[3])
            n[3] = 0;
        // A vertex number the mesh does not have would reach the host cut
        // to 16 bits and name some other vertex: refused as the host would.
        Acad::ErrorStatus esAdd = Acad::eInvalidFaceVertexIndex;
        if (bIndexable)
            esAdd = AddPolyFaceFace(pMesh, n[0], n[1], n[2], n[3]);
        if (esAdd != Acad::eOk) {
            es = esAdd;
            m_strError = AcadErrors::ErrorStatusText(es);
            return 0;
        }
    }
    es = Acad::eOk;
    return 1;
}

int AcadOnConvert::SetAcDbPolyFaceMesh(const ON_Mesh& mesh, AcDbPolyFaceMesh* pMesh) {
    Acad::ErrorStatus es = Acad::eOk;
    return SetAcDbPolyFaceMesh(mesh, pMesh, es);
}

int AcadOnConvert::AddAcDbPoint(const ON_3dPoint& point, const CString& strLayer,
                                const AcCmColor& color) {
    AddAndRelease(new AcDbPoint(ToAcGePoint3d(point)), strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbLine(const ON_Line& line, const CString& strLayer,
                               const AcCmColor& color) {
    AddAndRelease(new AcDbLine(ToAcGePoint3d(line.from), ToAcGePoint3d(line.to)), strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbLineFromPoints(const ON_3dPoint& start, const ON_3dPoint& end,
                                         const CString& strLayer, const AcCmColor& color) {
    return AddAcDbLine(ON_Line(start, end), strLayer, color);
}

int AcadOnConvert::AddAcDbCircle(const ON_Circle& circle, const CString& strLayer,
                                 const AcCmColor& color) {
    AcDbCircle* pCircle = new AcDbCircle();
    SetAcDbCircle(circle, pCircle);
    AddAndRelease(pCircle, strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbArc(const ON_Arc& arc, const CString& strLayer, const AcCmColor& color) {
    if (arc.IsCircle())
        return AddAcDbCircle(arc, strLayer, color);
    AcDbArc* pArc = new AcDbArc();
    SetAcDbArc(arc, pArc);
    AddAndRelease(pArc, strLayer, color);
    return 1;
}

// A closed polyline repeats its first point at the end; the entity closes
// itself instead. Fewer than four points never count as closed.
int AcadOnConvert::SetAcDb3dPolyline(const ON_Polyline& polyline, AcDb3dPolyline* pPolyline) {
    const bool bClosed = polyline.IsClosed(0.0);
    const int nPoints = bClosed ? polyline.PointCount() - 1 : polyline.PointCount();
    for (int i = 0; i < nPoints; i++)
        Add3dPolylineVertex(pPolyline, ToAcGePoint3d(polyline[i]));
    if (bClosed)
        pPolyline->makeClosed();
    return 1;
}

int AcadOnConvert::AddAcDb3dPolyline(const ON_Polyline& polyline, const CString& strLayer,
                                     const AcCmColor& color) {
    AcDb3dPolyline* pPolyline = new AcDb3dPolyline();
    SetAcDb3dPolyline(polyline, pPolyline);
    AddAndRelease(pPolyline, strLayer, color);
    return 1;
}

// openNURBS leaves out the first and the last knot of the host's vector:
// they come back as copies of its own first and last.
int AcadOnConvert::SetAcDbSpline(const ON_NurbsCurve& curve, AcDbSpline* pSpline) {
    // A curve that is not valid (too few control points, a knot vector that
    // does not fit them, a zero weight) is not read at all.
    if (pSpline == NULL || !curve.IsValid()) {
        m_strError = kSplineNotMade;
        return 0;
    }
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray weights;
    for (int i = 0; i < curve.CVCount(); i++) {
        ON_3dPoint point;
        curve.GetCV(i, point);
        controlPoints.append(ToAcGePoint3d(point));
        weights.append(curve.Weight(i));
    }
    const int nKnots = curve.KnotCount();
    AcGeDoubleArray knots;
    knots.append(curve.Knot(0));
    for (int i = 0; i < nKnots; i++)
        knots.append(curve.Knot(i));
    knots.append(curve.Knot(nKnots - 1));

    pSpline->setNurbsData(curve.Degree(), curve.IsRational() ? Adesk::kTrue : Adesk::kFalse,
                          curve.IsClosed() ? Adesk::kTrue : Adesk::kFalse,
                          curve.IsPeriodic() ? Adesk::kTrue : Adesk::kFalse, controlPoints, knots,
                          weights, 0.0, 0.0);
    if (pSpline->isNull()) {
        m_strError = kSplineNotMade;
        return 0;
    }
    return 1;
}

// Only a result of exactly 1 counts as a yes from the shape tests.
int AcadOnConvert::AddCurve(const ON_NurbsCurve& curve, const CString& strLayer,
                            const AcCmColor& color) {
    ON_Line line;
    if (ZYVCurve::IsLine(&curve, line) == 1)
        return AddAcDbLine(line, strLayer, color);
    ON_Circle circle;
    if (ZYVCurve::IsCircle(&curve, circle) == 1)
        return AddAcDbCircle(circle, strLayer, color);
    ON_Arc arc;
    if (ZYVCurve::IsArc(&curve, arc) == 1)
        return AddAcDbArc(arc, strLayer, color);
    ON_Polyline polyline;
    if (ZYVCurve::IsPolyline(&curve, polyline) == 1)
        return AddAcDb3dPolyline(polyline, strLayer, color);
    AcDbSpline* pSpline = new AcDbSpline();
    // A spline that stays null would be an entity of nothing: it is not
    // added (the text says why).
    if (!SetAcDbSpline(curve, pSpline)) {
        delete pSpline;
        return 1;
    }
    AddAndRelease(pSpline, strLayer, color);
    return 1;
}

int AcadOnConvert::AddSplineThroughPoints(const ON_3dPointArray& points, const CString& strLayer,
                                          const AcCmColor& color) {
    AcGePoint3dArray fitPoints;
    for (int i = 0; i < points.Count(); i++)
        fitPoints.append(ToAcGePoint3d(points[i]));
    AddAndRelease(new AcDbSpline(fitPoints, 4, 0.0), strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbPolyFaceMesh(const ON_Mesh& mesh, BOOL bShowMessage,
                                       const CString& strLayer, const AcCmColor& color) {
    const int nVertices = mesh.VertexCount();
    const int nFaces = mesh.FaceCount();
    AcDbPolyFaceMesh* pMesh = new AcDbPolyFaceMesh();
    Acad::ErrorStatus es = Acad::eOk;
    SetAcDbPolyFaceMesh(mesh, pMesh, es);
    if (es == Acad::eInvalidMeshVertexIndex || es == Acad::eInvalidFaceVertexIndex) {
        delete pMesh;
        if (bShowMessage)
            ShowMessage(kLimitCaption, MB_OK | MB_ICONINFORMATION, kLimitText, nVertices, nFaces);
        return AddMeshAsFaces(mesh, strLayer, color);
    }
    if (es != Acad::eOk) {
        delete pMesh;
        m_strError = AcadErrors::ErrorStatusText(es);
        return 0;
    }
    AddAndRelease(pMesh, strLayer, color);
    return 1;
}

int AcadOnConvert::AddMeshAsFaces(const ON_Mesh& mesh, const CString& strLayer,
                                  const AcCmColor& color) {
    const int nVertices = mesh.VertexCount();
    for (int f = 0; f < mesh.FaceCount(); f++) {
        const ON_MeshFace& face = mesh.m_F[f];
        // A face naming a vertex the mesh lacks has no corners to give.
        bool bInside = true;
        for (int k = 0; k < 4; k++)
            bInside = bInside && face.vi[k] >= 0 && face.vi[k] < nVertices;
        if (!bInside)
            continue;
        AcDbFace* pFace = new AcDbFace();
        for (Adesk::UInt16 k = 0; k < 4; k++)
            pFace->setVertexAt(k, ToPoint(mesh.m_V[face.vi[k]]));
        AddAndRelease(pFace, strLayer, color);
    }
    return 1;
}

// One line per edge between the mesh vertices that first stand for its two
// topological vertices.
int AcadOnConvert::AddMeshEdges(const ON_Mesh& mesh, const CString& strLayer,
                                const AcCmColor& color) {
    const ON_MeshTopology& topology = mesh.Topology();
    for (int e = 0; e < topology.TopEdgeCount(); e++) {
        const ON_MeshTopologyEdge& edge = topology.m_tope[e];
        AddAcDbLineFromPoints(topology.TopVertexPoint(edge.m_topvi[0]),
                              topology.TopVertexPoint(edge.m_topvi[1]), strLayer, color);
    }
    return 1;
}

int AcadOnConvert::AddMeshVertices(const ON_Mesh& mesh, const CString& strLayer,
                                   const AcCmColor& color) {
    const ON_MeshTopology& topology = mesh.Topology();
    for (int v = 0; v < topology.TopVertexCount(); v++)
        AddAcDbPoint(topology.TopVertexPoint(v), strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbPoints(const ON_3dPointArray& points, const CString& strLayer,
                                 const AcCmColor& color) {
    for (int i = 0; i < points.Count(); i++)
        AddAcDbPoint(points[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbPolyFaceMeshes(const ON_ClassArray<ON_Mesh>& meshes, BOOL bShowMessage,
                                         const CString& strLayer, const AcCmColor& color) {
    for (int i = 0; i < meshes.Count(); i++)
        AddAcDbPolyFaceMesh(meshes[i], bShowMessage, strLayer, color);
    return 1;
}

int AcadOnConvert::AddMeshesAsFaces(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                    const AcCmColor& color) {
    for (int i = 0; i < meshes.Count(); i++)
        AddMeshAsFaces(meshes[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbLines(const ON_SimpleArray<ON_Line>& lines, const CString& strLayer,
                                const AcCmColor& color) {
    for (int i = 0; i < lines.Count(); i++)
        AddAcDbLine(lines[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbCircles(const ON_ClassArray<ON_Circle>& circles, const CString& strLayer,
                                  const AcCmColor& color) {
    for (int i = 0; i < circles.Count(); i++)
        AddAcDbCircle(circles[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDbArcs(const ON_ClassArray<ON_Arc>& arcs, const CString& strLayer,
                               const AcCmColor& color) {
    for (int i = 0; i < arcs.Count(); i++)
        AddAcDbArc(arcs[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddAcDb3dPolylines(const ON_ClassArray<ON_Polyline>& polylines,
                                      const CString& strLayer, const AcCmColor& color) {
    for (int i = 0; i < polylines.Count(); i++)
        AddAcDb3dPolyline(polylines[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddMeshesEdges(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                  const AcCmColor& color) {
    for (int i = 0; i < meshes.Count(); i++)
        AddMeshEdges(meshes[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddMeshesVertices(const ON_ClassArray<ON_Mesh>& meshes, const CString& strLayer,
                                     const AcCmColor& color) {
    for (int i = 0; i < meshes.Count(); i++)
        AddMeshVertices(meshes[i], strLayer, color);
    return 1;
}

int AcadOnConvert::AddCurves(const ON_ClassArray<ON_NurbsCurve>& curves, const CString& strLayer,
                             const AcCmColor& color) {
    for (int i = 0; i < curves.Count(); i++)
        AddCurve(curves[i], strLayer, color);
    return 1;
}
