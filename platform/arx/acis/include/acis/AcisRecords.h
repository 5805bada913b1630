// The ACIS record model: SAT text and SAB binary both tokenise into it, and the
// builder and the writer read and write records only through the per-type
// field tables below.
//
// A record is its type name (the whole `-` chain, "plane-surface",
// "ref_vt-eye-attrib") and a flat run of tokens. Positions and vectors are
// three Real tokens in both encodings (SAB's vector tags are expanded), words
// of SAT text stay words except the logical ones, which become True/False as
// SAB writes them (True: reversed, double, in, reverse_v, T, and F where it
// marks a finite bound; False: forward, single, out, forward_v, I), subtype
// blocks `{ ... }` are bracketed by SubStart/SubEnd.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "acis/Expected.h"

namespace acis {

enum class Tok : std::uint8_t {
    Pointer,  // $n: a record index, -1 for none
    Int,      // whole number (SAT numbers without '.', 'e'; SAB int/enum tags)
    Real,     // floating number
    String,   // @n text (SAT), string tags (SAB)
    Word,     // bare SAT word: forward, reversed, I, F, T, single, ...
    True,     // SAB logical tags
    False,
    SubStart,  // {
    SubEnd,    // }
};

struct Token {
    Tok kind;
    bool inText = false;    // String/Word: in Document::text, else in the source
    bool isEnum = false;    // Int: an enumeration SAB states by number where SAT has a word
    std::uint32_t len = 0;  // String/Word: byte length
    union {
        std::int64_t i;     // Pointer, Int
        double d;           // Real
        std::uint32_t off;  // String/Word: offset
    };
    Token() : kind(Tok::Int), i(0) {}
};

// Record kinds: one a type of AcisRecordTypes.def, and Other for everything
// else (unknown types, history), which is skipped.
enum class Kind : std::uint8_t {
    Other,
#define ACIS_RECORD(kind, ns, name, head, fields) kind,
#define ACIS_NAMED_KIND(kind, name) kind,
#include "acis/AcisRecordTypes.def"
};

// The type name a kind's records carry as SAT writes them ("plane-surface");
// empty for Other.
std::string_view RecordName(Kind kind);

struct Record {
    std::uint32_t typeOff = 0, typeLen = 0;  // type name
    bool typeInText = false;                 // in Document::text, else in the source
    std::uint32_t first = 0, count = 0;      // tokens [first, first+count)
    Kind kind = Kind::Other;
};

struct Header {
    int version = 0;
    int recordCount = 0;  // as written (often 0)
    int bodyCount = 0;
    int flags = 0;
    double mmPerUnit = 1.0;  // units line: millimetres per model unit
    double resabs = 1e-6;
    bool binary = false;
};

struct Document {
    Header header;
    // Names, strings and words are slices of the source data where they
    // stand there whole (SAT), else of `text` (SAB's joined type names).
    const char* source = nullptr;  // the caller's data, alive while the document is used
    std::string text;
    std::vector<Token> tokens;
    std::vector<Record> records;  // index = $n
    // Subtype definitions numbered in order of appearance (what `ref n` names):
    // the token index of each definition's SubStart.
    std::vector<std::uint32_t> subtypes;

