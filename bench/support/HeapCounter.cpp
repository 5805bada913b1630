// malloc and friends wrapped around glibc's own, counting usable bytes.
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void Add(void* p) {
    if (!p)
        return;
    std::size_t now =
        g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Sub(void* p) {
    if (p)
        g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

}  // namespace

namespace heapcount {
std::size_t Live() { return g_live.load(); }
void ResetPeak() { g_peak.store(g_live.load()); }
std::size_t Peak() { return g_peak.load(); }
}  // namespace heapcount

extern "C" {

void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    Add(p);
    return p;
}

void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    Add(p);
    return p;
}

void* realloc(void* old, size_t n) {
    std::size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {
        g_live.fetch_sub(before, std::memory_order_relaxed);
        Add(p);
    }
    return p;
}

void free(void* p) {
    Sub(p);
    __libc_free(p);
}

void* memalign(size_t align, size_t n) {
    void* p = __libc_memalign(align, n);
    Add(p);
    return p;
}

void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }

int posix_memalign(void** out, size_t align, size_t n) {
    void* p = memalign(align, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
