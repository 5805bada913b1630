#include "opennurbs_annotation2.h"
#include "opennurbs_instance.h"
#include "opennurbs_pointgeometry.h"

namespace {

bool PointBox(const ON_3dPoint& p, double* boxmin, double* boxmax, bool grow) {
    if (!p.IsValid() || !boxmin || !boxmax)
        return false;
    for (int d = 0; d < 3; d++) {
        if (!grow || p[d] < boxmin[d])
            boxmin[d] = p[d];
        if (!grow || p[d] > boxmax[d])
            boxmax[d] = p[d];
    }
    return true;
}

}  // namespace

ON_Point* ON_Point::Cast(ON_Object* p) { return dynamic_cast<ON_Point*>(p); }

const ON_Point* ON_Point::Cast(const ON_Object* p) { return dynamic_cast<const ON_Point*>(p); }

bool ON_Point::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    return PointBox(point, boxmin, boxmax, bGrowBox);
}

bool ON_Point::Transform(const ON_Xform& xform) {
    point.Transform(xform);
    return true;
}

ON_InstanceDefinition* ON_InstanceDefinition::Cast(ON_Object* p) {
    return dynamic_cast<ON_InstanceDefinition*>(p);
}

const ON_InstanceDefinition* ON_InstanceDefinition::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_InstanceDefinition*>(p);
}

bool ON_InstanceDefinition::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    if (!m_bbox.IsValid())
        return false;
    return PointBox(m_bbox.m_min, boxmin, boxmax, bGrowBox) &&
           PointBox(m_bbox.m_max, boxmin, boxmax, true);
}

ON_InstanceRef* ON_InstanceRef::Cast(ON_Object* p) { return dynamic_cast<ON_InstanceRef*>(p); }

const ON_InstanceRef* ON_InstanceRef::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_InstanceRef*>(p);
}

ON_InstanceRef::ON_InstanceRef() : m_instance_definition_uuid(ON_nil_uuid) { m_xform.Identity(); }

bool ON_InstanceRef::IsValid(ON_TextLog*) const {
    if (ON_UuidIsNil(m_instance_definition_uuid) || !m_xform.IsValid())
        return false;
    return m_xform.Determinant() != 0.0;
}

bool ON_InstanceRef::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    if (!m_bbox.IsValid())
        return false;
    return PointBox(m_bbox.m_min, boxmin, boxmax, bGrowBox) &&
           PointBox(m_bbox.m_max, boxmin, boxmax, true);
}

bool ON_InstanceRef::Transform(const ON_Xform& xform) {
    m_xform = xform * m_xform;
    m_bbox.Destroy();
    return true;
}

ON_TextEntity2* ON_TextEntity2::Cast(ON_Object* p) { return dynamic_cast<ON_TextEntity2*>(p); }

const ON_TextEntity2* ON_TextEntity2::Cast(const ON_Object* p) {
    return dynamic_cast<const ON_TextEntity2*>(p);
}

bool ON_TextEntity2::IsValid(ON_TextLog*) const {
    return m_plane.IsValid() && ON_IsValid(m_textheight) && m_textheight > 0.0;
}

bool ON_TextEntity2::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    return PointBox(m_plane.origin, boxmin, boxmax, bGrowBox);
}

bool ON_TextEntity2::Transform(const ON_Xform& xform) {
    ON_Plane p = m_plane;
    const ON_3dPoint top = m_plane.origin + m_textheight * m_plane.yaxis;
    if (!p.Transform(xform))
        return false;
    const double h = (xform * top).DistanceTo(p.origin);
    m_plane = p;
    if (h > 0.0)
        m_textheight = h;
    return true;
}
