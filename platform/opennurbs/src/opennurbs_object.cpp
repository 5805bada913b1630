#include "opennurbs_3dm_attributes.h"
#include "opennurbs_geometry.h"
#include "opennurbs_textlog.h"

void ON_Object::Dump(ON_TextLog& text_log) const { text_log.Print("ON_Object\n"); }

unsigned int ON_Object::SizeOf() const { return (unsigned int)sizeof(*this); }

ON_BoundingBox ON_Geometry::BoundingBox() const {
    ON_BoundingBox bbox;
    if (!GetBBox(&bbox.m_min.x, &bbox.m_max.x, false))
        bbox.Destroy();
    return bbox;
}

bool ON_Geometry::GetBoundingBox(ON_BoundingBox& bbox, bool bGrowBox) const {
    return GetBBox(&bbox.m_min.x, &bbox.m_max.x, bGrowBox);
}

bool ON_Geometry::Translate(const ON_3dVector& translation_vector) {
    if (translation_vector.IsZero())
        return true;
    return Transform(ON_Xform::TranslationTransformation(translation_vector));
}

bool ON_Geometry::Rotate(double rotation_angle, const ON_3dVector& rotation_axis,
                         const ON_3dPoint& rotation_center) {
    if (rotation_angle == 0.0)
        return true;
    ON_Xform rot;
    rot.Rotation(rotation_angle, rotation_axis, rotation_center);
    return Transform(rot);
}

bool ON_Geometry::Scale(double scale_factor) {
    if (scale_factor == 1.0)
        return true;
    ON_Xform s;
    s.Scale(scale_factor, scale_factor, scale_factor);
    return Transform(s);
}

ON_3dmObjectAttributes::ON_3dmObjectAttributes()
    : m_layer_index(0), m_material_index(-1), m_color(0), m_color_source(ON::color_from_layer) {}

bool ON_3dmObjectAttributes::IsValid(ON_TextLog*) const { return m_layer_index >= 0; }

void ON_3dmObjectAttributes::Default() { *this = ON_3dmObjectAttributes(); }
