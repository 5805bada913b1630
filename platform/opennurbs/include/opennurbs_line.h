#pragma once
#include "opennurbs_bounding_box.h"
#include "opennurbs_xform.h"

class ON_CLASS ON_Line {
public:
    ON_3dPoint from;
    ON_3dPoint to;

    ON_Line() {}
    ON_Line(const ON_3dPoint& start, const ON_3dPoint& end) : from(start), to(end) {}

    ON_3dPoint& operator[](int i) { return i <= 0 ? from : to; }
    const ON_3dPoint& operator[](int i) const { return i <= 0 ? from : to; }
    bool operator==(const ON_Line& l) const { return from == l.from && to == l.to; }
    bool operator!=(const ON_Line& l) const { return !(*this == l); }

    bool Create(const ON_3dPoint& start, const ON_3dPoint& end);
    // Both ends valid and apart by more than ON_ZERO_TOLERANCE.
    bool IsValid() const;
    double Length() const { return from.DistanceTo(to); }
    ON_3dVector Direction() const { return to - from; }
    ON_3dVector Tangent() const;  // unit direction, zero for a point
    // (1-t)*from + t*to
    ON_3dPoint PointAt(double t) const;
    // t of the closest point on the infinite line; false for a point.
    bool ClosestPointTo(const ON_3dPoint& p, double* t) const;
    ON_3dPoint ClosestPointTo(const ON_3dPoint& p) const;  // on the segment
    double DistanceTo(const ON_3dPoint& p) const;          // to the segment
    ON_BoundingBox BoundingBox() const;
    bool Transform(const ON_Xform& xform);
    void Reverse();
};
