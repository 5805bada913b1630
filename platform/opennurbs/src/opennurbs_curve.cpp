#include "opennurbs_curve.h"
#include "opennurbs_nurbscurve.h"

ON_Curve* ON_Curve::Cast(ON_Object* p) { return dynamic_cast<ON_Curve*>(p); }

const ON_Curve* ON_Curve::Cast(const ON_Object* p) { return dynamic_cast<const ON_Curve*>(p); }

bool ON_Curve::GetDomain(double* t0, double* t1) const {
    const ON_Interval d = Domain();
    if (t0)
        *t0 = d[0];
    if (t1)
        *t1 = d[1];
    return d.IsIncreasing();
}

bool ON_Curve::EvPoint(double t, ON_3dPoint& point, int side, int* hint) const {
    const int dim = Dimension();
    if (dim < 1)
        return false;
    double buf[16];
    double* v = dim <= 16 ? buf : new double[dim];
    const bool rc = Evaluate(t, 0, dim, v, side, hint);
    if (rc)
        point = ON_3dPoint(v[0], dim > 1 ? v[1] : 0.0, dim > 2 ? v[2] : 0.0);
    if (v != buf)
        delete[] v;
    return rc;
}

bool ON_Curve::Ev1Der(double t, ON_3dPoint& point, ON_3dVector& derivative, int side,
                      int* hint) const {
    const int dim = Dimension();
    if (dim < 1)
        return false;
    double buf[32];
    double* v = dim <= 16 ? buf : new double[2 * dim];
    const bool rc = Evaluate(t, 1, dim, v, side, hint);
    if (rc) {
        point = ON_3dPoint(v[0], dim > 1 ? v[1] : 0.0, dim > 2 ? v[2] : 0.0);
        derivative = ON_3dVector(v[dim], dim > 1 ? v[dim + 1] : 0.0, dim > 2 ? v[dim + 2] : 0.0);
    }
    if (v != buf)
        delete[] v;
    return rc;
}

ON_3dPoint ON_Curve::PointAt(double t) const {
    ON_3dPoint p;
    if (!EvPoint(t, p))
        p = ON_3dPoint::UnsetPoint;
    return p;
}

ON_3dPoint ON_Curve::PointAtStart() const { return PointAt(Domain()[0]); }

ON_3dPoint ON_Curve::PointAtEnd() const {
    const ON_Interval d = Domain();
    ON_3dPoint p;
    if (!EvPoint(d[1], p, -1))
        p = ON_3dPoint::UnsetPoint;
    return p;
}

ON_3dVector ON_Curve::DerivativeAt(double t) const {
    ON_3dPoint p;
    ON_3dVector d;
    if (!Ev1Der(t, p, d))
        return ON_3dVector(ON_UNSET_VALUE, ON_UNSET_VALUE, ON_UNSET_VALUE);
    return d;
}

ON_3dVector ON_Curve::TangentAt(double t) const {
    ON_3dVector d = DerivativeAt(t);
    if (!d.Unitize())
        return ON_3dVector::ZeroVector;
    return d;
}

bool ON_Curve::IsClosed() const {
    const ON_Interval d = Domain();
    if (Dimension() < 2 || !d.IsIncreasing())
        return false;
    ON_3dPoint a, b, c, p;
    if (!EvPoint(d[0], a, 1) || !EvPoint(d[1], p, -1))
        return false;
    if (!a.IsCoincident(p))
        return false;
    if (!EvPoint(d.ParameterAt(1.0 / 3.0), b) || !EvPoint(d.ParameterAt(2.0 / 3.0), c))
        return false;
    return !a.IsCoincident(b) && !a.IsCoincident(c) && !p.IsCoincident(b) && !p.IsCoincident(c);
}

ON_NurbsCurve* ON_Curve::NurbsCurve(ON_NurbsCurve* nurbs_curve, double tolerance,
                                    const ON_Interval* subdomain) const {
    ON_NurbsCurve* nc = nurbs_curve ? nurbs_curve : new ON_NurbsCurve();
    if (!GetNurbForm(*nc, tolerance, subdomain)) {
        if (!nurbs_curve)
            delete nc;
        return nullptr;
    }
    return nc;
}

ON_CurveArray::ON_CurveArray(const ON_CurveArray& src) : ON_SimpleArray<ON_Curve*>() {
    *this = src;
}

ON_CurveArray& ON_CurveArray::operator=(const ON_CurveArray& src) {
    if (this != &src) {
        Destroy();
        Reserve(src.Count());
        for (int i = 0; i < src.Count(); i++)
            Append(src[i] ? src[i]->DuplicateCurve() : nullptr);
    }
    return *this;
}

ON_CurveArray::~ON_CurveArray() { Destroy(); }

void ON_CurveArray::Destroy() {
    for (int i = 0; i < m_count; i++) {
        delete m_a[i];
        m_a[i] = nullptr;
    }
    Empty();
}
