#include "opennurbs_mesh.h"
#include "opennurbs_textlog.h"

#include <utility>

ON_Mesh::ON_Mesh() {}

ON_Mesh::ON_Mesh(int initial_face_array_capacity, int initial_vertex_array_capacity,
                 bool has_vertex_normals, bool has_texture_coordinates) {
    if (initial_face_array_capacity > 0)
        m_F.SetCapacity(initial_face_array_capacity);
    if (initial_vertex_array_capacity > 0) {
        m_V.SetCapacity(initial_vertex_array_capacity);
        if (has_vertex_normals)
            m_N.SetCapacity(initial_vertex_array_capacity);
    }
}

ON_Mesh::ON_Mesh(const ON_Mesh& src)
    : ON_Geometry(src), m_V(src.m_V), m_F(src.m_F), m_N(src.m_N), m_FN(src.m_FN), m_C(src.m_C) {}

ON_Mesh& ON_Mesh::operator=(const ON_Mesh& src) {
    if (this != &src) {
        ON_Geometry::operator=(src);
        m_V = src.m_V;
        m_F = src.m_F;
        m_N = src.m_N;
        m_FN = src.m_FN;
        m_C = src.m_C;
    }
    return *this;
}

ON_Mesh::ON_Mesh(ON_Mesh&& src) noexcept
    : ON_Geometry(src),
      m_V(std::move(src.m_V)),
      m_F(std::move(src.m_F)),
      m_N(std::move(src.m_N)),
      m_FN(std::move(src.m_FN)),
      m_C(std::move(src.m_C)) {}

ON_Mesh& ON_Mesh::operator=(ON_Mesh&& src) noexcept {
    if (this != &src) {
        ON_Geometry::operator=(src);
        m_V = std::move(src.m_V);
        m_F = std::move(src.m_F);
        m_N = std::move(src.m_N);
        m_FN = std::move(src.m_FN);
        m_C = std::move(src.m_C);
    }
    return *this;
}

ON_Mesh::~ON_Mesh() {}

void ON_Mesh::Destroy() {
    m_V.Destroy();
    m_F.Destroy();
    m_N.Destroy();
    m_FN.Destroy();
    m_C.Destroy();
}

bool ON_Mesh::IsValid(ON_TextLog* text_log) const {
    const int face_count = FaceCount();
    const int vertex_count = VertexCount();
    if (face_count < 1) {
        if (text_log)
            text_log->Print("ON_Mesh.m_F.Count() < 1 (should be at least 1).\n");
        return false;
    }
    if (vertex_count < 3) {
        if (text_log)
            text_log->Print("ON_Mesh.m_V.Count() < 3 (should be at least 3).\n");
        return false;
    }
    if (m_N.Count() > 0 && m_N.Count() != vertex_count) {
        if (text_log)
            text_log->Print("ON_Mesh.m_N.Count() = %d (should be 0 or %d=vertex_count).\n",
                            m_N.Count(), vertex_count);
        return false;
    }
    if (m_FN.Count() > 0 && m_FN.Count() != face_count) {
        if (text_log)
            text_log->Print("ON_Mesh.m_FN.Count() = %d (should be 0 or %d=face_count).\n",
                            m_FN.Count(), face_count);
        return false;
    }
    for (int fi = 0; fi < face_count; fi++) {
        if (!m_F[fi].IsValid(vertex_count)) {
            if (text_log) {
                const int* vi = m_F[fi].vi;
                text_log->Print(
                    "ON_Mesh.m_F[%d].vi[] = (%d,%d,%d,%d) is not valid (vertex_count = %d).\n", fi,
                    vi[0], vi[1], vi[2], vi[3], vertex_count);
            }
            return false;
        }
    }
    for (int vi = 0; vi < vertex_count; vi++) {
        if (!m_V[vi].IsValid()) {
            if (text_log)
                text_log->Print("ON_Mesh.m_V[%d] = (%g,%g,%g) is not valid.\n", vi, m_V[vi].x,
                                m_V[vi].y, m_V[vi].z);
            return false;
        }
    }
    return true;
}

void ON_Mesh::Dump(ON_TextLog& text_log) const {
    text_log.Print("ON_Mesh: vertex count = %d  face count = %d (%d triangles, %d quads)\n",
                   VertexCount(), FaceCount(), TriangleCount(), QuadCount());
}

unsigned int ON_Mesh::SizeOf() const {
    return (unsigned int)(sizeof(*this) + m_V.SizeOfArray() + m_F.SizeOfArray() +
                          m_N.SizeOfArray() + m_FN.SizeOfArray() + m_C.SizeOfArray());
}

