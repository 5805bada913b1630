// Feeds arbitrary bytes to HalvexSTL::STLToMesh through a file, as the module
// does, and checks that whatever it accepts is a sound mesh that writes back.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "HalvexSTL.h"

namespace {

// One temporary file for every input, unlinked at once (libFuzzer may leave
// without running destructors) and reached through /proc/self/fd.
int InputFd() {
    static const int fd = [] {
        char name[] = "/tmp/halvex-fuzz-XXXXXX";
        int f = ::mkstemp(name);
        if (f >= 0)
            ::unlink(name);
        return f;
    }();
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fd = InputFd();
    if (fd < 0 || ::ftruncate(fd, 0) != 0)
        return 0;
    if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    std::wstring wide = L"/proc/self/fd/" + std::to_wstring(fd);

    ON_Mesh mesh;
    mesh.SetVertex(0, ON_3fPoint(1.0f, 2.0f, 3.0f));
    if (!HalvexSTL::STLToMesh(wide.c_str(), mesh)) {
        if (mesh.VertexCount() != 1 || mesh.FaceCount() != 0 || HalvexSTL::GetError().IsEmpty())
            __builtin_trap();
        return 0;
    }
    for (int i = 0; i < mesh.FaceCount(); ++i) {
        const int* vi = mesh.m_F[i].vi;
        for (int k = 0; k < 4; ++k)
            if (vi[k] < 0 || vi[k] >= mesh.VertexCount())
                __builtin_trap();
        if (vi[2] != vi[3])
            __builtin_trap();
    }
    ON_ClassArray<ON_Mesh> meshes;
    meshes.Append(mesh);
    if (!HalvexSTL::MeshToSTL(meshes, L"/dev/null", static_cast<int>(size & 1)))
        __builtin_trap();
    return 0;
}
