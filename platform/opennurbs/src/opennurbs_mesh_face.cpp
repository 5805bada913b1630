#include "opennurbs_mesh.h"

bool ON_MeshFace::IsValid(int mesh_vertex_count) const {
    for (int i = 0; i < 4; i++)
        if (vi[i] < 0 || vi[i] >= mesh_vertex_count)
            return false;
    if (vi[0] == vi[1] || vi[1] == vi[2] || vi[2] == vi[0])
        return false;
    return vi[2] == vi[3] || (vi[0] != vi[3] && vi[1] != vi[3]);
}

bool ON_MeshFace::IsValid(int mesh_vertex_count, const ON_3fPoint* V) const {
    if (!IsValid(mesh_vertex_count))
        return false;
    if (!V)
        return true;
    if (V[vi[0]] == V[vi[1]] || V[vi[1]] == V[vi[2]] || V[vi[2]] == V[vi[0]])
        return false;
    if (vi[2] != vi[3] && (V[vi[3]] == V[vi[0]] || V[vi[3]] == V[vi[1]] || V[vi[3]] == V[vi[2]]))
        return false;
    return true;
}

void ON_MeshFace::Flip() {
    if (vi[2] == vi[3]) {
        const int t = vi[1];
        vi[1] = vi[2];
        vi[2] = t;
        vi[3] = t;
    } else {
        const int t = vi[1];
        vi[1] = vi[3];
        vi[3] = t;
    }
}

static bool SameCorner(int a, int b, const ON_3fPoint* V) { return a == b || (V && V[a] == V[b]); }

// Walks the boundary dropping each corner that repeats the one before it
// (and a last corner that repeats the first): what is left is a triangle,
// a quad, or nothing usable. A face with any index out of range is refused
// rather than guessed at.
static bool RepairFace(int (&vi)[4], int mesh_vertex_count, const ON_3fPoint* V) {
    for (int i = 0; i < 4; i++)
        if (vi[i] < 0 || vi[i] >= mesh_vertex_count)
            return false;
    const int n = (vi[2] == vi[3]) ? 3 : 4;
    int f[4];
    int j = 0;
    for (int i = 0; i < n; i++)
        if (j == 0 || !SameCorner(f[j - 1], vi[i], V))
            f[j++] = vi[i];
    while (j > 1 && SameCorner(f[0], f[j - 1], V))
        j--;
    if (j < 3)
        return false;
    ON_MeshFace face;
    face.vi[0] = f[0];
    face.vi[1] = f[1];
    face.vi[2] = f[2];
    face.vi[3] = (j == 4) ? f[3] : f[2];
    // Opposite corners that meet fold a quad flat: nothing usable is left.
    if (!face.IsValid(mesh_vertex_count, V))
        return false;
    for (int i = 0; i < 4; i++)
        vi[i] = face.vi[i];
    return true;
}

bool ON_MeshFace::Repair(int mesh_vertex_count) {
    return RepairFace(vi, mesh_vertex_count, nullptr);
}

bool ON_MeshFace::Repair(int mesh_vertex_count, const ON_3fPoint* V) {
    return RepairFace(vi, mesh_vertex_count, V);
}
