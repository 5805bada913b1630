// MLINE and its MLINESTYLE: their groups to an Entity and a style.
#include "DxfCurveGroups.h"

namespace dxf {
namespace curvegroups {

bool ReadMline(const std::vector<Group>& groups, Entity& e, Error& err) {
    e.kind = Kind::Mline;
    std::int64_t stated = -1;
    int statedLine = e.line;
    for (const Group& g : groups) {
        switch (g.code) {
            case 2:
                e.styleName = NameOf(g.text);
                break;
            case 340:
                e.styleHandle = std::string(Trim(g.text));
                break;
            case 40:
                e.mlineScale = g.real;
                break;
            case 70:
                e.justification = static_cast<int>(g.integer);
                break;
            case 71:
                e.mlineFlags = static_cast<int>(g.integer);
                break;
            case 72:
                stated = g.integer;
                statedLine = g.line;
                break;
            default:
                CoordList(g, 11, e.points);
                break;
        }
        if (e.points.size() > kMaxItems)
            return Fail(err, g.line, g.code, "multiline with too many vertices");
    }
    if (!CommonGroups(groups, e, err))
        return false;
    if (!CheckCount(err, stated, statedLine, 72, e.points.size(), "vertices"))
        return false;
    if (e.justification < 0 || e.justification > 2)
        e.justification = 0;
    return true;
}

}  // namespace curvegroups

using curvegroups::CheckCount;
using curvegroups::Fail;

bool MlineStyleFromGroups(int line, const std::vector<Group>& groups, MlineStyle& style,
                          Error& err) {
    style = MlineStyle();
    std::int64_t stated = -1;
    int statedLine = line;
    for (const Group& g : groups) {
        switch (g.code) {
            case 2:
                style.name = NameOf(g.text);
                break;
            case 5:
                style.handle = std::string(Trim(g.text));
                break;
            case 70:
                style.flags = static_cast<int>(g.integer);
                break;
            case 71:
                stated = g.integer;
                statedLine = g.line;
                break;
            case 49:
                if (style.offsets.size() >= 64)
                    return Fail(err, g.line, 49, "multiline style with too many elements");
                style.offsets.push_back(g.real);
                break;
            default:
                break;
        }
    }
    return CheckCount(err, stated, statedLine, 71, style.offsets.size(), "elements");
}

}  // namespace dxf
