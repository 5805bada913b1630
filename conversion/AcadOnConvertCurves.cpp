// AcadOnConvertCurves.cpp: single points and curves between openNURBS and
// drawing entities: the point, line, arc and circle setters and the readers
// of points, lines, rays, construction lines, circles, arcs, ellipses and
// lightweight polylines.
#include "AcadOnConvert.h"

#include <cmath>

#include <dbelipse.h>
#include <dbpl.h>
#include <dbray.h>
#include <dbxline.h>
#include <gearc3d.h>
#include <gelnsg3d.h>

static const double kTwoPi = 6.28318530717958647692;

// Below this in both x and y a normal is "near the world z axis" and the
// reference axis comes from the world y axis (the drawing format's rule).
static const double kArbitraryAxisBound = 1.0 / 64.0;

int AcadOnConvert::SetAcDbPoint(const ON_Point& point, AcDbPoint* pPoint) {
    pPoint->setPosition(ToAcGePoint3d(point.point));
    return 1;
}

int AcadOnConvert::SetAcDbLine(const ON_Line& line, AcDbLine* pLine) {
    pLine->setStartPoint(ToAcGePoint3d(line.from));
    pLine->setEndPoint(ToAcGePoint3d(line.to));
    return 1;
}

// An ON_Arc counts its angles from its plane's x axis, which is free within
// the plane; the entity counts them from the axis its normal fixes, so the
// start is measured again from that axis.
int AcadOnConvert::SetAcDbArc(const ON_Arc& arc, AcDbArc* pArc) {
    const AcGePoint3d center = ToAcGePoint3d(arc.Center());
    AcGeVector3d start = ToAcGeVector3d(arc.StartPoint() - arc.Center());
    start.normalize(AcGeContext::gTol);
    AcGeVector3d normal = ToAcGeVector3d(arc.Normal());
    normal.normalize(AcGeContext::gTol);

    AcGeVector3d reference;
    if (std::fabs(normal.x) < kArbitraryAxisBound && std::fabs(normal.y) < kArbitraryAxisBound)
        reference = AcGeVector3d::kYAxis.crossProduct(normal);
    else
        reference = AcGeVector3d::kZAxis.crossProduct(normal);
    reference.normalize(AcGeContext::gTol);

    const double dStart = reference.angleTo(start, normal);
    const double dEnd = dStart + arc.AngleRadians();

    pArc->setCenter(center);
    pArc->setNormal(normal);
    pArc->setRadius(arc.Radius());
    pArc->setStartAngle(dStart);
    pArc->setEndAngle(dEnd);
    return 1;
}

int AcadOnConvert::SetAcDbCircle(const ON_Circle& circle, AcDbCircle* pCircle) {
    pCircle->setCenter(ToAcGePoint3d(circle.Center()));
    pCircle->setRadius(circle.Radius());
    pCircle->setNormal(ToAcGeVector3d(circle.Normal()));
    return 1;
}

int AcadOnConvert::AcDbPointToOnPoint(const AcDbPoint* pPoint, ON_Point& point) {
    point = ON_Point(ToOn3dPoint(pPoint->position()));
    return 1;
}

int AcadOnConvert::AcDbLineToLineCurve(const AcDbLine* pLine, ON_LineCurve& curve) {
    curve = ON_LineCurve(ToOn3dPoint(pLine->startPoint()), ToOn3dPoint(pLine->endPoint()));
    return 1;
}

int AcadOnConvert::AcDbRayToLineCurve(const AcDbRay* pRay, ON_LineCurve& curve) {
    const AcGePoint3d base = pRay->basePoint();
    curve = ON_LineCurve(ToOn3dPoint(base), ToOn3dPoint(base + pRay->unitDir()));
    return 1;
}

int AcadOnConvert::AcDbXlineToLineCurve(const AcDbXline* pXline, ON_LineCurve& curve) {
    const AcGePoint3d base = pXline->basePoint();
    const AcGeVector3d dir = pXline->unitDir();
    curve = ON_LineCurve(ToOn3dPoint(base + dir), ToOn3dPoint(base - dir));
    return 1;
}

// The circle of that centre, radius and normal, on the plane whose x axis
// openNURBS chooses for the normal.
static ON_Circle MakeCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double dRadius) {
    const ON_3dPoint origin = AcadOnConvert::ToOn3dPoint(center);
    const ON_Plane plane(origin, AcadOnConvert::ToOn3dVector(normal));
    return ON_Circle(plane, origin, dRadius);
}

