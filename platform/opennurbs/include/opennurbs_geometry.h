#pragma once
#include "opennurbs_bounding_box.h"
#include "opennurbs_object.h"
#include "opennurbs_xform.h"

class ON_CLASS ON_Geometry : public ON_Object {
public:
    ON_Geometry() {}
    virtual ~ON_Geometry() {}

    virtual int Dimension() const = 0;
    virtual bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const = 0;
    virtual bool Transform(const ON_Xform& xform) = 0;

    ON_BoundingBox BoundingBox() const;
    bool GetBoundingBox(ON_BoundingBox& bbox, bool bGrowBox = false) const;
    bool Translate(const ON_3dVector& translation_vector);
    bool Rotate(double rotation_angle, const ON_3dVector& rotation_axis,
                const ON_3dPoint& rotation_center);
    bool Scale(double scale_factor);
};
