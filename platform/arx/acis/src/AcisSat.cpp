// SAT text into the record model.
#include "acis/AcisRecords.h"
#include "AcisSink.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace acis {

namespace {

// Space characters, looked up rather than compared one by one: the lexer
// tests every byte of the file.
struct SpaceTable {
    bool is[256] = {};
    SpaceTable() {
        for (unsigned char c : {' ', '\n', '\r', '\t', '\f', '\v'})
            is[c] = true;
    }
};
const SpaceTable kSpace;

// A whole decimal number of at most 18 digits (no overflow possible), with an
// optional sign; false for anything else.
bool ParseInt(const char* b, const char* e, std::int64_t& v) {
    bool neg = false;
    if (b < e && (*b == '-' || *b == '+'))
        neg = *b++ == '-';
    if (b == e || e - b > 18)
        return false;
    std::int64_t x = 0;
    for (; b < e; ++b) {
        unsigned d = static_cast<unsigned char>(*b) - '0';
        if (d > 9)
            return false;
        x = x * 10 + d;
    }
    v = neg ? -x : x;
    return true;
}

class SatLexer {
public:
    SatLexer(const char* data, std::size_t size) : p_(data), end_(data + size) {}

    bool AtEnd() const { return p_ >= end_; }
    const char* Pos() const { return p_; }

    void SkipSpace() {
        while (p_ < end_ && IsSpace(*p_))
            ++p_;
    }
    void SkipBlanks() {  // within a line
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r'))
            ++p_;
    }
    void SkipLine() {
        while (p_ < end_ && *p_ != '\n')
            ++p_;
        if (p_ < end_)
            ++p_;
    }
    bool AtLineEnd() {
        SkipBlanks();
        return p_ >= end_ || *p_ == '\n';
    }

    // The next whitespace-delimited word (no side effects on failure).
    std::string_view Word() {
        SkipSpace();
        const char* s = p_;
        while (p_ < end_ && !IsSpace(*p_))
            ++p_;
        return std::string_view(s, static_cast<std::size_t>(p_ - s));
    }

    // A header string: "@n text" or "n text" (older files), n bytes after one space.
    bool HeaderString() {
        SkipBlanks();
        if (p_ < end_ && *p_ == '@')
            ++p_;
        std::int64_t n;
        if (!Integer(n) || n < 0)
            return false;
        if (p_ < end_ && *p_ == ' ')
            ++p_;
        if (n > end_ - p_)
            return false;
        p_ += n;
        return true;
    }

    // An integer up to the next space, '#' or the end.
    bool Integer(std::int64_t& v) {
        const char* e = p_;
        while (e < end_ && !IsSpace(*e) && *e != '#')
            ++e;
        if (!ParseInt(p_, e, v))
            return false;
        p_ = e;
        return true;
    }

    static bool IsSpace(char c) { return kSpace.is[static_cast<unsigned char>(c)]; }

