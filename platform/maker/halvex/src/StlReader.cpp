/*
 * Reads a binary or ASCII STL file into a mesh sink, turning each facet into one triangle over
 * welded vertex indices. ReadStlFile opens and checks the path, then reads the 84-byte header to
 * choose a format: binary when 84 + 50 × count equals the file size, otherwise ASCII when the text
 * starts with "solid". Reader::ReadBinary takes corner bits straight from fixed 50-byte records.
 * Reader::ReadAscii runs a token-driven state machine over whole lines, parses coordinates in
 * place and holds facets in a small ring queue before welding. Normals stored in the file are
 * ignored in both formats.
 */
#include "StlReader.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>

#include "StlFacet.h"
#include "StlNumber.h"
#include "StlWeld.h"

namespace halvex {

namespace {

// Size of one read; ReadBinary rounds it down to whole facets, so 1048576 / 50 gives 20971 facets,
// or 1048550 bytes, per read.
constexpr std::size_t kReadChunk = 1 << 20;
// ON_Mesh counts are ints; each facet may add three vertices.
constexpr std::uint64_t kMaxFacets = std::numeric_limits<int>::max() / 3;

// Owns a descriptor and closes it on destruction, so every early return from ReadStlFile releases
// the file; a negative value is never closed.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to n bytes; fewer only at the end of the file.
ssize_t ReadFull(int fd, char* p, std::size_t n) {
    // Retries reads interrupted by a signal and stops early only when read returns 0, so a short
    // count means the end of the file and -1 means a real error with errno set.
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = ::read(fd, p + got, n - got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

// The welder's view of the sink's vertices, without a virtual call per probe.
struct SinkVertices {
    // KeyAt reads through base, so Append takes base again from the sink after every vertex it
    // adds.
    StlMeshSink& sink;
    const float* base = nullptr;
    VertexKey KeyAt(int i) const { return KeyOf(base + 3 * static_cast<std::size_t>(i)); }
    int Append(const float* xyz) {
        int index = sink.AppendVertex(xyz);
        base = sink.VertexAt(0);
        return index;
    }
};

// KeyAt copies the file's corner bytes directly into VertexKey words, which gives the right floats
// only on a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "binary STL floats are read in place as little-endian");

// ReadBinary prefetches the corners of the facet this many ahead; AddFacet keeps up to kQueue
// ASCII facets waiting to be welded.
constexpr std::size_t kAhead = 8;
constexpr std::size_t kQueue = 32;

// The bits of the three floats of one corner, straight from the file.
inline VertexKey KeyAt(const char* p) {
    VertexKey k;
    std::memcpy(k.b, p, sizeof k.b);
    return k;
}

// An all-ones exponent field means infinity or NaN, so any such word rejects the corner.
inline bool Finite(const VertexKey& k) {
    for (std::uint32_t b : k.b)
        if ((b & 0x7F800000u) == 0x7F800000u)
            return false;
    return true;
}

// Each Reader serves one file and one sink; ReadStlFile calls either ReadBinary or ReadAscii, and
// both create the welder before any corner is looked up.
class Reader {
public:
    Reader(int fd, std::uint64_t size, const std::string& shown, StlMeshSink& sink,
           std::string& error)
        : m_fd(fd), m_size(size), m_shown(shown), m_sink(sink), m_error(error) {}

    bool ReadBinary(std::uint32_t count);
    bool ReadAscii();

private:
    bool Fail(const std::string& text) {
        m_error = text;
        return false;
    }
    bool ReadFailed() { return Fail("Cannot read " + m_shown + ": " + strerror(errno)); }
    bool SyntaxError(const char* expected, const char* b, const char* e);
    bool Token(const char* b, const char* e);
    const char* Coordinate(const char* b, const char* stop);
    bool AddFacet();
    void WeldOne();

    // Each state names the token the ASCII reader expects next; kExpected is indexed by these
    // values, so its entries must stay in this order.
    enum State {
        kSolid,
        kFacetOrEnd,
        kNormal,
        kNormalValue,
        kOuter,
        kLoop,
        kVertexOrEnd,
        kVertexValue,
        kEndFacet,
        kSolidOrEof
    };

    int m_fd;
    std::uint64_t m_size;
    const std::string& m_shown;
    StlMeshSink& m_sink;
    std::string& m_error;
    std::unique_ptr<VertexWelder<SinkVertices>> m_welder;
    // Declared after m_sink, so its initializer binds a reference that is already set; the welder
    // created later keeps using this object.
    SinkVertices m_vertices{m_sink};

    State m_state = kSolid;
    // Count of values read so far for the current normal or vertex, from 0 to 3.
    int m_nValue = 0;
    // Corners finished in the current loop; a fourth "vertex" or an "endloop" before three is an
    // error.
    int m_nCorner = 0;
    // Set after "solid" and "endsolid" so that the rest of that line, the solid's name, is
    // ignored; a newline clears it.
    bool m_bSkipLine = false;
    // One-based, and counts '\n' only, for error messages.
    std::uint64_t m_nLine = 1;
    std::uint64_t m_nFacets = 0;
    // Coordinates of the current facet's corners, written in place by Coordinate.
    float m_corner[3][3];
    struct PendingFacet {
        VertexKey key[3];
    };
    // A ring buffer: slot n % kQueue holds facet n, with m_nQueued counting facets added and
    // m_nWelded counting facets sent to the sink.
    PendingFacet m_queue[kQueue];
    std::uint64_t m_nQueued = 0;
    std::uint64_t m_nWelded = 0;
};

// The caller has read the 84-byte header and checked that the file size is exactly 84 + 50 ×
// count, so any short read here means the file shrank while it was being read.
bool Reader::ReadBinary(std::uint32_t count) {
    m_sink.Reserve(count);
    // The welder's size hint is taken from the facet count, for example 1000 facets give 508.
    m_welder.reset(new VertexWelder<SinkVertices>(m_vertices, count / 2 + 8));
    // The header is skipped by offset, so the reading does not depend on where ReadStlFile's
    // header read left the file position.
    if (::lseek(m_fd, 84, SEEK_SET) != 84)
        return ReadFailed();
    constexpr std::size_t kFacetsPerChunk = kReadChunk / kBinaryFacetSize;
    std::unique_ptr<char[]> buffer(new char[kFacetsPerChunk * kBinaryFacetSize]);
    std::uint32_t done = 0;
    while (done < count) {
        std::size_t n = std::min<std::size_t>(kFacetsPerChunk, count - done);
        ssize_t got = ReadFull(m_fd, buffer.get(), n * kBinaryFacetSize);
        if (got < 0)
            return ReadFailed();
        if (static_cast<std::size_t>(got) != n * kBinaryFacetSize)
            return Fail("The file " + m_shown + " was truncated while it was read");
        const char* p = buffer.get();
        for (std::size_t i = 0; i < n; ++i, p += kBinaryFacetSize) {
            // Lookups wait on memory; start fetching those of a later facet now.
            if (i + kAhead < n)
                for (int c = 0; c < 3; ++c)
                    m_welder->Prefetch(KeyAt(p + kAhead * kBinaryFacetSize + 12 + 12 * c));
            int index[3];
            for (int c = 0; c < 3; ++c) {
                // Each record holds a 12-byte normal, which is skipped, then three 12-byte corners
                // at offsets 12, 24 and 36; the two attribute bytes at 48 are ignored.
                VertexKey key = KeyAt(p + 12 + 12 * c);
                if (!Finite(key))
                    return Fail("The file " + m_shown + " has a non-finite coordinate in facet " +
                                std::to_string(done + i + 1));
                index[c] = m_welder->IndexOf(key);
            }
            m_sink.AppendTriangle(index[0], index[1], index[2]);
        }
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

// A 256-entry lookup of the six ASCII white-space bytes, built once at static initialization.
struct SpaceTable {
    bool space[256] = {};
    SpaceTable() {
        for (unsigned char c : {' ', '\n', '\r', '\t', '\f', '\v'})
            space[c] = true;
    }
};
const SpaceTable kSpace;

inline bool IsSpace(char c) { return kSpace.space[static_cast<unsigned char>(c)]; }

// Keywords compare without regard to case; "kw" is lower case.
inline bool Is(const char* b, const char* e, const char* kw, std::size_t n) {
    // A length mismatch fails at once; an exact byte match is tried before lowercasing, and only
    // the file text is folded, so kw must already be lower case.
    if (static_cast<std::size_t>(e - b) != n)
        return false;
    if (std::memcmp(b, kw, n) == 0)
        return true;
    for (std::size_t i = 0; i < n; ++i) {
        char c = b[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kw[i])
            return false;
    }
    return true;
}
#define HALVEX_IS(kw) Is(b, e, kw, sizeof kw - 1)

// Skips a run of ' ' eight bytes at a time (indentation is most of them).
inline const char* SkipSpaces(const char* p, const char* stop) {
    // XOR with spaces makes every ' ' byte zero, so the lowest nonzero byte is the first
    // non-space: for "  ab" plus padding, ctz lies between 16 and 23 and the >> 3 gives 2.
    while (stop - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        word ^= 0x2020202020202020ull;
        if (word != 0)
            return p + (__builtin_ctzll(word) >> 3);
        p += 8;
    }
    while (p < stop && *p == ' ')
        ++p;
    return p;
}

// The end of the token at p: the first white space, found eight bytes at a
// time by looking for bytes below '!' (then checked, as control characters
// other than white space belong to tokens).
inline const char* TokenEnd(const char* p, const char* stop) {
    while (stop - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        // Marks bytes below 0x21 with their high bit; bytes of 0x80 and above are excluded by
        // ~word. The lowest mark is exact, and only that one is used.
        std::uint64_t low = (word - 0x2121212121212121ull) & ~word & 0x8080808080808080ull;
        if (low == 0) {
            p += 8;
            continue;
        }
        // A marked byte that is a control character and not white space belongs to the token, so
        // the search goes on just past it.
        p += __builtin_ctzll(low) >> 3;
        if (IsSpace(*p))
            return p;
        ++p;
    }
    while (p < stop && !IsSpace(*p))
        ++p;
    return p;
}

inline bool SameText(const char* p, const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != text[i])
            return false;
    return true;
}

// The keyword each state usually sees, in the case that writers use.
struct Keyword {
    const char* text;
    std::size_t len;
};
// Lets ReadAscii take the common exact-case keyword without searching for the token's end; the
// null entries are the two value states, which have no keyword.
const Keyword kExpected[] = {
    {"solid", 5}, {"facet", 5},  {"normal", 6}, {nullptr, 0},    {"outer", 5},
    {"loop", 4},  {"vertex", 6}, {nullptr, 0},  {"endfacet", 8}, {"solid", 5},
};

// Quotes at most 40 bytes of the offending token, with unprintable bytes shown as '?', so the
// message stays one readable line; it always returns false.
bool Reader::SyntaxError(const char* expected, const char* b, const char* e) {
    std::string found(b, std::min<std::size_t>(e - b, 40));
    for (char& c : found)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
            c = '?';
    return Fail("Syntax error in " + m_shown + " at line " + std::to_string(m_nLine) +
                ": expected " + expected + " but found \"" + found + "\"");
}

const char* Reader::Coordinate(const char* b, const char* stop) {
    // The value goes straight into the current corner slot, chosen by m_nCorner and m_nValue.
    float& value = m_corner[m_nCorner][m_nValue];
    const char* p = b;
    // ParseFloat rejects a leading '+', so it is skipped here.
    if (*p == '+')
        ++p;
    bool outOfRange = false;
    const char* q = p < stop ? ParseFloat(p, stop, value, outOfRange) : nullptr;
    // The number must end at white space or at the end of the parsed text; otherwise the whole
    // token is quoted in the error, as in "1.5x".
    if (!q || (q < stop && !IsSpace(*q))) {
        const char* e = b;
        while (e < stop && !IsSpace(*e))
            ++e;
        SyntaxError("a number", b, e);
        return nullptr;
    }
    // Rejects values beyond float's range and the inf and nan spellings that from_chars accepts.
    if (outOfRange || !std::isfinite(value)) {
        Fail("The file " + m_shown + " has a non-finite coordinate at line " +
             std::to_string(m_nLine));
        return nullptr;
    }
    // After the third value the corner is finished and the state returns to kVertexOrEnd, where
    // "endloop" checks that there are three corners.
    if (++m_nValue == 3) {
        ++m_nCorner;
        m_state = kVertexOrEnd;
    }
    return q;
}

// Facets wait in a short queue before they are welded, so that the table
// slots of their corners can be fetched meanwhile.
bool Reader::AddFacet() {
    // kMaxFacets is INT_MAX / 3, 715827882, so three vertices for each facet still fit in an int.
    if (++m_nFacets > kMaxFacets)
        return Fail("The file " + m_shown + " has too many facets");
    // When 32 facets are waiting, the oldest is welded first, which frees the slot that is about
    // to be reused and keeps facets in file order.
    if (m_nQueued - m_nWelded == kQueue)
        WeldOne();
    PendingFacet& f = m_queue[m_nQueued++ % kQueue];
    for (int c = 0; c < 3; ++c) {
        f.key[c] = KeyOf(m_corner[c]);
        m_welder->Prefetch(f.key[c]);
    }
    return true;
}

// Looks up and, where needed, adds the three corners of the oldest waiting facet, then appends its
// triangle.
void Reader::WeldOne() {
    const PendingFacet& f = m_queue[m_nWelded++ % kQueue];
    int index[3];
    for (int c = 0; c < 3; ++c)
        index[c] = m_welder->IndexOf(f.key[c]);
    m_sink.AppendTriangle(index[0], index[1], index[2]);
}

// Receives one whitespace-delimited token [b, e) and advances m_state; a false return leaves the
// message in m_error.
bool Reader::Token(const char* b, const char* e) {
    switch (m_state) {
        case kSolid:
        case kSolidOrEof:
            if (!HALVEX_IS("solid"))
                return SyntaxError("\"solid\"", b, e);
            m_bSkipLine = true;  // the solid's name
            m_state = kFacetOrEnd;
            return true;
        case kFacetOrEnd:
            if (HALVEX_IS("facet")) {
                m_state = kNormal;
                return true;
            }
            if (HALVEX_IS("endsolid")) {
                m_bSkipLine = true;
                m_state = kSolidOrEof;
                return true;
            }
            return SyntaxError("\"facet\" or \"endsolid\"", b, e);
        case kNormal:
            if (!HALVEX_IS("normal"))
                return SyntaxError("\"normal\"", b, e);
            m_state = kNormalValue;
            m_nValue = 0;
            return true;
        // Any three tokens are accepted as the normal's values.
        case kNormalValue:
            // The stored normal is not used (the corners define the facet), so
            // its three values are not even parsed.
            if (++m_nValue == 3)
                m_state = kOuter;
            return true;
        case kOuter:
            if (!HALVEX_IS("outer"))
                return SyntaxError("\"outer\"", b, e);
            m_state = kLoop;
            return true;
        case kLoop:
            if (!HALVEX_IS("loop"))
                return SyntaxError("\"loop\"", b, e);
            m_state = kVertexOrEnd;
            m_nCorner = 0;
            return true;
        case kVertexOrEnd:
            if (HALVEX_IS("vertex")) {
                if (m_nCorner == 3)
                    return Fail("The file " + m_shown +
                                " has a facet with more than 3 vertices at line " +
                                std::to_string(m_nLine));
                m_state = kVertexValue;
                m_nValue = 0;
                return true;
            }
            if (HALVEX_IS("endloop")) {
                if (m_nCorner != 3)
                    return Fail("The file " + m_shown + " has a facet with " +
                                std::to_string(m_nCorner) + " vertices at line " +
                                std::to_string(m_nLine));
                m_state = kEndFacet;
                return true;
            }
            return SyntaxError("\"vertex\" or \"endloop\"", b, e);
        case kVertexValue:
            return Coordinate(b, e) != nullptr;
        case kEndFacet:
            if (!HALVEX_IS("endfacet"))
                return SyntaxError("\"endfacet\"", b, e);
            m_state = kFacetOrEnd;
            return AddFacet();
    }
    return false;
}

// Reads in chunks of kReadChunk bytes, carrying an incomplete last line over to the start of the
// next chunk; at the end, the final state decides between success and a specific error.
bool Reader::ReadAscii() {
    // The shortest plausible facet is some 80 bytes; reserve for a typical one.
    std::size_t guess = static_cast<std::size_t>(std::min<std::uint64_t>(m_size / 200, kMaxFacets));
    m_sink.Reserve(guess);
    m_welder.reset(new VertexWelder<SinkVertices>(m_vertices, guess / 2 + 8));
    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        return ReadFailed();

    std::unique_ptr<char[]> buffer(new char[kReadChunk]);
    std::size_t kept = 0;
    bool eof = false;
    while (!eof) {
        ssize_t got = ReadFull(m_fd, buffer.get() + kept, kReadChunk - kept);
        if (got < 0)
            return ReadFailed();
        std::size_t filled = kept + static_cast<std::size_t>(got);
        // ReadFull is short only at the end of the file, so a buffer that is not full means this
        // is the last chunk.
        eof = filled < kReadChunk;
        // Parse whole lines only, so that no token is split between reads.
        std::size_t end = filled;
        if (!eof) {
            // Cuts the chunk after its last '\n' or '\r'; the bytes after it are moved to the
            // front and read again with the next chunk.
            while (end > 0 && buffer[end - 1] != '\n' && buffer[end - 1] != '\r')
                --end;
            // With no line end anywhere in a full buffer, no whole line can be parsed, so the
            // reading stops.
            if (end == 0)
                return Fail("The file " + m_shown + " has a line longer than " +
                            std::to_string(kReadChunk) + " bytes at line " +
                            std::to_string(m_nLine));
        }
        const char* p = buffer.get();
        const char* stop = p + end;
        while (p < stop) {
            char c = *p;
            if (c == ' ') {
                p = SkipSpaces(p + 1, stop);
                continue;
            }
            if (IsSpace(c)) {
                if (c == '\n') {
                    ++m_nLine;
                    m_bSkipLine = false;
                }
                ++p;
                continue;
            }
            // Jumps to the newline itself, not past it, so the branch above counts the line and
            // clears the flag.
            if (m_bSkipLine) {
                const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(stop - p));
                p = nl ? static_cast<const char*>(nl) : stop;
                continue;
            }
            // Coordinates are most of the text: parse them where they stand,
            // without first looking for the end of the token.
            if (m_state == kVertexValue) {
                p = Coordinate(p, stop);
                if (!p)
                    return false;
                continue;
            }
            const char* e = p;
            const Keyword& k = kExpected[m_state];
            // The byte after the keyword must be white space, so a longer token such as "facets"
            // still goes through TokenEnd and Token; the check stop - p > k.len keeps p[k.len]
            // inside the buffer.
            if (k.len && static_cast<std::size_t>(stop - p) > k.len && SameText(p, k.text, k.len) &&
                IsSpace(p[k.len])) {
                e = p + k.len;  // the keyword that usually comes next
            } else {
                e = TokenEnd(p, stop);
            }
            if (!Token(p, e))
                return false;
            p = e;
        }
        // The bytes after the last line end are carried over to the front of the buffer.
        kept = filled - end;
        std::memmove(buffer.get(), buffer.get() + end, kept);
    }
    // Only kSolidOrEof, reached after "endsolid", is a complete file; its waiting facets are
    // flushed before success. Another "solid" may follow, so several solids may share one file.
    switch (m_state) {
        case kSolidOrEof:
            while (m_nWelded < m_nQueued)
                WeldOne();
            return true;
        case kSolid:
            return Fail("The file " + m_shown + " has no \"solid\"");
        case kFacetOrEnd:
            return Fail("The file " + m_shown + " ends without \"endsolid\" at line " +
                        std::to_string(m_nLine));
        default:
            return Fail("The file " + m_shown + " ends in the middle of a facet at line " +
                        std::to_string(m_nLine));
    }
}

// Skips leading white space, then compares five bytes, without regard to case, with "solid".
bool StartsWithSolid(const char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && IsSpace(p[i]))
        ++i;
    const char* b = p + i;
    return n - i >= 5 && Is(b, b + 5, "solid", 5);
}

}  // namespace

// Fills error and returns false on every failure; shownPath is used only in messages, nativePath
// only for opening.
bool ReadStlFile(const std::string& nativePath, const std::string& shownPath, StlMeshSink& sink,
                 std::string& error) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below.
    Fd fd(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        int err = errno;
        if (err == ENOENT)
            error = "The file " + shownPath + " does not exist";
        else if (err == EACCES || err == EPERM)
            error = "Cannot read " + shownPath + ": permission denied";
        else
            error = "Cannot open " + shownPath + ": " + strerror(err);
        return false;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        error = "Cannot read " + shownPath + ": " + strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = "Cannot read " + shownPath + ": the path is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "Cannot read " + shownPath + ": not a regular file";
        return false;
    }
    // Back to blocking reads once the path is known to be a regular file; a failure of fcntl is
    // ignored.
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size == 0) {
        error = "The file " + shownPath + " is empty";
        return false;
    }

