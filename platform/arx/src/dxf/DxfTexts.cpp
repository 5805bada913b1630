// TEXT and MTEXT: their groups to an Entity.
#include "DxfCurveGroups.h"

namespace dxf {
namespace curvegroups {

bool ReadText(const std::vector<Group>& groups, Entity& e, Error& err) {
    e.kind = Kind::Text;
    Vec3 p;
    for (const Group& g : groups) {
        Coord(g, 10, p);
        if (g.code == 40)
            e.height = g.real;
        else if (g.code == 50)
            e.rotation = g.real;
        else if (g.code == 1)
            e.text = DecodeText(g.text);
    }
    if (!CommonGroups(groups, e, err))
        return false;
    e.points = {OcsToWcs(e.normal, p)};
    return true;
}

bool ReadMText(const std::vector<Group>& groups, Entity& e, Error& err) {
    e.kind = Kind::MText;
    Vec3 p, dir;
    bool hasDir = false, hasRotation = false;
    double rotation = 0.0;
    std::string raw;
    for (const Group& g : groups) {
        Coord(g, 10, p);
        if (Coord(g, 11, dir))
            hasDir = true;
        switch (g.code) {
            case 40:
                e.height = g.real;
                break;
            case 41:
                e.refWidth = g.real;
                break;
            case 71:
                e.attachment = static_cast<int>(g.integer);
                break;
            case 72:
                e.flow = static_cast<int>(g.integer);
                break;
            case 50:
                rotation = g.real;
                hasRotation = true;
                break;  // radians, unlike TEXT
            case 3:
            case 1:
                // The text comes in chunks of 250 characters: 3s, then a last 1.
                if (raw.size() + g.text.size() > 64 * kMaxItems)
                    return Fail(err, g.line, g.code, "text longer than the host takes");
                raw.append(g.text.data(), g.text.size());
                break;
            default:
                break;
        }
    }
    if (!CommonGroups(groups, e, err))
        return false;
    e.text = DecodeText(raw);
    if (e.attachment < 1 || e.attachment > 9)
        e.attachment = 1;
    if (e.flow < 1 || e.flow > 5)
        e.flow = 1;
    Vec3 d = hasDir ? dir - Dot(dir, e.normal) * e.normal : Vec3{};
    if (!(Length(d) > 0.0)) {
        Vec3 ax, ay;
        OcsAxes(e.normal, ax, ay);
        double a = hasRotation ? rotation : 0.0;
        d = std::cos(a) * ax + std::sin(a) * ay;
    }
    e.points = {p, Normalized(d)};
    return true;
}

}  // namespace curvegroups
}  // namespace dxf
