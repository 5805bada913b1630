// Fault injection for tests of the maker's mesh-file library. Not for use by
// the module.
#ifndef HALVEX_TESTHOOKS_H
#define HALVEX_TESTHOOKS_H

#include <functional>
#include <string>

namespace halvex {

// Called with a file's native path, for tests that must see or spoil the
// files the library reads and writes. An empty function turns a hook off.
using FileHook = std::function<void(const std::string& path)>;

// Before HalvexSTL::STLToMesh reads the file.
void SetBeforeStlReadHook(FileHook hook);

// After HalvexACISMesh::MeshToSAT, with whether it wrote the file whole.
using SatWriteHook = std::function<void(const std::string& path, bool written)>;
void SetAfterSatWriteHook(SatWriteHook hook);

// After this many bytes written in total by HalvexSTL::MeshToSTL, the writes
// behave as on a full disk: one short write up to the limit, then ENOSPC.
// A negative value turns the fault off.
void SetWriteFaultAfter(long long bytes);

}  // namespace halvex

#endif
