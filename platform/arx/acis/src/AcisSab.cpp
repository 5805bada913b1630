// SAB binary into the record model.
#include "acis/AcisRecords.h"
#include "AcisSink.h"

#include <cmath>
#include <cstring>

namespace acis {

namespace {

// The two 15-byte signatures a SAB stream may start with; IsSab compares exactly kSignatureSize
// bytes, so neither string's terminating null takes part in the match.
constexpr char kAcisSignature[] = "ACIS BinaryFile";
constexpr char kAsmSignature[] = "ASM BinaryFile4";
constexpr std::size_t kSignatureSize = 15;

// Tags of the binary encoding.
enum : std::uint8_t {
    kByte = 0x01,
    kChar = 0x02,
    kShort = 0x03,
    kLong = 0x04,
    kFloat = 0x05,
    kDouble = 0x06,
    // kStr1, kStr2 and kStr4 must stay consecutive: ReadHeader tests string tags as the range
    // kStr1..kStr4, and LengthBytes maps them to 1, 2 and 4 length bytes.
    kStr1 = 0x07,
    kStr2 = 0x08,
    kStr4 = 0x09,
    kTrue = 0x0A,
    kFalse = 0x0B,
    kPointer = 0x0C,
    kType = 0x0D,
    kTypePart = 0x0E,
    kSubStart = 0x0F,
    kSubEnd = 0x10,
    kRecordEnd = 0x11,
    kLiteral = 0x12,
    kPosition = 0x13,
    kVector = 0x14,
    kEnum = 0x15,
    kLong64 = 0x16,
    kDouble2 = 0x17,
};

// Reads SAB's little-endian values from a byte range. A read past the end
// gives zero and makes the cursor fail for good: a run of reads is checked
// once, after it.
class SabCursor {
public:
    // The cursor does not own the bytes; they must outlive it and every string_view that Text
    // returns.
    SabCursor(const unsigned char* d, std::size_t n) : m_p(d), m_end(d + n) {}

