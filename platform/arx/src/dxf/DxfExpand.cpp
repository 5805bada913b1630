// Block references expanded into the geometry of model and paper space.
#include <cmath>
#include <limits>

#include "DxfGeometry.h"
#include "DxfGroups.h"
#include "DxfReader.h"
#include "winplat/strconv.h"

namespace dxf {

namespace {

// Deeper nesting than this is a chain no drawing needs, and would exhaust the stack.
constexpr std::size_t kMaxNesting = 64;
constexpr double kPi = 3.14159265358979323846;

struct Inherited {
    Name layer;
    Name linetype;
    Color color;
};

Vec3 Linear(const Xform& x, const Vec3& v) { return x.apply(v) - x.apply(Vec3{}); }

// The angle of a direction in the plane of `normal`, from its OCS x axis.
double AngleIn(const Vec3& normal, const Vec3& d) {
    Vec3 ax, ay;
    OcsAxes(normal, ax, ay);
    return std::atan2(Dot(d, ay), Dot(d, ax));
}

// Circles, arcs and ellipses: c + cos(t) u + sin(t) v becomes c' + cos(t) u'
// + sin(t) v', whose principal axes are found from the conjugate pair u', v'.
// A circle or arc that the transform keeps round stays one; otherwise it
// becomes an ellipse. The cofactor normal keeps u' x v' along the new normal,
// so the parameter still runs counterclockwise.
void TransformConic(const Xform& x, Entity& e) {
    const Vec3 n = x.applyToNormal(e.normal);
    Vec3 u, v;
    if (e.kind == Kind::Ellipse) {
        u = e.points[1];
        v = e.ratio * Cross(e.normal, u);
    } else {
        Vec3 ax, ay;
        OcsAxes(e.normal, ax, ay);
        u = e.radius * ax;
        v = e.radius * ay;
    }
    const Vec3 c = x.apply(e.points[0]);
    u = Linear(x, u);
    v = Linear(x, v);
    const double uu = Dot(u, u), vv = Dot(v, v), uv = Dot(u, v);
    const double scale = std::fmax(uu, vv);
    if (e.kind != Kind::Ellipse && std::fabs(uu - vv) <= 1e-12 * scale &&
        std::fabs(uv) <= 1e-12 * scale) {
        const double turn = AngleIn(n, u);
        e.points[0] = c;
        e.radius = std::sqrt(uu);
        e.startAngle += turn;
        e.endAngle += turn;
        e.normal = n;
        return;
    }
    if (e.kind == Kind::Circle) {
        e.startAngle = 0.0;
        e.endAngle = 2 * kPi;
    }
    double t0 = 0.5 * std::atan2(2 * uv, uu - vv);
    Vec3 a = std::cos(t0) * u + std::sin(t0) * v;
    Vec3 b = -std::sin(t0) * u + std::cos(t0) * v;
    if (Dot(b, b) > Dot(a, a)) {
        t0 += kPi / 2;
        a = std::cos(t0) * u + std::sin(t0) * v;
        b = -std::sin(t0) * u + std::cos(t0) * v;
    }
    const double la = Length(a);
    e.kind = Kind::Ellipse;
    e.points = {c, a};
    e.ratio = la > 0.0 ? std::fmin(1.0, Length(b) / la) : 1.0;
    e.normal = n;
    e.startAngle -= t0;
    e.endAngle -= t0;
}

// A hatch's plane coordinates through the transform into the new plane.
void TransformHatch(const Xform& x, Entity& e) {
    const Vec3 n = x.applyToNormal(e.normal);
    auto map = [&](const Vec3& p2) {
        return WcsToOcs(n, x.apply(OcsToWcs(e.normal, Vec3{p2.x, p2.y, e.elevation})));
    };
    Vec3 o = map(Vec3{});
    Vec3 ex = map(Vec3{1, 0, 0}) - o, ey = map(Vec3{0, 1, 0}) - o;
    const bool round = std::fabs(Dot(ex, ex) - Dot(ey, ey)) <= 1e-12 * Dot(ex, ex) &&
                       std::fabs(Dot(ex, ey)) <= 1e-12 * Dot(ex, ex);
    for (HatchLoop& l : e.loops) {
        if (!round) {
            // An arc that the transform does not keep round is flattened first.
            HatchLoop flat;
            flat.type = l.type;
            for (std::size_t i = 0; i < l.vertices.size(); ++i) {
                const Vec3& p = l.vertices[i];
                const Vec3& q = l.vertices[(i + 1) % l.vertices.size()];
                double b = l.bulges[i];
                flat.vertices.push_back(p);
                flat.bulges.push_back(0.0);
                if (b == 0.0)
                    continue;
                // Points of the arc from p to q with bulge b.
                double theta = 4 * std::atan(b);
                Vec3 chord = q - p;
                Vec3 mid = 0.5 * (p + q);
                Vec3 left{-chord.y, chord.x, 0.0};
                Vec3 c = mid + (0.5 / std::tan(theta / 2)) * left;
                if (!std::isfinite(c.x) || !std::isfinite(c.y))
                    continue;
                double r = Length(p - c), a0 = std::atan2(p.y - c.y, p.x - c.x);
                for (int k = 1; k < 16; ++k) {
                    double a = a0 + theta * k / 16;
                    flat.vertices.push_back(
                        Vec3{c.x + r * std::cos(a), c.y + r * std::sin(a), 0.0});
                    flat.bulges.push_back(0.0);
                }
            }
            l = std::move(flat);
        }
        for (Vec3& p : l.vertices) {
            Vec3 q = map(p);
            p = Vec3{q.x, q.y, 0.0};
        }
    }
    auto linear2 = [&](const Vec3& d) { return d.x * ex + d.y * ey; };
    for (PatternLine& pl : e.patternLines) {
        Vec3 dir{std::cos(pl.angle * kPi / 180), std::sin(pl.angle * kPi / 180), 0.0};
        Vec3 dir2 = linear2(dir);
        const double stretch = Length(dir2);
        pl.angle = std::atan2(dir2.y, dir2.x) * 180 / kPi;
        Vec3 b = map(pl.base);
        pl.base = Vec3{b.x, b.y, 0.0};
        pl.offset = linear2(pl.offset);
        pl.offset.z = 0.0;
        for (double& d : pl.dashes)
            d *= stretch;
    }
    Vec3 dir{std::cos(e.patternAngle * kPi / 180), std::sin(e.patternAngle * kPi / 180), 0.0};
    Vec3 dir2 = linear2(dir);
    e.patternAngle = std::atan2(dir2.y, dir2.x) * 180 / kPi;
    e.patternScale *= Length(dir2);
    e.elevation = o.z;
    e.normal = n;
}

void Transform(const Xform& x, Entity& e) {
    switch (e.kind) {
        case Kind::Polyline: {
            Vec3 n = x.applyToNormal(e.normal);
            for (Vec3& p : e.points)
                p = WcsToOcs(n, x.apply(OcsToWcs(e.normal, p)));
            e.normal = n;
            if (!e.points.empty())
                e.elevation = e.points.front().z;
            for (Vec3& p : e.points)
                p.z = e.elevation;
            return;
        }
        case Kind::Circle:
        case Kind::Arc:
        case Kind::Ellipse:
            TransformConic(x, e);
            return;
        case Kind::Ray:
        case Kind::Xline:
            e.points[0] = x.apply(e.points[0]);
            e.points[1] = Normalized(Linear(x, e.points[1]));
            e.normal = x.applyToNormal(e.normal);
            return;
        case Kind::Spline:
            for (Vec3& p : e.points)
                p = x.apply(p);
            for (Vec3& p : e.fitPoints)
                p = x.apply(p);
            e.startTangent = Linear(x, e.startTangent);
            e.endTangent = Linear(x, e.endTangent);
            e.normal = x.applyToNormal(e.normal);
            return;
        case Kind::Text:
        case Kind::MText: {
            // Placed by the image of the insertion point and of the x direction;
            // the height scales with the image of the up direction.
            Vec3 ax, ay;
            OcsAxes(e.normal, ax, ay);
            Vec3 dir = e.kind == Kind::MText ? e.points[1]
                                             : std::cos(e.rotation * kPi / 180) * ax +
                                                   std::sin(e.rotation * kPi / 180) * ay;
            Vec3 up = Cross(e.normal, dir);
            Vec3 n = x.applyToNormal(e.normal);
            Vec3 dir2 = Linear(x, dir), up2 = Linear(x, up);
            e.points[0] = x.apply(e.points[0]);
            e.height *= Length(up2);
            e.refWidth *= Length(dir2);
            if (e.kind == Kind::MText)
                e.points[1] = Normalized(dir2 - Dot(dir2, n) * n);
            else
                e.rotation = AngleIn(n, dir2) * 180 / kPi;
            e.normal = n;
            return;
        }
        case Kind::Mline: {
            Vec3 ax, ay;
            OcsAxes(e.normal, ax, ay);
            for (Vec3& p : e.points)
                p = x.apply(p);
            // The offsets scale with the transform's mean stretch in the plane.
            e.mlineScale *= std::sqrt(Length(Cross(Linear(x, ax), Linear(x, ay))));
            e.normal = x.applyToNormal(e.normal);
            return;
        }
        case Kind::Hatch:
            TransformHatch(x, e);
            return;
        default:
            for (Vec3& p : e.points)
                p = x.apply(p);
            e.normal = x.applyToNormal(e.normal);
            return;
    }
}

bool AllFinite(const std::vector<double>& v) {
    for (double d : v)
        if (!std::isfinite(d))
            return false;
    return true;
}

bool AllFinite(const std::vector<Vec3>& v) {
    for (const Vec3& p : v)
        if (!IsFinite(p))
            return false;
    return true;
}

bool Finite(const Entity& e) {
    for (const Vec3& p : e.points)
        if (!IsFinite(p))
            return false;
    for (const auto* v : {&e.bulges, &e.startWidths, &e.endWidths, &e.knots, &e.weights})
        if (!AllFinite(*v))
            return false;
    if (!AllFinite(e.fitPoints))
        return false;
    for (const HatchLoop& l : e.loops)
        if (!AllFinite(l.vertices) || !AllFinite(l.bulges))
            return false;
    for (const PatternLine& p : e.patternLines)
        if (!std::isfinite(p.angle) || !IsFinite(p.base) || !IsFinite(p.offset) ||
            !AllFinite(p.dashes))
            return false;
    for (double d : {e.radius, e.ratio, e.startAngle, e.endAngle, e.height, e.refWidth, e.rotation,
                     e.mlineScale, e.patternAngle, e.patternScale, e.fitTolerance})
        if (!std::isfinite(d))
            return false;
    return IsFinite(e.normal) && IsFinite(e.startTangent) && IsFinite(e.endTangent) &&
           std::isfinite(e.elevation) && std::isfinite(e.thickness);
}

class Expander {
public:
    Expander(const Drawing& d, Flattened& out, Error& err) : m_d(d), m_out(out), m_err(err) {}