bool ON_Mesh::GetBBox(double* boxmin, double* boxmax, bool bGrowBox) const {
    const int n = m_V.Count();
    if (n <= 0)
        return bGrowBox && boxmin[0] <= boxmax[0] && boxmin[1] <= boxmax[1] &&
               boxmin[2] <= boxmax[2];
    double lo[3] = {m_V[0].x, m_V[0].y, m_V[0].z};
    double hi[3] = {lo[0], lo[1], lo[2]};
    for (int i = 1; i < n; i++)
        for (int k = 0; k < 3; k++) {
            const double c = m_V[i][k];
            if (c < lo[k])
                lo[k] = c;
            else if (c > hi[k])
                hi[k] = c;
        }
    const bool grow =
        bGrowBox && boxmin[0] <= boxmax[0] && boxmin[1] <= boxmax[1] && boxmin[2] <= boxmax[2];
    for (int k = 0; k < 3; k++) {
        boxmin[k] = (grow && boxmin[k] < lo[k]) ? boxmin[k] : lo[k];
        boxmax[k] = (grow && boxmax[k] > hi[k]) ? boxmax[k] : hi[k];
    }
    return true;
}

bool ON_Mesh::Transform(const ON_Xform& xform) {
    if (!xform.IsValid())
        return false;
    const int vcount = m_V.Count();
    for (int i = 0; i < vcount; i++)
        m_V[i] = xform * ON_3dPoint(m_V[i]);

    if (m_N.Count() > 0) {
        // Normals go through the inverse transpose of the linear part.
        ON_Xform nx(xform);
        nx.m_xform[0][3] = nx.m_xform[1][3] = nx.m_xform[2][3] = 0.0;
        nx.m_xform[3][0] = nx.m_xform[3][1] = nx.m_xform[3][2] = 0.0;
        nx.m_xform[3][3] = 1.0;
        if (nx.Invert()) {
            nx.Transpose();
            for (int i = 0; i < m_N.Count(); i++) {
                ON_3dVector n = nx * ON_3dVector(m_N[i]);
                n.Unitize();
                m_N[i] = n;
            }
        } else
            m_N.Destroy();
    }
    if (m_FN.Count() > 0)
        ComputeFaceNormals();
    return true;
}

bool ON_Mesh::SetVertex(int vertex_index, const ON_3dPoint& vertex_location) {
    return SetVertex(vertex_index, ON_3fPoint(vertex_location));
}

bool ON_Mesh::SetVertex(int vertex_index, const ON_3fPoint& vertex_location) {
    const int n = m_V.Count();
    if (vertex_index < 0 || vertex_index > n)
        return false;
    if (vertex_index == n)
        m_V.Append(vertex_location);
    else
        m_V[vertex_index] = vertex_location;
    return true;
}

bool ON_Mesh::SetVertexNormal(int vertex_index, const ON_3dVector& unit_normal) {
    const int n = m_N.Count();
    if (vertex_index < 0 || vertex_index > n)
        return false;
    if (vertex_index == n)
        m_N.Append(ON_3fVector(unit_normal));
    else
        m_N[vertex_index] = ON_3fVector(unit_normal);
    return true;
}

bool ON_Mesh::SetTriangle(int face_index, int a, int b, int c) {
    return SetQuad(face_index, a, b, c, c);
}

bool ON_Mesh::SetQuad(int face_index, int a, int b, int c, int d) {
    const int n = m_F.Count();
    if (face_index < 0 || face_index > n)
        return false;
    ON_MeshFace& f = (face_index == n) ? m_F.AppendNew() : m_F[face_index];
    f.vi[0] = a;
    f.vi[1] = b;
    f.vi[2] = c;
    f.vi[3] = d;
    return true;
}

int ON_Mesh::TriangleCount() const {
    int count = 0;
    for (int i = 0; i < m_F.Count(); i++)
        if (m_F[i].vi[2] == m_F[i].vi[3])
            count++;
    return count;
}

int ON_Mesh::QuadCount() const { return m_F.Count() - TriangleCount(); }

int ON_Mesh::InvalidFaceCount() const {
    int count = 0;
    for (int i = 0; i < m_F.Count(); i++)
        if (!m_F[i].IsValid(m_V.Count()))
            count++;
    return count;
}

bool ON_Mesh::HasVertexNormals() const { return m_N.Count() > 0 && m_N.Count() == m_V.Count(); }

bool ON_Mesh::HasFaceNormals() const { return m_FN.Count() > 0 && m_FN.Count() == m_F.Count(); }

bool ON_Mesh::HasVertexColors() const { return m_C.Count() > 0 && m_C.Count() == m_V.Count(); }

