// Reads STL files back for the solid tests and measures what a solid-aware
// reader cares about: facet count, whether the shell is closed, its volume.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace stlcheck {

using Vertex = std::array<float, 3>;
struct Facet {
    Vertex normal;
    Vertex v[3];
};

struct StlFile {
    bool ok = false;
    bool ascii = false;
    std::size_t byteSize = 0;
    std::vector<Facet> facets;
};

inline StlFile Read(const std::string& path) {
    StlFile out;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return out;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    out.byteSize = data.size();
    if (data.size() >= 84) {
        uint32_t n;
        std::memcpy(&n, data.data() + 80, 4);
        if (84 + 50ull * n == data.size()) {
            for (uint32_t i = 0; i < n; ++i) {
                Facet f;
                std::memcpy(&f, data.data() + 84 + 50ull * i, 48);
                out.facets.push_back(f);
            }
            out.ok = true;
            return out;
        }
    }
    if (data.compare(0, 5, "solid") != 0)
        return out;
    out.ascii = true;
    std::istringstream text(data);
    std::string word;
    Facet f{};
    int corner = 0;
    while (text >> word) {
        if (word == "normal") {
            text >> f.normal[0] >> f.normal[1] >> f.normal[2];
        } else if (word == "vertex") {
            if (corner > 2)
                return out;
            Vertex& v = f.v[corner++];
            text >> v[0] >> v[1] >> v[2];
        } else if (word == "endfacet") {
            if (corner != 3)
                return out;
            out.facets.push_back(f);
            corner = 0;
        }
    }
    out.ok = !text.bad();
    return out;
}

struct Shell {
    std::size_t vertexCount = 0;
    std::size_t openEdges = 0;  // edges not met once each way by exactly two facets
    double volume = 0;          // positive when the normals point outward
    Vertex min{}, max{};
    double worstNormal = 0;  // largest |stored normal - right-hand normal|
};

// Welds corners with bit-identical coordinates, as STL readers do.
inline Shell Measure(const std::vector<Facet>& facets) {
    Shell s;
    std::map<std::array<uint32_t, 3>, int> ids;
    std::map<std::pair<int, int>, int> edges;
    bool first = true;
    for (const Facet& f : facets) {
        int id[3];
        for (int k = 0; k < 3; ++k) {
            std::array<uint32_t, 3> key;
            std::memcpy(key.data(), f.v[k].data(), 12);
            id[k] = ids.emplace(key, static_cast<int>(ids.size())).first->second;
            for (int i = 0; i < 3; ++i) {
                if (first || f.v[k][i] < s.min[i])
                    s.min[i] = f.v[k][i];
                if (first || f.v[k][i] > s.max[i])
                    s.max[i] = f.v[k][i];
            }
            first = false;
        }
        for (int k = 0; k < 3; ++k)
            ++edges[{id[k], id[(k + 1) % 3]}];
        const Vertex &a = f.v[0], &b = f.v[1], &c = f.v[2];
        s.volume += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1]) -
                     double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0]) +
                     double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0])) /
                    6.0;
        double u[3], w[3], n[3];
        for (int i = 0; i < 3; ++i) {
            u[i] = double(b[i]) - a[i];
            w[i] = double(c[i]) - a[i];
        }
        n[0] = u[1] * w[2] - u[2] * w[1];
        n[1] = u[2] * w[0] - u[0] * w[2];
        n[2] = u[0] * w[1] - u[1] * w[0];
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len > 1e-12)
            for (int i = 0; i < 3; ++i)
                s.worstNormal = std::max(s.worstNormal, std::fabs(n[i] / len - f.normal[i]));
    }
    s.vertexCount = ids.size();
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            ++s.openEdges;
    }
    return s;
}

}  // namespace stlcheck
