#ifndef AC_GETOL_H
#define AC_GETOL_H

// Tolerances: points are equal within equalPoint of each other, vectors
// within equalVector. Both default to 1e-10, as in the host.
class AcGeTol {
public:
    AcGeTol() : m_tolPoint(1.e-10), m_tolVector(1.e-10) {}
    double equalPoint() const { return m_tolPoint; }
    double equalVector() const { return m_tolVector; }
    void setEqualPoint(double val) { m_tolPoint = val; }
    void setEqualVector(double val) { m_tolVector = val; }

private:
    double m_tolPoint;
    double m_tolVector;
};

#endif
