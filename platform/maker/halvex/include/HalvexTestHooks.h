// Fault injection for tests of the maker's mesh-file library. Not for use by
// the module.
#ifndef HALVEX_TESTHOOKS_H
#define HALVEX_TESTHOOKS_H

namespace halvex {

// After this many bytes written in total by HalvexSTL::MeshToSTL, the writes
// behave as on a full disk: one short write up to the limit, then ENOSPC.
// A negative value turns the fault off.
void SetWriteFaultAfter(long long bytes);

}  // namespace halvex

#endif
