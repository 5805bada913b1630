// Feeds arbitrary bytes to HalvexSTL::STLToMesh through a file, as the module
// does, and checks that whatever it accepts is a sound mesh that writes back.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "HalvexSTL.h"

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    char name[] = "/tmp/halvex-fuzz-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

struct RemoveAtExit {
  ~RemoveAtExit() { ::unlink(InputPath().c_str()); }
} g_remove;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = InputPath();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::wstring wide(path.begin(), path.end());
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
      if (vi[k] < 0 || vi[k] >= mesh.VertexCount()) __builtin_trap();
    if (vi[2] != vi[3]) __builtin_trap();
  }
  ON_ClassArray<ON_Mesh> meshes;
  meshes.Append(mesh);
  if (!HalvexSTL::MeshToSTL(meshes, L"/dev/null", static_cast<int>(size & 1)))
    __builtin_trap();
  return 0;
}
