#pragma once
#include "opennurbs_geometry.h"

class ON_CLASS ON_Point : public ON_Geometry {
public:
    ON_3dPoint point;

    ON_Point() {}
    ON_Point(const ON_3dPoint& p) : point(p) {}
    ON_Point(double x, double y, double z) : point(x, y, z) {}
    ON_Point& operator=(const ON_3dPoint& p) {
        point = p;
        return *this;
    }
    operator ON_3dPoint() const { return point; }
    virtual ~ON_Point() {}

    static ON_Point* Cast(ON_Object* p);
    static const ON_Point* Cast(const ON_Object* p);
    ON_Point* Duplicate() const { return new ON_Point(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }

    bool IsValid(ON_TextLog* text_log = nullptr) const override { return point.IsValid(); }
    ON::object_type ObjectType() const override { return ON::point_object; }
    int Dimension() const override { return 3; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;
};
