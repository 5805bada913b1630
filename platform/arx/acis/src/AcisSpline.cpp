// B-spline data of ACIS procedural geometry: the exact B-spline of exact
// splines and intcurves, or the approximating B-spline that procedural ones
// carry, found at the top level of the record's subtype block.
#include "AcisSpline.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <cmath>

namespace acis {

namespace {

constexpr int kMaxDegree = 25;  // Open CASCADE's limit

// Accepts the keyword whether the token was stored as a bare word or as a string, as long as its
// text matches exactly.
bool IsWord(const Document& doc, const Token& t, std::string_view w) {
    return (t.kind == Tok::Word || t.kind == Tok::String) && doc.Str(t) == w;
}

// Knots as ACIS writes them: count, then value/multiplicity pairs whose end
// multiplicities are one short of a clamped B-spline's.
struct Knots {
    // Strictly increasing knot values; ReadKnots rejects a repeated or falling value.
    std::vector<double> values;
    // Multiplicity of each value. After ReadKnots both ends hold degree + 1, the clamped form that
    // Open CASCADE expects.
    std::vector<int> mults;
    // Number of poles that the knots imply; the pole data that follows must supply exactly this
    // many points.
    int poles = 0;
};

// Reads typed tokens forward from `at`, never reaching `end`. Every read checks that bound first,
// so a short or damaged block fails the read instead of running into the tokens of later records.
class Cursor {
public:
    Cursor(const Document& doc, std::uint32_t at, std::uint32_t end)
        : doc_(doc), i_(at), end_(end) {}
    // Takes only plain integer tokens. Enumeration-flagged integers are refused because they are
    // words in numeric dress. Values beyond one billion are refused, which keeps later products
    // such as count * 2 (at most 2e9) within 32 unsigned bits.
    bool Int(int& v) {
        if (i_ >= end_ || doc_.tokens[i_].kind != Tok::Int || doc_.tokens[i_].isEnum)
            return false;
        std::int64_t x = doc_.tokens[i_++].i;
        if (x < -1000000000 || x > 1000000000)
            return false;
        v = static_cast<int>(x);
        return true;
    }
    // Accepts any numeric token, but reports failure for NaN or infinity; the token is consumed
    // either way.
    bool Num(double& v) {
        if (i_ >= end_ || !TokenIsNumber(doc_.tokens[i_]))
            return false;
        v = TokenNumber(doc_.tokens[i_++]);
        return std::isfinite(v);
    }
    // The closure and singularity words ("open", "none", ...), which SAB
    // states as enumerations.
    void SkipWords() {
        // Consumes a run of any length, possibly empty, so a varying number of closure and
        // singularity words between the degrees and the knot counts is tolerated.
        while (i_ < end_ && (doc_.tokens[i_].kind == Tok::Word ||
                             doc_.tokens[i_].kind == Tok::String || doc_.tokens[i_].isEnum))
            ++i_;
    }
    // Tokens still unread in the block; used to reject impossible sizes before any allocation.
    std::uint32_t Left() const { return end_ - i_; }

