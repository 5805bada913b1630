// What each imported DXF entity kind means: its groups to a DxfEntity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DxfGroups.h"
#include "DxfReader.h"

namespace dxf {

// A symbol name: decoded, without the blanks around it.
std::wstring NameOf(std::string_view text);

// One VERTEX of an old-style POLYLINE as its groups state it.
struct RawVertex {
    int line = 0;
    Vec3 p;
    int flags = 0;
    double bulge = 0.0;
    bool hasStartWidth = false, hasEndWidth = false;
    double startWidth = 0.0, endWidth = 0.0;
    std::array<std::int64_t, 4> index{0, 0, 0, 0};  // face record: 71..74
    std::array<int, 4> indexLine{0, 0, 0, 0};
};

RawVertex VertexFromGroups(int line, const std::vector<Group>& groups);

// 3DFACE, SOLID, LINE, 3DLINE, POINT, LWPOLYLINE and INSERT (without its
// attributes); POLYLINE needs its vertices too.
bool IsImportedKind(std::string_view type);
bool EntityFromGroups(std::string_view type, int line, const std::vector<Group>& groups, Entity& e,
                      Error& err);
bool PolylineFromGroups(int line, const std::vector<Group>& groups,
                        const std::vector<RawVertex>& vertices, Entity& e, Error& err);

// The groups every entity may carry (layer, linetype, colour, space,
// thickness, normal); the normal comes out unit, a zero one is refused.
bool CommonGroups(const std::vector<Group>& groups, Entity& e, Error& err);

// CIRCLE, ARC, ELLIPSE, SPLINE, RAY, XLINE, TEXT, MTEXT, MLINE and HATCH.
bool IsCurveKind(std::string_view type);
// `e` comes in with its line set and otherwise default.
bool CurveFromGroups(std::string_view type, const std::vector<Group>& groups, Entity& e,
                     Error& err);

// An MLINESTYLE object.
bool MlineStyleFromGroups(int line, const std::vector<Group>& groups, MlineStyle& style,
                          Error& err);

// A LAYER table record.
bool LayerFromGroups(int line, const std::vector<Group>& groups, Layer& layer, Error& err);

}  // namespace dxf