    const char* p_;
    const char* end_;
};

bool ParseNumber(std::string_view w, Token& t) {
    const char* b = w.data();
    const char* e = b + w.size();
    if (b == e)
        return false;
    char c = *b;
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'))
        return false;
    // Whole numbers first; anything else is read as a floating number.
    std::int64_t v;
    if (ParseInt(b, e, v)) {
        t.kind = Tok::Int;
        t.i = v;
        return true;
    }
    if (c == '+')
        ++b;
    double d;
    auto rd = std::from_chars(b, e, d);
    if (rd.ec != std::errc() || rd.ptr != e || !std::isfinite(d))
        return false;
    t.kind = Tok::Real;
    t.d = d;
    return true;
}

// The header: the version line, and from the product line on (where the
// version writes them) product, units and the entity-id line.
bool ReadHeader(SatLexer& lx, Header& h, std::string& error) {
    // First line: version, record count, body count, flags.
    Token t;
    std::string_view w = lx.Word();
    if (!ParseNumber(w, t) || t.kind != Tok::Int || t.i < 1 || t.i > 1000000) {
        error = "not ACIS SAT data: no version number";
        return false;
    }
    h.version = static_cast<int>(t.i);
    int* rest[] = {&h.recordCount, &h.bodyCount, &h.flags};
    for (int* field : rest) {
        if (lx.AtLineEnd())
            break;
        std::string_view v = lx.Word();
        Token n;
        if (!ParseNumber(v, n) || n.kind != Tok::Int) {
            error = "not ACIS SAT data: bad header line";
            return false;
        }
        *field = static_cast<int>(n.i);
    }
    lx.SkipLine();
    // The product line starts with a string length; records start with a
    // letter or "-n".
    lx.SkipSpace();
    if (lx.AtEnd() || !(*lx.p_ == '@' || (*lx.p_ >= '0' && *lx.p_ <= '9')))
        return true;
    for (int k = 0; k < 3 && !lx.AtLineEnd(); ++k)
        if (!lx.HeaderString()) {
            error = "bad ACIS header: product line";
            return false;
        }
    lx.SkipLine();
    double units[3] = {1.0, 1e-6, 1e-10};
    for (int k = 0; k < 3 && !lx.AtLineEnd(); ++k) {
        Token n;
        if (!ParseNumber(lx.Word(), n)) {
            error = "bad ACIS header: units line";
            return false;
        }
        units[k] = TokenNumber(n);
    }
    lx.SkipLine();
    if (!std::isfinite(units[0])) {
        error = "bad ACIS header: units";
        return false;
    }
    // Meshing tools write -1 for "units not stated": taken as 1, as drawings state.
    h.mmPerUnit = units[0] > 0 ? units[0] : 1.0;
    h.resabs = units[1];
    // The entity-id line of later versions: "T @77 ..." or "F ...".
    lx.SkipSpace();
    if (lx.end_ - lx.p_ >= 2 && (*lx.p_ == 'T' || *lx.p_ == 'F') && lx.p_[1] == ' ')
        lx.SkipLine();
    return true;
}

// A record's type, after its optional number "-n" (which must count the
// records so far). Empty, with `error` set, on bad data.
std::string_view ReadType(SatLexer& lx, std::size_t records, std::string& error) {
    std::string_view type = lx.Word();
    if (type.size() > 1 && type[0] == '-' && type[1] >= '0' && type[1] <= '9') {
        std::int64_t n;
        auto r = std::from_chars(type.data() + 1, type.data() + type.size(), n);
        if (r.ec != std::errc() || r.ptr != type.data() + type.size() ||
            n != static_cast<std::int64_t>(records)) {
            error = "ACIS record number out of sequence near record " + std::to_string(records);
            return {};
        }
        type = lx.Word();
    }
    if (type.empty())
        error = "ACIS data ends inside a record";
    return type;
}

// One value of a record into the sink, `closed` set at its '#'. The reason
// on bad data, else null.
const char* ReadValue(SatLexer& lx, RecordSink& sink, bool& closed) {
    const char c = *lx.p_;
    Token tok;
    switch (c) {
        case '#':
            ++lx.p_;
            closed = true;
            return nullptr;
        case '@': {
            ++lx.p_;
            std::int64_t n;
            if (!lx.Integer(n) || n < 0 || lx.AtEnd() || !SatLexer::IsSpace(*lx.p_))
                return "bad string";
            ++lx.p_;
            if (n > lx.end_ - lx.p_)
                return "string runs past the end of the data";
            tok.kind = Tok::String;
            tok.off = sink.At(std::string_view(lx.p_, static_cast<std::size_t>(n)));
            tok.len = static_cast<std::uint32_t>(n);
            lx.p_ += n;
            break;
        }
        case '$': {
            ++lx.p_;
            std::int64_t n;
            if (!lx.Integer(n) || n < -1 ||
                (!lx.AtEnd() && !SatLexer::IsSpace(*lx.p_) && *lx.p_ != '#'))
                return "bad pointer";
            tok.kind = Tok::Pointer;
            tok.i = n;
            break;
        }
        case '{': {
            ++lx.p_;
            // A definition, unless it only refers to an earlier one.
            SatLexer peek = lx;
            sink.OpenSubtype(peek.Word() != "ref");
            return nullptr;
        }
        case '}':
            ++lx.p_;
            return sink.CloseSubtype() ? nullptr : "unbalanced }";
        default: {
            std::string_view word = lx.Word();
            if (ParseNumber(word, tok)) {
            } else if (int b = LogicalWord(word); b >= 0) {
                tok.kind = b ? Tok::True : Tok::False;
            } else {
                tok.kind = Tok::Word;
                tok.off = sink.At(word);
                tok.len = static_cast<std::uint32_t>(word.size());
            }
        }
    }
    sink.Add(tok);
    return nullptr;
}

}  // namespace

bool StartsAcisData(const char* head, std::size_t size, bool wholeFile, std::string& error) {
    if (size == 0) {
        error = "no ACIS data";
        return false;
    }
    if (IsSab(head, size))
        return true;
    SatLexer lx(head, size);
    lx.SkipSpace();
    const char* b = lx.Pos();
    const char* e = b;
    while (e < lx.end_ && !SatLexer::IsSpace(*e))
        ++e;
    std::int64_t v = 0;
    const bool ended = e < lx.end_ || wholeFile;
    if (!ended || !ParseInt(b, e, v) || v < 1 || v > 1000000) {
        error = "not ACIS data: neither the SAB signature nor a SAT version number";
        return false;
    }
    return true;
}

namespace {

bool TokeniseSat(const char* data, std::size_t size, Document& doc, std::string& error) {
    doc = Document();
    doc.source = data;
    if (size >= 0xFFFFFFF0u) {
        error = "ACIS data too large";
        return false;
    }
    SatLexer lx(data, size);
    if (!ReadHeader(lx, doc.header, error))
        return false;
    doc.tokens.reserve(size / 6);
    doc.records.reserve(size / 32);
    RecordSink sink(doc);
    for (;;) {
        lx.SkipSpace();
        if (lx.AtEnd())
            break;
        const std::string_view type = ReadType(lx, sink.RecordCount(), error);
        if (type.empty())
            return false;
        if (IsEndMarker(type) || IsHistoryStart(type))
            break;
        const char c0 = type[0];
        if (!((c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z') || c0 == '_')) {
            error = "garbled ACIS record " + std::to_string(sink.RecordCount());
            return false;
        }
        sink.Begin(type, true);
        for (bool closed = false; !closed;) {
            lx.SkipSpace();
            if (lx.AtEnd()) {
                error = "ACIS data ends inside record " + std::to_string(sink.RecordCount());
                return false;
            }
            if (const char* why = ReadValue(lx, sink, closed)) {
                error = std::string(why) + " in ACIS record " + std::to_string(sink.RecordCount());
                return false;
            }
        }
        if (!sink.End()) {
            error = "unclosed { in ACIS record " + std::to_string(sink.RecordCount());
            return false;
        }
    }
    if (doc.records.empty()) {
        error = "ACIS data holds no records";
        return false;
    }
    return true;
}

}  // namespace

Expected<Document> ReadSat(const char* data, std::size_t size) {
    Document doc;
    std::string error;
    if (!TokeniseSat(data, size, doc, error))
        return Expected<Document>::Failure(error);
    return doc;
}

}  // namespace acis
