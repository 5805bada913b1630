#pragma once
#include "opennurbs_array.h"
#include "opennurbs_line.h"

class ON_CLASS ON_Polyline : public ON_3dPointArray {
public:
    ON_Polyline() {}
    ON_Polyline(const ON_3dPointArray& points);
    ON_Polyline& operator=(const ON_3dPointArray& points);

    // At least two points and no segment of length <= tolerance.
    bool IsValid(double tolerance = 0.0) const;
    // At least four points, last equal to the first (within tolerance, or
    // exactly for 0) and some point away from both ends.
    bool IsClosed(double tolerance = 0.0) const;

    int PointCount() const { return m_count; }
    int SegmentCount() const { return m_count > 0 ? m_count - 1 : 0; }
    double Length() const;
    // Segment i from point i to i+1; an invalid line out of range.
    ON_Line Segment(int segment_index) const;
    ON_3dVector SegmentDirection(int segment_index) const;
    // t in [0, SegmentCount()]: segment floor(t), parameter t - floor(t).
    ON_3dPoint PointAt(double t) const;
    ON_3dPoint ClosestPointTo(const ON_3dPoint& p) const;
    // Removes consecutive points closer than tolerance; returns how many.
    int Clean(double tolerance = 0.0);
};
