// Parsing of binary and ASCII STL files into a mesh builder, with welding.
// Internal to the library.
#ifndef HALVEX_STLREADER_H
#define HALVEX_STLREADER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace halvex {

// What the parser fills. Vertices are appended only through the welder, so
// each one is distinct.
class StlMeshSink {
public:
    virtual ~StlMeshSink() {}
    // Called once before the first vertex with the facet count (exact for a
    // binary file, an estimate for ASCII).
    virtual void Reserve(std::size_t facets) = 0;
    // Vertex i as three packed floats.
    virtual const float* VertexAt(int i) const = 0;
    virtual int AppendVertex(const float* xyz) = 0;
    virtual void AppendTriangle(int a, int b, int c) = 0;
};

// Reads the file at nativePath into sink; on failure returns false with a text
// naming shownPath and the reason, and the sink may hold part of the file.
bool ReadStlFile(const std::string& nativePath, const std::string& shownPath, StlMeshSink& sink,
                 std::string& error);

}  // namespace halvex

#endif
