#ifndef AC_DBEXTENT_H
#define AC_DBEXTENT_H

#include "acadstrc.h"
#include "gemat3d.h"
#include "gepnt3d.h"

// An axis-aligned box. A default one is empty: its minimum lies above its
// maximum (1e20 and -1e20), so the first addPoint sets both corners.
class AcDbExtents {
public:
    AcDbExtents();
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);

    AcGePoint3d minPoint() const { return m_minPoint; }
    AcGePoint3d maxPoint() const { return m_maxPoint; }
    // eInvalidExtents when min is above max in any coordinate.
    Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);

    void addPoint(const AcGePoint3d& pt);
    void addExt(const AcDbExtents& src);
    void expandBy(const AcGeVector3d& vec);
    void transformBy(const AcGeMatrix3d& mat);

private:
    AcGePoint3d m_minPoint;
    AcGePoint3d m_maxPoint;
};

#endif
