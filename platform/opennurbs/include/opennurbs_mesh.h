#pragma once
#include "opennurbs_array.h"
#include "opennurbs_color.h"
#include "opennurbs_geometry.h"
#include "opennurbs_line.h"

// A face is four vertex indices; a triangle repeats its third: vi[2] == vi[3].
struct ON_CLASS ON_MeshFace {
    int vi[4];

    bool IsTriangle() const { return vi[2] == vi[3]; }
    bool IsQuad() const { return vi[2] != vi[3]; }
    // Indices in range, three distinct corners for a triangle, and for a quad
    // no corner repeated.
    bool IsValid(int mesh_vertex_count) const;
    // Also requires the corners to lie at distinct locations.
    bool IsValid(int mesh_vertex_count, const ON_3fPoint* V) const;
    void Flip();
    // Drops repeated corners: a quad with two equal corners becomes a
    // triangle. False when the face cannot be made valid; then it is unchanged.
    bool Repair(int mesh_vertex_count);
    bool Repair(int mesh_vertex_count, const ON_3fPoint* V);
};

class ON_Mesh;

// Mesh vertices at one location make one topological vertex.
struct ON_CLASS ON_MeshTopologyVertex {
    int m_tope_count;    // edges ending here
    const int* m_topei;  // their indices in m_tope
    int m_v_count;       // mesh vertices at this location, ascending
    const int* m_vi;
};

// One edge between two topological vertices, however many faces share it.
struct ON_CLASS ON_MeshTopologyEdge {
    int m_topvi[2];      // m_topvi[0] < m_topvi[1]
    int m_topf_count;    // faces using the edge
    const int* m_topfi;  // their indices in m_topf (= mesh face indices)
};

// The sides of one mesh face: side k runs from corner k to corner k+1
// (a triangle has three sides, m_topei[3] == m_topei[2]).
struct ON_CLASS ON_MeshTopologyFace {
    int m_topei[4];
    char m_reve[4];  // 1 when the side runs against its edge's direction
    bool IsTriangle() const { return m_topei[2] == m_topei[3] && m_topei[0] != m_topei[1]; }
    bool IsQuad() const { return m_topei[2] != m_topei[3]; }
    bool IsValid() const { return m_topei[0] >= 0; }
};

// Vertices and edges of a mesh as its shape has them: coincident vertices
// (exactly equal single-precision coordinates) join. Topological vertices
// are ordered by location (x, then y, then z); edges by their two vertex
// indices. A face whose corners collapse to fewer than three locations gets
// m_topei[0] == -1 and no edges. Built by ON_Mesh::Topology.
class ON_CLASS ON_MeshTopology {
public:
    ON_MeshTopology() {}
    // Copies come out empty: the pointers belong to one mesh.
    ON_MeshTopology(const ON_MeshTopology&) {}
    ON_MeshTopology& operator=(const ON_MeshTopology&) { return *this; }

    bool Create(const ON_Mesh* mesh);
    void Destroy();
    bool IsValid() const;

    int TopVertexCount() const { return m_topv.Count(); }
    int TopEdgeCount() const { return m_tope.Count(); }
    int TopFaceCount() const { return m_topf.Count(); }
    // The location of the first mesh vertex of topological vertex topvi; the
    // unset point out of range.
    ON_3dPoint TopVertexPoint(int topvi) const;
    // From the point of m_topvi[0] to that of m_topvi[1]; unset out of range.
    ON_Line TopEdgeLine(int topei) const;

    const ON_Mesh* m_mesh = nullptr;
    ON_SimpleArray<int> m_topv_map;  // mesh vertex index -> topological vertex
    ON_SimpleArray<ON_MeshTopologyVertex> m_topv;
    ON_SimpleArray<ON_MeshTopologyEdge> m_tope;
    ON_SimpleArray<ON_MeshTopologyFace> m_topf;

private:
    friend class ON_Mesh;
    ON_SimpleArray<int> m_pool;          // storage behind the m_vi/m_topei/m_topfi pointers
    unsigned long long m_signature = 0;  // mesh content it was built from
};

// Polygon mesh with single-precision vertices (12 bytes each) and four-index
// faces (16 bytes each). Optional arrays m_N, m_C hold one entry per vertex
// and m_FN one per face when they are not empty.
class ON_CLASS ON_Mesh : public ON_Geometry {
public:
    ON_Mesh();
    ON_Mesh(int initial_face_array_capacity, int initial_vertex_array_capacity,
            bool has_vertex_normals, bool has_texture_coordinates);
    ON_Mesh(const ON_Mesh& src);
    ON_Mesh& operator=(const ON_Mesh& src);
    // Take the arrays without copying them; the source is left empty.
    ON_Mesh(ON_Mesh&& src) noexcept;
    ON_Mesh& operator=(ON_Mesh&& src) noexcept;
    virtual ~ON_Mesh();

    // ON_Object / ON_Geometry
    void Destroy() override;
    bool IsValid(ON_TextLog* text_log = nullptr) const override;
    void Dump(ON_TextLog& text_log) const override;
    unsigned int SizeOf() const override;
    ON::object_type ObjectType() const override { return ON::mesh_object; }
    int Dimension() const override { return 3; }
    bool GetBBox(double* boxmin, double* boxmax, bool bGrowBox = false) const override;
    bool Transform(const ON_Xform& xform) override;

    // Set vertex or face i; i == count appends. False for any other index.
    bool SetVertex(int vertex_index, const ON_3dPoint& vertex_location);
    bool SetVertex(int vertex_index, const ON_3fPoint& vertex_location);
    bool SetVertexNormal(int vertex_index, const ON_3dVector& unit_normal);
    bool SetTriangle(int face_index, int vertex_index0, int vertex_index1, int vertex_index2);
    bool SetQuad(int face_index, int vertex_index0, int vertex_index1, int vertex_index2,
                 int vertex_index3);

    int VertexCount() const { return m_V.Count(); }
    int FaceCount() const { return m_F.Count(); }
    int TriangleCount() const;
    int QuadCount() const;
    int InvalidFaceCount() const;

    bool HasVertexNormals() const;
    bool HasFaceNormals() const;
    bool HasVertexColors() const;
    bool HasTextureCoordinates() const { return false; }

    bool ComputeFaceNormals();
    bool ComputeFaceNormal(int face_index);
    bool ComputeVertexNormals();

    // Returns the number of faces removed; face normals follow the faces.
    int CullDegenerateFaces();
    // Returns the number of vertices removed; faces are renumbered and the
    // per-vertex normals and colours follow their vertices.
    int CullUnusedVertices();
    // Removes degenerate faces and unused vertices and trims the arrays.
    bool Compact();

    void Append(const ON_Mesh& mesh);
    // Built on first use and rebuilt whenever the vertices or faces have
    // changed since (a content checksum is compared on every call).
    const ON_MeshTopology& Topology() const;
    void DestroyTopology();
    ON_Mesh* Duplicate() const { return new ON_Mesh(*this); }
    ON_Object* DuplicateObject() const override { return Duplicate(); }
    bool ConvertQuadsToTriangles();
    void Flip();

    ON_3fPointArray m_V;
    ON_SimpleArray<ON_MeshFace> m_F;
    ON_3fVectorArray m_N;
    ON_3fVectorArray m_FN;
    ON_SimpleArray<ON_Color> m_C;

private:
    mutable ON_MeshTopology m_top;
};