    bool run() {
        m_out = Flattened();
        m_out.skipped = m_d.entitiesSkipped;
        m_out.skippedKinds = m_d.entitiesSkippedKinds;
        // Entities of the layout blocks belong to their spaces as they stand.
        for (const Block& b : m_d.blocks) {
            bool model = SameName(b.name, L"*Model_Space");
            if (!model && !SameName(b.name, L"*Paper_Space"))
                continue;
            m_out.skipped += b.skipped;
            ++m_placed[&b];
            for (const Entity& e : b.entities) {
                if (!add(e, !model, Xform(), nullptr, e.line))
                    return false;
            }
        }
        for (const Entity& e : m_d.entities)
            if (!add(e, e.paperSpace, Xform(), nullptr, e.line))
                return false;
        // Once per block, not per placement: a block placed a million times
        // costs no more here than one placed once.
        for (const auto& [block, times] : m_placed)
            for (const auto& [kind, n] : block->skippedKinds)
                m_out.skippedKinds[kind] += n * times;
        return true;
    }

private:
    bool fail(int line, int code, std::string message) {
        m_err = {line, code, std::move(message)};
        return false;
    }

    bool spend(std::size_t amount, int line) {
        m_spent += amount;
        if (m_spent > m_budget)
            return fail(line, -1,
                        "block references expand to more than " + std::to_string(m_budget >> 20) +
                            " MB, the limit for a file of " + std::to_string(m_d.textBytes) +
                            " bytes");
        return true;
    }

