// What each imported DXF entity kind means to the host.
#include "DxfEntities.h"

#include <algorithm>
#include <cstdlib>

#include "DxfGeometry.h"
#include "DxfAcisText.h"

namespace dxf {

namespace {

// The host refuses polyface meshes beyond 16-bit vertex and face counts.
constexpr std::int64_t kMaxPolyfaceCount = 32767;

// Sets coordinate `axis` of corner `index` from a group 10..13, 20..23, 30..33.
bool CornerGroup(const Group& g, int maxIndex, std::vector<Vec3>& corners,
                 std::vector<bool>& seen) {
    if (g.code < 10 || g.code > 39)
        return false;
    int index = g.code % 10;
    int axis = g.code / 10 - 1;
    if (index > maxIndex)
        return false;
    Vec3& p = corners[index];
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = g.real;
    seen[index] = true;
    return true;
}

// MINSERT rows and columns: writers put 0 for a plain INSERT.
int ArrayCount(std::int64_t n) {
    return n < 1 ? 1 : static_cast<int>(std::min<std::int64_t>(n, 32767));
}

class Builder {
public:
    explicit Builder(Error& err) : m_err(err) {}

    // Groups that every entity may carry.
    bool common(const Group& g, Entity& e) {
        switch (g.code) {
            case 8: {
                e.layer = NameOf(g.text);
                if (e.layer.empty())
                    e.layer = L"0";
                return true;
            }
            case 6:
                e.linetype = NameOf(g.text);
                if (SameName(e.linetype, L"BYLAYER"))
                    e.linetype.clear();
                return true;
            case 62:
                if (g.integer < 0 || g.integer > 257)
                    return fail(g.line, g.code,
                                "colour number " + std::to_string(g.integer) + " out of range");
                e.color.aci = g.integer == 257 ? int(Color::kByLayer) : static_cast<int>(g.integer);
                return true;
            case 420:
                e.color.hasRgb = true;
                e.color.rgb = static_cast<std::uint32_t>(g.integer) & 0xFFFFFFu;
                return true;
            case 67:
                e.paperSpace = g.integer == 1;
                return true;
            case 39:
                e.thickness = g.real;
                return true;
            case 210:
                e.normal.x = g.real;
                return true;
            case 220:
                e.normal.y = g.real;
                return true;
            case 230:
                e.normal.z = g.real;
                return true;
            default:
                return true;
        }
    }

    bool commonAll(const std::vector<Group>& groups, Entity& e, int normalLine) {
        for (const Group& g : groups) {
            if (!common(g, e))
                return false;
        }
        if (Length(e.normal) < 1e-12)
            return fail(normalLine, 210, "extrusion direction of zero length");
        e.normal = Normalized(e.normal);
        return true;
    }

    int lineOf(const std::vector<Group>& groups, int code, int fallback) {
        for (const Group& g : groups)
            if (g.code == code)
                return g.line;
        return fallback;
    }

    bool readCorners(const std::vector<Group>& groups, Entity& e) {
        std::vector<Vec3> corners(4);
        std::vector<bool> seen(4, false);
        for (const Group& g : groups)
            CornerGroup(g, 3, corners, seen);
        if (!seen[3])
            corners[3] = corners[2];
        e.points = corners;
        return commonAll(groups, e, lineOf(groups, 210, e.line));
    }

    bool readFace(const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Face;
        for (const Group& g : groups)
            if (g.code == 70)
                e.invisibleEdges = static_cast<int>(g.integer & 15);
        return readCorners(groups, e);
    }

    bool readSolid(const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Solid;
        if (!readCorners(groups, e))
            return false;
        // The file gives the corners in the solid's own plane; the host keeps them in WCS.
        for (Vec3& p : e.points)
            p = OcsToWcs(e.normal, p);
        return true;
    }

    bool readLine(const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Line;
        std::vector<Vec3> ends(2);
        std::vector<bool> seen(2, false);
        for (const Group& g : groups)
            CornerGroup(g, 1, ends, seen);
        e.points = ends;
        return commonAll(groups, e, lineOf(groups, 210, e.line));
    }

    bool readPoint(const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Point;
        std::vector<Vec3> pos(1);
        std::vector<bool> seen(1, false);
        for (const Group& g : groups)
            CornerGroup(g, 0, pos, seen);
        e.points = pos;
        return commonAll(groups, e, lineOf(groups, 210, e.line));
    }

