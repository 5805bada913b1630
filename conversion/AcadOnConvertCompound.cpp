// AcadOnConvertCompound.cpp: the readers that stand beside the dispatcher:
// 2D solid to NURBS surface, block reference to instance reference, point
// arrays, the three polyline readers and the spline reader.
#include "AcadOnConvert.h"

#include <dbpl.h>
#include <dbspline.h>
#include <gedblar.h>

#include <ZYVNurbsSurface.h>

int AcadOnConvert::AcDbSolidToNurbsSurface(const AcDbSolid* pSolid, ON_NurbsSurface& surface) {
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; i++)
        pSolid->getPointAt(i, p[i]);
    // A 2D solid runs round its corners in the order 0, 1, 3, 2.
    if (p[2] == p[3])
        return ZYVNurbsSurface::CreateTriangle(surface, ToOn3dPoint(p[0]), ToOn3dPoint(p[1]),
                                               ToOn3dPoint(p[2]));
    return ZYVNurbsSurface::CreateQuad(surface, ToOn3dPoint(p[0]), ToOn3dPoint(p[1]),
                                       ToOn3dPoint(p[3]), ToOn3dPoint(p[2]));
}

int AcadOnConvert::AcDbBlockReferenceToInstanceRef(
    const AcDbBlockReference* pReference, ON_InstanceRef& reference,
    const ON_ClassArray<ON_InstanceDefinition>& definitions) {
    CString strName;
    if (GetBlockName(pReference->blockTableRecord(), strName) != Acad::eOk)
        return 0;
    // Written before the search, and kept when no definition matches.
    reference.m_xform = ToOnXform(pReference->blockTransform());
    for (int i = 0; i < definitions.Count(); i++) {
        if (strName.Compare(definitions[i].Name()) == 0) {
            reference.m_instance_definition_uuid = definitions[i].Uuid();
            return 1;
        }
    }
    return 0;
}

ON_3dPointArray AcadOnConvert::AcGePoint3dArrayToPointArray(const AcGePoint3dArray& points) {
    ON_3dPointArray result;
    for (int i = 0; i < points.length(); i++)
        result.Append(ToOn3dPoint(points[i]));
    return result;
}

// A closed polyline repeats its first point at the end.
static void SetPolylineCurve(ON_3dPointArray& points, bool bClosed, ON_PolylineCurve& curve) {
    if (bClosed && points.Count() > 0) {
        const ON_3dPoint first = points[0];
        points.Append(first);
    }
    curve = ON_PolylineCurve(points);
}

int AcadOnConvert::AcDbPolylineToPolylineCurve(const AcDbPolyline* pPolyline,
                                               ON_PolylineCurve& curve) {
    ON_3dPointArray points;
    for (unsigned int i = 0; i < pPolyline->numVerts(); i++) {
        AcGePoint3d point;
        pPolyline->getPointAt(i, point);
        points.Append(ToOn3dPoint(point));
    }
    SetPolylineCurve(points, pPolyline->isClosed() == Adesk::kTrue, curve);
    return 1;
}

// Walks the vertices, erased ones skipped; a vertex that cannot be opened
// as a TVertex is skipped too rather than read.
template <class TVertex, class TPolyline, class TPoint>
static void CollectVertices(const TPolyline* pPolyline, ON_3dPointArray& points, TPoint toPoint) {
    AcDbObjectIterator* pIter = pPolyline->vertexIterator();
    if (pIter == NULL)
        return;
    for (pIter->start(); !pIter->done(); pIter->step(false, true)) {
        TVertex* pVertex = NULL;
        if (acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead) != Acad::eOk ||
            pVertex == NULL)
            continue;
        points.Append(toPoint(pVertex));
        pVertex->close();
    }
    delete pIter;
}

int AcadOnConvert::AcDb2dPolylineToPolylineCurve(const AcDb2dPolyline* pPolyline,
                                                 ON_PolylineCurve& curve) {
    // The vertices' x and y at the polyline's elevation, as they stand:
    // not carried through the polyline's normal.
    const double dElevation = pPolyline->elevation();
    ON_3dPointArray points;
    CollectVertices<AcDb2dVertex>(pPolyline, points, [dElevation](const AcDb2dVertex* pVertex) {
        const AcGePoint3d p = pVertex->position();
        return ON_3dPoint(p.x, p.y, dElevation);
    });
    SetPolylineCurve(points, pPolyline->isClosed() == Adesk::kTrue, curve);
    return 1;
}

int AcadOnConvert::AcDb3dPolylineToPolylineCurve(const AcDb3dPolyline* pPolyline,
                                                 ON_PolylineCurve& curve) {
    ON_3dPointArray points;
    CollectVertices<AcDb3dPolylineVertex>(
        pPolyline, points,
        [](const AcDb3dPolylineVertex* pVertex) { return ToOn3dPoint(pVertex->position()); });
    SetPolylineCurve(points, pPolyline->isClosed() == Adesk::kTrue, curve);
    return 1;
}

// The host's knot vector has one more knot at each end than openNURBS
// keeps; the rest maps one to one. Weights and the flags do not carry over.
int AcadOnConvert::AcDbSplineToNurbsCurve(const AcDbSpline* pSpline, ON_NurbsCurve& curve) {
    int nDegree = 0;
    Adesk::Boolean bRational = Adesk::kFalse;
    Adesk::Boolean bClosed = Adesk::kFalse;
    Adesk::Boolean bPeriodic = Adesk::kFalse;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots;
    AcGeDoubleArray weights;
    double dControlTol = 0.0;
    double dKnotTol = 0.0;
    pSpline->getNurbsData(nDegree, bRational, bClosed, bPeriodic, controlPoints, knots, weights,
                          dControlTol, dKnotTol);

    ON_3dPointArray points = AcGePoint3dArrayToPointArray(controlPoints);
    if (!curve.CreateClampedUniformNurbs(3, nDegree + 1, points.Count(), points.Array(), 1.0))
        return 1;
    // Only as many knots as both vectors hold.
    const int nKnots = knots.length();
    for (int i = 1; i <= nKnots - 2 && i - 1 < curve.KnotCount(); i++)
        curve.SetKnot(i - 1, knots[i]);
    return 1;
}
