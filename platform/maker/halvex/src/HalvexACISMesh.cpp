// HalvexACISMesh::MeshToSAT: polyhedral bodies as ACIS SAT text, version 700.
//
// Records of one mesh, in file order, from its first index B on:
//   lump and shell of each piece          B + 2l, B + 2l + 1
//   per face: face, loop, plane-surface,
//   then one coedge per corner            faces grouped piece by piece
//   per edge: edge, straight-curve
//   per vertex: vertex, point
// A body record comes before its first mesh. Every index is known before
// the mesh is written, so each record is formatted once, straight into the
// output buffer.
#include "HalvexACISMesh.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "SatPolyhedron.h"
#include "MeshOutput.h"
#include "winplat/strconv.h"

// One text shared by both overloads and every call. Only Finish assigns it, and only on failure.
CString HalvexACISMesh::m_strError;

CString HalvexACISMesh::GetError() { return m_strError; }

namespace {

using halvex::MeshOutputFile;
using halvex::SatPolyhedron;

// The longest record: a plane-surface with nine numbers of 24 characters.
constexpr std::size_t kMaxRecord = 512;

// Formats one record straight into the output buffer. Begin reserves kMaxRecord bytes and takes
// the cursor. The builders append, and End adds the "#\n" terminator and advances the file by what
// was written. Every record must be bracketed by Begin and End and must stay within kMaxRecord
// bytes.
class SatText {
public:
    explicit SatText(MeshOutputFile& out) : m_out(out) {}

    bool Begin() {
        if (!m_out.Reserve(kMaxRecord))
            return false;
        m_p = m_out.Cursor();
        return true;
    }
    void End() {
        *m_p++ = '#';
        *m_p++ = '\n';
        // The file's cursor has not moved since Begin, so the distance from it is the record's
        // length.
        m_out.Advance(static_cast<std::size_t>(m_p - m_out.Cursor()));
    }
    SatText& Raw(const char* s, std::size_t n) {
        std::memcpy(m_p, s, n);
        m_p += n;
        return *this;
    }
    template <std::size_t N>
    SatText& Word(const char (&s)[N]) {
        return Raw(s, N - 1);
    }
    // A pointer field: 42 is written as "$42 " and -1, the null pointer, as "$-1 ".
    SatText& Ptr(long long index) {
        *m_p++ = '$';
        m_p = std::to_chars(m_p, m_p + 24, index).ptr;
        *m_p++ = ' ';
        return *this;
    }
    // to_chars without a format gives the shortest text that reads back to the same double, so 0.1
    // is written as "0.1".
    SatText& Num(double v) {
        m_p = std::to_chars(m_p, m_p + 32, v).ptr;
        *m_p++ = ' ';
        return *this;
    }
    SatText& Nums(const double* v) { return Num(v[0]).Num(v[1]).Num(v[2]); }

private:
    MeshOutputFile& m_out;
    char* m_p = nullptr;
};

// Record indices of one mesh written from `base` on.
struct Layout {
    // base is the mesh's first record (its first lump), faces its first face record, edges and
    // vertices the first of those blocks, and end one past the mesh's last record.
    long long base = 0, faces = 0, edges = 0, vertices = 0, end = 0;
    std::vector<long long> faceRecord;    // by face
    std::vector<int> order;               // faces piece by piece
    std::vector<long long> coedgeRecord;  // by coedge