    bool readLwPolyline(const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Polyline;
        std::int64_t stated = -1;
        int statedLine = e.line;
        double constWidth = 0.0;
        for (const Group& g : groups) {
            switch (g.code) {
                case 90:
                    stated = g.integer;
                    statedLine = g.line;
                    break;
                case 70:
                    e.closed = (g.integer & 1) != 0;
                    break;
                case 38:
                    e.elevation = g.real;
                    break;
                case 43:
                    constWidth = g.real;
                    break;
                case 10:
                    e.points.push_back(Vec3{g.real, 0.0, 0.0});
                    e.bulges.push_back(0.0);
                    e.startWidths.push_back(constWidth);
                    e.endWidths.push_back(constWidth);
                    break;
                case 20:
                    if (!e.points.empty())
                        e.points.back().y = g.real;
                    break;
                case 40:
                    if (!e.startWidths.empty())
                        e.startWidths.back() = g.real;
                    break;
                case 41:
                    if (!e.endWidths.empty())
                        e.endWidths.back() = g.real;
                    break;
                case 42:
                    if (!e.bulges.empty())
                        e.bulges.back() = g.real;
                    break;
                default:
                    break;
            }
        }
        if (stated >= 0 && stated != static_cast<std::int64_t>(e.points.size()))
            return fail(statedLine, 90,
                        "LWPOLYLINE states " + std::to_string(stated) + " vertices but has " +
                            std::to_string(e.points.size()));
        for (Vec3& p : e.points)
            p.z = e.elevation;
        return commonAll(groups, e, lineOf(groups, 210, e.line));
    }

    bool readPolyline(const std::vector<Group>& groups, const std::vector<RawVertex>& vertices,
                      Entity& e) {
        int flags = 0;
        double defStart = 0.0, defEnd = 0.0;
        std::int64_t c71 = -1, c72 = -1;
        int line71 = e.line, line72 = e.line;
        for (const Group& g : groups) {
            switch (g.code) {
                case 70:
                    flags = static_cast<int>(g.integer);
                    break;
                case 30:
                    e.elevation = g.real;
                    break;
                case 40:
                    defStart = g.real;
                    break;
                case 41:
                    defEnd = g.real;
                    break;
                case 71:
                    c71 = g.integer;
                    line71 = g.line;
                    break;
                case 72:
                    c72 = g.integer;
                    line72 = g.line;
                    break;
                default:
                    break;
            }
        }
        if (!commonAll(groups, e, lineOf(groups, 210, e.line)))
            return false;

        if (flags & 64)
            return makePolyface(e, vertices, c71, line71, c72, line72);
        if (flags & 16)
            return makePolygonMesh(e, flags, vertices, c71, line71, c72, line72);
        // Smoothing adds fit vertices (flag 8) and curve-fit vertices (flag 1 of a
        // 2D polyline); the polyline comes in as its frame.
        bool is3d = (flags & 8) != 0;
        e.kind = is3d ? Kind::Polyline3d : Kind::Polyline;
        e.closed = (flags & 1) != 0;
        for (const RawVertex& v : vertices) {
            if (v.flags & 8)
                continue;
            if (!is3d && (v.flags & 1))
                continue;
            if (is3d) {
                e.points.push_back(v.p);
            } else {
                e.points.push_back(Vec3{v.p.x, v.p.y, e.elevation});
                e.bulges.push_back(v.bulge);
                e.startWidths.push_back(v.hasStartWidth ? v.startWidth : defStart);
                e.endWidths.push_back(v.hasEndWidth ? v.endWidth : defEnd);
            }
        }
        return true;
    }

