#pragma once
#include "opennurbs.h"

// Mesh building from corner points.
//
// Each call appends one face, its corners in the order given, to the end of
// mesh.m_F. A corner reuses a vertex of the mesh that has exactly the same
// single-precision coordinates; otherwise a new vertex is appended to
// mesh.m_V. Shared corners keep meshes built face by face connected, so
// neighbouring faces of a grid meet in common vertices. A face whose own
// corners coincide keeps the repeated index (ON_Mesh::CullDegenerateFaces
// turns it into a triangle or drops it).
//
// The lookup is a hash index of the mesh's vertices kept between calls for
// the last mesh used, so building a mesh of n faces costs O(n). Vertices
// that the caller appends or moves between calls are taken into account: a
// corner is only ever shared with a vertex at its exact location.
//
// Normals and colours of the mesh are not touched.
class ZYVMesh {
public:
    // Always returns 1.
    static int AddTriangle(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1,
                           const ON_3dPoint& p2);
    static int AddQuad(ON_Mesh& mesh, const ON_3dPoint& p0, const ON_3dPoint& p1,
                       const ON_3dPoint& p2, const ON_3dPoint& p3);
};
