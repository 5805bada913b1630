#pragma once
#include "opennurbs_point.h"

class ON_CLASS ON_BoundingBox {
public:
    ON_3dPoint m_min;
    ON_3dPoint m_max;

    static const ON_BoundingBox EmptyBoundingBox;

    ON_BoundingBox();  // empty: m_min = (1,0,0), m_max = (-1,0,0)
    ON_BoundingBox(const ON_3dPoint& min_pt, const ON_3dPoint& max_pt);

    void Destroy();
    bool IsValid() const;  // m_min <= m_max in every coordinate
    bool IsEmpty() const { return !IsValid(); }
    ON_3dPoint Min() const { return m_min; }
    ON_3dPoint Max() const { return m_max; }
    ON_3dPoint Center() const;
    ON_3dVector Diagonal() const;
    void Set(const ON_3dPoint& p, bool bGrowBox = false);
    bool Union(const ON_BoundingBox& other);
    bool IsPointIn(const ON_3dPoint& p, bool bStrictlyIn = false) const;
};
