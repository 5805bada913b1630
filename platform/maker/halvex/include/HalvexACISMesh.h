// HalvexACISMesh: the maker's writer of meshes as polyhedral ACIS bodies.
//
// The file is ACIS SAT text, version 700 ("ACIS 7.0"), which every reader
// since then accepts. Each body is built from planar faces only:
//  - one face on a plane-surface per triangle, and per quad whose corners
//    lie on one plane within 1e-7 and that does not cross itself; any other
//    quad is split along the diagonal from corner 0 to corner 2;
//  - faces that share two corners share one edge (a straight-curve) and one
//    coedge ring; corners are shared vertices. Each face's loop runs as the
//    mesh face does and the plane's normal follows it by the right-hand
//    rule, so a closed mesh whose faces are consistently oriented outwards
//    reads back as a closed solid, and an open one as a sheet;
//  - faces that are joined through shared edges form one lump (and one
//    shell) each; a body holds as many lumps as its mesh has such pieces;
//  - degenerate faces are left out: a face with fewer than three distinct
//    corners, or with no area at double precision.
// Corners are written as the shortest decimal that reads back as the same
// float, and every other number is computed from those decimals.
//
// The vertex option (the int of the single-mesh form, the first int of the
// list form):
//   kWeldVertices (1): corners with the same coordinates are one vertex,
//                      whatever their indices, so a mesh that repeats its
//                      vertices face by face still closes;
//   kMeshVertices (0): corners are shared only through the mesh's indices.
// The body option (the second int of the list form):
//   kBodyPerMesh (1):  one body for each mesh of the list, in list order;
//   kOneBody (0):      one body for the whole list, its lumps mesh by mesh.
// Any other value is refused.
//
// Every mesh must have at least one face that is not degenerate; a face
// that names a missing vertex, or a corner that is not a finite number,
// refuses the whole call. The file appears whole or not at all: it is
// written beside the target and renamed over it, so an existing file
// survives any failure.
//
// Every function returns nonzero on success; after a 0, GetError() gives
// the text of the failure. A success does not clear that text.
#ifndef HALVEX_HALVEXACISMESH_H
#define HALVEX_HALVEXACISMESH_H

#include <afx.h>
#include <opennurbs.h>

class HalvexACISMesh {
public:
    HalvexACISMesh() {}
    ~HalvexACISMesh() {}

    enum { kMeshVertices = 0, kWeldVertices = 1 };
    enum { kOneBody = 0, kBodyPerMesh = 1 };

    static int MeshToSAT(const ON_Mesh& mesh, CString path, int vertexOption);
    static int MeshToSAT(const ON_ClassArray<ON_Mesh>& meshes, CString path, int vertexOption,
                         int bodyOption);
    static CString GetError();

private:
    static CString m_strError;
};

#endif