    // `source` as it appears under `x` in the given space, with the properties it inherits from the
    // INSERT that placed it (none at the top level).
    bool add(const Entity& source, bool paperSpace, const Xform& x, const Inherited* from,
             int topLine) {
        Entity e = source;
        e.paperSpace = paperSpace;
        if (from) {
            if (e.layer == L"0")
                e.layer = from->layer;
            if (e.color.aci == Color::kByBlock && !e.color.hasRgb)
                e.color = from->color;
            if (SameName(e.linetype, L"BYBLOCK"))
                e.linetype = from->linetype;
        }
        if (e.kind == Kind::Insert)
            return expand(e, x, topLine);
        if (from) {
            if (!spend(PlacedBytes(e), topLine))
                return false;
            if (e.kind == Kind::Acis && !spend(PlacedBodyBytes(e, x.m), topLine))
                return false;
            Transform(x, e);
        }
        if (!Finite(e))
            return fail(from ? topLine : e.line, -1, "coordinates beyond the range of the drawing");
        (e.paperSpace ? m_out.paperSpace : m_out.modelSpace).push_back(std::move(e));
        return true;
    }

    bool expand(const Entity& ins, const Xform& parent, int topLine) {
        const Block* block = m_d.findBlock(ins.block);
        if (!block)
            return fail(ins.line, 2, "INSERT of undefined block " + QuotedName(ins.block));
        for (const Block* open : m_stack)
            if (open == block)
                return fail(ins.line, 2, "block " + QuotedName(ins.block) + " contains itself");
        if (m_stack.size() >= kMaxNesting)
            return fail(
                ins.line, 2,
                "block references nested more than " + std::to_string(kMaxNesting) + " deep");
        if (block->external) {
            ++m_out.skipped;
            ++m_out.skippedKinds["xref INSERT"];
            return true;
        }
        Inherited inh{ins.layer, ins.linetype, ins.color};
        m_stack.push_back(block);
        const Xform place = parent * Xform::ocs(ins.normal) *
                            Xform::translation(ins.points.front()) *
                            Xform::rotationZ(ins.rotation * kPi / 180.0);
        const Xform local =
            Xform::scaling(ins.scale) *
            Xform::translation(Vec3{-block->base.x, -block->base.y, -block->base.z});
        for (int r = 0; r < ins.rows; ++r) {
            for (int c = 0; c < ins.columns; ++c) {
                if (!spend(sizeof(Xform), topLine))
                    return false;
                m_out.skipped += block->skipped;
                if (block->skipped)
                    ++m_placed[block];
                const Xform x =
                    place *
                    Xform::translation(Vec3{c * ins.columnSpacing, r * ins.rowSpacing, 0.0}) *
                    local;
                for (const Entity& e : block->entities)
                    if (!add(e, ins.paperSpace, x, &inh, topLine))
                        return false;
            }
        }
        m_stack.pop_back();
        return true;
    }

