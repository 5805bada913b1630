// Counts the bytes the process holds on the heap, and their peak, by
// standing in for malloc and friends (the C++ allocator ends in malloc).
#pragma once

#include <cstddef>

namespace alloccount {

size_t Current();
size_t Peak();
// Starts a new peak from what is held now.
void ResetPeak();

}  // namespace alloccount