    // For faceLump {1,0,1} with two lumps, the counts give start [0,1,2], the prefix sums give
    // [0,1,3], and order becomes {1,0,2}. Each face then takes 3 + n records (face, loop,
    // plane-surface, n coedges). A triangle at record 3 fills 3..8.
    void Plan(const SatPolyhedron& p, long long first) {
        base = first;
        const int nF = p.FaceCount();
        // Faces grouped by piece, each piece in mesh order (a counting sort).
        std::vector<int> start(static_cast<std::size_t>(p.lumpCount) + 1, 0);
        for (int f = 0; f < nF; ++f)
            ++start[p.faceLump[f] + 1];
        for (int l = 0; l < p.lumpCount; ++l)
            start[l + 1] += start[l];
        order.assign(static_cast<std::size_t>(nF), 0);
        for (int f = 0; f < nF; ++f)
            order[start[p.faceLump[f]]++] = f;

        // Each lump and its shell take two consecutive records ahead of all faces.
        faces = base + 2LL * p.lumpCount;
        faceRecord.assign(static_cast<std::size_t>(nF), 0);
        coedgeRecord.assign(p.corner.size(), 0);
        long long at = faces;
        for (int f : order) {
            faceRecord[f] = at;
            for (int c = p.faceStart[f]; c < p.faceStart[f + 1]; ++c)
                coedgeRecord[c] = at + 3 + (c - p.faceStart[f]);
            at += 3 + (p.faceStart[f + 1] - p.faceStart[f]);
        }
        edges = at;
        // Each edge is followed by its straight-curve, and each vertex by its point, hence two
        // records apiece.
        vertices = edges + 2LL * p.EdgeCount();
        end = vertices + 2LL * p.VertexCount();
    }
};

// One mesh's lumps and everything under them. `bodyRecord` owns the lumps;
// the last lump is followed by `nextLump` (-1 for none).
bool WriteMesh(SatText& t, const SatPolyhedron& p, const Layout& at, long long bodyRecord,
               long long nextLump) {
    const int nF = p.FaceCount();
    // Lumps and shells; a shell starts at its piece's first face in `order`.
    std::vector<long long> firstFace(static_cast<std::size_t>(p.lumpCount), -1);
    // Walking `order` backwards lets the earliest face of each piece be the last one stored, which
    // makes it the shell's first face.
    for (int i = nF - 1; i >= 0; --i)
        firstFace[p.faceLump[at.order[i]]] = at.faceRecord[at.order[i]];
    for (int l = 0; l < p.lumpCount; ++l) {
        const long long lump = at.base + 2LL * l;
        // A mesh's lumps are chained in order. Its last lump points to nextLump.
        const long long next = l + 1 < p.lumpCount ? lump + 2 : nextLump;
        if (!t.Begin())
            return false;
        t.Word("lump $-1 -1 $-1 ").Ptr(next).Ptr(lump + 1).Ptr(bodyRecord).End();
        if (!t.Begin())
            return false;
        t.Word("shell $-1 -1 $-1 $-1 $-1 ").Ptr(firstFace[l]).Word("$-1 ").Ptr(lump).End();
    }

    for (int i = 0; i < nF; ++i) {
        const int f = at.order[i];
        const long long face = at.faceRecord[f];
        const int lump = p.faceLump[f];
        // `order` keeps each piece's faces together, so the next face in it belongs to the same
        // shell until the piece changes. At that point the chain ends with -1.
        const long long next =
            i + 1 < nF && p.faceLump[at.order[i + 1]] == lump ? at.faceRecord[at.order[i + 1]] : -1;
        const int c0 = p.faceStart[f], n = p.faceStart[f + 1] - c0;
        const int v0 = p.corner[c0];
        // pointText holds every vertex's decimal text back to back, and vertex v's text spans
        // pointEnd[v-1] up to pointEnd[v], starting at 0 for vertex 0. The plane's root point
        // reuses the first corner's text, so it reads back to exactly that vertex.
        const std::uint32_t textStart = v0 ? p.pointEnd[v0 - 1] : 0;

        if (!t.Begin())
            return false;
        // The pointers are the next face, the loop (face+1), the piece's shell (base + 2*lump + 1)
        // and the surface (face+2).
        t.Word("face $-1 -1 $-1 ")
            .Ptr(next)
            .Ptr(face + 1)
            .Ptr(at.base + 2LL * lump + 1)
            .Word("$-1 ")
            .Ptr(face + 2)
            .Word("forward single ")
            .End();
        if (!t.Begin())
            return false;
        // The loop starts at the face's first coedge (face+3) and points back to the face.
        t.Word("loop $-1 -1 $-1 $-1 ").Ptr(face + 3).Ptr(face).End();
        if (!t.Begin())
            return false;
        t.Word("plane-surface $-1 -1 $-1 ")
            .Raw(p.pointText.data() + textStart, p.pointEnd[v0] - textStart)
            .Word(" ")
            .Nums(&p.normal[3 * static_cast<std::size_t>(f)])
            .Nums(&p.uDir[3 * static_cast<std::size_t>(f)])
            .Word("forward_v I I I I ")
            .End();
        // Coedges form a ring. For n=3, k=0, next is face+4 and previous is face+5, wrapping
        // around.
        for (int k = 0; k < n; ++k) {
            const int c = c0 + k;
            const int edge = p.coedgeEdge[c];
            // A coedge that is its own partner lies on an edge used by one face only, so its
            // partner field is null.
            const long long partner = p.partner[c] == c ? -1 : at.coedgeRecord[p.partner[c]];
            if (!t.Begin())
                return false;
            t.Word("coedge $-1 -1 $-1 ")
                .Ptr(face + 3 + (k + 1) % n)
                .Ptr(face + 3 + (k + n - 1) % n)
                .Ptr(partner)
                .Ptr(at.edges + 2LL * edge);
            // Forward when the coedge starts at the edge's start vertex, reversed when it runs
            // from the end back to the start.
            if (p.corner[c] == p.edgeStart[edge])
                t.Word("forward ");
            else
                t.Word("reversed ");
            t.Ptr(face + 1).Word("$-1 ").End();
        }
    }

    for (int e = 0; e < p.EdgeCount(); ++e) {
        const int a = p.edgeStart[e], b = p.edgeEnd[e];
        const double* pa = &p.xyz[3 * static_cast<std::size_t>(a)];
        const double* pb = &p.xyz[3 * static_cast<std::size_t>(b)];
        double d[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (double& x : d)
            x /= len;
        const long long edge = at.edges + 2LL * e;
        if (!t.Begin())
            return false;
        // The parameter runs from 0 at the start vertex to len at the end vertex along the unit
        // direction d. The curve is the next record.
        t.Word("edge $-1 -1 $-1 ")
            .Ptr(at.vertices + 2LL * a)
            .Word("0 ")
            .Ptr(at.vertices + 2LL * b)
            .Num(len)
            .Ptr(at.coedgeRecord[p.edgeCoedge[e]])
            .Ptr(edge + 1)
            .Word("forward @7 unknown ")
            .End();
        const std::uint32_t textStart = a ? p.pointEnd[a - 1] : 0;
        if (!t.Begin())
            return false;
        // The line's root is the start vertex's own text, so it passes exactly through that
        // vertex.
        t.Word("straight-curve $-1 -1 $-1 ")
            .Raw(p.pointText.data() + textStart, p.pointEnd[a] - textStart)
            .Word(" ")
            .Nums(d)
            .Word("I I ")
            .End();
    }

    for (int v = 0; v < p.VertexCount(); ++v) {
        const long long vertex = at.vertices + 2LL * v;
        const std::uint32_t textStart = v ? p.pointEnd[v - 1] : 0;
        if (!t.Begin())
            return false;
        // Each vertex points to one edge that uses it and to its point record.
        t.Word("vertex $-1 -1 $-1 ").Ptr(at.edges + 2LL * p.vertexEdge[v]).Ptr(vertex + 1).End();
        if (!t.Begin())
            return false;
        t.Word("point $-1 -1 $-1 ")
            .Raw(p.pointText.data() + textStart, p.pointEnd[v] - textStart)
            .Word(" ")
            .End();
    }
    return true;
}

// The first header line carries the body count. The strings are length-prefixed with @n. If
// localtime_r fails, the fixed fallback text stays as the date.
bool WriteHeader(MeshOutputFile& out, int bodies) {
    char date[64] = "Thu Jan 01 00:00:00 1970";
    const std::time_t now = std::time(nullptr);
    std::tm tm;
    if (localtime_r(&now, &tm))
        std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &tm);
    static const char kProduct[] = "HalvexLib ACIS Mesh";
    static const char kVersion[] = "ACIS 7.0 NT";
    char head[256];
    const int n = snprintf(head, sizeof head, "700 0 %d 0 \n@%zu %s @%zu %s @%zu %s \n%s\n", bodies,
                           sizeof kProduct - 1, kProduct, sizeof kVersion - 1, kVersion,
                           std::strlen(date), date, "1 9.9999999999999995e-07 1e-10 ");
    return out.Write(head, static_cast<std::size_t>(n));
}

// The meshes' bodies into one file; false with a text.
bool WriteSat(const ON_Mesh* const* meshes, int count, const CString& path, bool weld,
              bool bodyPerMesh, std::string& error) {
    // `shown` is the UTF-8 path used in messages; `native` is what the file system opens.
    const std::string shown = winplat::ToUtf8(path.GetString());
    const std::string native = winplat::ToNativePath(path.GetString());
    if (native.empty()) {
        error = "Cannot write the SAT file: the path is empty";
        return false;
    }
    if (count == 0) {
        error = "Cannot write " + shown + ": there is no mesh to write";
        return false;
    }

    MeshOutputFile out;
    if (!out.Open(native, shown)) {
        error = out.Error();
        return false;
    }
    // One body per mesh, or a single body for the whole list.
    if (!WriteHeader(out, bodyPerMesh ? count : 1)) {
        error = out.Error();
        return false;
    }
    SatText text(out);
    SatPolyhedron polyhedron;
    Layout layout;
    // Record indices run on across meshes. `body` stays on the first mesh's body when there is one
    // body.
    long long next = 0;  // the next free record index
    long long body = -1;
    for (int m = 0; m < count; ++m) {
        std::string fault;
        if (!halvex::BuildSatPolyhedron(*meshes[m], weld, polyhedron, fault)) {
            error = "Cannot write " + shown + ": mesh " + std::to_string(m) + " " + fault;
            return false;
        }
        if (polyhedron.FaceCount() == 0) {
            error = "Cannot write " + shown + ": mesh " + std::to_string(m) +
                    " has no face with an area";
            return false;
        }
        const bool newBody = bodyPerMesh || m == 0;
        if (newBody)
            body = next++;
        // Every index of the mesh is fixed before anything is written, so forward pointers such as
        // a lump's first face are already known.
        layout.Plan(polyhedron, next);
        // Record pointers must fit in an int, so a file needing more records is refused before the
        // mesh is written.
        if (layout.end > INT_MAX) {
            error =
                "Cannot write " + shown + ": the meshes need more records than a SAT file holds";
            return false;
        }
        if (newBody) {
            if (!text.Begin()) {
                error = out.Error();
                return false;
            }
            // The body's first lump is the first record of this mesh.
            text.Word("body $-1 -1 $-1 ").Ptr(layout.base).Word("$-1 $-1 ").End();
        }
        // Within one body the last lump of a mesh leads on to the next mesh's.
        const bool more = !bodyPerMesh && m + 1 < count;
        // In one body, the next mesh has no body record of its own, so its first lump lands
        // exactly at layout.end, which this mesh's last lump points to.
        if (!WriteMesh(text, polyhedron, layout, body, more ? layout.end : -1)) {
            error = out.Error();
            return false;
        }
        next = layout.end;
    }
    static const char kEnd[] = "End-of-ACIS-data\n";
    // Commit follows the end marker. Any earlier return leaves the file uncommitted.
    if (!out.Write(kEnd, sizeof kEnd - 1) || !out.Commit()) {
        error = out.Error();
        return false;
    }
    return true;
}

// The hook sees both outcomes, with the native path and whether the write succeeded.
int Finish(bool ok, const std::string& error, CString& text, const CString& path) {
    if (!ok)
        text = winplat::FromUtf8(error).c_str();
    if (halvex::AfterSatWriteHook())
        halvex::AfterSatWriteHook()(winplat::ToNativePath(path.GetString()), ok);
    return ok ? 1 : 0;
}

// Both options accept only 0 or 1.
bool CheckOption(int value, const char* what, std::string& error) {
    if (value == 0 || value == 1)
        return true;
    error = std::string("Unknown ") + what + " option " + std::to_string(value);
    return false;
}

}  // namespace

