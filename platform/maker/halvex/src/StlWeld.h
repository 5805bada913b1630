// Welding of bit-identical vertices: a flat open-addressing table of vertex
// indices; the coordinates themselves stay in the caller's vertex array.
#ifndef HALVEX_STLWELD_H
#define HALVEX_STLWELD_H

#include <cstdint>
#include <cstring>
#include <vector>

namespace halvex {

struct VertexKey {
    std::uint32_t b[3];
};

inline VertexKey KeyOf(const float* xyz) {
    VertexKey k;
    std::memcpy(k.b, xyz, sizeof k.b);
    return k;
}

inline bool SameKey(const VertexKey& a, const VertexKey& b) {
    return a.b[0] == b.b[0] && a.b[1] == b.b[1] && a.b[2] == b.b[2];
}

inline std::uint32_t HashKey(const VertexKey& k) {
    std::uint64_t h = k.b[0] * 0x9E3779B97F4A7C15ull;
    h ^= k.b[1] * 0xC2B2AE3D27D4EB4Full;
    h ^= k.b[2] * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// Vertices: a type with KeyAt(i) (the bits of vertex i) and
// Append(const float*) that adds one and returns its index.
template <class Vertices>
class VertexWelder {
public:
    // expected: the number of distinct vertices expected; the table grows when
    // it is wrong.
    VertexWelder(Vertices& vertices, std::size_t expected) : m_vertices(vertices) {
        std::size_t cap = 1024;
        while (cap * 3 < expected * 4)
            cap <<= 1;
        m_slots.assign(cap, 0);
        m_mask = cap - 1;
    }

    int IndexOf(const VertexKey& key) {
        std::uint32_t hash = HashKey(key);
        // Facets that share a corner mostly lie close together in a file, so a
        // small cache answers most lookups without touching the large table.
        Recent& recent = m_recent[hash >> (32 - kRecentBits)];
        if (recent.index >= 0 && SameKey(recent.key, key))
            return recent.index;
        int index = Find(key, hash);
        recent.key = key;
        recent.index = index;
        return index;
    }

    // A hint that key will be looked up soon: the table is far larger than the
    // caches, so its slot is fetched ahead.
    void Prefetch(const VertexKey& key) const {
        const std::uint32_t& slot = m_slots[HashKey(key) & m_mask];
#if defined(__x86_64__) || defined(__i386__)
        // GCC 12 drops a __builtin_prefetch whose address comes from a hash.
        asm volatile("prefetcht0 %0" : : "m"(slot));
#else
        __builtin_prefetch(&slot);
#endif
    }

private:
    static constexpr int kRecentBits = 10;
    struct Recent {
        VertexKey key;
        int index = -1;
    };

    int Find(const VertexKey& key, std::uint32_t hash) {
        std::size_t i = hash & m_mask;
        for (;;) {
            std::uint32_t s = m_slots[i];
            if (s == 0)
                break;
            if (SameKey(m_vertices.KeyAt(static_cast<int>(s - 1)), key))
                return static_cast<int>(s - 1);
            i = (i + 1) & m_mask;
        }
        float xyz[3];
        std::memcpy(xyz, key.b, sizeof xyz);
        int index = m_vertices.Append(xyz);
        m_slots[i] = static_cast<std::uint32_t>(index) + 1;
        // Up to three quarters full: a probe rarely leaves its cache line, and
        // the table stays small beside the mesh it indexes.
        if (++m_nUsed * 4 > m_slots.size() * 3)
            Grow();
        return index;
    }

    void Grow() {
        std::vector<std::uint32_t> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, 0);
        m_mask = m_slots.size() - 1;
        for (std::uint32_t s : old) {
            if (s == 0)
                continue;
            std::size_t i = HashKey(m_vertices.KeyAt(static_cast<int>(s - 1))) & m_mask;
            while (m_slots[i] != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    Vertices& m_vertices;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_nUsed = 0;
    std::vector<Recent> m_recent = std::vector<Recent>(1u << kRecentBits);
};

}  // namespace halvex

#endif
