// Record kinds, the per-type field tables and the views along them.
#include "acis/AcisRecords.h"

#include <array>
#include <cmath>
#include <cstring>

namespace acis {

namespace {

// The last and the next-to-last link of a type's chain.
std::string_view LastLink(std::string_view s) {
    // Returns the text after the last dash, or the whole string when it has no dash: "a-b-c" gives
    // "c".
    std::size_t p = s.rfind('-');
    return p == std::string_view::npos ? s : s.substr(p + 1);
}

// Returns the text before the first dash, or the whole string when it has no dash: "a-b-c" gives
// "a".
std::string_view FirstLink(std::string_view s) {
    std::size_t p = s.find('-');
    return p == std::string_view::npos ? s : s.substr(0, p);
}

}  // namespace

namespace {

// Pairs a kind with the name matched against the trailing links of a record's type.
struct KindName {
    Kind kind;
    std::string_view name;
};

// Records first, then the kinds known by name: see AcisRecordTypes.def.
constexpr KindName kKindNames[] = {
#define ACIS_RECORD(kind, ns, name, head, fields) {Kind::kind, name},
#include "acis/AcisRecordTypes.def"
#define ACIS_ALIAS(kind, name) {Kind::kind, name},
#define ACIS_NAMED_KIND(kind, name) {Kind::kind, name},
#include "acis/AcisRecordTypes.def"
};

// True when `name` is all of `t` or its trailing links right after a dash: for "ab-cd", "cd"
// matches but "d" does not, since the character before it is 'c' and not '-'.
bool IsOfName(std::string_view t, std::string_view name) {
    return t.size() >= name.size() && t.substr(t.size() - name.size()) == name &&
           (t.size() == name.size() || t[t.size() - name.size() - 1] == '-');
}

}  // namespace

// The first entry in table order that matches wins, so record names are tried before aliases and
// named kinds; a type matching none is Other.
Kind KindOfType(std::string_view t) {
    for (const KindName& k : kKindNames)
        if (IsOfName(t, k.name))
            return k.kind;
    return Kind::Other;
}

// Gives the first entry with this kind, so a record's own name comes before any alias; an empty
// view when the kind has no entry.
std::string_view RecordName(Kind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind)
            return k.name;
    return {};
}

// Only vertices, edges and coedges can be tolerant, and only when the first link is 't' followed
// by the last link: in "tedge-edge" the first link "tedge" is one longer than "edge" and ends with
// it.
bool IsTolerant(const Document& doc, const Record& r) {
    if (r.kind != Kind::Vertex && r.kind != Kind::Edge && r.kind != Kind::Coedge)
        return false;
    std::string_view t = doc.TypeName(r), first = FirstLink(t), last = LastLink(t);
    return first.size() == last.size() + 1 && first[0] == 't' && first.substr(1) == last;
}

bool IsEndMarker(std::string_view t) { return t == "End-of-ACIS-data" || t == "End-of-ASM-data"; }

// 22 is the length of the prefix, so shorter strings simply compare unequal.
bool IsHistoryStart(std::string_view t) { return t.substr(0, 22) == "Begin-of-ACIS-History-"; }

