// Record kinds, the per-type field tables and the views along them.
#include "AcisRecords.h"

#include <array>
#include <cmath>
#include <cstring>

namespace acis {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The last and the next-to-last link of a type's chain.
std::string_view LastLink(std::string_view s) {
    std::size_t p = s.rfind('-');
    return p == std::string_view::npos ? s : s.substr(p + 1);
}

std::string_view FirstLink(std::string_view s) {
    std::size_t p = s.find('-');
    return p == std::string_view::npos ? s : s.substr(0, p);
}

}  // namespace

Kind KindOfType(std::string_view t) {
    std::string_view last = LastLink(t);
    if (last == "attrib" || last == "attribute")
        return Kind::Attrib;
    // A derived topology record ("tvertex-vertex", "tcoedge-coedge") saves its
    // base's fields first and its own after them: it reads as its base.
    if (last == "body")
        return Kind::Body;
    if (last == "lump")
        return Kind::Lump;
    if (last == "shell")
        return Kind::Shell;
    if (last == "subshell")
        return Kind::Subshell;
    if (last == "face")
        return Kind::Face;
    if (last == "loop")
        return Kind::Loop;
    if (last == "coedge")
        return Kind::Coedge;
    if (last == "edge")
        return Kind::Edge;
    if (last == "vertex")
        return Kind::Vertex;
    if (last == "wire")
        return Kind::Wire;
    if (t == "point")
        return Kind::Point;
    if (t == "transform")
        return Kind::Transform;
    if (t == "asmheader")
        return Kind::AsmHeader;
    if (t == "pcurve")
        return Kind::Pcurve;
    if (last == "surface") {
        std::string_view first = FirstLink(t);
        if (first == "plane")
            return Kind::Plane;
        if (first == "cone")
            return Kind::Cone;
        if (first == "sphere")
            return Kind::Sphere;
        if (first == "torus")
            return Kind::Torus;
        if (first == "spline")
            return Kind::Spline;
        // Subclassed splines ("sweep-spline-surface", ...) still carry spline data.
        if (EndsWith(t, "spline-surface"))
            return Kind::Spline;
        return Kind::SurfaceOther;
    }
    if (last == "curve") {
        std::string_view first = FirstLink(t);
        if (first == "straight")
            return Kind::Straight;
        if (first == "ellipse")
            return Kind::Ellipse;
        if (EndsWith(t, "intcurve-curve"))
            return Kind::Intcurve;
        return Kind::CurveOther;
    }
    return Kind::Other;
}

bool IsTolerant(const Document& doc, const Record& r) {
    if (r.kind != Kind::Vertex && r.kind != Kind::Edge && r.kind != Kind::Coedge)
        return false;
    std::string_view t = doc.TypeName(r), first = FirstLink(t), last = LastLink(t);
    return first.size() == last.size() + 1 && first[0] == 't' && first.substr(1) == last;
}

bool IsEndMarker(std::string_view t) { return t == "End-of-ACIS-data" || t == "End-of-ASM-data"; }

bool IsHistoryStart(std::string_view t) { return t.substr(0, 22) == "Begin-of-ACIS-History-"; }