bool ON_Mesh::ComputeFaceNormal(int face_index) {
    if (face_index < 0 || face_index >= m_F.Count() || face_index >= m_FN.Count())
        return false;
    const ON_MeshFace& f = m_F[face_index];
    if (!f.IsValid(m_V.Count())) {
        m_FN[face_index] = ON_3fVector(0.0f, 0.0f, 0.0f);
        return false;
    }
    // The diagonals' cross product serves triangles (vi[2]==vi[3]) and quads.
    const ON_3dVector a = ON_3dPoint(m_V[f.vi[2]]) - ON_3dPoint(m_V[f.vi[0]]);
    const ON_3dVector b = ON_3dPoint(m_V[f.vi[3]]) - ON_3dPoint(m_V[f.vi[1]]);
    ON_3dVector n = f.IsTriangle()
                        ? ON_CrossProduct(ON_3dPoint(m_V[f.vi[1]]) - ON_3dPoint(m_V[f.vi[0]]), a)
                        : ON_CrossProduct(a, b);
    const bool rc = n.Unitize();
    m_FN[face_index] = ON_3fVector(n);
    return rc;
}

bool ON_Mesh::ComputeFaceNormals() {
    const int fcount = m_F.Count();
    m_FN.SetCapacity(fcount);
    m_FN.SetCount(fcount);
    bool rc = fcount > 0;
    for (int i = 0; i < fcount; i++)
        if (!ComputeFaceNormal(i))
            rc = false;
    return rc;
}

bool ON_Mesh::ComputeVertexNormals() {
    const int vcount = m_V.Count();
    if (vcount <= 0 || m_F.Count() <= 0)
        return false;
    if (!HasFaceNormals())
        ComputeFaceNormals();
    ON_SimpleArray<ON_3dVector> sum(vcount);
    sum.SetCount(vcount);
    sum.Zero();
    for (int fi = 0; fi < m_F.Count(); fi++) {
        const ON_MeshFace& f = m_F[fi];
        if (!f.IsValid(vcount))
            continue;
        const ON_3dVector n(m_FN[fi]);
        const int corners = f.IsTriangle() ? 3 : 4;
        for (int k = 0; k < corners; k++)
            sum[f.vi[k]] += n;
    }
    m_N.SetCapacity(vcount);
    m_N.SetCount(vcount);
    for (int i = 0; i < vcount; i++) {
        sum[i].Unitize();
        m_N[i] = sum[i];
    }
    return true;
}

void ON_Mesh::Append(const ON_Mesh& mesh) {
    const int v0 = m_V.Count();
    const int f0 = m_F.Count();
    const int vn = mesh.m_V.Count();
    const int fn = mesh.m_F.Count();
    if (vn <= 0)
        return;
    const bool bN = (v0 == 0 || HasVertexNormals()) && mesh.HasVertexNormals();
    const bool bFN = (f0 == 0 || HasFaceNormals()) && mesh.HasFaceNormals();
    const bool bThisC = HasVertexColors();
    const bool bC = bThisC && mesh.HasVertexColors();

    // Copies first: mesh may be *this.
    const ON_3fPointArray V(mesh.m_V);
    const ON_SimpleArray<ON_MeshFace> F(mesh.m_F);
    const ON_3fVectorArray N(mesh.m_N), FN(mesh.m_FN);
    const ON_SimpleArray<ON_Color> C(mesh.m_C);

    m_V.Append(vn, V.Array());
    m_F.Reserve(f0 + fn);
    for (int i = 0; i < fn; i++) {
        ON_MeshFace f = F[i];
        // Indices outside the source mesh must not land inside this one.
        for (int k = 0; k < 4; k++)
            f.vi[k] = (f.vi[k] >= 0 && f.vi[k] < vn) ? f.vi[k] + v0 : -1;
        m_F.Append(f);
    }
    if (bN)
        m_N.Append(N.Count(), N.Array());
    else
        m_N.Destroy();
    if (bFN)
        m_FN.Append(FN.Count(), FN.Array());
    else
        m_FN.Destroy();
    if (v0 == 0)
        m_C = C;
    else if (bC)
        m_C.Append(C.Count(), C.Array());
    else if (bThisC)
        m_C.Destroy();
}

bool ON_Mesh::ConvertQuadsToTriangles() {
    const int fcount = m_F.Count();
    const int quads = QuadCount();
    if (quads == 0)
        return true;
    m_F.Reserve(fcount + quads);
    for (int i = 0; i < fcount; i++) {
        ON_MeshFace& f = m_F[i];
        if (f.vi[2] == f.vi[3])
            continue;
        ON_MeshFace t;
        t.vi[0] = f.vi[0];
        t.vi[1] = f.vi[2];
        t.vi[2] = t.vi[3] = f.vi[3];
        f.vi[3] = f.vi[2];
        m_F.Append(t);
    }
    if (m_FN.Count() > 0)
        ComputeFaceNormals();
    return true;
}

void ON_Mesh::Flip() {
    for (int i = 0; i < m_F.Count(); i++)
        m_F[i].Flip();
    for (int i = 0; i < m_N.Count(); i++)
        m_N[i] = ON_3fVector(-m_N[i].x, -m_N[i].y, -m_N[i].z);
    for (int i = 0; i < m_FN.Count(); i++)
        m_FN[i] = ON_3fVector(-m_FN[i].x, -m_FN[i].y, -m_FN[i].z);
}
