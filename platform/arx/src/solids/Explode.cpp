// Explode of 3D solids, bodies and regions from their Open CASCADE shape, and
// the measures of a region.
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include "../db/DbBulgePath.h"
#include "SolidBody.h"
#include "dbbody.h"
#include "dbelipse.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbspline.h"

using namespace arxsolids;

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

AcGePoint3d Pt(const gp_Pnt& p) { return AcGePoint3d(p.X(), p.Y(), p.Z()); }
AcGeVector3d Vec(const gp_Dir& d) { return AcGeVector3d(d.X(), d.Y(), d.Z()); }

void Add(AcDbEntity* piece, const AcDbEntity* from, AcDbVoidPtrArray& out) {
    piece->setPropertiesFrom(from);
    out.append(piece);
}

bool IsPlanar(const TopoDS_Face& face) {
    BRepAdaptor_Surface s(face, Standard_False);
    return s.GetType() == GeomAbs_Plane;
}

// The angle of a point about the normal, from the normal's OCS x axis.
double AngleOf(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGePoint3d& p) {
    return acdbOcsXAxis(normal).angleTo(p - center, normal);
}

AcDbEntity* SplineOf(const TopoDS_Edge& edge) {
    double f = 0, l = 0;
    Handle(Geom_Curve) gc = BRep_Tool::Curve(edge, f, l);
    if (gc.IsNull())
        return nullptr;
    Handle(Geom_BSplineCurve) bs =
        GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(gc, f, l));
    if (bs.IsNull())
        return nullptr;
    if (bs->IsPeriodic())
        bs->SetNotPeriodic();
    AcGePoint3dArray cps;
    AcGeDoubleArray knots, weights;
    for (int i = 1; i <= bs->NbPoles(); ++i) {
        cps.append(Pt(bs->Pole(i)));
        weights.append(bs->Weight(i));
    }
    for (int i = 1; i <= bs->NbKnots(); ++i)
        for (int m = 0; m < bs->Multiplicity(i); ++m)
            knots.append(bs->Knot(i));
    const bool rational = bs->IsRational() == Standard_True;
    auto* spline = new AcDbSpline();
    if (spline->setNurbsData(bs->Degree(), rational, bs->IsClosed(), Adesk::kFalse, cps, knots,
                             rational ? weights : AcGeDoubleArray()) != Acad::eOk) {
        delete spline;
        return nullptr;
    }
    return spline;
}

// The host curve of one edge; null for a degenerate edge.
AcDbEntity* CurveOf(const TopoDS_Edge& edge) {
    if (BRep_Tool::Degenerated(edge))
        return nullptr;
    BRepAdaptor_Curve c(edge);
    const double u0 = c.FirstParameter(), u1 = c.LastParameter();
    const bool full = std::fabs(u1 - u0 - kTwoPi) < 1e-9;
    switch (c.GetType()) {
        case GeomAbs_Line:
            return new AcDbLine(Pt(c.Value(u0)), Pt(c.Value(u1)));
        case GeomAbs_Circle: {
            gp_Circ circ = c.Circle();
            AcGePoint3d center = Pt(circ.Location());
            AcGeVector3d normal = Vec(circ.Axis().Direction());
            if (full)
                return new AcDbCircle(center, normal, circ.Radius());
            double start = AngleOf(center, normal, Pt(c.Value(u0)));
            return new AcDbArc(center, normal, circ.Radius(), start, start + (u1 - u0));
        }
        case GeomAbs_Ellipse: {
            gp_Elips e = c.Ellipse();
            AcGeVector3d major = Vec(e.XAxis().Direction()) * e.MajorRadius();
            auto* ellipse = new AcDbEllipse(Pt(e.Location()), Vec(e.Axis().Direction()), major,
                                            e.MinorRadius() / e.MajorRadius());
            if (!full) {
                // The host measures an ellipse's ends as angles, the curve as parameters.
                double a0 = ellipse->angleAtParam(u0), a1 = ellipse->angleAtParam(u1);
                while (a1 <= a0)
                    a1 += kTwoPi;
                ellipse->setStartAngle(a0);
                ellipse->setEndAngle(a1);
            }
            return ellipse;
        }
        default:
            return SplineOf(edge);
    }
}