    bool Ok() const { return m_ok; }
    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_p); }
    const unsigned char* Peek() const { return m_p; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    // The casts reinterpret the little-endian value as two's complement, so the bytes FF FF read
    // by I16 give -1.
    std::int16_t I16() { return static_cast<std::int16_t>(Unsigned(2)); }
    std::int32_t I32() { return static_cast<std::int32_t>(Unsigned(4)); }
    std::int64_t I64() { return static_cast<std::int64_t>(Unsigned(8)); }
    float F32() {
        const std::uint32_t bits = static_cast<std::uint32_t>(Unsigned(4));
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double F64() {
        const std::uint64_t bits = Unsigned(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    std::string_view Text(std::size_t n) {
        if (!Take(n))
            return {};
        // Take has already advanced the cursor, so m_p - n is the start of the n bytes just
        // consumed.
        return std::string_view(reinterpret_cast<const char*>(m_p - n), n);
    }
    // A string after its length of `lenBytes` bytes.
    std::string_view Sized(int lenBytes) {
        // A failed length read gives 0, and Text then still returns empty, because Take refuses
        // every read once the cursor has failed.
        return Text(static_cast<std::size_t>(Unsigned(lenBytes)));
    }

private:
    bool Take(std::size_t n) {
        // Once m_ok is false, every later Take fails, even a zero-byte one, so one failure poisons
        // the rest of the run.
        if (!m_ok || Left() < n) {
            m_ok = false;
            return false;
        }
        m_p += n;
        return true;
    }
    std::uint64_t Unsigned(int bytes) {
        if (!Take(static_cast<std::size_t>(bytes)))
            return 0;
        std::uint64_t v = 0;
        // Bytes are combined from last to first, so the first byte ends up least significant: for
        // the bytes 34 12, m_p[-1] = 0x12 goes in first, then m_p[-2] = 0x34, giving 0x1234.
        for (int k = bytes - 1; k >= 0; --k)
            v = (v << 8) | m_p[k - bytes];
        return v;
    }

    const unsigned char* m_p;
    const unsigned char* m_end;
    bool m_ok = true;
};

int LengthBytes(std::uint8_t stringTag) {
    return stringTag == kStr1 ? 1 : stringTag == kStr2 ? 2 : 4;
}

// The header after the signature: version, counts and flags, three strings,
// millimetres per unit and two tolerances.
bool ReadHeader(SabCursor& in, Header& h, std::string& error) {
    h.binary = true;
    // The four integers are read with no checks between them; the single Ok test after them
    // catches truncation in any one of them.
    h.version = in.I32();
    h.recordCount = in.I32();
    h.bodyCount = in.I32();
    h.flags = in.I32();
    if (!in.Ok()) {
        error = "truncated ACIS SAB header";
        return false;
    }
    if (h.version < 1 || h.version > 1000000) {
        error = "bad ACIS SAB version";
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        const std::uint8_t tag = in.U8();
        // The three header strings are skipped, not kept.
        if (tag >= kStr1 && tag <= kStr4)
            in.Sized(LengthBytes(tag));
        // A non-string tag fails here even though nothing after the tag byte was read.
        if (tag < kStr1 || tag > kStr4 || !in.Ok()) {
            error = "bad ACIS SAB header strings";
            return false;
        }
    }
    double units[3];
    for (double& u : units) {
        // Each value must carry a kDouble tag; F64 is read whatever the tag, and both checks are
        // made together afterwards.
        const bool tagged = in.U8() == kDouble;
        u = in.F64();
        if (!tagged || !in.Ok()) {
            error = "bad ACIS SAB header units";
            return false;
        }
    }
    // NaN must be rejected here, because NaN > 0 is false and the clamp below would otherwise turn
    // it into 1.
    if (!std::isfinite(units[0])) {
        error = "bad ACIS SAB header units";
        return false;
    }
    // Zero or less: units not stated, taken as 1 as in SAT.
    h.mmPerUnit = units[0] > 0 ? units[0] : 1.0;
    h.resabs = units[1];
    return true;
}

// A record's type name: parts (kTypePart) and then its last part (kType),
// joined with '-'. Null on garbled or cut data.
const char* ReadTypeName(SabCursor& in, std::string& name) {
    // The caller reuses the same string for every record, so it is cleared first.
    name.clear();
    for (;;) {
        const std::uint8_t tag = in.U8();
        if (!in.Ok())
            return "data ends inside the type name";
        if (tag != kType && tag != kTypePart)
            return "garbled type name";
        // Each part's length is a single byte, so a part is at most 255 bytes long.
        const std::string_view part = in.Sized(1);
        if (!in.Ok())
            return "data ends inside the type name";
        if (!name.empty())
            name += '-';
        name.append(part.data(), part.size());
        // The cap stops an endless run of kTypePart parts from growing the name without bound.
        if (name.size() > 4096)
            return "garbled type name";
        // Only kType ends the name: the parts "spline" (kTypePart) and "surface" (kType) give
        // "spline-surface".
        if (tag == kType)
            return nullptr;
    }
}

Token IntToken(std::int64_t v) {
    Token t;
    t.kind = Tok::Int;
    t.i = v;
    return t;
}

Token RealToken(double v) {
    Token t;
    t.kind = Tok::Real;
    t.d = v;
    return t;
}

// One tagged value of a record into the sink; `closed` set at the record's
// end. The reason on bad data, else null.
const char* ReadValue(SabCursor& in, std::uint8_t tag, RecordSink& sink, bool& closed) {
    Token t;
    switch (tag) {
        case kByte:
        case kChar:
            // Both one-byte tags are read as signed, so 0xFF becomes -1.
            t = IntToken(static_cast<std::int8_t>(in.U8()));
            break;
        case kShort:
            t = IntToken(in.I16());
            break;
        case kLong:
        case kEnum:
            t = IntToken(in.I32());
            t.isEnum = tag == kEnum;
            break;
        case kLong64:
            t = IntToken(in.I64());
            break;
        case kFloat:
        case kDouble:
        case kDouble2: {
            // A float is widened to double. The finiteness test runs only after a successful read,
            // so a truncated value is reported as "data ends" below.
            const double v = tag == kFloat ? in.F32() : in.F64();
            if (in.Ok() && !std::isfinite(v))
                return "bad number";
            t = RealToken(v);
            break;
        }
        case kStr1:
        case kStr2:
        case kStr4:
        case kLiteral: {
            const std::string_view s = in.Sized(tag == kLiteral ? 4 : LengthBytes(tag));
            if (!in.Ok())
                return "string runs past the end";
            t.kind = Tok::String;
            // The string is not copied: the token keeps its offset into the caller's data and its
            // length.
            t.off = sink.At(s);
            t.len = static_cast<std::uint32_t>(s.size());
            break;
        }
        case kTrue:
        case kFalse:
            t.kind = tag == kTrue ? Tok::True : Tok::False;
            break;
        case kPointer: {
            const std::int32_t v = in.I32();
            // -1 is accepted, and any value below it is rejected.
            if (in.Ok() && v < -1)
                return "bad pointer";
            t.kind = Tok::Pointer;
            t.i = v;
            break;
        }
        case kPosition:
        case kVector: {
            // Three numbers, as SAT states them.
            double v[3] = {in.F64(), in.F64(), in.F64()};
            if (!in.Ok())
                break;
            for (double x : v) {
                if (!std::isfinite(x))
                    return "bad vector";
                sink.Add(RealToken(x));
            }
            return nullptr;
        }
        case kType:
        case kTypePart: {
            // A word inside a record (subtype names, enum-like words).
            const std::string_view s = in.Sized(1);
            t.kind = Tok::Word;
            // After a failed read the offset is 0, but the "data ends" check after the switch
            // returns before this token is added.
            t.off = in.Ok() ? sink.At(s) : 0;
            t.len = static_cast<std::uint32_t>(s.size());
            break;
        }
        case kSubStart: {
            // A definition, unless it only refers to an earlier one.
            const unsigned char* q = in.Peek();
            // A look-ahead that consumes nothing. The bytes 0D 03 'r' 'e' 'f' mean a three-byte
            // word "ref", so the block is a reference. Left() >= 5 keeps all five inspected bytes
            // in range.
            const bool isRef = in.Left() >= 5 &&
                               (q[0] == kType || q[0] == kTypePart || q[0] == kStr1) && q[1] == 3 &&
                               std::memcmp(q + 2, "ref", 3) == 0;
            sink.OpenSubtype(!isRef);
            return nullptr;
        }
        case kSubEnd:
            // CloseSubtype fails when no block opened in the current record is still open.
            return sink.CloseSubtype() ? nullptr : "unbalanced subtype end";
        case kRecordEnd:
            // No token is added for the record end; the caller stops reading values.
            closed = true;
            return nullptr;
        default:
            return "unknown tag";
    }
    if (!in.Ok())
        return "data ends";
    sink.Add(t);
    return nullptr;
}

}  // namespace

bool IsSab(const char* data, std::size_t size) {
    // The size test comes first, so memcmp never reads past the data.
    return size >= kSignatureSize && (std::memcmp(data, kAcisSignature, kSignatureSize) == 0 ||
                                      std::memcmp(data, kAsmSignature, kSignatureSize) == 0);
}

namespace {

bool TokeniseSab(const char* data, std::size_t size, Document& doc, std::string& error) {
    doc = Document();
    doc.source = data;
    if (!IsSab(data, size)) {
        error = "not ACIS SAB data: no signature";
        return false;
    }
    // The sink stores offsets and lengths as 32-bit values, so inputs near 4 GiB are refused
    // before any offset could wrap.
    if (size >= 0xFFFFFFF0u) {
        error = "ACIS data too large";
        return false;
    }
    // The cursor starts past the signature; IsSab has already ensured size >= kSignatureSize.
    SabCursor in(reinterpret_cast<const unsigned char*>(data) + kSignatureSize,
                 size - kSignatureSize);
    if (!ReadHeader(in, doc.header, error))
        return false;
    doc.tokens.reserve(size / 6);
    RecordSink sink(doc);
    auto fail = [&](const char* what) {
        // The number in the message is the count of records already finished, which is the
        // zero-based index of the failing record.
        error = std::string(what) + " in ACIS SAB record " + std::to_string(sink.RecordCount());
        return false;
    };
    std::string typeName;
    while (in.Left() > 0) {
        if (const char* why = ReadTypeName(in, typeName))
            return fail(why);
        // An end marker or a history start stops reading, and anything after it is ignored. Data
        // that runs out cleanly between records, with no marker, is also accepted.
        if (IsEndMarker(typeName) || IsHistoryStart(typeName))
            break;
        // false, because the name was put together from parts and so must be stored in the
        // document's own text rather than as a slice of the source.
        sink.Begin(typeName, false);
        for (bool closed = false; !closed;) {
            const std::uint8_t tag = in.U8();
            if (!in.Ok())
                return fail("data ends");
            if (const char* why = ReadValue(in, tag, sink, closed))
                return fail(why);
        }
        // End fails when a subtype block opened in this record was never closed.
        if (!sink.End())
            return fail("unclosed subtype");
    }
    // This fails for input holding only a header, and for input whose first record is an end
    // marker.
    if (doc.records.empty()) {
        error = "ACIS data holds no records";
        return false;
    }
    return true;
}

}  // namespace

Expected<Document> ReadSab(const char* data, std::size_t size) {
    Document doc;
    std::string error;
    if (!TokeniseSab(data, size, doc, error))
        return Expected<Document>::Failure(error);
    return doc;
}

}  // namespace acis
