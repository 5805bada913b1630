#include "opennurbs_bounding_box.h"

const ON_BoundingBox ON_BoundingBox::EmptyBoundingBox;

ON_BoundingBox::ON_BoundingBox() : m_min(1.0, 0.0, 0.0), m_max(-1.0, 0.0, 0.0) {}

ON_BoundingBox::ON_BoundingBox(const ON_3dPoint& min_pt, const ON_3dPoint& max_pt)
    : m_min(min_pt), m_max(max_pt) {}

void ON_BoundingBox::Destroy() { *this = ON_BoundingBox(); }

bool ON_BoundingBox::IsValid() const {
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z && m_min.IsValid() &&
           m_max.IsValid();
}

ON_3dPoint ON_BoundingBox::Center() const {
    return ON_3dPoint(0.5 * (m_min.x + m_max.x), 0.5 * (m_min.y + m_max.y),
                      0.5 * (m_min.z + m_max.z));
}

ON_3dVector ON_BoundingBox::Diagonal() const { return m_max - m_min; }

void ON_BoundingBox::Set(const ON_3dPoint& p, bool bGrowBox) {
    if (bGrowBox && IsValid()) {
        for (int i = 0; i < 3; i++) {
            if (p[i] < m_min[i])
                m_min[i] = p[i];
            if (p[i] > m_max[i])
                m_max[i] = p[i];
        }
    } else {
        m_min = p;
        m_max = p;
    }
}

bool ON_BoundingBox::Union(const ON_BoundingBox& other) {
    if (!other.IsValid())
        return IsValid();
    if (!IsValid()) {
        *this = other;
        return true;
    }
    Set(other.m_min, true);
    Set(other.m_max, true);
    return true;
}

bool ON_BoundingBox::IsPointIn(const ON_3dPoint& p, bool bStrictlyIn) const {
    for (int i = 0; i < 3; i++) {
        if (bStrictlyIn ? (p[i] <= m_min[i] || p[i] >= m_max[i])
                        : (p[i] < m_min[i] || p[i] > m_max[i]))
            return false;
    }
    return true;
}
