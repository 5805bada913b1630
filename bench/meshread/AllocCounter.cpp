#include "AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* __libc_memalign(size_t, size_t);
}

namespace {

std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};

void Add(void* p)
{
    if (!p)
        return;
    const size_t now = g_current.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void Sub(void* p)
{
    if (p)
        g_current.fetch_sub(malloc_usable_size(p));
}

}  // namespace

namespace alloccount {

size_t Current() { return g_current.load(); }
size_t Peak() { return g_peak.load(); }
void ResetPeak() { g_peak.store(g_current.load()); }

}  // namespace alloccount

extern "C" {

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    Add(p);
    return p;
}

void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    Add(p);
    return p;
}

void* realloc(void* old, size_t n)
{
    const size_t before = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {
        g_current.fetch_sub(before);
        Add(p);
    }
    return p;
}

void free(void* p)
{
    Sub(p);
    __libc_free(p);
}

void* memalign(size_t align, size_t n)
{
    void* p = __libc_memalign(align, n);
    Add(p);
    return p;
}

void* aligned_alloc(size_t align, size_t n)
{
    return memalign(align, n);
}

int posix_memalign(void** out, size_t align, size_t n)
{
    void* p = memalign(align, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