    const Drawing& m_d;
    Flattened& m_out;
    Error& m_err;
    std::vector<const Block*> m_stack;
    std::unordered_map<const Block*, long long> m_placed;  // placements with skipped entities
    const std::size_t m_budget = ExpansionBudget(m_d.textBytes);
    std::size_t m_spent = 0;
};

}  // namespace

std::size_t ExpansionBudget(std::size_t textBytes) {
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    if (textBytes > (most - kExpansionBaseBytes) / kExpansionBytesPerTextByte)
        return most;
    return kExpansionBaseBytes + kExpansionBytesPerTextByte * textBytes;
}

namespace {

std::size_t LoopBytes(const Entity& e) {
    std::size_t n = 0;
    for (const HatchLoop& l : e.loops)
        n += l.vertices.capacity() * sizeof(Vec3) + l.bulges.capacity() * sizeof(double);
    for (const PatternLine& p : e.patternLines)
        n += p.dashes.capacity() * sizeof(double);
    return n;
}

}  // namespace

std::size_t PlacedBytes(const Entity& e) {
    return sizeof(Entity) + e.points.capacity() * sizeof(Vec3) +
           (e.bulges.capacity() + e.startWidths.capacity() + e.endWidths.capacity()) *
               sizeof(double) +
           e.faces.capacity() * sizeof(e.faces[0]) + e.block.capacity() * sizeof(wchar_t) +
           (e.knots.capacity() + e.weights.capacity()) * sizeof(double) +
           e.fitPoints.capacity() * sizeof(Vec3) +
           (e.text.capacity() + e.styleName.capacity() + e.pattern.capacity() +
            e.style.name.capacity()) *
               sizeof(wchar_t) +
           e.styleHandle.capacity() + e.style.handle.capacity() +
           e.style.offsets.capacity() * sizeof(double) + e.loops.capacity() * sizeof(HatchLoop) +
           e.patternLines.capacity() * sizeof(PatternLine) + LoopBytes(e) + e.acisType.capacity() +
           e.handle.capacity() + e.acisProblem.capacity();
}

bool IsRigidMotion(const double (*m)[4]) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (!(det > 0))
        return false;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const double dot = m[0][a] * m[0][b] + m[1][a] * m[1][b] + m[2][a] * m[2][b];
            if (!(std::fabs(dot - (a == b ? 1.0 : 0.0)) <= 1e-12))
                return false;
        }
    return true;
}

std::size_t PlacedBodyBytes(const Entity& e, const double (&x)[3][4]) {
    if (!e.acis)
        return 0;
    if (IsRigidMotion(x))
        return kSharedBodyBytes;
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    return e.acis->size() > most / kBuiltBytesPerAcisByte ? most
                                                          : e.acis->size() * kBuiltBytesPerAcisByte;
}

bool Flatten(const Drawing& drawing, Flattened& out, Error& err) {
    err = Error();
    Expander x(drawing, out, err);
    return x.run();
}

bool Read(std::string_view text, Drawing& drawing, Flattened& flat, Error& err) {
    return Parse(text, drawing, err) && Flatten(drawing, flat, err);
}

}  // namespace dxf
