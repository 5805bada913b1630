// The repair steps on meshes of random faces, as drawings from elsewhere
// may hold them: bad indices, repeated corners, corners at one location.
#include "opennurbs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The corners of face f as locations, in face order (3 for a triangle).
std::vector<ON_3fPoint> Locations(const ON_Mesh& mesh, const ON_MeshFace& f) {
    std::vector<ON_3fPoint> out;
    for (int k = 0; k < (f.IsTriangle() ? 3 : 4); k++)
        out.push_back(mesh.m_V[f.vi[k]]);
    return out;
}

bool InRange(const ON_MeshFace& f, int nV) {
    for (int i : f.vi)
        if (i < 0 || i >= nV)
            return false;
    return true;
}

// True when `part` is `whole` with some corners left out, order kept.
bool IsSubsequence(const std::vector<ON_3fPoint>& part, const std::vector<ON_3fPoint>& whole) {
    size_t j = 0;
    for (const ON_3fPoint& p : part) {
        while (j < whole.size() && whole[j] != p)
            j++;
        if (j == whole.size())
            return false;
        j++;
    }
    return true;
}

TEST(ON_MeshRepair, RandomFacesComeOutValidAndFaithful) {
    for (unsigned seed = 1; seed <= 200; seed++) {
        std::mt19937 rng(seed);
        const int nV = 3 + (int)(rng() % 12);
        ON_Mesh mesh;
        // Locations on a small lattice, so some vertices share one.
        for (int v = 0; v < nV; v++) {
            const ON_3dPoint p(rng() % 3, rng() % 3, rng() % 2);
            mesh.SetVertex(v, p);
            mesh.m_C.Append(ON_Color((int)(p.x + 3 * p.y + 9 * p.z), 0, 0));
        }
        const int nF = 1 + (int)(rng() % 10);
        for (int f = 0; f < nF; f++) {
            int vi[4];
            for (int& i : vi)
                i = (int)(rng() % (nV + 2)) - 1;  // -1 and nV are out of range
            if (rng() % 2)
                mesh.SetTriangle(f, vi[0], vi[1], vi[2]);
            else
                mesh.SetQuad(f, vi[0], vi[1], vi[2], vi[3]);
        }
        const ON_Mesh before(mesh);

        mesh.CullUnusedVertices();
        mesh.CullDegenerateFaces();
        mesh.Compact();

        SCOPED_TRACE(seed);
        const int n = mesh.VertexCount();
        ASSERT_LE(n, nV);
        ASSERT_EQ(mesh.m_C.Count(), n);
        std::vector<bool> used((size_t)n, false);
        size_t o = 0;  // the original face each survivor came from, in order
        for (int f = 0; f < mesh.FaceCount(); f++) {
            const ON_MeshFace& face = mesh.m_F[f];
            ASSERT_TRUE(InRange(face, n));
            for (int k = 0; k < 4; k++)
                used[(size_t)face.vi[k]] = true;
            // Three or four corners, all at different locations.
            const std::vector<ON_3fPoint> corners = Locations(mesh, face);
            for (size_t a = 0; a < corners.size(); a++)
                for (size_t b = a + 1; b < corners.size(); b++)
                    ASSERT_NE(corners[a], corners[b]) << "face " << f;
            bool found = false;
            for (; o < (size_t)before.FaceCount() && !found; o++) {
                const ON_MeshFace& src = before.m_F[(int)o];
                if (!InRange(src, nV))
                    continue;  // a face with a bad index never survives
                found = IsSubsequence(corners, Locations(before, src));
            }
            ASSERT_TRUE(found) << "face " << f << " matches no original face";
        }
        for (int v = 0; v < n; v++) {
            EXPECT_TRUE(used[(size_t)v]) << "vertex " << v << " is unused";
            const ON_3fPoint& p = mesh.m_V[v];
            EXPECT_EQ(mesh.m_C[v].Red(), (int)(p.x + 3 * p.y + 9 * p.z))
                << "colour left its vertex";
        }
        EXPECT_EQ(mesh.IsValid(), mesh.FaceCount() > 0);
    }
}

}  // namespace
