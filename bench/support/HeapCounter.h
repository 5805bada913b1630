// Counts the bytes live on the heap of the whole process (every library's
// malloc goes through it), so that a benchmark can report its peak.
#ifndef BENCH_SUPPORT_HEAPCOUNTER_H
#define BENCH_SUPPORT_HEAPCOUNTER_H

#include <cstddef>

namespace heapcount {

std::size_t Live();
// Starts a new peak at the bytes live now.
void ResetPeak();
std::size_t Peak();

}  // namespace heapcount

#endif
