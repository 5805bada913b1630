#include "opennurbs_mesh.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const unsigned char* p = (const unsigned char*)data;
    for (size_t i = 0; i < n; i++) {
        h ^= p[i];
        h *= 0x100000001B3ull;
    }
    return h;
}

uint64_t Signature(const ON_Mesh& mesh) {
    uint64_t h = 0xCBF29CE484222325ull;
    const int nv = mesh.m_V.Count(), nf = mesh.m_F.Count();
    h = Fnv(h, &nv, sizeof(nv));
    h = Fnv(h, &nf, sizeof(nf));
    if (nv > 0)
        h = Fnv(h, mesh.m_V.Array(), sizeof(ON_3fPoint) * (size_t)nv);
    if (nf > 0)
        h = Fnv(h, mesh.m_F.Array(), sizeof(ON_MeshFace) * (size_t)nf);
    return h | 1;  // never 0, the value of "not built"
}

bool LessPoint(const ON_3fPoint& a, const ON_3fPoint& b) {
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

}  // namespace

void ON_MeshTopology::Destroy() {
    m_mesh = nullptr;
    m_topv_map.SetCount(0);
    m_topv.SetCount(0);
    m_tope.SetCount(0);
    m_topf.SetCount(0);
    m_pool.SetCount(0);
    m_signature = 0;
}

bool ON_MeshTopology::IsValid() const {
    return m_mesh && m_signature != 0 && m_topv_map.Count() == m_mesh->m_V.Count() &&
           m_topf.Count() == m_mesh->m_F.Count();
}

ON_3dPoint ON_MeshTopology::TopVertexPoint(int topvi) const {
    if (!m_mesh || topvi < 0 || topvi >= m_topv.Count() || m_topv[topvi].m_v_count < 1)
        return ON_3dPoint::UnsetPoint;
    const int vi = m_topv[topvi].m_vi[0];
    if (vi < 0 || vi >= m_mesh->m_V.Count())
        return ON_3dPoint::UnsetPoint;
    return ON_3dPoint(m_mesh->m_V[vi]);
}

ON_Line ON_MeshTopology::TopEdgeLine(int topei) const {
    if (topei < 0 || topei >= m_tope.Count())
        return ON_Line(ON_3dPoint::UnsetPoint, ON_3dPoint::UnsetPoint);
    return ON_Line(TopVertexPoint(m_tope[topei].m_topvi[0]),
                   TopVertexPoint(m_tope[topei].m_topvi[1]));
}

