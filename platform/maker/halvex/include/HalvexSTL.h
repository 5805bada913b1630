// HalvexSTL: the maker's STL (stereolithography) reader and writer.
//
// Files written:
//  - Binary (file type 1): an 80-byte header holding a short text that never
//    begins with "solid", the facet count, then 50 bytes a facet. Each facet's
//    attribute word carries its mesh's colour in the VisCAM/SolidView
//    convention: bit 15 set = colour valid, bits 10-14 red, 5-9 green, 0-4
//    blue, 5 bits each (8-bit channel >> 3). A mesh without colour writes 0.
//  - ASCII (file type 0): one solid for all meshes, "solid HalvexSTL" ...
//    "endsolid HalvexSTL" (several solids in one file defeat common readers);
//    the name gets " color=RRGGBB" (hex) when the meshes that have a colour
//    all have the same one. Numbers in the shortest text that reads back to
//    the same float.
//  - Triangles as they are, quads split along the diagonal from corner 0 to
//    corner 2; facet normals by the right-hand rule from the corners, unit
//    length, the zero vector for a degenerate facet.
//  - A mesh's colour is the first entry of its vertex colours, if any.
//  - The file appears whole or not at all: it is written beside the target,
//    flushed to disk and renamed over it, so an existing file survives any
//    failure; devices and pipes are written in place; a read-only file is
//    not replaced. A face that names a missing vertex, or a corner that is
//    not a finite number, fails the export before the target is touched.
//
// STLToMesh reads either form (binary when 84 + 50 * count is the file size),
// welds bit-identical vertices and leaves only the file's vertices and
// triangles in the mesh; on failure the mesh is left as it was.
//
// Every function returns nonzero on success; after a 0, GetError() gives the
// text of the failure. A success does not clear that text.
#ifndef HALVEX_HALVEXSTL_H
#define HALVEX_HALVEXSTL_H

#include <afx.h>
#include <opennurbs.h>

class HalvexSTL {
public:
    HalvexSTL() {}
    ~HalvexSTL() {}

    enum { kAscii = 0, kBinary = 1 };

    static int MeshToSTL(const ON_ClassArray<ON_Mesh>& meshes, CString path, int fileType);
    static int STLToMesh(CString path, ON_Mesh& mesh);
    static CString GetError();

private:
    static CString m_strError;
};

#endif