    // The 80-byte header plus the little-endian facet count at bytes 80 to 83.
    char head[84];
    ssize_t got = ReadFull(fd.get(), head, sizeof head);
    if (got < 0) {
        error = "Cannot read " + shownPath + ": " + strerror(errno);
        return false;
    }
    Reader reader(fd.get(), size, shownPath, sink, error);
    if (got == 84) {
        // The top byte is widened to uint32 before the shift by 24, so a byte of 0x80 or more
        // cannot overflow a signed int.
        std::uint32_t count =
            static_cast<unsigned char>(head[80]) | (static_cast<unsigned char>(head[81]) << 8) |
            (static_cast<unsigned char>(head[82]) << 16) |
            (static_cast<std::uint32_t>(static_cast<unsigned char>(head[83])) << 24);
        // An exact size match decides binary even when the header begins with "solid": a count of
        // 2 needs exactly 184 bytes.
        std::uint64_t expected = 84 + 50ull * count;
        if (expected == size) {
            if (count > kMaxFacets) {
                error = "The file " + shownPath + " has too many facets (" + std::to_string(count) +
                        ")";
                return false;
            }
            return reader.ReadBinary(count);
        }
        // Sizes that do not match are read as ASCII when the text starts with "solid"; otherwise
        // the message says whether the file is shorter or longer than its count needs.
        if (StartsWithSolid(head, sizeof head))
            return reader.ReadAscii();
        if (expected > size) {
            error = "The binary STL file " + shownPath + " is truncated: its header counts " +
                    std::to_string(count) + " facets (" + std::to_string(expected) +
                    " bytes) but the file has " + std::to_string(size) + " bytes";
        } else {
            error = "The binary STL file " + shownPath +
                    " has an inconsistent size: its header counts " + std::to_string(count) +
                    " facets (" + std::to_string(expected) + " bytes) but the file has " +
                    std::to_string(size) + " bytes";
        }
        return false;
    }
    // A file under 84 bytes can only be ASCII.
    if (StartsWithSolid(head, static_cast<std::size_t>(got)))
        return reader.ReadAscii();
    error = "The file " + shownPath + " is too short to be an STL file (" + std::to_string(size) +
            " bytes)";
    return false;
}

}  // namespace halvex
