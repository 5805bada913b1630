// STL output: binary (80-byte header, count, 50 bytes a facet, little-endian)
// or ASCII, one facet per triangle with its right-hand normal.
#include "StlFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace arxsolids {

namespace {

using Vec = std::array<float, 3>;

Vec ToFloat(const std::array<double, 3>& p) {
    Vec v;
    for (int i = 0; i < 3; ++i) {
        v[i] = static_cast<float>(p[i]);
        if (v[i] == 0.0f)
            v[i] = 0.0f;  // no "-0": the file stays in positive space
    }
    return v;
}

Vec Normal(const std::array<double, 3>& a, const std::array<double, 3>& b,
           const std::array<double, 3>& c) {
    double u[3], w[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = b[i] - a[i];
        w[i] = c[i] - a[i];
    }
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0))
        return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(n[0] / len), static_cast<float>(n[1] / len),
            static_cast<float>(n[2] / len)};
}

void PutLE32(unsigned char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutFloat(unsigned char* out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLE32(out, bits);
}

bool WriteBinary(FILE* f, const TriangleMesh& mesh) {
    unsigned char header[84] = {};
    const char title[] = "STL binary file written by the solid modeler";
    std::memcpy(header, title, sizeof title - 1);
    PutLE32(header + 80, static_cast<uint32_t>(mesh.triangles.size()));
    if (std::fwrite(header, 1, sizeof header, f) != sizeof header)
        return false;
    for (const auto& t : mesh.triangles) {
        const auto &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
        unsigned char rec[50] = {};
        Vec n = Normal(a, b, c);
        Vec corners[3] = {ToFloat(a), ToFloat(b), ToFloat(c)};
        for (int i = 0; i < 3; ++i)
            PutFloat(rec + 4 * i, n[i]);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                PutFloat(rec + 12 + 12 * k + 4 * i, corners[k][i]);
        if (std::fwrite(rec, 1, sizeof rec, f) != sizeof rec)
            return false;
    }
    return true;
}

bool WriteAscii(FILE* f, const TriangleMesh& mesh) {
    // Nine significant digits read back to the very same float.
    if (std::fprintf(f, "solid AutoCAD\n") < 0)
        return false;
    for (const auto& t : mesh.triangles) {
        const auto &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
        Vec n = Normal(a, b, c);
        std::fprintf(f, "  facet normal %.9g %.9g %.9g\n    outer loop\n", n[0], n[1], n[2]);
        for (const auto* p : {&a, &b, &c}) {
            Vec v = ToFloat(*p);
            std::fprintf(f, "      vertex %.9g %.9g %.9g\n", v[0], v[1], v[2]);
        }
        if (std::fprintf(f, "    endloop\n  endfacet\n") < 0)
            return false;
    }
    return std::fprintf(f, "endsolid AutoCAD\n") >= 0;
}

}  // namespace

bool WriteStlFile(const std::string& nativePath, const TriangleMesh& mesh, bool ascii) {
    if (nativePath.empty())
        return false;
    std::string temp = nativePath + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = ascii ? WriteAscii(f, mesh) : WriteBinary(f, mesh);
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    // mkstemp makes the file private; an STL file is an ordinary document,
    // unless it replaces a file whose owner chose its mode (a private
    // temporary file stays private).
    if (ok) {
        struct stat old{};
        mode_t mode;
        if (lstat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            mode = old.st_mode & 07777;
        } else {
            mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        ok = chmod(temp.c_str(), mode) == 0;
    }
    if (ok)
        ok = std::rename(temp.c_str(), nativePath.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

}  // namespace arxsolids
