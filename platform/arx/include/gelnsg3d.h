#ifndef AC_GELNSG3D_H
#define AC_GELNSG3D_H

#include "gepnt3d.h"
#include "gevec3d.h"

// A bounded line; parameter 0 at the start point, 1 at the end point.
class AcGeLineSeg3d {
public:
    AcGeLineSeg3d();
    AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

    AcGeLineSeg3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

    AcGePoint3d startPoint() const { return m_start; }
    AcGePoint3d endPoint() const { return m_end; }
    AcGePoint3d midPoint() const;
    AcGeVector3d direction() const;
    double length() const;
    AcGePoint3d evalPoint(double param) const;
    bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeLineSeg3d& transformBy(const AcGeMatrix3d& xfm);

private:
    AcGePoint3d m_start;
    AcGePoint3d m_end;
};

#endif
