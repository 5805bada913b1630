#pragma once
#include "opennurbs_array.h"
#include "opennurbs_color.h"
#include "opennurbs_geometry.h"

// A face is four vertex indices; a triangle repeats its third: vi[2] == vi[3].
struct ON_CLASS ON_MeshFace
{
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

// Polygon mesh with single-precision vertices (12 bytes each) and four-index
// faces (16 bytes each). Optional arrays m_N, m_C hold one entry per vertex
// and m_FN one per face when they are not empty.
class ON_CLASS ON_Mesh : public ON_Geometry
{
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
  bool SetQuad(int face_index, int vertex_index0, int vertex_index1, int vertex_index2, int vertex_index3);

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
  bool ConvertQuadsToTriangles();
  void Flip();

  ON_3fPointArray m_V;
  ON_SimpleArray<ON_MeshFace> m_F;
  ON_3fVectorArray m_N;
  ON_3fVectorArray m_FN;
  ON_SimpleArray<ON_Color> m_C;
};
