// What the readers of curves, texts, multilines and hatches share: limits,
// and the small steps of reading their groups. Internal to the DXF reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DxfEntities.h"
#include "DxfGeometry.h"

namespace dxf {
namespace curvegroups {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = kPi / 180.0;

// More than this in one entity is no drawing's: a fault or a hostile file.
inline constexpr std::size_t kMaxItems = 1u << 20;

// Chords per full turn when an elliptical or spline hatch edge is flattened.
inline constexpr int kChordsPerTurn = 64;

// The highest spline degree the host (and AutoCAD) keeps.
inline constexpr int kMaxDegree = 25;

inline bool Fail(Error& err, int line, int code, std::string message) {
    err = {line, code, std::move(message)};
    return false;
}

// Sets coordinate x, y or z of `p` from a group (base code 10, 11, ...).
inline bool Coord(const Group& g, int base, Vec3& p) {
    if (g.code == base) {
        p.x = g.real;
        return true;
    }
    if (g.code == base + 10) {
        p.y = g.real;
        return true;
    }
    if (g.code == base + 20) {
        p.z = g.real;
        return true;
    }
    return false;
}

// Appends a point on each x group of `base`, and fills in its y and z.
inline void CoordList(const Group& g, int base, std::vector<Vec3>& pts) {
    if (g.code == base)
        pts.push_back(Vec3{g.real, 0.0, 0.0});
    else if (!pts.empty() && g.code == base + 10)
        pts.back().y = g.real;
    else if (!pts.empty() && g.code == base + 20)
        pts.back().z = g.real;
}

inline bool CheckCount(Error& err, std::int64_t stated, int line, int code, std::size_t found,
                       const char* what) {
    if (stated < 0 || stated == static_cast<std::int64_t>(found))
        return true;
    return Fail(
        err, line, code,
        "states " + std::to_string(stated) + " " + what + " but has " + std::to_string(found));
}

// One reader a kind; each fills `e` from the entity's groups, or sets `err`.
bool ReadText(const std::vector<Group>& groups, Entity& e, Error& err);
bool ReadMText(const std::vector<Group>& groups, Entity& e, Error& err);
bool ReadMline(const std::vector<Group>& groups, Entity& e, Error& err);
bool ReadHatch(const std::vector<Group>& groups, Entity& e, Error& err);

}  // namespace curvegroups
}  // namespace dxf
