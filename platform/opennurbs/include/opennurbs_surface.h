#pragma once
#include "opennurbs_geometry.h"

class ON_NurbsSurface;

// Parametric surface over domains in directions 0 (s, "u") and 1 (t, "v").
class ON_CLASS ON_Surface : public ON_Geometry {
public:
    ON_Surface() {}
    ON_Surface(const ON_Surface& src) : ON_Geometry(src) {}
    ON_Surface& operator=(const ON_Surface& src) {
        ON_Geometry::operator=(src);
        return *this;
    }
    virtual ~ON_Surface() {}

    static ON_Surface* Cast(ON_Object* p);
    static const ON_Surface* Cast(const ON_Object* p);
    ON::object_type ObjectType() const override { return ON::surface_object; }

    virtual ON_Interval Domain(int dir) const = 0;
    virtual int SpanCount(int dir) const = 0;
    virtual int Degree(int dir) const = 0;
    // v receives the point (der_count 0 only is required of every class).
    virtual bool Evaluate(double s, double t, int der_count, int v_stride, double* v, int side = 0,
                          int* hint = nullptr) const = 0;
    ON_3dPoint PointAt(double s, double t) const;  // the unset point on failure
    virtual int GetNurbForm(ON_NurbsSurface& nurbs_surface, double tolerance = 0.0) const = 0;
};