// Every edge once, loop by loop (then any edge outside a face).
Acad::ErrorStatus ExplodeEdges(const TopoDS_Shape& shape, const AcDbEntity* from,
                               AcDbVoidPtrArray& out) {
    TopTools_IndexedMapOfShape seen;
    AcDbVoidPtrArray pieces;
    auto take = [&](const TopoDS_Edge& edge) {
        if (seen.Contains(edge))
            return;
        seen.Add(edge);
        if (AcDbEntity* piece = CurveOf(edge)) {
            piece->setPropertiesFrom(from);
            pieces.append(piece);
        }
    };
    try {
        for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
            for (TopExp_Explorer w(f.Current(), TopAbs_WIRE); w.More(); w.Next())
                for (BRepTools_WireExplorer e(TopoDS::Wire(w.Current()), TopoDS::Face(f.Current()));
                     e.More(); e.Next())
                    take(e.Current());
        for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
            take(TopoDS::Edge(e.Current()));
    } catch (const Standard_Failure&) {
        for (int i = 0; i < pieces.length(); ++i)
            delete static_cast<AcDbEntity*>(pieces[i]);
        return Acad::eGeneralModelingFailure;
    }
    out.append(pieces);
    return Acad::eOk;
}

// One piece per face: a region for a planar face, a body for any other.
Acad::ErrorStatus ExplodeFaces(const TopoDS_Shape& shape, const AcDbEntity* from,
                               AcDbVoidPtrArray& out) {
    AcDbVoidPtrArray pieces;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        AcDbModelerBody body;
        body.shape = DeepCopy(face);
        AcDbEntity* piece = nullptr;
        if (IsPlanar(face)) {
            auto* region = new AcDbRegion();
            region->setBody(&body);
            piece = region;
        } else {
            auto* b = new AcDbBody();
            b->setBody(&body);
            piece = b;
        }
        Add(piece, from, pieces);
    }
    out.append(pieces);
    return Acad::eOk;
}

int FaceCount(const TopoDS_Shape& shape) {
    int n = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next())
        ++n;
    return n;
}

}  // namespace

Acad::ErrorStatus AcDb3dSolid::explode(AcDbVoidPtrArray& entitySet) const {
    assertReadEnabled();
    if (!HasShape(m_pBody))
        return Acad::eInvalidInput;
    return ExplodeFaces(m_pBody->shape, this, entitySet);
}

Acad::ErrorStatus AcDbBody::explode(AcDbVoidPtrArray& entitySet) const {
    assertReadEnabled();
    if (!HasShape(m_pBody))
        return Acad::eInvalidInput;
    // One face would explode into itself again: it gives its curves instead.
    if (FaceCount(m_pBody->shape) > 1)
        return ExplodeFaces(m_pBody->shape, this, entitySet);
    return ExplodeEdges(m_pBody->shape, this, entitySet);
}

Acad::ErrorStatus AcDbRegion::explode(AcDbVoidPtrArray& entitySet) const {
    assertReadEnabled();
    if (!HasShape(m_pBody))
        return Acad::eInvalidInput;
    return ExplodeEdges(m_pBody->shape, this, entitySet);
}

Acad::ErrorStatus AcDbRegion::getArea(double& regionArea) const {
    assertReadEnabled();
    if (!HasShape(m_pBody))
        return Acad::eInvalidInput;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(m_pBody->shape, props);
    regionArea = props.Mass();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getPerimeter(double& perimeter) const {
    assertReadEnabled();
    if (!HasShape(m_pBody))
        return Acad::eInvalidInput;
    GProp_GProps props;
    BRepGProp::LinearProperties(m_pBody->shape, props);
    perimeter = props.Mass();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRegion::getNormal(AcGeVector3d& normal) const {
    assertReadEnabled();
    if (!HasShape(m_pBody))
        return Acad::eInvalidInput;
    TopExp_Explorer f(m_pBody->shape, TopAbs_FACE);
    if (!f.More())
        return Acad::eInvalidInput;
    const TopoDS_Face& face = TopoDS::Face(f.Current());
    BRepAdaptor_Surface s(face);
    if (s.GetType() != GeomAbs_Plane)
        return Acad::eNotApplicable;
    gp_Dir d = s.Plane().Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED)
        d.Reverse();
    normal = Vec(d);
    return Acad::eOk;
}