    bool makePolyface(Entity& e, const std::vector<RawVertex>& vertices, std::int64_t c71,
                      int line71, std::int64_t c72, int line72) {
        e.kind = Kind::PolyFaceMesh;
        if (c71 > kMaxPolyfaceCount || c71 < -1)
            return fail(line71, 71,
                        "polyface mesh vertex count " + std::to_string(c71) + " out of range");
        if (c72 > kMaxPolyfaceCount || c72 < -1)
            return fail(line72, 72,
                        "polyface mesh face count " + std::to_string(c72) + " out of range");
        std::vector<const RawVertex*> faces;
        for (const RawVertex& v : vertices) {
            if ((v.flags & 128) && !(v.flags & 64)) {
                faces.push_back(&v);
            } else {
                if (e.points.size() >= static_cast<std::size_t>(kMaxPolyfaceCount))
                    return fail(v.line, 0, "polyface mesh has more than 32767 vertices");
                e.points.push_back(v.p);
            }
        }
        if (faces.size() > static_cast<std::size_t>(kMaxPolyfaceCount))
            return fail(faces[kMaxPolyfaceCount]->line, 0,
                        "polyface mesh has more than 32767 faces");
        if (c71 >= 0 && c71 != static_cast<std::int64_t>(e.points.size()))
            return fail(line71, 71,
                        "polyface mesh states " + std::to_string(c71) + " vertices but has " +
                            std::to_string(e.points.size()));
        if (c72 >= 0 && c72 != static_cast<std::int64_t>(faces.size()))
            return fail(line72, 72,
                        "polyface mesh states " + std::to_string(c72) + " faces but has " +
                            std::to_string(faces.size()));
        const std::int64_t count = static_cast<std::int64_t>(e.points.size());
        for (const RawVertex* f : faces) {
            // The host keeps no face without its first corner.
            if (f->index[0] == 0)
                return fail(f->indexLine[0] ? f->indexLine[0] : f->line, 71,
                            "face record without a first vertex");
            std::array<std::int16_t, 4> rec{};
            for (int k = 0; k < 4; ++k) {
                std::int64_t i = f->index[k];
                // Not -i > count: the most negative index has no positive twin.
                if (i > count || i < -count)
                    return fail(f->indexLine[k], 71 + k,
                                "face record index " + std::to_string(i) + " beyond the " +
                                    std::to_string(count) + " vertices");
                rec[k] = static_cast<std::int16_t>(i);
            }
            e.faces.push_back(rec);
        }
        return true;
    }

    bool makePolygonMesh(Entity& e, int flags, const std::vector<RawVertex>& vertices,
                         std::int64_t m, int lineM, std::int64_t n, int lineN) {
        e.kind = Kind::PolygonMesh;
        if (m < 2 || m > kMaxPolyfaceCount)
            return fail(lineM, 71, "polygon mesh M size " + std::to_string(m) + " out of range");
        if (n < 2 || n > kMaxPolyfaceCount)
            return fail(lineN, 72, "polygon mesh N size " + std::to_string(n) + " out of range");
        // A smoothed mesh lists its fit vertices (flag 8) after the M x N control vertices.
        for (const RawVertex& v : vertices)
            if (!(v.flags & 8))
                e.points.push_back(v.p);
        if (static_cast<std::int64_t>(e.points.size()) != m * n)
            return fail(e.line, 0,
                        "polygon mesh of " + std::to_string(m) + " x " + std::to_string(n) +
                            " has " + std::to_string(e.points.size()) + " vertices");
        e.m = static_cast<int>(m);
        e.n = static_cast<int>(n);
        e.mClosed = (flags & 1) != 0;
        e.nClosed = (flags & 32) != 0;
        return true;
    }

    // The SAT lines of groups 1, each continued by the 3 groups after it (the
    // pieces are joined before decoding: a split may fall inside "^ "); from
    // R2013 on the data sit in ACDSDATA and the entity has none.
    bool readAcis(std::string_view type, const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Acis;
        e.acisType = std::string(type);
        e.points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        std::string sat, line;
        bool any = false;
        for (const Group& g : groups) {
            if (g.code == 5) {
                e.handle = std::string(Trim(g.text));
            } else if (g.code == 1 || g.code == 3) {
                if (g.code == 1 && any) {
                    sat += dxf::DecodeDxfSatLine(line) + "\n";
                    line.clear();
                }
                line += g.text;
                any = true;
            }
        }
        if (any) {
            sat += dxf::DecodeDxfSatLine(line) + "\n";
            e.acis = std::make_shared<const std::string>(std::move(sat));
        }
        if (!commonAll(groups, e, e.line))
            return false;
        e.normal = {0, 0, 1};  // a body has no extrusion direction of its own
        return true;
    }

    bool readInsert(const std::vector<Group>& groups, Entity& e) {
        e.kind = Kind::Insert;
        std::vector<Vec3> ins(1);
        std::vector<bool> seen(1, false);
        bool named = false;
        for (const Group& g : groups) {
            CornerGroup(g, 0, ins, seen);
            switch (g.code) {
                case 2:
                    e.block = NameOf(g.text);
                    named = !e.block.empty();
                    break;
                case 41:
                    e.scale.x = g.real;
                    break;
                case 42:
                    e.scale.y = g.real;
                    break;
                case 43:
                    e.scale.z = g.real;
                    break;
                case 50:
                    e.rotation = g.real;
                    break;
                case 70:
                    e.columns = ArrayCount(g.integer);
                    break;
                case 71:
                    e.rows = ArrayCount(g.integer);
                    break;
                case 44:
                    e.columnSpacing = g.real;
                    break;
                case 45:
                    e.rowSpacing = g.real;
                    break;
                default:
                    break;
            }
        }
        if (!named)
            return fail(e.line, 2, "INSERT without a block name");
        e.points = ins;
        if (!commonAll(groups, e, lineOf(groups, 210, e.line)))
            return false;
        return true;
    }

private:
    bool fail(int line, int code, std::string message) {
        m_err = {line, code, std::move(message)};
        return false;
    }

