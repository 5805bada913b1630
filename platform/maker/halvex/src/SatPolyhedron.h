// One mesh as polyhedral ACIS topology: planar faces, the edges they share
// and the vertices at their corners. Internal to the library.
#ifndef HALVEX_SATPOLYHEDRON_H
#define HALVEX_SATPOLYHEDRON_H

#include <cstdint>
#include <string>
#include <vector>

class ON_Mesh;

namespace halvex {

struct SatPolyhedron {
    // Vertices: the corners' coordinates as written (shortest float text) and
    // as read back, and one edge that ends there.
    std::string pointText;                // "x y z" of every vertex, back to back
    std::vector<std::uint32_t> pointEnd;  // end of vertex v's text in pointText
    std::vector<double> xyz;              // 3 a vertex
    std::vector<int> vertexEdge;

    // Faces: corners (one coedge each) in loop order, the plane's unit normal
    // and u direction, and the lump (connected piece) the face belongs to.
    std::vector<int> faceStart;  // face f's coedges are faceStart[f] .. faceStart[f + 1]
    std::vector<int> corner;     // vertex at the start of each coedge
    std::vector<double> normal;  // 3 a face
    std::vector<double> uDir;    // 3 a face
    std::vector<int> faceLump;
    int lumpCount = 0;

    // Coedges: their edge, and the next coedge on the same edge (a ring;
    // a coedge alone on its edge is its own partner).
    std::vector<int> coedgeEdge;
    std::vector<int> partner;

    // Edges run from their lower vertex to their higher one.
    std::vector<int> edgeStart, edgeEnd, edgeCoedge;

    int FaceCount() const { return static_cast<int>(faceStart.size()) - 1; }
    int EdgeCount() const { return static_cast<int>(edgeStart.size()); }
    int VertexCount() const { return static_cast<int>(pointEnd.size()); }
};

// Builds the topology of `mesh`. With `weld`, corners at the same
// coordinates are one vertex; otherwise only equal indices are. False with a
// text when a face names a missing vertex or a used corner is not finite.
bool BuildSatPolyhedron(const ON_Mesh& mesh, bool weld, SatPolyhedron& out, std::string& error);

}  // namespace halvex

#endif