bool ON_MeshTopology::Create(const ON_Mesh* mesh) {
    Destroy();
    if (!mesh)
        return false;
    m_mesh = mesh;
    const int nv = mesh->m_V.Count(), nf = mesh->m_F.Count();
    const ON_3fPoint* V = mesh->m_V.Array();

    // Vertices: sort by location; equal locations share one top vertex.
    std::vector<int> order(nv);
    for (int i = 0; i < nv; i++)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [V](int a, int b) { return LessPoint(V[a], V[b]); });
    m_topv_map.SetCount(nv);
    std::vector<int> topv_start;  // into order
    for (int k = 0; k < nv; k++) {
        if (k == 0 || LessPoint(V[order[k - 1]], V[order[k]]))
            topv_start.push_back(k);
        m_topv_map[order[k]] = (int)topv_start.size() - 1;
    }
    const int ntv = (int)topv_start.size();
    topv_start.push_back(nv);

    // Edges: the sides of faces with valid indices, as pairs of top vertices.
    struct Side {
        int a, b, face, k;
    };
    std::vector<Side> sides;
    sides.reserve((size_t)nf * 4);
    m_topf.SetCount(nf);
    for (int f = 0; f < nf; f++) {
        ON_MeshTopologyFace& tf = m_topf[f];
        for (int k = 0; k < 4; k++) {
            tf.m_topei[k] = -1;
            tf.m_reve[k] = 0;
        }
        const ON_MeshFace& F = mesh->m_F[f];
        bool ok = true;
        for (int k = 0; k < 4; k++)
            if (F.vi[k] < 0 || F.vi[k] >= nv)
                ok = false;
        if (!ok)
            continue;
        int tv[4];
        for (int k = 0; k < 4; k++)
            tv[k] = m_topv_map[F.vi[k]];
        const int corners = F.IsTriangle() ? 3 : 4;
        int distinct = 0;
        for (int k = 0; k < corners; k++) {
            bool seen = false;
            for (int j = 0; j < k; j++)
                if (tv[j] == tv[k])
                    seen = true;
            if (!seen)
                distinct++;
        }
        if (distinct < 3)
            continue;  // collapsed face: no edges
        for (int k = 0; k < corners; k++) {
            const int a = tv[k], b = tv[(k + 1) % corners];
            if (a == b)
                continue;  // a quad side collapsed to a point
            sides.push_back({a < b ? a : b, a < b ? b : a, f, k});
        }
    }
    std::stable_sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });

    // Pool layout: vertex lists, then each vertex's edges, then each edge's faces.
    std::vector<int> edge_of_side(sides.size());
    std::vector<int> edge_first_side;
    for (size_t s = 0; s < sides.size(); s++) {
        if (s == 0 || sides[s].a != sides[s - 1].a || sides[s].b != sides[s - 1].b)
            edge_first_side.push_back((int)s);
        edge_of_side[s] = (int)edge_first_side.size() - 1;
    }
    const int ne = (int)edge_first_side.size();
    edge_first_side.push_back((int)sides.size());

    std::vector<int> vertex_edge_count(ntv, 0);
    for (int e = 0; e < ne; e++) {
        vertex_edge_count[sides[edge_first_side[e]].a]++;
        vertex_edge_count[sides[edge_first_side[e]].b]++;
    }
    const size_t pool_size = (size_t)nv + 2 * (size_t)ne + sides.size();
    m_pool.SetCount((int)pool_size);
    int* pool = m_pool.Array();
    size_t at = 0;

    m_topv.SetCount(ntv);
    for (int t = 0; t < ntv; t++) {
        ON_MeshTopologyVertex& tv = m_topv[t];
        tv.m_v_count = topv_start[t + 1] - topv_start[t];
        tv.m_vi = pool ? pool + at : nullptr;
        for (int k = topv_start[t]; k < topv_start[t + 1]; k++)
            pool[at++] = order[k];
        std::sort(pool + (at - tv.m_v_count), pool + at);
    }
    std::vector<size_t> vertex_edge_at(ntv);
    for (int t = 0; t < ntv; t++) {
        m_topv[t].m_tope_count = 0;
        m_topv[t].m_topei = pool ? pool + at : nullptr;
        vertex_edge_at[t] = at;
        at += vertex_edge_count[t];
    }
    m_tope.SetCount(ne);
    for (int e = 0; e < ne; e++) {
        const Side& s0 = sides[edge_first_side[e]];
        ON_MeshTopologyEdge& te = m_tope[e];
        te.m_topvi[0] = s0.a;
        te.m_topvi[1] = s0.b;
        for (int v : {s0.a, s0.b})
            pool[vertex_edge_at[v] + m_topv[v].m_tope_count++] = e;
        te.m_topf_count = 0;
        te.m_topfi = pool + at;
        for (int s = edge_first_side[e]; s < edge_first_side[e + 1]; s++) {
            const int f = sides[s].face;
            bool seen = false;
            for (int j = 0; j < te.m_topf_count; j++)
                if (te.m_topfi[j] == f)
                    seen = true;
            if (!seen)
                pool[at + te.m_topf_count++] = f;
        }
        at += te.m_topf_count;
    }
    for (size_t s = 0; s < sides.size(); s++) {
        ON_MeshTopologyFace& tf = m_topf[sides[s].face];
        const int k = sides[s].k;
        tf.m_topei[k] = edge_of_side[s];
        const ON_MeshFace& F = mesh->m_F[sides[s].face];
        tf.m_reve[k] = m_topv_map[F.vi[k]] == m_tope[edge_of_side[s]].m_topvi[0] ? 0 : 1;
    }
    // a triangle's fourth side repeats its third; collapsed quad sides repeat a neighbour
    for (int f = 0; f < nf; f++) {
        ON_MeshTopologyFace& tf = m_topf[f];
        if (tf.m_topei[0] < 0 && tf.m_topei[1] < 0 && tf.m_topei[2] < 0)
            continue;
        for (int k = 0; k < 4; k++)
            if (tf.m_topei[k] < 0) {
                const int prev = (k + 3) % 4;
                tf.m_topei[k] = tf.m_topei[prev] >= 0 ? tf.m_topei[prev] : tf.m_topei[(k + 1) % 4];
                tf.m_reve[k] = tf.m_topei[prev] >= 0 ? tf.m_reve[prev] : tf.m_reve[(k + 1) % 4];
            }
    }
    m_signature = Signature(*mesh);
    return true;
}

const ON_MeshTopology& ON_Mesh::Topology() const {
    if (m_top.m_mesh != this || m_top.m_signature != Signature(*this))
        m_top.Create(this);
    return m_top;
}

void ON_Mesh::DestroyTopology() { m_top.Destroy(); }
