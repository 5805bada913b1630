// HalvexSTL::STLToMesh: reads into the tail of the caller's arrays, so that a
// failure can restore the mesh and a success needs no second copy.
#include <climits>
#include <cstring>
#include <string>

#include "HalvexSTL.h"
#include "MeshOutput.h"
#include "StlReader.h"
#include "winplat/strconv.h"

namespace {

static_assert(sizeof(ON_3fPoint) == 3 * sizeof(float),
              "the welder reads vertices as packed float triples");

class MeshSink : public halvex::StlMeshSink {
public:
    explicit MeshSink(ON_Mesh& mesh)
        : m_mesh(mesh),
          m_v0(mesh.m_V.Count()),
          m_f0(mesh.m_F.Count()),
          m_vCap(mesh.m_V.Capacity()),
          m_fCap(mesh.m_F.Capacity()) {}

    void Reserve(std::size_t facets) override {
        // Closed meshes have about half as many vertices as facets.
        m_mesh.m_F.Reserve(Clamp(m_f0 + facets));
        m_mesh.m_V.Reserve(Clamp(m_v0 + facets / 2 + 16));
    }
    const float* VertexAt(int i) const override { return &m_mesh.m_V.Array()[m_v0 + i].x; }
    int AppendVertex(const float* xyz) override {
        // Grow by a quarter: doubling would leave up to half the block unused.
        ON_3fPointArray& v = m_mesh.m_V;
        if (v.Count() == v.Capacity())
            v.Reserve(Clamp(v.Capacity() + v.Capacity() / 4 + 64));
        v.Append(ON_3fPoint(xyz[0], xyz[1], xyz[2]));
        return m_mesh.m_V.Count() - 1 - m_v0;
    }
    void AppendTriangle(int a, int b, int c) override {
        ON_SimpleArray<ON_MeshFace>& faces = m_mesh.m_F;
        if (faces.Count() == faces.Capacity())
            faces.Reserve(Clamp(faces.Capacity() + faces.Capacity() / 4 + 64));
        ON_MeshFace& f = faces.AppendNew();
        f.vi[0] = a;
        f.vi[1] = b;
        f.vi[2] = f.vi[3] = c;
    }

    // Keeps only what was read, and nothing of the earlier mesh.
    void Keep() {
        MoveToFront(m_mesh.m_V, m_v0);
        MoveToFront(m_mesh.m_F, m_f0);
        m_mesh.m_N.Destroy();
        m_mesh.m_FN.Destroy();
        m_mesh.m_C.Destroy();
    }
    // Gives the mesh back as it was.
    void Restore() {
        m_mesh.m_V.SetCount(m_v0);
        m_mesh.m_V.SetCapacity(m_vCap);
        m_mesh.m_F.SetCount(m_f0);
        m_mesh.m_F.SetCapacity(m_fCap);
    }

private:
    static int Clamp(std::size_t n) { return n > INT_MAX ? INT_MAX : static_cast<int>(n); }

    template <class T>
    static void MoveToFront(ON_SimpleArray<T>& a, int first) {
        int n = a.Count() - first;
        if (first > 0 && n > 0)
            std::memmove(static_cast<void*>(a.Array()), a.Array() + first, n * sizeof(T));
        a.SetCount(n);
        a.Shrink();
    }

    ON_Mesh& m_mesh;
    int m_v0, m_f0, m_vCap, m_fCap;
};

}  // namespace

int HalvexSTL::STLToMesh(CString path, ON_Mesh& mesh) {
    const std::string shown = winplat::ToUtf8(path.GetString());
    std::string error;
    MeshSink sink(mesh);
    bool ok;
    try {
        const std::string native = winplat::ToNativePath(path.GetString());
        if (halvex::BeforeStlReadHook())
            halvex::BeforeStlReadHook()(native);
        ok = halvex::ReadStlFile(native, shown, sink, error);
    } catch (const std::bad_alloc&) {
        ok = false;
        error = "Not enough memory to read " + shown;
    }
    if (!ok) {
        sink.Restore();
        m_strError = winplat::FromUtf8(error).c_str();
        return 0;
    }
    sink.Keep();
    return 1;
}