    Error& m_err;
};

}  // namespace

std::wstring NameOf(std::string_view text) {
    std::wstring w = DecodeText(text);
    std::size_t b = w.find_first_not_of(L" \t\r");
    if (b == std::wstring::npos)
        return std::wstring();
    std::size_t e = w.find_last_not_of(L" \t\r");
    return w.substr(b, e - b + 1);
}

RawVertex VertexFromGroups(int line, const std::vector<Group>& groups) {
    RawVertex v;
    v.line = line;
    for (const Group& x : groups) {
        switch (x.code) {
            case 10:
                v.p.x = x.real;
                break;
            case 20:
                v.p.y = x.real;
                break;
            case 30:
                v.p.z = x.real;
                break;
            case 70:
                v.flags = static_cast<int>(x.integer);
                break;
            case 42:
                v.bulge = x.real;
                break;
            case 40:
                v.startWidth = x.real;
                v.hasStartWidth = true;
                break;
            case 41:
                v.endWidth = x.real;
                v.hasEndWidth = true;
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                v.index[x.code - 71] = x.integer;
                v.indexLine[x.code - 71] = x.line;
                break;
            default:
                break;
        }
    }
    return v;
}

bool IsImportedKind(std::string_view type) {
    static const std::string_view kKinds[] = {"3DFACE",  "SOLID",      "LINE",     "3DLINE",
                                              "POINT",   "LWPOLYLINE", "POLYLINE", "INSERT",
                                              "3DSOLID", "BODY",       "REGION"};
    return std::find(std::begin(kKinds), std::end(kKinds), type) != std::end(kKinds) ||
           IsCurveKind(type);
}

bool CommonGroups(const std::vector<Group>& groups, Entity& e, Error& err) {
    Builder b(err);
    return b.commonAll(groups, e, b.lineOf(groups, 210, e.line));
}

bool EntityFromGroups(std::string_view type, int line, const std::vector<Group>& groups, Entity& e,
                      Error& err) {
    e = Entity();
    e.line = line;
    Builder b(err);
    if (type == "3DFACE")
        return b.readFace(groups, e);
    if (type == "SOLID")
        return b.readSolid(groups, e);
    if (type == "LINE" || type == "3DLINE")
        return b.readLine(groups, e);
    if (type == "POINT")
        return b.readPoint(groups, e);
    if (type == "LWPOLYLINE")
        return b.readLwPolyline(groups, e);
    if (type == "INSERT")
        return b.readInsert(groups, e);
    if (type == "3DSOLID" || type == "BODY" || type == "REGION")
        return b.readAcis(type, groups, e);
    if (IsCurveKind(type))
        return CurveFromGroups(type, groups, e, err);
    err = {line, 0, "no entity of kind " + std::string(type.substr(0, 40))};
    return false;
}

bool PolylineFromGroups(int line, const std::vector<Group>& groups,
                        const std::vector<RawVertex>& vertices, Entity& e, Error& err) {
    e = Entity();
    e.line = line;
    return Builder(err).readPolyline(groups, vertices, e);
}

bool LayerFromGroups(int line, const std::vector<Group>& groups, Layer& layer, Error& err) {
    layer = Layer();
    layer.line = line;
    bool named = false;
    for (const Group& g : groups) {
        switch (g.code) {
            case 2:
                layer.name = NameOf(g.text);
                named = true;
                break;
            case 62:
                if (g.integer == 0 || g.integer < -255 || g.integer > 255) {
                    err = {g.line, g.code,
                           "layer colour " + std::to_string(g.integer) + " out of range"};
                    return false;
                }
                layer.off = g.integer < 0;
                layer.aci = static_cast<int>(std::llabs(g.integer));
                break;
            case 70:
                layer.frozen = (g.integer & 1) != 0;
                layer.locked = (g.integer & 4) != 0;
                break;
            case 420:
                layer.hasRgb = true;
                layer.rgb = static_cast<std::uint32_t>(g.integer) & 0xFFFFFFu;
                break;
            case 6:
                layer.linetype = NameOf(g.text);
                break;
            default:
                break;
        }
    }
    if (!named || layer.name.empty()) {
        err = {line, 2, "layer without a name"};
        return false;
    }
    return true;
}

}  // namespace dxf
