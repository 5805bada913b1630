// SAB binary into the record model.
#include "AcisRecords.h"

#include <cmath>
#include <cstring>

namespace acis {

namespace {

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

class SabReader {
public:
    SabReader(const unsigned char* d, std::size_t n) : p_(d), end_(d + n) {}
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    bool Bytes(void* out, std::size_t n) {
        if (Left() < n)
            return false;
        std::memcpy(out, p_, n);
        p_ += n;
        return true;
    }
    bool U8(std::uint8_t& v) { return Bytes(&v, 1); }
    // Little-endian on disk; this host is little-endian too.
    bool I16(std::int16_t& v) { return Bytes(&v, 2); }
    bool I32(std::int32_t& v) { return Bytes(&v, 4); }
    bool I64(std::int64_t& v) { return Bytes(&v, 8); }
    bool F32(float& v) { return Bytes(&v, 4); }
    bool F64(double& v) { return Bytes(&v, 8); }
    bool Text(std::size_t n, std::string_view& s) {
        if (Left() < n)
            return false;
        s = std::string_view(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }
    // A string whose length has `lenBytes` bytes.
    bool Sized(int lenBytes, std::string_view& s) {
        std::uint32_t n = 0;
        if (lenBytes == 1) {
            std::uint8_t v;
            if (!U8(v))
                return false;
            n = v;
        } else if (lenBytes == 2) {
            std::uint16_t v;
            if (!Bytes(&v, 2))
                return false;
            n = v;
        } else {
            std::uint32_t v;
            if (!Bytes(&v, 4))
                return false;
            n = v;
        }
        return Text(n, s);
    }
    const unsigned char* p_;
    const unsigned char* end_;
};

std::uint32_t AddText(Document& doc, std::string_view s) {
    std::uint32_t off = static_cast<std::uint32_t>(doc.text.size());
    doc.text.append(s.data(), s.size());
    return off;
}

std::uint32_t At(const Document& doc, std::string_view s) {
    return static_cast<std::uint32_t>(s.data() - doc.source);
}

}  // namespace

bool IsSab(const char* data, std::size_t size) {
    return size >= kSignatureSize && (std::memcmp(data, kAcisSignature, kSignatureSize) == 0 ||
                                      std::memcmp(data, kAsmSignature, kSignatureSize) == 0);
}

bool ReadSab(const char* data, std::size_t size, Document& doc, std::string& error) {
    doc = Document();
    doc.source = data;
    if (!IsSab(data, size)) {
        error = "not ACIS SAB data: no signature";
        return false;
    }
    if (size >= 0xFFFFFFF0u) {
        error = "ACIS data too large";
        return false;
    }
    SabReader rd(reinterpret_cast<const unsigned char*>(data) + kSignatureSize,
                 size - kSignatureSize);
    Header& h = doc.header;
    h.binary = true;
    std::int32_t head[4];
    for (std::int32_t& v : head)
        if (!rd.I32(v)) {
            error = "truncated ACIS SAB header";
            return false;
        }
    h.version = head[0];
    h.recordCount = head[1];
    h.bodyCount = head[2];
    h.flags = head[3];
    if (h.version < 1 || h.version > 1000000) {
        error = "bad ACIS SAB version";
        return false;
    }
    // Product, ACIS version, date, then millimetres per unit and two tolerances.
    for (int k = 0; k < 3; ++k) {
        std::uint8_t tag;
        std::string_view s;
        if (!rd.U8(tag) || tag < kStr1 || tag > kStr4 ||
            !rd.Sized(tag == kStr1   ? 1
                      : tag == kStr2 ? 2
                                     : 4,
                      s)) {
            error = "bad ACIS SAB header strings";
            return false;
        }
    }
    double units[3];
    for (double& u : units) {
        std::uint8_t tag;
        if (!rd.U8(tag) || tag != kDouble || !rd.F64(u)) {
            error = "bad ACIS SAB header units";
            return false;
        }
    }
    if (!std::isfinite(units[0])) {
        error = "bad ACIS SAB header units";
        return false;
    }
    // Zero or less: units not stated, taken as 1 as in SAT.
    h.mmPerUnit = units[0] > 0 ? units[0] : 1.0;
    h.resabs = units[1];

    doc.tokens.reserve(size / 6);
    std::string typeName;
    std::vector<std::uint32_t> open;
    auto fail = [&](const char* what) {
        error = std::string(what) + " in ACIS SAB record " + std::to_string(doc.records.size());
        return false;
    };
    while (rd.Left() > 0) {
        // Type name: parts (0x0E) then the last part (0x0D).
        typeName.clear();
        for (;;) {
            std::uint8_t tag;
            std::string_view part;
            if (!rd.U8(tag))
                return fail("data ends inside the type name");
            if (tag != kType && tag != kTypePart)
                return fail("garbled type name");
            if (!rd.Sized(1, part))
                return fail("data ends inside the type name");
            if (!typeName.empty())
                typeName += '-';
            typeName.append(part.data(), part.size());
            if (typeName.size() > 4096)
                return fail("garbled type name");
            if (tag == kType)
                break;
        }
        if (IsEndMarker(typeName) || IsHistoryStart(typeName))
            break;
        Record rec;
        rec.typeOff = AddText(doc, typeName);
        rec.typeInText = true;
        rec.typeLen = static_cast<std::uint32_t>(typeName.size());
        rec.kind = KindOfType(typeName);
        rec.first = static_cast<std::uint32_t>(doc.tokens.size());
        for (bool closed = false; !closed;) {
            std::uint8_t tag;
            if (!rd.U8(tag))
                return fail("data ends");
            Token t;
            std::string_view s;
            switch (tag) {
                case kByte:
                case kChar: {
                    std::uint8_t v;
                    if (!rd.U8(v))
                        return fail("data ends");
                    t.kind = Tok::Int;
                    t.i = static_cast<std::int8_t>(v);
                    break;
                }
                case kShort: {
                    std::int16_t v;
                    if (!rd.I16(v))
                        return fail("data ends");
                    t.kind = Tok::Int;
                    t.i = v;
                    break;
                }
                case kLong:
                case kEnum: {
                    std::int32_t v;
                    if (!rd.I32(v))
                        return fail("data ends");
                    t.kind = Tok::Int;
                    t.i = v;
                    t.isEnum = tag == kEnum;
                    break;
                }
                case kLong64: {
                    std::int64_t v;
                    if (!rd.I64(v))
                        return fail("data ends");
                    t.kind = Tok::Int;
                    t.i = v;
                    break;
                }
                case kFloat: {
                    float v;
                    if (!rd.F32(v))
                        return fail("data ends");
                    if (!std::isfinite(v))
                        return fail("bad number");
                    t.kind = Tok::Real;
                    t.d = v;
                    break;
                }
                case kDouble:
                case kDouble2: {
                    double v;
                    if (!rd.F64(v))
                        return fail("data ends");
                    if (!std::isfinite(v))
                        return fail("bad number");
                    t.kind = Tok::Real;
                    t.d = v;
                    break;
                }
                case kStr1:
                case kStr2:
                case kStr4:
                case kLiteral:
                    if (!rd.Sized(tag == kStr1 ? 1 : tag == kStr2 ? 2 : 4, s))
                        return fail("string runs past the end");
                    t.kind = Tok::String;
                    t.off = At(doc, s);
                    t.len = static_cast<std::uint32_t>(s.size());
                    break;
                case kTrue:
                    t.kind = Tok::True;
                    break;
                case kFalse:
                    t.kind = Tok::False;
                    break;
                case kPointer: {
                    std::int32_t v;
                    if (!rd.I32(v))
                        return fail("data ends");
                    if (v < -1)
                        return fail("bad pointer");
                    t.kind = Tok::Pointer;
                    t.i = v;
                    break;
                }
                case kPosition:
                case kVector: {
                    double v[3];
                    for (double& x : v)
                        if (!rd.F64(x) || !std::isfinite(x))
                            return fail("bad vector");
                    for (double x : v) {
                        Token n;
                        n.kind = Tok::Real;
                        n.d = x;
                        doc.tokens.push_back(n);
                    }
                    continue;
                }
                case kType:
                case kTypePart:
                    // A word inside a record (subtype names, enum-like words).
                    if (!rd.Sized(1, s))
                        return fail("data ends");
                    t.kind = Tok::Word;
                    t.off = At(doc, s);
                    t.len = static_cast<std::uint32_t>(s.size());
                    break;
                case kSubStart: {
                    t.kind = Tok::SubStart;
                    open.push_back(static_cast<std::uint32_t>(doc.tokens.size()));
                    // A definition, unless it only refers to an earlier one.
                    const unsigned char* q = rd.p_;
                    bool isRef = rd.Left() >= 5 &&
                                 (q[0] == kType || q[0] == kTypePart || q[0] == kStr1) &&
                                 q[1] == 3 && std::memcmp(q + 2, "ref", 3) == 0;
                    if (!isRef)
                        doc.subtypes.push_back(static_cast<std::uint32_t>(doc.tokens.size()));
                    break;
                }
                case kSubEnd:
                    if (open.empty() || open.back() < rec.first)
                        return fail("unbalanced subtype end");
                    open.pop_back();
                    t.kind = Tok::SubEnd;
                    break;
                case kRecordEnd:
                    closed = true;
                    continue;
                default:
                    return fail("unknown tag");
            }
            doc.tokens.push_back(t);
        }
        if (!open.empty() && open.back() >= rec.first)
            return fail("unclosed subtype");
        rec.count = static_cast<std::uint32_t>(doc.tokens.size()) - rec.first;
        doc.records.push_back(rec);
    }
    if (doc.records.empty()) {
        error = "ACIS data holds no records";
        return false;
    }
    return true;
}

}  // namespace acis
