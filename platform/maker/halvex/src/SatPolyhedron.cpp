// Mesh to polyhedral topology in linear time: vertices and edges are shared
// through open-addressing hash tables, pieces found by union-find.
#include "SatPolyhedron.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>

#include <opennurbs.h>

namespace halvex {

namespace {

// A quad is one face when its corners lie this close to one plane; the
// reader's tolerance for a vertex on its surface is larger.
constexpr double kPlanarTolerance = 1e-7;

// A face whose doubled area is at most this fraction of its longest edge
// squared has no area at double precision.
constexpr double kDegenerateRatio = 1e-12;

// Scrambles a 64-bit key so that close keys, such as neighbouring float bit patterns or vertex
// ids, spread over the table. The tables keep only the low bits through a mask, and without mixing
// such keys would fall into runs.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// Returns the smallest power of two that is at least 16 and at least 2n, so n entries fill at most
// half the table and a mask can serve as the modulus. For n = 20 the size goes 16, 32, then 64.
std::size_t TableSize(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n)
        size <<= 1;
    return size;
}

// The weld key is the float's bit pattern, so only exactly equal coordinates weld. Negative zero
// has different bits but compares equal to zero, so it becomes positive zero first.
std::uint32_t FloatKey(float f) {
    if (f == 0.0f)
        f = 0.0f;  // -0 and +0 are one coordinate
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

struct Vec {
    double x, y, z;
};
Vec Sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len2(const Vec& a) { return Dot(a, a); }

// Used once per call. Run fills the caller's SatPolyhedron, while the id map, the weld and edge
// tables and the union-find parents live only in the builder.
class Builder {
public:
    Builder(const ON_Mesh& mesh, bool weld, SatPolyhedron& out)
        : m_mesh(mesh), m_bWeld(weld), m_out(out) {}

    bool Run(std::string& error) {
        const int nV = m_mesh.m_V.Count();
        const int nF = m_mesh.m_F.Count();
        const ON_MeshFace* faces = m_mesh.m_F.Array();
        // Every index is checked before any lookup, since VertexId indexes m_idOf and the mesh
        // without bounds. All four slots are checked even for triangles, whose fourth slot repeats
        // the third.
        for (int f = 0; f < nF; ++f)
            for (int k = 0; k < 4; ++k)
                if (faces[f].vi[k] < 0 || faces[f].vi[k] >= nV) {
                    error = "face " + std::to_string(f) + " refers to vertex " +
                            std::to_string(faces[f].vi[k]) + ", but the mesh has " +
                            std::to_string(nV) + " vertices";
                    return false;
                }

        m_idOf.assign(static_cast<std::size_t>(nV), -1);
        if (m_bWeld)
            m_vertexTable.assign(TableSize(static_cast<std::size_t>(nV)), -1);
        // Allows about two edges per face, which TableSize turns into at least four slots per
        // face. AddCoedge doubles the table once it is half full.
        m_edgeTable.assign(TableSize(static_cast<std::size_t>(nF) * 2 + 4), -1);
        // Out is emptied only after the index check passes. A failure after this point leaves it
        // partly filled.
        m_out = SatPolyhedron();
        m_out.faceStart.reserve(static_cast<std::size_t>(nF) + 1);
        m_out.faceStart.push_back(0);
        m_out.corner.reserve(static_cast<std::size_t>(nF) * 3);

        for (int f = 0; f < nF; ++f) {
            int ids[4];
            const int n = faces[f].IsTriangle() ? 3 : 4;
            for (int k = 0; k < n; ++k) {
                ids[k] = VertexId(faces[f].vi[k], error);
                if (ids[k] < 0)
                    return false;
            }
            AddMeshFace(ids, n);
        }
        // Vertices are made as faces are read, before a face may be dropped as degenerate, so some
        // vertices can end with no edge. These are removed here.
        DropUnusedVertices();
        FindLumps();
        return true;
    }

private:
    // The vertex of mesh index vi, made on first use.
    int VertexId(int vi, std::string& error) {
        // The id is cached per mesh index. With weld, different mesh indices whose coordinates
        // have equal bits share one id; without weld, each used mesh index gets its own.
        int& id = m_idOf[static_cast<std::size_t>(vi)];
        if (id >= 0)
            return id;
        const ON_3fPoint& p = m_mesh.m_V[vi];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error =
                "vertex " + std::to_string(vi) + " has a coordinate that is not a finite number";
            return -1;
        }
        if (m_bWeld) {
            const std::uint32_t key[3] = {FloatKey(p.x), FloatKey(p.y), FloatKey(p.z)};
            const std::size_t mask = m_vertexTable.size() - 1;
            std::size_t slot =
                Mix((static_cast<std::uint64_t>(key[0]) << 32 | key[1]) ^ Mix(key[2])) & mask;
            // Uses linear probing. The table has at least twice as many slots as mesh vertices and
            // holds at most one entry per vertex, so an empty slot ends the loop.
            while (m_vertexTable[slot] >= 0) {
                const int other = m_vertexTable[slot];
                // m_keys holds three keys per id in id order, since with weld every new vertex is
                // made in this branch.
                if (std::memcmp(&m_keys[3 * static_cast<std::size_t>(other)], key, sizeof key) == 0)
                    return id = other;
                slot = (slot + 1) & mask;
            }
            id = NewVertex(p);
            m_vertexTable[slot] = id;
            m_keys.insert(m_keys.end(), key, key + 3);
            return id;
        }
        return id = NewVertex(p);
    }

    // Prints each coordinate as the shortest text that reads back as the same float, and xyz keeps
    // the double parsed from that text, so the numbers and the text agree. For 0.1f the text is
    // 0.1 and xyz holds the double 0.1, not the float's value 0.100000001490116.
    int NewVertex(const ON_3fPoint& p) {
        const float c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, c[k]);
            double value = 0.0;
            std::from_chars(buf, r.ptr, value);
            if (k)
                m_out.pointText.push_back(' ');
            m_out.pointText.append(buf, r.ptr);
            m_out.xyz.push_back(value == 0.0 ? 0.0 : value);
        }
        m_out.pointEnd.push_back(static_cast<std::uint32_t>(m_out.pointText.size()));
        // Stays -1 until an edge uses the vertex; DropUnusedVertices keeps only vertices that have
        // an edge.
        m_out.vertexEdge.push_back(-1);
        return static_cast<int>(m_out.pointEnd.size()) - 1;
    }

    Vec At(int id) const {
        const double* p = &m_out.xyz[3 * static_cast<std::size_t>(id)];
        return {p[0], p[1], p[2]};
    }

    // Twice the triangle's area as a vector, or false when it has none.
    bool TriangleNormal(int a, int b, int c, Vec& n) const {
        const Vec pa = At(a), pb = At(b), pc = At(c);
        const Vec e1 = Sub(pb, pa), e2 = Sub(pc, pa), e3 = Sub(pc, pb);
        n = Cross(e1, e2);
        double longest = Len2(e1);
        if (Len2(e2) > longest)
            longest = Len2(e2);
        if (Len2(e3) > longest)
            longest = Len2(e3);
        // The cross product's length is twice the area, which equals base times height, and
        // longest is the squared longest edge. So the test asks whether the height exceeds 1e-12
        // of the longest edge, at any scale. Edges 1, 1 and 1.41 give 1 against 2e-12 and pass.
        // Coincident corners give longest 0 and fail.
        const double area2 = std::sqrt(Len2(n));
        return longest > 0.0 && area2 > kDegenerateRatio * longest;
    }

    void AddMeshFace(const int* ids, int n) {
        // Repeated corners next to each other collapse; what is left decides.
        int c[4], m = 0;
        // Drops each corner equal to the one before it, then drops trailing corners equal to the
        // first. Both 5, 5, 7, 9 and 5, 7, 9, 5 become the triangle 5, 7, 9. Fewer than three
        // corners add nothing.
        for (int k = 0; k < n; ++k)
            if (m == 0 || ids[k] != c[m - 1])
                c[m++] = ids[k];
        while (m > 1 && c[m - 1] == c[0])
            --m;
        if (m == 3) {
            AddTriangle(c[0], c[1], c[2]);
        } else if (m == 4) {
            // A quad that is not one flat, uncrossed face is split along the 0-2 diagonal, and
            // each half is judged on its own.
            if (!AddPlanarQuad(c)) {
                AddTriangle(c[0], c[1], c[2]);
                AddTriangle(c[0], c[2], c[3]);
            }
        }
    }

    void AddTriangle(int a, int b, int c) {
        Vec n;
        if (a == b || b == c || a == c || !TriangleNormal(a, b, c, n))
            return;
        const int ids[3] = {a, b, c};
        AddFace(ids, 3, n);
    }

    bool AddPlanarQuad(const int* c) {
        Vec p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = At(c[k]);
        if (c[0] == c[2] || c[1] == c[3])
            return false;
        // Newell's normal, then every corner's distance from the mean plane.
        Vec n{0, 0, 0};
        Vec mid{0, 0, 0};
        // Newell's sums give twice the projected areas and still give a usable normal when the
        // corners are not quite planar. mid is the mean of the corners.
        for (int k = 0; k < 4; ++k) {
            const Vec& a = p[k];
            const Vec& b = p[(k + 1) % 4];
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
            mid.x += a.x / 4;
            mid.y += a.y / 4;
            mid.z += a.z / 4;
        }
        const double len = std::sqrt(Len2(n));
        if (!(len > 0.0))
            return false;
        const Vec unit{n.x / len, n.y / len, n.z / len};
        // The tolerance is an absolute distance in model units, whatever the quad's size.
        for (int k = 0; k < 4; ++k)
            if (std::fabs(Dot(Sub(p[k], mid), unit)) > kPlanarTolerance)
                return false;
        // A quad that crosses itself has no diagonal inside it.
        auto inside = [&](int i) {
            Vec t1, t2;
            return TriangleNormal(c[i], c[(i + 1) % 4], c[(i + 2) % 4], t1) &&
                   TriangleNormal(c[i], c[(i + 2) % 4], c[(i + 3) % 4], t2) &&
                   Dot(t1, unit) > 0.0 && Dot(t2, unit) > 0.0;
        };
        if (!inside(0) && !inside(1))
            return false;
        AddFace(c, 4, n);
        return true;
    }

    void AddFace(const int* ids, int n, const Vec& normal) {
        const int face = m_out.FaceCount();
        const double len = std::sqrt(Len2(normal));
        const Vec unit{normal.x / len, normal.y / len, normal.z / len};
        // u along the first side, made square to the normal.
        Vec u = Sub(At(ids[1]), At(ids[0]));
        const double along = Dot(u, unit);
        u = {u.x - along * unit.x, u.y - along * unit.y, u.z - along * unit.z};
        const double ulen = std::sqrt(Len2(u));
        u = {u.x / ulen, u.y / ulen, u.z / ulen};
        m_out.normal.insert(m_out.normal.end(), {unit.x, unit.y, unit.z});
        m_out.uDir.insert(m_out.uDir.end(), {u.x, u.y, u.z});
        m_parent.push_back(face);
        for (int k = 0; k < n; ++k) {
            // A coedge's id is its position in corner, so coedge k of this face runs from ids[k]
            // to the next corner, and the last one runs back to the first.
            const int coedge = static_cast<int>(m_out.corner.size());
            m_out.corner.push_back(ids[k]);
            m_coedgeFace.push_back(face);
            AddCoedge(coedge, face, ids[k], ids[(k + 1) % n]);
        }
        m_out.faceStart.push_back(static_cast<int>(m_out.corner.size()));
    }

    void AddCoedge(int coedge, int face, int from, int to) {
        // The key is the unordered pair, so both directions of a side find the same edge, which is
        // stored from the lower vertex id to the higher.
        const int lo = from < to ? from : to;
        const int hi = from < to ? to : from;
        const std::uint64_t key =
            static_cast<std::uint64_t>(lo) << 32 | static_cast<std::uint32_t>(hi);
        // The table is grown before probing, so it is never more than half full and the probe
        // always meets an empty slot. A 16-slot table doubles to 32 on the first coedge after
        // eight edges exist.
        if (static_cast<std::size_t>(m_out.EdgeCount()) * 2 >= m_edgeTable.size())
            GrowEdgeTable();
        const std::size_t mask = m_edgeTable.size() - 1;
        std::size_t slot = Mix(key) & mask;
        int edge = -1;
        while (m_edgeTable[slot] >= 0) {
            const int e = m_edgeTable[slot];
            if (m_out.edgeStart[e] == lo && m_out.edgeEnd[e] == hi) {
                edge = e;
                break;
            }
            slot = (slot + 1) & mask;
        }
        if (edge < 0) {
            edge = m_out.EdgeCount();
            m_edgeTable[slot] = edge;
            m_out.edgeStart.push_back(lo);
            m_out.edgeEnd.push_back(hi);
            m_out.edgeCoedge.push_back(coedge);
            m_out.coedgeEdge.push_back(edge);
            // A new edge's coedge is its own partner, forming a ring of one. Each end vertex keeps
            // the first edge that reached it.
            m_out.partner.push_back(coedge);
            if (m_out.vertexEdge[lo] < 0)
                m_out.vertexEdge[lo] = edge;
            if (m_out.vertexEdge[hi] < 0)
                m_out.vertexEdge[hi] = edge;
            return;
        }
        // Into the edge's ring after its first coedge; the faces are one piece.
        const int first = m_out.edgeCoedge[edge];
        m_out.coedgeEdge.push_back(edge);
        m_out.partner.push_back(m_out.partner[first]);
        m_out.partner[first] = coedge;
        // Faces that share an edge belong to one lump, whatever their orientation or however many
        // share it.
        Union(face, m_coedgeFace[first]);
    }

    void GrowEdgeTable() {
        m_edgeTable.assign(m_edgeTable.size() * 2, -1);
        const std::size_t mask = m_edgeTable.size() - 1;
        for (int e = 0; e < m_out.EdgeCount(); ++e) {
            const std::uint64_t key = static_cast<std::uint64_t>(m_out.edgeStart[e]) << 32 |
                                      static_cast<std::uint32_t>(m_out.edgeEnd[e]);
            std::size_t slot = Mix(key) & mask;
            while (m_edgeTable[slot] >= 0)
                slot = (slot + 1) & mask;
            m_edgeTable[slot] = e;
        }
    }

    int Find(int f) {
        while (m_parent[f] != f) {
            m_parent[f] = m_parent[m_parent[f]];
            f = m_parent[f];
        }
        return f;
    }

    void Union(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return;
        // The lower root wins, so each set's root is its lowest face; FindLumps relies on this for
        // its numbering.
        if (a < b)
            m_parent[b] = a;
        else
            m_parent[a] = b;
    }

    // Corners of left-out faces only are no vertices; the rest keep their
    // order, so every edge still runs from its lower vertex to its higher.
    void DropUnusedVertices() {
        const int nV = m_out.VertexCount();
        std::vector<int> newId(static_cast<std::size_t>(nV), -1);
        int kept = 0;
        std::uint32_t textEnd = 0, from = 0;
        // Compacts in place. kept is at most v and textEnd is at most from, so every move goes
        // left and memmove copes with the overlap. from advances past dropped vertices too.
        for (int v = 0; v < nV; ++v) {
            const std::uint32_t end = m_out.pointEnd[v];
            if (m_out.vertexEdge[v] >= 0) {
                newId[v] = kept;
                if (kept != v) {
                    std::memmove(&m_out.pointText[textEnd], &m_out.pointText[from], end - from);
                    std::memmove(&m_out.xyz[3 * static_cast<std::size_t>(kept)],
                                 &m_out.xyz[3 * static_cast<std::size_t>(v)], 3 * sizeof(double));
                    m_out.vertexEdge[kept] = m_out.vertexEdge[v];
                }
                textEnd += end - from;
                m_out.pointEnd[kept] = textEnd;
                ++kept;
            }
            from = end;
        }
        if (kept == nV)
            return;
        m_out.pointText.resize(textEnd);
        m_out.pointEnd.resize(static_cast<std::size_t>(kept));
        m_out.xyz.resize(3 * static_cast<std::size_t>(kept));
        m_out.vertexEdge.resize(static_cast<std::size_t>(kept));
        // Every corner and edge end belongs to an added face, so its vertex has an edge and
        // therefore a new id.
        for (int& c : m_out.corner)
            c = newId[c];
        for (int& v : m_out.edgeStart)
            v = newId[v];
        for (int& v : m_out.edgeEnd)
            v = newId[v];
    }

    // Lumps numbered in the order of their first face.
    void FindLumps() {
        // Faces are scanned in order and each root is its set's lowest face, so lumps are numbered
        // as their first faces appear. Joined faces 0 and 1 and a lone face 2 give lumps 0, 0, 1.
        const int nF = m_out.FaceCount();
        m_out.faceLump.assign(static_cast<std::size_t>(nF), -1);
        std::vector<int> lumpOfRoot(static_cast<std::size_t>(nF), -1);
        for (int f = 0; f < nF; ++f) {
            const int root = Find(f);
            if (lumpOfRoot[root] < 0)
                lumpOfRoot[root] = m_out.lumpCount++;
            m_out.faceLump[f] = lumpOfRoot[root];
        }
    }

    const ON_Mesh& m_mesh;
    const bool m_bWeld;
    SatPolyhedron& m_out;
    std::vector<int> m_idOf;
    std::vector<int> m_vertexTable;
    std::vector<std::uint32_t> m_keys;
    std::vector<int> m_edgeTable;
    std::vector<int> m_parent;
    std::vector<int> m_coedgeFace;
};

}  // namespace

bool BuildSatPolyhedron(const ON_Mesh& mesh, bool weld, SatPolyhedron& out, std::string& error) {
    return Builder(mesh, weld, out).Run(error);
}

}  // namespace halvex
