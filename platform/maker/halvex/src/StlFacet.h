// One STL facet: its normal, its colour word and its two encodings.
#ifndef HALVEX_STLFACET_H
#define HALVEX_STLFACET_H

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace halvex {

constexpr std::size_t kBinaryHeaderSize = 80;
constexpr std::size_t kBinaryFacetSize = 50;
// Room for the longest ASCII facet: 12 floats of at most 15 characters.
constexpr std::size_t kMaxAsciiFacet = 400;

struct Facet {
    float v[3][3];
    float n[3];
};

// Right-hand rule, in double; the zero vector when the facet has no area.
inline void ComputeNormal(Facet& f) {
    double ax = f.v[1][0] - static_cast<double>(f.v[0][0]);
    double ay = f.v[1][1] - static_cast<double>(f.v[0][1]);
    double az = f.v[1][2] - static_cast<double>(f.v[0][2]);
    double bx = f.v[2][0] - static_cast<double>(f.v[0][0]);
    double by = f.v[2][1] - static_cast<double>(f.v[0][1]);
    double bz = f.v[2][2] - static_cast<double>(f.v[0][2]);
    double nx = ay * bz - az * by;
    double ny = az * bx - ax * bz;
    double nz = ax * by - ay * bx;
    double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0.0) || !std::isfinite(len)) {
        f.n[0] = f.n[1] = f.n[2] = 0.0f;
        return;
    }
    const double inv = 1.0 / len;  // one division, three products
    f.n[0] = static_cast<float>(nx * inv);
    f.n[1] = static_cast<float>(ny * inv);
    f.n[2] = static_cast<float>(nz * inv);
}

// VisCAM/SolidView: bit 15 = valid, red 10-14, green 5-9, blue 0-4.
inline std::uint16_t ColourWord(int red, int green, int blue) {
    return static_cast<std::uint16_t>(0x8000 | ((red >> 3) << 10) | ((green >> 3) << 5) |
                                      (blue >> 3));
}

inline void PutLE32(char* p, std::uint32_t x) {
    p[0] = static_cast<char>(x);
    p[1] = static_cast<char>(x >> 8);
    p[2] = static_cast<char>(x >> 16);
    p[3] = static_cast<char>(x >> 24);
}

inline void PutFloatLE(char* p, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLE32(p, bits);
}

inline char* EncodeBinaryFacet(char* p, const Facet& f, std::uint16_t attr) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The file's byte order is the machine's: the floats go as they are.
    std::memcpy(p, f.n, 12);
    std::memcpy(p + 12, f.v, 36);
#else
    PutFloatLE(p, f.n[0]);
    PutFloatLE(p + 4, f.n[1]);
    PutFloatLE(p + 8, f.n[2]);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            PutFloatLE(p + 12 + 12 * i + 4 * k, f.v[i][k]);
#endif
    p[48] = static_cast<char>(attr);
    p[49] = static_cast<char>(attr >> 8);
    return p + kBinaryFacetSize;
}

inline char* PutText(char* p, const char* text, std::size_t n) {
    std::memcpy(p, text, n);
    return p + n;
}

// Three floats, each preceded by a space, in the shortest text that reads
// back to the same float.
inline char* PutTriple(char* p, const float* xyz) {
    for (int k = 0; k < 3; ++k) {
        *p++ = ' ';
        p = std::to_chars(p, p + 32, xyz[k]).ptr;
    }
    return p;
}

inline char* EncodeAsciiFacet(char* p, const Facet& f) {
    static const char kFacet[] = "  facet normal";
    static const char kLoop[] = "\n    outer loop";
    static const char kVertex[] = "\n      vertex";
    static const char kEnd[] = "\n    endloop\n  endfacet\n";
    p = PutText(p, kFacet, sizeof kFacet - 1);
    p = PutTriple(p, f.n);
    p = PutText(p, kLoop, sizeof kLoop - 1);
    for (int i = 0; i < 3; ++i) {
        p = PutText(p, kVertex, sizeof kVertex - 1);
        p = PutTriple(p, f.v[i]);
    }
    return PutText(p, kEnd, sizeof kEnd - 1);
}

}  // namespace halvex

#endif