// ---------------------------------------------------------------------------
// Field tables. The head is shared: attribute pointer, history id (700 on), an
// extra number that some writers' later versions add, the pattern pointer.
namespace {

#define ACIS_HEAD                                          \
    {"attrib", F::Ptr}, {"id", F::Num, kVersionHistoryId}, \
        {"extra", F::OptInt, kVersionHistoryId}, {         \
        "pattern", F::Ptr, kVersionPattern                 \
    }

const Field kBody[] = {ACIS_HEAD,
                       {"extra2", F::OptInt, kVersionPattern},
                       {"lump", F::Ptr},
                       {"wire", F::Ptr},
                       {"transform", F::Ptr}};
const Field kLump[] = {ACIS_HEAD, {"next", F::Ptr}, {"shell", F::Ptr}, {"body", F::Ptr}};
const Field kShell[] = {ACIS_HEAD, {"next", F::Ptr}, {"subshell", F::Ptr}, {"face", F::Ptr}};
const Field kSubshell[] = {
    ACIS_HEAD, {"parent", F::Ptr}, {"next", F::Ptr}, {"child", F::Ptr}, {"face", F::Ptr}};
const Field kFace[] = {ACIS_HEAD,
                       {"next", F::Ptr},
                       {"loop", F::Ptr},
                       {"shell", F::Ptr},
                       {"subshell", F::Ptr},
                       {"surface", F::Ptr},
                       {"sense", F::Logical},
                       {"sides", F::Logical}};
const Field kLoop[] = {ACIS_HEAD, {"next", F::Ptr}, {"coedge", F::Ptr}, {"face", F::Ptr}};
// SAB writes a number between the owning loop and the pcurve that SAT leaves out.
const Field kCoedge[] = {ACIS_HEAD,           {"next", F::Ptr},     {"prev", F::Ptr},
                         {"partner", F::Ptr}, {"edge", F::Ptr},     {"sense", F::Logical},
                         {"loop", F::Ptr},    {"extra", F::OptInt}, {"pcurve", F::Ptr}};
const Field kEdge[] = {ACIS_HEAD,
                       {"start", F::Ptr},
                       {"start_param", F::Num, kVersionEdgeParams},
                       {"end", F::Ptr},
                       {"end_param", F::Num, kVersionEdgeParams},
                       {"coedge", F::Ptr},
                       {"curve", F::Ptr},
                       {"sense", F::Logical}};
// SAB writes a use count between the edge and the point.
const Field kVertex[] = {ACIS_HEAD, {"edge", F::Ptr}, {"count", F::OptInt}, {"point", F::Ptr}};
const Field kPoint[] = {ACIS_HEAD, {"position", F::Vec}};
const Field kPlane[] = {
    ACIS_HEAD, {"root", F::Vec}, {"normal", F::Vec}, {"u_dir", F::Vec}, {"reverse_v", F::Logical}};
const Field kStraight[] = {ACIS_HEAD, {"root", F::Vec}, {"direction", F::Vec}};
const Field kEllipse[] = {
    ACIS_HEAD, {"center", F::Vec}, {"normal", F::Vec}, {"major", F::Vec}, {"ratio", F::Num}};
// The base ellipse's parameter range appears in later versions only.
const Field kCone[] = {ACIS_HEAD,
                       {"center", F::Vec},
                       {"normal", F::Vec},
                       {"major", F::Vec},
                       {"ratio", F::Num},
                       {"base_lo", F::OptInterval},
                       {"base_hi", F::OptInterval},
                       {"sin_angle", F::Num},
                       {"cos_angle", F::Num},
                       {"scale", F::Num, 400}};
const Field kSphere[] = {ACIS_HEAD,
                         {"center", F::Vec},
                         {"radius", F::Num},
                         {"uv_origin", F::Vec, 200},
                         {"pole", F::Vec, 200}};
const Field kTorus[] = {ACIS_HEAD,         {"center", F::Vec}, {"normal", F::Vec},
                        {"major", F::Num}, {"minor", F::Num},  {"uv_origin", F::Vec, 200}};
// Transforms and attributes have no pattern pointer.
const Field kTransform[] = {{"attrib", F::Ptr}, {"id", F::Num, kVersionHistoryId}};
const Field kAttrib[] = {{"attrib", F::Ptr},
                         {"id", F::Num, kVersionHistoryId},
                         {"next", F::Ptr},
                         {"prev", F::Ptr},
                         {"owner", F::Ptr}};
// Spline surfaces, intcurves and pcurves: the head, then data the builder reads.
const Field kHeadOnly[] = {ACIS_HEAD};

#undef ACIS_HEAD

#define ACIS_TABLE(k, n, f) \
    { Kind::k, n, f, sizeof(f) / sizeof(f[0]) }
const TypeTable kTables[] = {
    ACIS_TABLE(Body, "body", kBody),
    ACIS_TABLE(Lump, "lump", kLump),
    ACIS_TABLE(Shell, "shell", kShell),
    ACIS_TABLE(Subshell, "subshell", kSubshell),
    ACIS_TABLE(Face, "face", kFace),
    ACIS_TABLE(Loop, "loop", kLoop),
    ACIS_TABLE(Coedge, "coedge", kCoedge),
    ACIS_TABLE(Edge, "edge", kEdge),
    ACIS_TABLE(Vertex, "vertex", kVertex),
    ACIS_TABLE(Point, "point", kPoint),
    ACIS_TABLE(Plane, "plane-surface", kPlane),
    ACIS_TABLE(Straight, "straight-curve", kStraight),
    ACIS_TABLE(Ellipse, "ellipse-curve", kEllipse),
    ACIS_TABLE(Cone, "cone-surface", kCone),
    ACIS_TABLE(Sphere, "sphere-surface", kSphere),
    ACIS_TABLE(Torus, "torus-surface", kTorus),
    ACIS_TABLE(Transform, "transform", kTransform),
    ACIS_TABLE(Attrib, "attrib", kAttrib),
    ACIS_TABLE(Spline, "spline-surface", kHeadOnly),
    ACIS_TABLE(Intcurve, "intcurve-curve", kHeadOnly),
    ACIS_TABLE(Pcurve, "pcurve", kHeadOnly),
};
#undef ACIS_TABLE

bool IsNumber(const Token& t) { return t.kind == Tok::Int || t.kind == Tok::Real; }

}  // namespace