// ---------------------------------------------------------------------------
// Field tables, from AcisRecordTypes.def.
namespace {

// The leading fields every record's table starts with: a full head adds an optional integer and a
// pointer, each present only from its version on.
#define ACIS_HEAD_Full                                                        \
    {F::Ptr, 0}, {F::Num, kVersionHistoryId}, {F::OptInt, kVersionHistoryId}, \
        {F::Ptr, kVersionPattern},
#define ACIS_HEAD_Plain {F::Ptr, 0}, {F::Num, kVersionHistoryId},
#define ACIS_FIELD_ENTRY(name, kind, version) {F::kind, version},
#define ACIS_RECORD(kind, ns, name, head, fields) \
    const Field k##kind##Fields[] = {ACIS_HEAD_##head fields(ACIS_FIELD_ENTRY)};
#include "acis/AcisRecordTypes.def"

// The second pass over the definitions links each kind to its field array and its field count.
#define ACIS_RECORD(kind, ns, name, head, fields) \
    {Kind::kind, k##kind##Fields, sizeof(k##kind##Fields) / sizeof(Field)},
const TypeTable kTables[] = {
#include "acis/AcisRecordTypes.def"
};
#undef ACIS_HEAD_Full
#undef ACIS_HEAD_Plain
#undef ACIS_FIELD_ENTRY

bool IsNumber(const Token& t) { return t.kind == Tok::Int || t.kind == Tok::Real; }

}  // namespace

// A kind without a table maps to null; every kind's value must be below 64 for the index to hold.
// The static lambda builds the array once, on first call.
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

// Callers check IsNumber first, since any other token kind is read through its integer member.
double TokenNumber(const Token& t) { return t.kind == Tok::Real ? t.d : static_cast<double>(t.i); }

// Returns 1 or 0 for a known word and -1 for any other; the match is exact and case-sensitive.
int LogicalWord(std::string_view w) {
    // SAT's words for SAB's logical tags. "F" marks a finite bound (and "I"
    // an infinite one) in intervals: true is "bounded".
    static constexpr struct {
        std::string_view word;
        bool value;
    } kWords[] = {{"forward", false},   {"reversed", true},  {"single", false},
                  {"double", true},     {"out", false},      {"in", true},
                  {"forward_v", false}, {"reverse_v", true}, {"reversed_v", true},
                  {"I", false},         {"F", true},         {"T", true}};
    for (const auto& k : kWords)
        if (k.word == w)
            return k.value;
    return -1;
}

// Only True, False and Int tokens count, with any nonzero integer as true; words are refused, so
// SAT's words must already have become logicals.
bool TokenLogical(const Token& t, bool& out) {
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
        default:
            return false;
    }
}

// Walks the record's tokens in table order, giving each field the index of its first token. A
// field newer than the document's version gets -1 and consumes nothing. A missing or mistyped
// required field fails the whole view, which may then be partly filled. `rest` ends up just past
// the last field read, where the trailing data that StatedTolerance and TolerantCoedgeCurve parse
// begins.
bool ViewRecord(const Document& doc, const Record& rec, FieldView& view) {
    const TypeTable* table = TableFor(rec.kind);
    if (!table || table->count > sizeof(view.at) / sizeof(view.at[0]))
        return false;
    view.rec = &rec;
    view.table = table;
    const int version = doc.header.version;
    std::uint32_t i = rec.first;
    const std::uint32_t end = rec.first + rec.count;
    const Token* toks = doc.tokens.data();
    for (std::size_t f = 0; f < table->count; ++f) {
        const Field& fd = table->fields[f];
        view.at[f] = -1;
        if (version < fd.minVersion)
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
                if (i >= end || !TokenLogical(toks[i], b))
                    return false;
                view.at[f] = static_cast<int>(i++);
                break;
            }
            // An absent optional integer leaves -1 and consumes no token.
            case F::OptInt:
                if (i < end && toks[i].kind == Tok::Int)
                    view.at[f] = static_cast<int>(i++);
                break;
            // No logical here means no interval and nothing consumed. False consumes one token and
            // leaves -1. True must be followed by a number, and the field then points at that
            // number: True 2.5 stores the index of 2.5 and moves two tokens on.
            case F::OptInterval: {
                // SAT's words are logicals by now, as SAB writes them.
                if (i >= end || (toks[i].kind != Tok::True && toks[i].kind != Tok::False))
                    break;
                if (toks[i].kind == Tok::False) {
                    ++i;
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

// An absent field gives -1.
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

// The three numbers were checked to be consecutive number tokens when the view was built.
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
    return TokenLogical(doc.tokens[v.at[field]], out);
}

namespace {

std::uint32_t RecordEnd(const FieldView& v) { return v.rec->first + v.rec->count; }

}  // namespace

// Reads the numbers after a record's table fields, up to three for a vertex and one for an edge,
// and keeps the largest non-negative one. For a vertex stating -1, 0.001 and 0.002, `stated` is
// true and `tol` is 0.002; when every number is negative, `stated` stays false. Fails on other
// kinds, on a non-finite number, or when no number is found.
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
    // Stops at the first token that is not a number, so a short list reads fewer slots.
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

// Needs two finite numbers at `rest` for the curve's parameter range. An optional pointer may
// follow. `block` becomes the index of the first sub-block start after them; when there is none,
// it keeps its default.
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
    // Scans to the end of the record, past any tokens that come before the sub-block.
    for (; i < end; ++i)
        if (toks[i].kind == Tok::SubStart) {
            out.block = i;
            break;
        }
    return true;
}

}  // namespace acis
