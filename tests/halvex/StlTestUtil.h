// Fixtures shared by the HalvexSTL tests: a private temporary folder, file
// bytes, small meshes and an independent decoder of binary STL.
#ifndef HALVEX_TESTS_STLTESTUTIL_H
#define HALVEX_TESTS_STLTESTUTIL_H

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HalvexSTL.h"
#include "TempFolder.h"

namespace stltest {

// A private folder removed whole after the test, locked files included.
using TempDir = testsupport::TempFolder;

inline CString Wide(const std::string& s) {
    return CString(std::wstring(s.begin(), s.end()).c_str());
}

inline std::string Narrow(const CString& s) {
    std::string out;
    for (const wchar_t* p = s.GetString(); *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A unit square in z = 0 as one quad (0,1,2,3), counter-clockwise from +z.
inline ON_Mesh Square(float z = 0.0f) {
    ON_Mesh mesh;
    mesh.SetVertex(0, ON_3fPoint(0.0f, 0.0f, z));
    mesh.SetVertex(1, ON_3fPoint(1.0f, 0.0f, z));
    mesh.SetVertex(2, ON_3fPoint(1.0f, 1.0f, z));
    mesh.SetVertex(3, ON_3fPoint(0.0f, 1.0f, z));
    mesh.SetQuad(0, 0, 1, 2, 3);
    return mesh;
}

// A closed tetrahedron with outward facets, coordinates that are not short
// decimals, so that text round trips are tested for real.
inline ON_Mesh Tetrahedron(float scale = 1.0f) {
    ON_Mesh mesh;
    mesh.SetVertex(0, ON_3fPoint(0.1f * scale, 0.2f * scale, 0.3f * scale));
    mesh.SetVertex(1, ON_3fPoint(10.7f * scale, 1.0f / 3.0f, -0.0f));
    mesh.SetVertex(2, ON_3fPoint(0.4f * scale, 9.9f * scale, 1e-7f));
    mesh.SetVertex(3, ON_3fPoint(2.0f * scale, 3.0f * scale, 12345.678f * scale));
    mesh.SetTriangle(0, 0, 2, 1);
    mesh.SetTriangle(1, 0, 1, 3);
    mesh.SetTriangle(2, 1, 2, 3);
    mesh.SetTriangle(3, 2, 0, 3);
    return mesh;
}

struct BinaryFacet {
    float n[3];
    float v[3][3];
    std::uint16_t attr;
};

struct BinaryStl {
    std::string header;
    std::uint32_t count = 0;
    std::vector<BinaryFacet> facets;
};

// Decodes a binary STL byte by byte, little-endian, as the format defines.
inline BinaryStl DecodeBinary(const std::string& bytes) {
    BinaryStl stl;
    if (bytes.size() < 84)
        return stl;
    stl.header = bytes.substr(0, 80);
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    auto f32 = [&](std::size_t at) {
        std::uint32_t b = u32(at);
        float f;
        std::memcpy(&f, &b, 4);
        return f;
    };
    stl.count = u32(80);
    for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        BinaryFacet f;
        for (int k = 0; k < 3; ++k)
            f.n[k] = f32(at + 4 * k);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                f.v[i][k] = f32(at + 12 + 12 * i + 4 * k);
        f.attr = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + 48]) |
                                            static_cast<unsigned char>(bytes[at + 49]) << 8);
        stl.facets.push_back(f);
    }
    return stl;
}

inline std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

}  // namespace stltest

#endif
