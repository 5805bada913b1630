#ifndef AC_GEARC3D_H
#define AC_GEARC3D_H

#include "gepnt3d.h"
#include "gevec3d.h"

// A circular arc in the plane through center normal to normal; angles are
// measured from refVec counterclockwise about normal and are the parameter.
class AcGeCircArc3d {
public:
    AcGeCircArc3d();
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                  double radius, double startAngle = 0, double endAngle = 6.28318530717958647692);
    AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& pnt,
                  const AcGePoint3d& endPoint);

    AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
    AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                       double radius, double startAngle, double endAngle);
    // Through three points; collinear or coincident points leave the arc unchanged.
    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt,
                       const AcGePoint3d& endPoint);
    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& pnt,
                       const AcGePoint3d& endPoint, AcGe::ErrorCondition& error);

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    AcGePoint3d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint3d endPoint() const { return evalPoint(m_endAng); }
    AcGePoint3d evalPoint(double param) const;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    double length() const;

    AcGeCircArc3d& setCenter(const AcGePoint3d& cent) {
        m_center = cent;
        return *this;
    }
    AcGeCircArc3d& setRadius(double radius) {
        m_radius = radius;
        return *this;
    }
    AcGeCircArc3d& setAngles(double startAngle, double endAngle);
    AcGeCircArc3d& transformBy(const AcGeMatrix3d& xfm);

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal;
    AcGeVector3d m_refVec;
    double m_radius;
    double m_startAng;
    double m_endAng;
};

#endif
