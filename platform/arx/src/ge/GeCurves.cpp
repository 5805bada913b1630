// Bounded line segments and circular arcs.
#include <cmath>

#include "gearc3d.h"
#include "gelnsg3d.h"
#include "gemat3d.h"

AcGeLineSeg3d::AcGeLineSeg3d() : mStart(), mEnd(1.0, 0.0, 0.0) {}
AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : mStart(p1), mEnd(p2) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2)
{
    mStart = p1;
    mEnd = p2;
    return *this;
}

AcGePoint3d AcGeLineSeg3d::midPoint() const { return evalPoint(0.5); }
AcGeVector3d AcGeLineSeg3d::direction() const { return (mEnd - mStart).normal(); }
double AcGeLineSeg3d::length() const { return mStart.distanceTo(mEnd); }
AcGePoint3d AcGeLineSeg3d::evalPoint(double t) const { return mStart + (mEnd - mStart) * t; }

bool AcGeLineSeg3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const
{
    AcGeVector3d d = mEnd - mStart;
    double len2 = d.lengthSqrd();
    double t = len2 > 0 ? (p - mStart).dotProduct(d) / len2 : 0.0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    return evalPoint(t).isEqualTo(p, tol);
}

AcGeLineSeg3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& xfm)
{
    mStart.transformBy(xfm);
    mEnd.transformBy(xfm);
    return *this;
}

AcGeCircArc3d::AcGeCircArc3d()
    : mCenter(), mNormal(AcGeVector3d::kZAxis), mRefVec(AcGeVector3d::kXAxis), mRadius(1.0), mStartAng(0.0),
      mEndAng(AcGe::kTwoPi) {}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) : AcGeCircArc3d()
{
    set(cent, nrm, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : AcGeCircArc3d()
{
    set(cent, nrm, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3) : AcGeCircArc3d()
{
    set(p1, p2, p3);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius)
{
    mCenter = cent;
    mNormal = nrm.normal();
    mRefVec = mNormal.perpVector();
    mRadius = radius;
    mStartAng = 0.0;
    mEndAng = AcGe::kTwoPi;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle)
{
    mCenter = cent;
    mNormal = nrm.normal();
    // Keep the reference vector in the plane of the arc.
    AcGeVector3d r = refVec - mNormal * refVec.dotProduct(mNormal);
    mRefVec = r.isZeroLength() ? mNormal.perpVector() : r.normal();
    mRadius = radius;
    return setAngles(startAngle, endAngle);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    AcGe::ErrorCondition err;
    return set(p1, p2, p3, err);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                                  AcGe::ErrorCondition& error)
{
    AcGeVector3d a = p1 - p3, b = p2 - p3;
    AcGeVector3d axb = a.crossProduct(b);
    double d = 2.0 * axb.lengthSqrd();
    if (p1.isEqualTo(p2)) {
        error = AcGe::kEqualArg1Arg2;
        return *this;
    }
    if (p1.isEqualTo(p3)) {
        error = AcGe::kEqualArg1Arg3;
        return *this;
    }
    if (p2.isEqualTo(p3)) {
        error = AcGe::kEqualArg2Arg3;
        return *this;
    }
    if (d <= 1e-30) {
        error = AcGe::kLinearlyDependentArg1Arg2Arg3;
        return *this;
    }
    error = AcGe::kOk;
    AcGeVector3d c = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / d;
    mCenter = p3 + c;
    mRadius = c.length();
    // The arc runs from p1 through p2 to p3, counterclockwise about the normal.
    mNormal = (p2 - p1).crossProduct(p3 - p2).normal();
    mRefVec = (p1 - mCenter).normal();
    AcGeVector3d y = mNormal.crossProduct(mRefVec);
    AcGeVector3d e = p3 - mCenter;
    double end = std::atan2(e.dotProduct(y), e.dotProduct(mRefVec));
    if (end <= 0)
        end += AcGe::kTwoPi;
    mStartAng = 0.0;
    mEndAng = end;
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle)
{
    mStartAng = startAngle;
    mEndAng = endAngle;
    while (mEndAng < mStartAng)
        mEndAng += AcGe::kTwoPi;
    return *this;
}

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const
{
    AcGeVector3d y = mNormal.crossProduct(mRefVec);
    return mCenter + mRefVec * (mRadius * std::cos(param)) + y * (mRadius * std::sin(param));
}

bool AcGeCircArc3d::isClosed(const AcGeTol& tol) const { return startPoint().isEqualTo(endPoint(), tol); }
double AcGeCircArc3d::length() const { return mRadius * (mEndAng - mStartAng); }

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& xfm)
{
    AcGePoint3d s = evalPoint(mStartAng);
    mCenter.transformBy(xfm);
    AcGeVector3d r = mRefVec * mRadius;
    r.transformBy(xfm);
    mRadius = r.length();
    mRefVec = r.normal();
    AcGeVector3d n = mNormal;
    n.transformBy(xfm);
    if (xfm.det() < 0) {
        // A mirror reverses the sense of rotation; keep the arc's points.
        n = -n;
    }
    mNormal = n.normal();
    (void)s;
    return *this;
}
