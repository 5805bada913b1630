// Two points (or vectors) of any of the types the tests meet, compared
// coordinate by coordinate within a tolerance. An assertion result, so that
//   EXPECT_TRUE(testsupport::PointsNear(p, q, 1e-9)) << "what";
// reports the line of the test itself, with both points in the message.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

struct Xyz {
    double x, y, z;
};

// AcGePoint3d, ON_3dPoint, dxf::Vec3, Xyz: public x, y, z.
template <class P>
auto ToXyz(const P& p) -> decltype(Xyz{double(p.x), double(p.y), double(p.z)}) {
    return {double(p.x), double(p.y), double(p.z)};
}

// gp_Pnt, gp_Vec: X(), Y(), Z().
template <class P>
auto ToXyz(const P& p) -> decltype(Xyz{p.X(), p.Y(), p.Z()}) {
    return {p.X(), p.Y(), p.Z()};
}

template <class A, class B>
::testing::AssertionResult PointsNear(const A& a, const B& b, double tol = 1e-9) {
    const Xyz p = ToXyz(a), q = ToXyz(b);
    const double off = std::max({std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z)});
    if (off <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ", " << p.z << ") and (" << q.x << ", " << q.y << ", "
           << q.z << ") differ by " << off << ", more than " << tol;
}

}  // namespace testsupport