    // Each knot needs two tokens (value and multiplicity), so a count that cannot fit is refused
    // up front. Example, degree 3, with pairs "0 3, 1 1, 2 3": both ends are raised to 4, the
    // total is 9, and poles = 9 - 3 - 1 = 5, which passes the minimum of 4.
    bool ReadKnots(int count, int degree, Knots& k) {
        if (count < 2 || static_cast<std::uint32_t>(count) * 2 > Left())
            return false;
        int total = 0;
        for (int j = 0; j < count; ++j) {
            double v;
            int m;
            if (!Num(v) || !Int(m))
                return false;
            // No interior knot may repeat more than degree + 1 times, and zero or negative
            // multiplicities are meaningless.
            if (m < 1 || m > degree + 1)
                return false;
            if (!k.values.empty() && !(v > k.values.back()))
                return false;
            k.values.push_back(v);
            k.mults.push_back(m);
            total += m;
        }
        // Clamp the ends.
        if (k.mults.front() == degree)
            ++k.mults.front(), ++total;
        if (k.mults.back() == degree)
            ++k.mults.back(), ++total;
        if (k.mults.front() != degree + 1 || k.mults.back() != degree + 1)
            return false;
        // For a clamped B-spline, the pole count is the sum of multiplicities minus degree minus
        // one. Fewer than degree + 1 poles cannot form a single span.
        k.poles = total - degree - 1;
        return k.poles >= degree + 1;
    }

private:
    const Document& doc_;
    std::uint32_t i_, end_;
};

// The first "nubs"/"nurbs" token at the top level of the subtype block that
// opens at token `open`, starting data of `dims` parameters (1: curve, 2:
// surface). A block that only refers to an earlier one ("ref n") is followed.
bool FindInBlock(const Document& doc, std::uint32_t open, int dims, std::uint32_t& at,
                 bool& rational, std::uint32_t& end, int hops) {
    // A block whose first tokens are "ref n" carries no data itself; n indexes doc.subtypes, which
    // holds the opening token of an earlier block, and the search restarts there. At most 17 hops
    // are followed, so reference cycles end in failure.
    const std::uint32_t n = static_cast<std::uint32_t>(doc.tokens.size());
    if (open + 2 < n && IsWord(doc, doc.tokens[open + 1], "ref") &&
        doc.tokens[open + 2].kind == Tok::Int) {
        const std::int64_t k = doc.tokens[open + 2].i;
        if (hops > 16 || k < 0 || k >= static_cast<std::int64_t>(doc.subtypes.size()))
            return false;
        return FindInBlock(doc, doc.subtypes[static_cast<std::size_t>(k)], dims, at, rational, end,
                           hops + 1);
    }
    // The block's end first: the data must not run past it.
    int depth = 0;
    end = open;
    // Finds the SubEnd that brings nesting back to zero. If none exists, end stays at open and the
    // block is rejected.
    for (std::uint32_t i = open; i < n; ++i) {
        if (doc.tokens[i].kind == Tok::SubStart)
            ++depth;
        if (doc.tokens[i].kind == Tok::SubEnd && --depth == 0) {
            end = i;
            break;
        }
    }
    if (end == open)
        return false;
    depth = 0;
    // Only depth-1 tokens count, so a "nubs" inside a nested sub-block (a support surface, for
    // instance) is never mistaken for this block's own data.
    for (std::uint32_t i = open; i < end; ++i) {
        const Token& t = doc.tokens[i];
        if (t.kind == Tok::SubStart) {
            ++depth;
            continue;
        }
        if (t.kind == Tok::SubEnd) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        bool nubs = IsWord(doc, t, "nubs"), nurbs = IsWord(doc, t, "nurbs");
        if (!nubs && !nurbs)
            continue;
        // Both tokens after the keyword must lie inside the block for the shape test to read them.
        if (i + 2 >= end)
            return false;
        auto count = [&](const Token& t) { return t.kind == Tok::Int && !t.isEnum; };
        // Surface data opens with two degree integers ("nubs 3 3 open ..."), curve data with one
        // degree and then a word ("nubs 3 open ..."). A keyword whose shape does not match `dims`
        // is skipped and the scan goes on.
        const bool twoInts = count(doc.tokens[i + 1]) && count(doc.tokens[i + 2]);
        if ((dims == 2) != twoInts)
            continue;
        // The cursor starts at the first degree; `rational` is true only for the "nurbs" form,
        // which carries weights.
        at = i + 1;
        rational = nurbs;
        return true;
    }
    return false;
}

// The same for a record: its first subtype block.
bool FindBs(const Document& doc, int rec, int dims, std::uint32_t& at, bool& rational,
            std::uint32_t& end) {
    // Only the first subtype block within the record's token range is searched; if it holds no
    // match, later blocks are not tried.
    const Record& r = doc.records[rec];
    for (std::uint32_t i = r.first; i < r.first + r.count; ++i)
        if (doc.tokens[i].kind == Tok::SubStart)
            return FindInBlock(doc, i, dims, at, rational, end, 0);
    return false;
}

}  // namespace

// A 3D or 2D B-spline curve of the record's top-level data.
static bool ReadCurveData(const Document& doc, int rec, int dim, std::string& error, int& degree,
                          Knots& k, std::vector<double>& poles, std::vector<double>& weights) {
    std::uint32_t at, end;
    bool rational;
    if (!FindBs(doc, rec, 1, at, rational, end)) {
        error = "procedural curve without B-spline data";
        return false;
    }
    Cursor c(doc, at, end);
    int count;
    // The degree comes first; SkipWords then passes over the closure word before the knot count.
    if (!c.Int(degree) || degree < 1 || degree > kMaxDegree) {
        error = "B-spline curve of a bad degree";
        return false;
    }
    c.SkipWords();
    if (!c.Int(count) || !c.ReadKnots(count, degree, k)) {
        error = "invalid knot vector";
        return false;
    }
    // Tokens per pole: the coordinates plus one weight when rational. Example: a rational 3D curve
    // with 5 poles needs 20 tokens.
    const int per = dim + (rational ? 1 : 0);
    // The product is widened to 64 bits and compared with the remaining tokens before resizing, so
    // a huge pole count cannot trigger a large allocation.
    if (static_cast<std::uint64_t>(k.poles) * per > c.Left()) {
        error = "B-spline data ends early";
        return false;
    }
    poles.resize(static_cast<std::size_t>(k.poles) * dim);
    // Non-rational curves keep weight 1 everywhere, so the same rational constructor serves both
    // kinds.
    weights.assign(k.poles, 1.0);
    for (int p = 0; p < k.poles; ++p) {
        for (int d = 0; d < dim; ++d)
            if (!c.Num(poles[p * dim + d])) {
                error = "B-spline data ends early";
                return false;
            }
        // Weights must be strictly positive. The negated comparison also rejects NaN.
        if (rational && (!c.Num(weights[p]) || !(weights[p] > 0))) {
            error = "B-spline with a bad weight";
            return false;
        }
    }
    return true;
}

Handle(Geom_Curve) SplineCurve(const Document& doc, int rec, std::string& error) {
    int degree;
    Knots k;
    std::vector<double> poles, weights;
    if (!ReadCurveData(doc, rec, 3, error, degree, k, poles, weights))
        return nullptr;
    // Open CASCADE arrays are 1-based here, so flat index p maps to p + 1.
    TColgp_Array1OfPnt P(1, k.poles);
    TColStd_Array1OfReal W(1, k.poles);
    for (int p = 0; p < k.poles; ++p) {
        P.SetValue(p + 1, gp_Pnt(poles[p * 3], poles[p * 3 + 1], poles[p * 3 + 2]));
        W.SetValue(p + 1, weights[p]);
    }
    TColStd_Array1OfReal K(1, static_cast<int>(k.values.size()));
    TColStd_Array1OfInteger M(1, static_cast<int>(k.values.size()));
    for (std::size_t j = 0; j < k.values.size(); ++j) {
        K.SetValue(static_cast<int>(j) + 1, k.values[j]);
        M.SetValue(static_cast<int>(j) + 1, k.mults[j]);
    }
    Handle(Geom_BSplineCurve) c;
    try {
        // The constructor checks pole, knot and multiplicity consistency and throws
        // Standard_Failure on a mismatch, which becomes an error message here instead of escaping.
        c = new Geom_BSplineCurve(P, W, K, M, degree);
    } catch (const Standard_Failure&) {
        error = "invalid B-spline curve";
        return nullptr;
    }
    // "reversed" before the block: the curve runs against its data.
    FieldView v;
    // Reversal is applied only when a token exists at v.rest within the record and reads as a true
    // logical. Any other token leaves the curve as read.
    if (ViewRecord(doc, doc.records[rec], v) &&
        v.rest < doc.records[rec].first + doc.records[rec].count) {
        bool rev = false;
        if (TokenLogical(doc.tokens[v.rest], rev) && rev)
            c->Reverse();
    }
    return c;
}

// The same path as SplineCurve but with two coordinates per pole. No reversal token is consulted.
Handle(Geom2d_Curve) SplinePcurve(const Document& doc, int rec, std::string& error) {
    int degree;
    Knots k;
    std::vector<double> poles, weights;
    if (!ReadCurveData(doc, rec, 2, error, degree, k, poles, weights))
        return nullptr;
    TColgp_Array1OfPnt2d P(1, k.poles);
    TColStd_Array1OfReal W(1, k.poles);
    for (int p = 0; p < k.poles; ++p) {
        P.SetValue(p + 1, gp_Pnt2d(poles[p * 2], poles[p * 2 + 1]));
        W.SetValue(p + 1, weights[p]);
    }
    TColStd_Array1OfReal K(1, static_cast<int>(k.values.size()));
    TColStd_Array1OfInteger M(1, static_cast<int>(k.values.size()));
    for (std::size_t j = 0; j < k.values.size(); ++j) {
        K.SetValue(static_cast<int>(j) + 1, k.values[j]);
        M.SetValue(static_cast<int>(j) + 1, k.mults[j]);
    }
    try {
        // A constructor failure is caught and becomes the message below.
        return new Geom2d_BSplineCurve(P, W, K, M, degree);
    } catch (const Standard_Failure&) {
        error = "invalid B-spline pcurve";
        return nullptr;
    }
}

Handle(Geom_Surface) SplineSurface(const Document& doc, int rec, bool& flip, std::string& error) {
    // Cleared first, so every failure path leaves `flip` false.
    flip = false;
    std::uint32_t at, end;
    bool rational;
    if (!FindBs(doc, rec, 2, at, rational, end)) {
        error = "procedural surface without B-spline data";
        return nullptr;
    }
    Cursor c(doc, at, end);
    int du, dv, nu, nv;
    // Both degrees precede the closure words, unlike a curve, where one degree precedes its single
    // closure word.
    if (!c.Int(du) || !c.Int(dv) || du < 1 || dv < 1 || du > kMaxDegree || dv > kMaxDegree) {
        error = "B-spline surface of a bad degree";
        return nullptr;
    }
    c.SkipWords();
    Knots ku, kv;
    // Both knot counts come before either knot list, so the reads must happen in this order.
    if (!c.Int(nu) || !c.Int(nv) || !c.ReadKnots(nu, du, ku) || !c.ReadKnots(nv, dv, kv)) {
        error = "invalid knot vector";
        return nullptr;
    }
    const int per = 3 + (rational ? 1 : 0);
    // The product is 64-bit because each pole count alone may approach one billion. Example: 1000
    // x 1000 poles, rational, needs 4,000,000 tokens.
    const std::uint64_t count = static_cast<std::uint64_t>(ku.poles) * kv.poles;
    if (count * per > c.Left()) {
        error = "B-spline data ends early";
        return nullptr;
    }
    // Poles row by row of v, u running fastest.
    TColgp_Array2OfPnt P(1, ku.poles, 1, kv.poles);
    TColStd_Array2OfReal W(1, ku.poles, 1, kv.poles);
    // The outer loop walks v and the inner loop walks u, matching the order in which the tokens
    // are stored.
    for (int j = 1; j <= kv.poles; ++j)
        for (int i = 1; i <= ku.poles; ++i) {
            double x, y, z, w = 1.0;
            // `w` stays 1 for non-rational data. For rational data it must be read and must be
            // strictly positive.
            if (!c.Num(x) || !c.Num(y) || !c.Num(z) || (rational && (!c.Num(w) || !(w > 0)))) {
                error = "B-spline data ends early";
                return nullptr;
            }
            P.SetValue(i, j, gp_Pnt(x, y, z));
            W.SetValue(i, j, w);
        }
    auto knots = [](const Knots& k, TColStd_Array1OfReal& K, TColStd_Array1OfInteger& M) {
        for (std::size_t j = 0; j < k.values.size(); ++j) {
            K.SetValue(static_cast<int>(j) + 1, k.values[j]);
            M.SetValue(static_cast<int>(j) + 1, k.mults[j]);
        }
    };
    TColStd_Array1OfReal KU(1, static_cast<int>(ku.values.size())),
        KV(1, static_cast<int>(kv.values.size()));
    TColStd_Array1OfInteger MU(1, static_cast<int>(ku.values.size())),
        MV(1, static_cast<int>(kv.values.size()));
    knots(ku, KU, MU);
    knots(kv, KV, MV);
    Handle(Geom_BSplineSurface) s;
    try {
        // Throws Standard_Failure on inconsistent data, which becomes the error message below.
        s = new Geom_BSplineSurface(P, W, KU, KV, MU, MV, du, dv);
    } catch (const Standard_Failure&) {
        error = "invalid B-spline surface";
        return nullptr;
    }
    FieldView v;
    if (ViewRecord(doc, doc.records[rec], v) &&
        v.rest < doc.records[rec].first + doc.records[rec].count) {
        bool rev = false;
        // The surface itself is not reversed; the caller receives the logical through `flip` and
        // applies it to the face.
        if (TokenLogical(doc.tokens[v.rest], rev))
            flip = rev;
    }
    return s;
}

}  // namespace acis