// A single mesh always makes one body, so bodyPerMesh is passed as false. A bad option makes `ok`
// false, and WriteSat is skipped by short-circuit, keeping the option's error text.
int HalvexACISMesh::MeshToSAT(const ON_Mesh& mesh, CString path, int vertexOption) {
    std::string error;
    bool ok = CheckOption(vertexOption, "vertex", error);
    try {
        const ON_Mesh* list[1] = {&mesh};
        ok = ok && WriteSat(list, 1, path, vertexOption == kWeldVertices, false, error);
    } catch (const std::bad_alloc&) {
        ok = false;
        error = "Not enough memory to write " + winplat::ToUtf8(path.GetString());
    }
    return Finish(ok, error, m_strError, path);
}

int HalvexACISMesh::MeshToSAT(const ON_ClassArray<ON_Mesh>& meshes, CString path, int vertexOption,
                              int bodyOption) {
    std::string error;
    bool ok = CheckOption(vertexOption, "vertex", error) && CheckOption(bodyOption, "body", error);
    try {
        // A failed allocation while collecting the pointers is caught below like one inside
        // WriteSat.
        std::vector<const ON_Mesh*> list;
        for (int m = 0; m < meshes.Count(); ++m)
            list.push_back(&meshes[m]);
        // An empty list reaches WriteSat with a count of 0 and fails there with its own message.
        ok = ok && WriteSat(list.data(), meshes.Count(), path, vertexOption == kWeldVertices,
                            bodyOption == kBodyPerMesh, error);
    } catch (const std::bad_alloc&) {
        ok = false;
        error = "Not enough memory to write " + winplat::ToUtf8(path.GetString());
    }
    return Finish(ok, error, m_strError, path);
}