// The piece of the circle that runs counterclockwise about its normal from
// S to E; S and E the same point give the full turn.
static ON_ArcCurve ArcFromTo(const ON_Circle& circle, const AcGePoint3d& start,
                             const AcGePoint3d& end) {
    const ON_Plane& plane = circle.Plane();
    const ON_3dVector s = AcadOnConvert::ToOn3dPoint(start) - plane.origin;
    const ON_3dVector e = AcadOnConvert::ToOn3dPoint(end) - plane.origin;
    const double a0 = std::atan2(s * plane.yaxis, s * plane.xaxis);
    double a1 = std::atan2(e * plane.yaxis, e * plane.xaxis);
    while (a1 <= a0)
        a1 += kTwoPi;
    return ON_ArcCurve(ON_Arc(circle, ON_Interval(a0, a1)));
}

int AcadOnConvert::AcDbCircleToArcCurve(const AcDbCircle* pCircle, ON_ArcCurve& curve) {
    curve = ON_ArcCurve(MakeCircle(pCircle->center(), pCircle->normal(), pCircle->radius()));
    return 1;
}

int AcadOnConvert::AcDbArcToArcCurve(const AcDbArc* pArc, ON_ArcCurve& curve) {
    const ON_Circle circle = MakeCircle(pArc->center(), pArc->normal(), pArc->radius());
    AcGePoint3d start;
    AcGePoint3d end;
    pArc->getStartPoint(start);
    pArc->getEndPoint(end);
    curve = ArcFromTo(circle, start, end);
    return 1;
}

// An ellipse is the unit circle under an affine map (angle t to centre +
// a cos t major + b sin t minor), so the elliptical arc from t0 to t1 is the
// image of the unit arc from t0 to t1: exact, and it may pass the zero
// parameter without a seam.
static bool EllipticalArc(const ON_Ellipse& ellipse, double t0, double t1, ON_NurbsCurve& curve) {
    while (t1 <= t0)
        t1 += kTwoPi;
    if (t1 - t0 > kTwoPi)
        t1 = t0 + kTwoPi;
    const ON_Arc unit(ON_Circle(ON_Plane::World_xy, 1.0), ON_Interval(t0, t1));
    ON_NurbsCurve local;
    if (!unit.GetNurbForm(local))
        return false;
    const ON_Plane& plane = ellipse.Plane();
    const ON_Xform map(plane.origin, plane.xaxis * ellipse.Radius(0),
                       plane.yaxis * ellipse.Radius(1), plane.zaxis);
    if (!local.Transform(map))
        return false;
    curve = local;
    return true;
}

int AcadOnConvert::AcDbEllipseToNurbsCurve(const AcDbEllipse* pEllipse, ON_NurbsCurve& curve) {
    const AcGeVector3d major = pEllipse->majorAxis();
    const AcGeVector3d minor = pEllipse->minorAxis();
    const ON_Plane plane(ToOn3dPoint(pEllipse->center()), ToOn3dVector(major), ToOn3dVector(minor));
    const ON_Ellipse ellipse(plane, major.length(), minor.length());
    ON_NurbsCurve full;
    if (!ellipse.GetNurbForm(full))
        return 1;
    if (pEllipse->isClosed() == 1) {
        curve = full;
        return 1;
    }
    const double t0 = pEllipse->paramAtAngle(pEllipse->startAngle());
    const double t1 = pEllipse->paramAtAngle(pEllipse->endAngle());
    if (!EllipticalArc(ellipse, t0, t1, curve))
        curve = full;
    return 1;
}

// The poly curve owns the piece once it took it; one it refused is ours.
static void AppendPiece(ON_PolyCurve& curve, ON_Curve* pPiece) {
    if (!curve.Append(pPiece))
        delete pPiece;
}

int AcadOnConvert::AcDbPolylineToPolyCurve(const AcDbPolyline* pPolyline, ON_PolyCurve& curve) {
    for (unsigned int i = 0; i < pPolyline->numVerts(); i++) {
        switch (pPolyline->segType(i)) {
            case AcDbPolyline::kLine: {
                AcGeLineSeg3d segment;
                pPolyline->getLineSegAt(i, segment);
                AppendPiece(curve, new ON_LineCurve(ToOn3dPoint(segment.startPoint()),
                                                    ToOn3dPoint(segment.endPoint())));
                break;
            }
            case AcDbPolyline::kArc: {
                AcGeCircArc3d arc;
                pPolyline->getArcSegAt(i, arc);
                const ON_Circle circle = MakeCircle(arc.center(), arc.normal(), arc.radius());
                AppendPiece(curve,
                            new ON_ArcCurve(ArcFromTo(circle, arc.startPoint(), arc.endPoint())));
                break;
            }
            default:  // coincident, point or empty: no piece
                break;
        }
    }
    return 1;
}
