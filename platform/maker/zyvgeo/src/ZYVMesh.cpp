#include "ZYVMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Open-addressing table of vertex indices (4 bytes a slot, at most half
// full) over one mesh's m_V; keys are the vertices' coordinates themselves,
// so a stale slot can only miss, never share a wrong vertex.
class VertexIndex {
public:
    // The index of a vertex at p, appended if the mesh has none there yet.
    // Sync must have run for this mesh since anyone else changed it.
    int VertexFor(ON_Mesh& mesh, const ON_3dPoint& p) {
        const ON_3fPoint fp(p);
        const ON_3fPoint* V = mesh.m_V.Array();
        size_t slot = Hash(fp) & m_mask;
        for (;;) {
            const int vi = m_slots[slot];
            if (vi < 0)
                break;
            if (V[vi] == fp)
                return vi;
            slot = (slot + 1) & m_mask;
        }
        const int vi = mesh.m_V.Count();
        mesh.m_V.Append(fp);
        m_slots[slot] = vi;
        m_indexed = vi + 1;
        if (++m_used * 2 > m_slots.size())
            Rehash(mesh, m_slots.size() * 2);
        return vi;
    }

private:
    static uint64_t Bits(float f) {
        if (f == 0.0f)
            f = 0.0f;  // -0 and +0 are the same location
        uint32_t u;
        memcpy(&u, &f, sizeof(u));
        return u;
    }

    static size_t Hash(const ON_3fPoint& p) {
        uint64_t h = Bits(p.x) * 0x9E3779B97F4A7C15ull;
        h ^= Bits(p.y) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= Bits(p.z) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return (size_t)h;
    }

public:
    // Brings the table up to date with the mesh: a different mesh, or one
    // that lost vertices, is indexed afresh; vertices appended by someone else
    // are added.
    void Sync(const ON_Mesh& mesh) {
        const int count = mesh.m_V.Count();
        if (m_mesh != &mesh || count < m_indexed || m_slots.empty()) {
            m_mesh = &mesh;
            size_t size = 64;
            while (size < 2 * (size_t)count + 2)
                size *= 2;
            if (m_slots.capacity() > size)
                std::vector<int>(size, -1).swap(m_slots);  // drop a previous mesh's larger table
            else
                m_slots.assign(size, -1);  // the usual small mesh: no new block
            m_mask = size - 1;
            m_used = 0;
            m_indexed = 0;
        }
        if (m_indexed < count) {
            if ((m_used + (size_t)(count - m_indexed)) * 2 > m_slots.size()) {
                size_t size = m_slots.size();
                while ((m_used + (size_t)(count - m_indexed)) * 2 > size)
                    size *= 2;
                Rehash(mesh, size);
            }
            const ON_3fPoint* V = mesh.m_V.Array();
            for (int vi = m_indexed; vi < count; vi++)
                Insert(V, vi);
            m_indexed = count;
        }
    }

private:
    // Adds vertex vi unless an equal vertex is already indexed: the lowest
    // index wins, so sharing is stable.
    void Insert(const ON_3fPoint* V, int vi) {
        size_t slot = Hash(V[vi]) & m_mask;
        while (m_slots[slot] >= 0) {
            if (V[m_slots[slot]] == V[vi])
                return;
            slot = (slot + 1) & m_mask;
        }
        m_slots[slot] = vi;
        m_used++;
    }

    void Rehash(const ON_Mesh& mesh, size_t size) {
        m_slots.assign(size, -1);
        m_mask = size - 1;
        m_used = 0;
        const ON_3fPoint* V = mesh.m_V.Array();
        for (int vi = 0; vi < m_indexed; vi++)
            Insert(V, vi);
    }

    const ON_Mesh* m_mesh = nullptr;  // compared only, never dereferenced
    int m_indexed = 0;
    size_t m_used = 0;
    size_t m_mask = 0;
    std::vector<int> m_slots;
};

// One index a thread, reached once a face: the thread-local lookup in a
// shared library is a call into the dynamic linker.
VertexIndex& ThreadIndex() {
    thread_local std::unique_ptr<VertexIndex> s_pIndex(new VertexIndex());
    return *s_pIndex;
}

}  // namespace

int ZYVMesh::AddTriangle(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1,
                         const ON_3dPoint& p2) {
    VertexIndex& index = ThreadIndex();
    index.Sync(mesh);
    const int a = index.VertexFor(mesh, p0);
    const int b = index.VertexFor(mesh, p1);
    const int c = index.VertexFor(mesh, p2);
    mesh.SetTriangle(mesh.FaceCount(), a, b, c);
    return 1;
}

int ZYVMesh::AddQuad(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1,
                     const ON_3dPoint& p2, const ON_3dPoint& p3) {
    VertexIndex& index = ThreadIndex();
    index.Sync(mesh);
    const int a = index.VertexFor(mesh, p0);
    const int b = index.VertexFor(mesh, p1);
    const int c = index.VertexFor(mesh, p2);
    const int d = index.VertexFor(mesh, p3);
    mesh.SetQuad(mesh.FaceCount(), a, b, c, d);
    return 1;
}