const TypeTable* TableFor(Kind kind) {
    // Looked up for every record the builder reads: index by kind once.
    static const auto byKind = [] {
        std::array<const TypeTable*, 64> a{};
        for (const TypeTable& t : kTables)
            a[static_cast<std::size_t>(t.kind)] = &t;
        return a;
    }();
    return byKind[static_cast<std::size_t>(kind)];
}

bool TokenIsNumber(const Token& t) { return IsNumber(t); }

double TokenNumber(const Token& t) { return t.kind == Tok::Real ? t.d : static_cast<double>(t.i); }

bool TokenLogical(const Document& doc, const Token& t, bool& out) {
    switch (t.kind) {
        case Tok::True:
            out = true;
            return true;
        case Tok::False:
            out = false;
            return true;
        case Tok::Int:
            out = t.i != 0;
            return true;
        case Tok::Word: {
            std::string_view w = doc.Str(t);
            if (w == "forward" || w == "single" || w == "out" || w == "forward_v" || w == "F" ||
                w == "I" || w == "no") {
                out = false;
                return true;
            }
            if (w == "reversed" || w == "double" || w == "in" || w == "reverse_v" ||
                w == "reversed_v" || w == "T" || w == "yes") {
                out = true;
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

bool ViewRecord(const Document& doc, const Record& rec, FieldView& view) {
    const TypeTable* table = TableFor(rec.kind);
    if (!table || table->count > sizeof(view.at) / sizeof(view.at[0]))
        return false;
    view.rec = &rec;
    view.table = table;
    const int version = doc.header.version;
    const std::uint8_t enc = doc.header.binary ? 2 : 1;
    std::uint32_t i = rec.first;
    const std::uint32_t end = rec.first + rec.count;
    const Token* toks = doc.tokens.data();
    for (std::size_t f = 0; f < table->count; ++f) {
        const Field& fd = table->fields[f];
        view.at[f] = -1;
        if (version < fd.minVersion || version >= fd.maxVersion || !(fd.encodings & enc))
            continue;
        switch (fd.kind) {
            case F::Ptr:
                if (i >= end || toks[i].kind != Tok::Pointer)
                    return false;
                view.at[f] = static_cast<int>(i++);
                break;
            case F::Num:
                if (i >= end || !IsNumber(toks[i]))
                    return false;
                view.at[f] = static_cast<int>(i++);
                break;
            case F::Vec:
                if (i + 3 > end || !IsNumber(toks[i]) || !IsNumber(toks[i + 1]) ||
                    !IsNumber(toks[i + 2]))
                    return false;
                view.at[f] = static_cast<int>(i);
                i += 3;
                break;
            case F::Logical: {
                bool b;
                if (i >= end || !TokenLogical(doc, toks[i], b))
                    return false;
                view.at[f] = static_cast<int>(i++);
                break;
            }
            case F::Str:
                if (i < end && toks[i].kind == Tok::String) {
                    view.at[f] = static_cast<int>(i++);
                } else if (i + 1 < end && toks[i].kind == Tok::Int &&
                           toks[i + 1].kind == Tok::Word) {
                    view.at[f] = static_cast<int>(i + 1);  // an old count-prefixed string
                    i += 2;
                } else {
                    return false;
                }
                break;
            case F::OptInt:
                if (i < end && toks[i].kind == Tok::Int)
                    view.at[f] = static_cast<int>(i++);
                break;
            case F::OptInterval: {
                if (i >= end)
                    break;
                const Token& t = toks[i];
                bool finite;
                if (t.kind == Tok::Word) {
                    std::string_view w = doc.Str(t);
                    if (w == "I") {
                        ++i;
                        break;
                    }
                    if (w != "F")
                        break;
                    finite = true;
                } else if (t.kind == Tok::True || t.kind == Tok::False) {
                    finite = t.kind == Tok::True;
                    if (!finite) {
                        ++i;
                        break;
                    }
                } else {
                    break;
                }
                if (i + 1 >= end || !IsNumber(toks[i + 1]))
                    return false;
                view.at[f] = static_cast<int>(i + 1);
                i += 2;
                break;
            }
        }
    }
    view.rest = i;
    return true;
}

std::int64_t PtrField(const Document& doc, const FieldView& v, int field) {
    if (v.at[field] < 0)
        return -1;
    return doc.tokens[v.at[field]].i;
}

bool NumField(const Document& doc, const FieldView& v, int field, double& out) {
    if (v.at[field] < 0)
        return false;
    out = TokenNumber(doc.tokens[v.at[field]]);
    return true;
}

bool VecField(const Document& doc, const FieldView& v, int field, double out[3]) {
    if (v.at[field] < 0)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = TokenNumber(doc.tokens[v.at[field] + k]);
    return true;
}

bool LogicalField(const Document& doc, const FieldView& v, int field, bool& out) {
    if (v.at[field] < 0)
        return false;
    return TokenLogical(doc, doc.tokens[v.at[field]], out);
}

namespace {

std::uint32_t RecordEnd(const FieldView& v) { return v.rec->first + v.rec->count; }

}  // namespace

bool StatedTolerance(const Document& doc, const FieldView& v, bool& stated, double& tol) {
    stated = false;
    tol = 0;
    const Token* toks = doc.tokens.data();
    std::uint32_t i = v.rest;
    const std::uint32_t end = RecordEnd(v);
    int slots = 3;  // a vertex's: its own, then two evaluated ones
    if (v.rec->kind == Kind::Edge) {
        // The convexity text first: a string, or an old count and word.
        if (i < end && (toks[i].kind == Tok::String || toks[i].kind == Tok::Word))
            ++i;
        else if (i + 1 < end && toks[i].kind == Tok::Int && toks[i + 1].kind == Tok::Word)
            i += 2;
        // Some writers put a logical before the number.
        if (i + 1 < end && (toks[i].kind == Tok::True || toks[i].kind == Tok::False) &&
            IsNumber(toks[i + 1]))
            ++i;
        slots = 1;  // what follows are a writer's stamps
    } else if (v.rec->kind != Kind::Vertex) {
        return false;
    }
    int read = 0;
    for (; read < slots && i < end && IsNumber(toks[i]); ++read, ++i) {
        const double x = TokenNumber(toks[i]);
        if (!std::isfinite(x))
            return false;
        // Negative: left unset, for the modeler to evaluate.
        if (x >= 0 && (!stated || x > tol)) {
            stated = true;
            tol = x;
        }
    }
    return read > 0;
}

bool TolerantCoedgeCurve(const Document& doc, const FieldView& v, CoedgeCurve& out) {
    out = CoedgeCurve();
    const Token* toks = doc.tokens.data();
    std::uint32_t i = v.rest;
    const std::uint32_t end = RecordEnd(v);
    if (i + 2 > end || !IsNumber(toks[i]) || !IsNumber(toks[i + 1]))
        return false;
    out.lo = TokenNumber(toks[i]);
    out.hi = TokenNumber(toks[i + 1]);
    if (!std::isfinite(out.lo) || !std::isfinite(out.hi))
        return false;
    i += 2;
    // Later versions: a curve pointer, then a selector and an inline curve.
    if (i < end && toks[i].kind == Tok::Pointer)
        out.curve = toks[i++].i;
    for (; i < end; ++i)
        if (toks[i].kind == Tok::SubStart) {
            out.block = i;
            break;
        }
    return true;
}

}  // namespace acis
