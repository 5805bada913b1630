// Circles, arcs, ellipses, splines, rays and construction lines: their groups
// to an Entity; and the one entry for every kind this family reads.
#include <algorithm>
#include <cmath>

#include "DxfCurveGroups.h"

namespace dxf {

using namespace curvegroups;

namespace {

bool ReadCircle(const std::vector<Group>& groups, Entity& e, Error& err, bool arc) {
    e.kind = arc ? Kind::Arc : Kind::Circle;
    Vec3 c;
    int radiusLine = e.line;
    for (const Group& g : groups) {
        Coord(g, 10, c);
        if (g.code == 40) {
            e.radius = g.real;
            radiusLine = g.line;
        } else if (g.code == 50)
            e.startAngle = g.real * kDeg;
        else if (g.code == 51)
            e.endAngle = g.real * kDeg;
    }
    if (!CommonGroups(groups, e, err))
        return false;
    if (!(e.radius > 0.0))
        return Fail(err, radiusLine, 40, "radius not above zero");
    e.points = {OcsToWcs(e.normal, c)};
    return true;
}

bool ReadEllipse(const std::vector<Group>& groups, Entity& e, Error& err) {
    e.kind = Kind::Ellipse;
    Vec3 c, major;
    int ratioLine = e.line, majorLine = e.line;
    e.endAngle = 2 * kPi;
    for (const Group& g : groups) {
        Coord(g, 10, c);
        if (Coord(g, 11, major))
            majorLine = g.line;
        if (g.code == 40) {
            e.ratio = g.real;
            ratioLine = g.line;
        } else if (g.code == 41)
            e.startAngle = g.real;
        else if (g.code == 42)
            e.endAngle = g.real;
    }
    if (!CommonGroups(groups, e, err))
        return false;
    // Writers leave the axis a hair off the plane; it is made to lie in it.
    major = major - Dot(major, e.normal) * e.normal;
    if (!(Length(major) > 0.0))
        return Fail(err, majorLine, 11, "ellipse without a major axis");
    if (!(e.ratio > 0.0))
        return Fail(err, ratioLine, 40, "ellipse axis ratio not above zero");
    if (e.ratio > 1.0) {
        // The minor axis is the longer one: the axes swap, the parameters turn back a quarter.
        Vec3 minor = e.ratio * Cross(e.normal, major);
        major = minor;
        e.ratio = 1.0 / e.ratio;
        e.startAngle -= kPi / 2;
        e.endAngle -= kPi / 2;
    }
    e.points = {c, major};
    return true;
}

bool ReadSpline(const std::vector<Group>& groups, Entity& e, Error& err) {
    e.kind = Kind::Spline;
    std::int64_t nKnots = -1, nCps = -1, nFit = -1;
    int line72 = e.line, line73 = e.line, line74 = e.line, degreeLine = e.line;
    bool hasDegree = false;
    std::int64_t degree = 0;  // as read, for the message
    for (const Group& g : groups) {
        switch (g.code) {
            case 70:
                e.splineFlags = static_cast<int>(g.integer);
                break;
            case 71:
                degree = g.integer;
                e.degree = static_cast<int>(std::clamp<std::int64_t>(g.integer, -1, 100));
                hasDegree = true;
                degreeLine = g.line;
                break;
            case 72:
                nKnots = g.integer;
                line72 = g.line;
                break;
            case 73:
                nCps = g.integer;
                line73 = g.line;
                break;
            case 74:
                nFit = g.integer;
                line74 = g.line;
                break;
            case 40:
                e.knots.push_back(g.real);
                break;
            case 41:
                e.weights.push_back(g.real);
                break;
            case 44:
                e.fitTolerance = g.real;
                break;
            default:
                CoordList(g, 10, e.points);
                CoordList(g, 11, e.fitPoints);
                Coord(g, 12, e.startTangent);
                Coord(g, 13, e.endTangent);
                break;
        }
        if (e.knots.size() > kMaxItems || e.points.size() > kMaxItems ||
            e.fitPoints.size() > kMaxItems)
            return Fail(err, g.line, g.code,
                        "spline with more than " + std::to_string(kMaxItems) + " items");
    }
    if (!CommonGroups(groups, e, err))
        return false;
    if (!CheckCount(err, nKnots, line72, 72, e.knots.size(), "knots") ||
        !CheckCount(err, nCps, line73, 73, e.points.size(), "control points") ||
        !CheckCount(err, nFit, line74, 74, e.fitPoints.size(), "fit points"))
        return false;
    if (!e.weights.empty() && e.weights.size() != e.points.size())
        return Fail(err, e.line, 41,
                    "spline has " + std::to_string(e.weights.size()) + " weights for " +
                        std::to_string(e.points.size()) + " control points");
    if (e.points.empty()) {
        // Fit points only: the host interpolates a cubic through them.
        if (e.fitPoints.size() < 2)
            return Fail(err, e.line, 10, "spline without control points or fit points");
        e.knots.clear();
        return true;
    }
    if (!hasDegree)
        return Fail(err, e.line, 71, "spline with control points but no degree");
    if (degree < 1 || degree > kMaxDegree)
        return Fail(err, degreeLine, 71,
                    "spline degree " + std::to_string(degree) + " is not from 1 to " +
                        std::to_string(kMaxDegree));
    if (e.points.size() < static_cast<std::size_t>(degree) + 1)
        return Fail(err, degreeLine, 71,
                    "spline degree " + std::to_string(degree) + " does not fit its " +
                        std::to_string(e.points.size()) + " control points");
    if (e.knots.size() != e.points.size() + static_cast<std::size_t>(e.degree) + 1)
        return Fail(err, line72, 72,
                    "spline of degree " + std::to_string(e.degree) + " with " +
                        std::to_string(e.points.size()) + " control points has " +
                        std::to_string(e.knots.size()) + " knots");
    for (std::size_t i = 1; i < e.knots.size(); ++i)
        if (!(e.knots[i] >= e.knots[i - 1]))
            return Fail(err, e.line, 40, "spline knots fall");
    for (double w : e.weights)
        if (!(w > 0.0))
            return Fail(err, e.line, 41, "spline weight not above zero");
    return true;
}

bool ReadLine(const std::vector<Group>& groups, Entity& e, Error& err, Kind kind) {
    e.kind = kind;
    Vec3 base, dir;
    int dirLine = e.line;
    for (const Group& g : groups) {
        Coord(g, 10, base);
        if (Coord(g, 11, dir))
            dirLine = g.line;
    }
    if (!CommonGroups(groups, e, err))
        return false;
    if (!(Length(dir) > 0.0) || !IsFinite(dir))
        return Fail(err, dirLine, 11, "direction of zero length");
    e.points = {base, Normalized(dir)};
    return true;
}

}  // namespace

bool IsCurveKind(std::string_view type) {
    static const std::string_view kKinds[] = {"CIRCLE", "ARC",  "ELLIPSE", "SPLINE", "RAY",
                                              "XLINE",  "TEXT", "MTEXT",   "MLINE",  "HATCH"};
    return std::find(std::begin(kKinds), std::end(kKinds), type) != std::end(kKinds);
}

bool CurveFromGroups(std::string_view type, const std::vector<Group>& groups, Entity& e,
                     Error& err) {
    if (type == "CIRCLE")
        return ReadCircle(groups, e, err, false);
    if (type == "ARC")
        return ReadCircle(groups, e, err, true);
    if (type == "ELLIPSE")
        return ReadEllipse(groups, e, err);
    if (type == "SPLINE")
        return ReadSpline(groups, e, err);
    if (type == "RAY")
        return ReadLine(groups, e, err, Kind::Ray);
    if (type == "XLINE")
        return ReadLine(groups, e, err, Kind::Xline);
    if (type == "TEXT")
        return ReadText(groups, e, err);
    if (type == "MTEXT")
        return ReadMText(groups, e, err);
    if (type == "MLINE")
        return ReadMline(groups, e, err);
    if (type == "HATCH")
        return ReadHatch(groups, e, err);
    return Fail(err, e.line, 0, "no entity of kind " + std::string(type.substr(0, 40)));
}

}  // namespace dxf