    std::string_view Slice(bool inText, std::uint32_t off, std::uint32_t len) const {
        return std::string_view((inText ? text.data() : source) + off, len);
    }
    std::string_view TypeName(const Record& r) const {
        return Slice(r.typeInText, r.typeOff, r.typeLen);
    }
    std::string_view Str(const Token& t) const { return Slice(t.inText, t.off, t.len); }
};

// Classifies a full type name by the end of its chain ("...-attrib" is an
// attribute, "cone-surface" a cone, "exactcur-intcurve-curve" an intcurve,
// "tedge-edge" an edge).
Kind KindOfType(std::string_view typeName);

// Tolerant topology: "tvertex-vertex", "tedge-edge", "tcoedge-coedge" (read as
// their base kinds, their own fields after the base's).
bool IsTolerant(const Document& doc, const Record& r);

// Record type name markers that end the entity data.
bool IsEndMarker(std::string_view typeName);
bool IsHistoryStart(std::string_view typeName);

// Tokenisers: the document, or why the data cannot be read (not SAT or SAB
// at all, a garbled or cut record, unbalanced subtypes, no record). The
// document refers to `data`, which must outlive it. Memory stays
// proportional to `size`.
bool IsSab(const char* data, std::size_t size);
Expected<Document> ReadSat(const char* data, std::size_t size);
Expected<Document> ReadSab(const char* data, std::size_t size);

// The versions where the head changes.
constexpr int kVersionHistoryId = 700;   // history id number after the attribute
constexpr int kVersionPattern = 700;     // pattern pointer on topology/geometry
constexpr int kVersionEdgeParams = 500;  // edge parameters and convexity

// ---------------------------------------------------------------------------
// Per-type field tables, from AcisRecordTypes.def.
//
// Each record is its head, then the fields of its type. The head is the
// attribute pointer, from 700 on the history id, on some writers' newer
// versions a second number, and (from 700 on, on everything but attributes
// and transforms) the pattern pointer. Each field exists from a version on.
enum class F : std::uint8_t {
    Ptr,          // pointer
    Num,          // one number
    Vec,          // three numbers
    Logical,      // a logical word or SAB tag, or (before 200) a 0/1 number
    OptInt,       // a number some writers and encodings leave out: taken when there
    OptInterval,  // I (unbounded), or F and the bound; the bound when there
};

struct Field {
    F kind;
    int minVersion;
};

struct TypeTable {
    Kind kind;
    const Field* fields;
    std::size_t count;
};

// Field indices into each type's table: the head's, then per type (body::kLump).
enum HeadField { kAttrib = 0, kId, kX, kPattern };
constexpr int kFullHeadCount = 4;   // attribute, history id, extra number, pattern
constexpr int kPlainHeadCount = 2;  // attribute, history id
constexpr int kHeadCount = kFullHeadCount;

#define ACIS_FIELD_INDEX(name, kind, version) k##name,
#define ACIS_RECORD(kind, ns, name, head, fields)                              \
    namespace ns {                                                             \
    enum { kBeforeFields = k##head##HeadCount - 1, fields(ACIS_FIELD_INDEX) }; \
    }
#include "acis/AcisRecordTypes.def"
#undef ACIS_FIELD_INDEX

// The table of a kind, or null for kinds without one.
const TypeTable* TableFor(Kind kind);

// A parsed view of one record along its table: each field's first token
// index (or -1 where the field is absent in this version/encoding/file).
struct FieldView {
    const Record* rec = nullptr;
    const TypeTable* table = nullptr;
    int at[24];              // token index per field
    std::uint32_t rest = 0;  // first token after the table's fields
};

// Lays `rec` along its table; false when the record is too short or a field's
// token has the wrong kind.
bool ViewRecord(const Document& doc, const Record& rec, FieldView& view);

// Field accessors on a view (valid only after ViewRecord succeeded).
std::int64_t PtrField(const Document& doc, const FieldView& v, int field);  // -1 when absent
bool NumField(const Document& doc, const FieldView& v, int field, double& out);
bool VecField(const Document& doc, const FieldView& v, int field, double out[3]);
// Logical: the true tag (see LogicalWord), or a non-zero 0/1 number.
bool LogicalField(const Document& doc, const FieldView& v, int field, bool& out);

// The tolerance a tolerant vertex or edge states, from the fields after its
// base's: a vertex's largest set slot, an edge's number after its convexity
// text. `stated` stays false when every slot is unset (negative). False when
// the record has no such number.
bool StatedTolerance(const Document& doc, const FieldView& v, bool& stated, double& tol);

// A tolerant coedge's own parameter range and 3D curve: a pointer to a curve
// record or, in later versions, a curve inline in a subtype block.
struct CoedgeCurve {
    double lo = 0, hi = 0;
    std::int64_t curve = -1;  // record, -1 for none
    std::uint32_t block = 0;  // SubStart token of an inline curve, 0 for none
};
bool TolerantCoedgeCurve(const Document& doc, const FieldView& v, CoedgeCurve& out);

bool TokenIsNumber(const Token& t);
double TokenNumber(const Token& t);
// The one table of SAT's logical words: 1 for a word SAB writes as its true
// tag (reversed, double, in, reverse_v, reversed_v, T, and F, which marks a
// finite bound), 0 for one it writes as false (forward, single, out,
// forward_v, I), -1 for any other word. The SAT reader turns them into those
// tags as it reads.
int LogicalWord(std::string_view word);
// Logical meaning of a token (see LogicalField); false when it is no logical.
bool TokenLogical(const Token& t, bool& out);

}  // namespace acis
