#ifndef AC_GETOL_H
#define AC_GETOL_H

// Tolerances: points are equal within equalPoint of each other, vectors
// within equalVector. Both default to 1e-10, as in the host.
class AcGeTol {
public:
    AcGeTol() : mTolPoint(1.e-10), mTolVector(1.e-10) {}
    double equalPoint() const { return mTolPoint; }
    double equalVector() const { return mTolVector; }
    void setEqualPoint(double val) { mTolPoint = val; }
    void setEqualVector(double val) { mTolVector = val; }

private:
    double mTolPoint;
    double mTolVector;
};

#endif
