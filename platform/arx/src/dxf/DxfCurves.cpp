// Curves, texts, multilines and hatches: their groups to a DxfEntity.
#include <algorithm>
#include <cmath>

#include "DxfEntities.h"
#include "DxfGeometry.h"

namespace dxf {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// More than this in one entity is no drawing's: a fault or a hostile file.
constexpr std::size_t kMaxItems = 1u << 20;

// Chords per full turn when an elliptical or spline hatch edge is flattened.
constexpr int kChordsPerTurn = 64;

// The highest spline degree the host (and AutoCAD) keeps.
constexpr int kMaxDegree = 25;

bool Fail(Error& err, int line, int code, std::string message) {
    err = {line, code, std::move(message)};
    return false;
}

// Sets coordinate x, y or z of `p` from a group (base code 10, 11, ...).
bool Coord(const Group& g, int base, Vec3& p) {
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
void CoordList(const Group& g, int base, std::vector<Vec3>& pts) {
    if (g.code == base)
        pts.push_back(Vec3{g.real, 0.0, 0.0});
    else if (!pts.empty() && g.code == base + 10)
        pts.back().y = g.real;
    else if (!pts.empty() && g.code == base + 20)
        pts.back().z = g.real;
}

bool CheckCount(Error& err, std::int64_t stated, int line, int code, std::size_t found,
                const char* what) {
    if (stated < 0 || stated == static_cast<std::int64_t>(found))
        return true;
    return Fail(
        err, line, code,
        "states " + std::to_string(stated) + " " + what + " but has " + std::to_string(found));
}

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

// --- HATCH ----------------------------------------------------------------

// Walks the groups of a HATCH in order: the format reuses codes from part
// to part, so only the position tells what a group means.
class HatchReader {
public:
    HatchReader(const std::vector<Group>& groups, Entity& e, Error& err)
        : m_g(groups), m_e(e), m_err(err) {}

    bool run() {
        m_e.kind = Kind::Hatch;
        Vec3 elevationPoint;
        std::int64_t loops = 0;
        // Head: up to the loop count.
        for (; m_i < m_g.size(); ++m_i) {
            const Group& g = m_g[m_i];
            if (g.code == 91) {
                loops = g.integer;
                ++m_i;
                break;
            }
            Coord(g, 10, elevationPoint);
            if (g.code == 2)
                m_e.pattern = NameOf(g.text);
            else if (g.code == 70)
                m_e.solidFill = g.integer == 1;
        }
        if (loops < 0 || loops > static_cast<std::int64_t>(kMaxItems))
            return fail(m_i ? m_g[m_i - 1].line : m_e.line, 91, "hatch loop count out of range");
        m_e.elevation = elevationPoint.z;
        for (std::int64_t k = 0; k < loops; ++k)
            if (!readLoop())
                return false;
        // Tail: style, pattern and its definition lines, seeds.
        std::int64_t defs = 0;
        bool inDefs = false;
        for (; m_i < m_g.size(); ++m_i) {
            const Group& g = m_g[m_i];
            switch (g.code) {
                case 75:
                    m_e.hatchStyle = static_cast<int>(g.integer);
                    break;
                case 76:
                    m_e.patternType = static_cast<int>(g.integer);
                    break;
                case 52:
                    m_e.patternAngle = g.real;
                    break;
                case 41:
                    m_e.patternScale = g.real;
                    break;
                case 77:
                    m_e.patternDouble = g.integer != 0;
                    break;
                case 78:
                    defs = g.integer;
                    inDefs = true;
                    break;
                case 53:
                    if (!inDefs || static_cast<std::int64_t>(m_e.patternLines.size()) >= defs)
                        break;
                    m_e.patternLines.push_back(PatternLine{g.real, {}, {}, {}});
                    break;
                case 43:
                    if (inDefs && !m_e.patternLines.empty())
                        m_e.patternLines.back().base.x = g.real;
                    break;
                case 44:
                    if (inDefs && !m_e.patternLines.empty())
                        m_e.patternLines.back().base.y = g.real;
                    break;
                case 45:
                    if (inDefs && !m_e.patternLines.empty())
                        m_e.patternLines.back().offset.x = g.real;
                    break;
                case 46:
                    if (inDefs && !m_e.patternLines.empty())
                        m_e.patternLines.back().offset.y = g.real;
                    break;
                case 49:
                    if (inDefs && !m_e.patternLines.empty()) {
                        if (m_e.patternLines.back().dashes.size() >= 64)
                            return fail(g.line, 49, "pattern line with too many dashes");
                        m_e.patternLines.back().dashes.push_back(g.real);
                    }
                    break;
                case 98:
                    inDefs = false;
                    break;  // seed points follow
                default:
                    break;
            }
            if (m_e.patternLines.size() > 1024)
                return fail(g.line, g.code, "hatch with too many pattern lines");
        }
        if (!CommonGroups(m_g, m_e, m_err))
            return false;
        if (SameName(m_e.pattern, L"SOLID"))
            m_e.solidFill = true;
        return true;
    }

private:
    bool fail(int line, int code, std::string message) {
        return Fail(m_err, line, code, std::move(message));
    }

    const Group* peek() const { return m_i < m_g.size() ? &m_g[m_i] : nullptr; }

    // The next group, which must have `code`.
    bool want(int code, const Group*& g) {
        g = peek();
        if (!g || g->code != code)
            return fail(
                g ? g->line : lastLine(), g ? g->code : code,
                "hatch boundary data out of order (expected group " + std::to_string(code) + ")");
        ++m_i;
        return true;
    }
    bool wantReal(int code, double& v) {
        const Group* g = nullptr;
        if (!want(code, g))
            return false;
        v = g->real;
        return true;
    }
    bool wantInt(int code, std::int64_t& v) {
        const Group* g = nullptr;
        if (!want(code, g))
            return false;
        v = g->integer;
        return true;
    }
    bool optional(int code, double& v) {
        const Group* g = peek();
        if (!g || g->code != code)
            return true;
        v = g->real;
        ++m_i;
        return true;
    }
    int lastLine() const { return m_g.empty() ? m_e.line : m_g.back().line; }

    bool count(std::int64_t n, int code, std::size_t limit = kMaxItems) {
        if (n < 0 || n > static_cast<std::int64_t>(limit))
            return fail(m_i ? m_g[m_i - 1].line : m_e.line, code,
                        "hatch count " + std::to_string(n) + " out of range");
        return true;
    }

    bool readLoop() {
        std::int64_t type = 0;
        if (!wantInt(92, type))
            return false;
        HatchLoop loop;
        loop.type = static_cast<int>(type);
        if (type & 2) {
            if (!readPolylineLoop(loop))
                return false;
        } else if (!readEdgeLoop(loop)) {
            return false;
        }
        // The boundary objects it came from: not kept.
        const Group* g = peek();
        if (g && g->code == 97) {
            ++m_i;
            while (peek() && peek()->code == 330)
                ++m_i;
        }
        m_points += loop.vertices.size();
        if (m_points > kMaxItems)
            return fail(lastLine(), 10, "hatch with too many boundary vertices");
        if (loop.vertices.size() >= 2)
            m_e.loops.push_back(std::move(loop));
        return true;
    }

    bool readPolylineLoop(HatchLoop& loop) {
        std::int64_t hasBulge = 0, closed = 0, n = 0;
        if (!wantInt(72, hasBulge) || !wantInt(73, closed) || !wantInt(93, n) || !count(n, 93))
            return false;
        for (std::int64_t k = 0; k < n; ++k) {
            Vec3 p;
            double bulge = 0.0;
            if (!wantReal(10, p.x) || !wantReal(20, p.y))
                return false;
            if (hasBulge && !optional(42, bulge))
                return false;
            loop.vertices.push_back(p);
            loop.bulges.push_back(bulge);
        }
        return true;
    }

    // Edge loops become one polyline: lines and circular arcs exactly (an arc
    // as a bulge), elliptical arcs and splines as chords.
    bool readEdgeLoop(HatchLoop& loop) {
        std::int64_t n = 0;
        if (!wantInt(93, n) || !count(n, 93))
            return false;
        for (std::int64_t k = 0; k < n; ++k) {
            std::int64_t type = 0;
            if (!wantInt(72, type))
                return false;
            bool ok = false;
            switch (type) {
                case 1:
                    ok = lineEdge(loop);
                    break;
                case 2:
                    ok = arcEdge(loop);
                    break;
                case 3:
                    ok = ellipseEdge(loop);
                    break;
                case 4:
                    ok = splineEdge(loop);
                    break;
                default:
                    return fail(m_g[m_i - 1].line, 72,
                                "hatch edge type " + std::to_string(type) + " unknown");
            }
            if (!ok)
                return false;
            if (m_points + loop.vertices.size() > kMaxItems)
                return fail(m_g[m_i - 1].line, m_g[m_i - 1].code,
                            "hatch with too many boundary vertices");
        }
        // The loop is closed: the last edge's end is the first vertex again.
        if (loop.vertices.size() > 1 && Length(loop.vertices.back() - loop.vertices.front()) <=
                                            1e-9 * (1.0 + Length(loop.vertices.front()))) {
            loop.vertices.pop_back();
            loop.bulges.pop_back();
        }
        return true;
    }

    void addVertex(HatchLoop& loop, const Vec3& p, double bulge) {
        // An edge that starts where the last one ended adds no vertex of its own.
        if (!loop.vertices.empty() &&
            Length(loop.vertices.back() - p) <= 1e-9 * (1.0 + Length(p))) {
            loop.bulges.back() = bulge;
            return;
        }
        loop.vertices.push_back(p);
        loop.bulges.push_back(bulge);
    }

    bool lineEdge(HatchLoop& loop) {
        Vec3 a, b;
        if (!wantReal(10, a.x) || !wantReal(20, a.y) || !wantReal(11, b.x) || !wantReal(21, b.y))
            return false;
        addVertex(loop, a, 0.0);
        addVertex(loop, b, 0.0);
        return true;
    }

    bool arcEdge(HatchLoop& loop) {
        Vec3 c;
        double r = 0, a0 = 0, a1 = 0;
        std::int64_t ccw = 1;
        if (!wantReal(10, c.x) || !wantReal(20, c.y) || !wantReal(40, r) || !wantReal(50, a0) ||
            !wantReal(51, a1) || !wantInt(73, ccw))
            return false;
        // A clockwise edge states the angles of its mirror image.
        if (!ccw) {
            a0 = -a0;
            a1 = -a1;
        }
        double sweep = ccw ? a1 - a0 : a0 - a1;
        sweep = std::fmod(sweep, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
        const double s = ccw ? 1.0 : -1.0;
        auto at = [&](double deg) {
            return Vec3{c.x + r * std::cos(deg * kDeg), c.y + r * std::sin(deg * kDeg), 0.0};
        };
        if (sweep >= 360.0 - 1e-9) {
            // A full circle: two half circles.
            addVertex(loop, at(a0), s);
            addVertex(loop, at(a0 + 180.0 * s), s);
            addVertex(loop, at(a0), 0.0);
            return true;
        }
        addVertex(loop, at(a0), s * std::tan(sweep * kDeg / 4.0));
        addVertex(loop, at(a0 + s * sweep), 0.0);
        return true;
    }

    bool ellipseEdge(HatchLoop& loop) {
        Vec3 c, major;
        double ratio = 0, a0 = 0, a1 = 0;
        std::int64_t ccw = 1;
        if (!wantReal(10, c.x) || !wantReal(20, c.y) || !wantReal(11, major.x) ||
            !wantReal(21, major.y) || !wantReal(40, ratio) || !wantReal(50, a0) ||
            !wantReal(51, a1) || !wantInt(73, ccw))
            return false;
        if (!ccw) {
            a0 = -a0;
            a1 = -a1;
        }
        Vec3 minor{-major.y * ratio, major.x * ratio, 0.0};
        // Angles to parameters.
        auto param = [&](double deg) {
            double a = deg * kDeg;
            double t = std::atan2(std::sin(a), ratio * std::cos(a));
            return t + 2 * kPi * std::floor((a - t + kPi) / (2 * kPi));
        };
        double t0 = param(a0), t1 = param(a1);
        double sweep = ccw ? t1 - t0 : t0 - t1;
        sweep = std::fmod(sweep, 2 * kPi);
        if (sweep <= 1e-12)
            sweep += 2 * kPi;
        const int chords =
            std::max(2, static_cast<int>(std::ceil(sweep / (2 * kPi) * kChordsPerTurn)));
        if (m_points + loop.vertices.size() + chords > kMaxItems)
            return fail(m_g[m_i - 1].line, 73, "hatch with too many boundary vertices");
        for (int k = 0; k <= chords; ++k) {
            double t = t0 + (ccw ? 1.0 : -1.0) * sweep * k / chords;
            addVertex(loop, c + std::cos(t) * major + std::sin(t) * minor, 0.0);
        }
        return true;
    }

    bool splineEdge(HatchLoop& loop) {
        std::int64_t degree = 0, rational = 0, periodic = 0, nk = 0, nc = 0;
        if (!wantInt(94, degree) || !wantInt(73, rational) || !wantInt(74, periodic) ||
            !wantInt(95, nk) || !wantInt(96, nc) || !count(nk, 95) || !count(nc, 96))
            return false;
        std::vector<double> knots(static_cast<std::size_t>(nk));
        for (double& k : knots)
            if (!wantReal(40, k))
                return false;
        std::vector<Vec3> cps(static_cast<std::size_t>(nc));
        std::vector<double> w(static_cast<std::size_t>(nc), 1.0);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            if (!wantReal(10, cps[i].x) || !wantReal(20, cps[i].y))
                return false;
            if (rational && !optional(42, w[i]))
                return false;
        }
        // Fit data (from 2010 on): a count, the points, the end tangents. The
        // boundary-object count that ends the loop has the same code: this one
        // is followed by fit data or by that count.
        const Group* g = peek();
        if (g && g->code == 97 && m_i + 1 < m_g.size()) {
            int after = m_g[m_i + 1].code;
            if (after == 11 || after == 12 || after == 13 || after == 97) {
                std::int64_t nf = g->integer;
                ++m_i;
                if (!count(nf, 97))
                    return false;
                for (std::int64_t k = 0; k < nf; ++k) {
                    double x = 0, y = 0;
                    if (!wantReal(11, x) || !wantReal(21, y))
                        return false;
                }
                double skip = 0;
                if (peek() && peek()->code == 12 && (!wantReal(12, skip) || !wantReal(22, skip)))
                    return false;
                if (peek() && peek()->code == 13 && (!wantReal(13, skip) || !wantReal(23, skip)))
                    return false;
            }
        }
        const int p = static_cast<int>(std::clamp<std::int64_t>(degree, 0, kMaxDegree + 1));
        if (p < 1 || p > kMaxDegree || nc < p + 1 ||
            static_cast<std::size_t>(nk) != cps.size() + static_cast<std::size_t>(p) + 1)
            return fail(m_g[m_i - 1].line, 94,
                        "hatch spline edge of degree " + std::to_string(degree) + " with " +
                            std::to_string(nc) + " control points and " + std::to_string(nk) +
                            " knots");
        for (std::size_t i = 1; i < knots.size(); ++i)
            if (!(knots[i] >= knots[i - 1]))
                return fail(m_g[m_i - 1].line, 40, "hatch spline edge knots fall");
        for (double x : w)
            if (!(x > 0.0))
                return fail(m_g[m_i - 1].line, 42, "hatch spline edge weight not above zero");
        const double ta = knots[static_cast<std::size_t>(p)], tb = knots[cps.size()];
        const int chords = static_cast<int>(std::min<std::size_t>(8 * cps.size(), 4096));
        if (m_points + loop.vertices.size() + chords > kMaxItems)
            return fail(m_g[m_i - 1].line, 96, "hatch with too many boundary vertices");
        for (int k = 0; k <= chords; ++k)
            addVertex(loop, DeBoor(p, knots, cps, w, ta + (tb - ta) * k / chords), 0.0);
        return true;
    }

    // The point at t of a (rational) B-spline.
    static Vec3 DeBoor(int p, const std::vector<double>& u, const std::vector<Vec3>& c,
                       const std::vector<double>& w, double t) {
        const int n = static_cast<int>(c.size());
        int k = p;
        while (k < n - 1 && t >= u[static_cast<std::size_t>(k + 1)])
            ++k;
        std::vector<double> d(static_cast<std::size_t>(3 * (p + 1)));
        for (int j = 0; j <= p; ++j) {
            const Vec3& q = c[static_cast<std::size_t>(j + k - p)];
            double wj = w[static_cast<std::size_t>(j + k - p)];
            d[3 * j] = q.x * wj;
            d[3 * j + 1] = q.y * wj;
            d[3 * j + 2] = wj;
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                double den = u[static_cast<std::size_t>(j + 1 + k - r)] -
                             u[static_cast<std::size_t>(j + k - p)];
                double a = den > 0 ? (t - u[static_cast<std::size_t>(j + k - p)]) / den : 0.0;
                for (int q = 0; q < 3; ++q)
                    d[3 * j + q] = (1 - a) * d[3 * (j - 1) + q] + a * d[3 * j + q];
            }
        return Vec3{d[3 * p] / d[3 * p + 2], d[3 * p + 1] / d[3 * p + 2], 0.0};
    }

    const std::vector<Group>& m_g;
    Entity& m_e;
    Error& m_err;
    std::size_t m_i = 0;
    std::size_t m_points = 0;
};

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
        return HatchReader(groups, e, err).run();
    return Fail(err, e.line, 0, "no entity of kind " + std::string(type.substr(0, 40)));
}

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
