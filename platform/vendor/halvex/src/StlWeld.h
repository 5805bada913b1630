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

inline std::uint32_t HashKey(const VertexKey& k) {
  std::uint64_t h = k.b[0] * 0x9E3779B97F4A7C15ull;
  h ^= k.b[1] * 0xC2B2AE3D27D4EB4Full;
  h ^= k.b[2] * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

// Vertices: a type with Count() and KeyAt(i) (the bits of vertex i), plus
// Append(const float*) that adds one and returns its index.
template <class Vertices>
class VertexWelder {
 public:
  // expected: the number of distinct vertices expected; the table grows when
  // it is wrong.
  explicit VertexWelder(Vertices& vertices, std::size_t expected)
      : m_vertices(vertices) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    m_slots.assign(cap, 0);
    m_mask = cap - 1;
  }

  int IndexOf(const float* xyz) {
    VertexKey key = KeyOf(xyz);
    std::size_t i = HashKey(key) & m_mask;
    for (;;) {
      std::uint32_t s = m_slots[i];
      if (s == 0) break;
      VertexKey other = m_vertices.KeyAt(static_cast<int>(s - 1));
      if (other.b[0] == key.b[0] && other.b[1] == key.b[1] &&
          other.b[2] == key.b[2])
        return static_cast<int>(s - 1);
      i = (i + 1) & m_mask;
    }
    int index = m_vertices.Append(xyz);
    m_slots[i] = static_cast<std::uint32_t>(index) + 1;
    if (++m_nUsed * 2 > m_slots.size()) Grow();
    return index;
  }

  // Gives the table's memory back before the caller copies its results.
  void Release() { std::vector<std::uint32_t>().swap(m_slots); }

 private:
  void Grow() {
    std::vector<std::uint32_t> old;
    old.swap(m_slots);
    m_slots.assign(old.size() * 2, 0);
    m_mask = m_slots.size() - 1;
    for (std::uint32_t s : old) {
      if (s == 0) continue;
      std::size_t i = HashKey(m_vertices.KeyAt(static_cast<int>(s - 1))) & m_mask;
      while (m_slots[i] != 0) i = (i + 1) & m_mask;
      m_slots[i] = s;
    }
  }

  Vertices& m_vertices;
  std::vector<std::uint32_t> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_nUsed = 0;
};

}  // namespace halvex

#endif
