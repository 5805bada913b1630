#include "opennurbs_mesh.h"

#include <vector>

int ON_Mesh::CullDegenerateFaces() {
    const int fcount = m_F.Count();
    const int vcount = m_V.Count();
    const ON_3fPoint* V = m_V.Array();
    const bool bFN = (m_FN.Count() == fcount);
    int kept = 0;
    for (int fi = 0; fi < fcount; fi++) {
        ON_MeshFace f = m_F[fi];
        if (!f.IsValid(vcount, V) && !f.Repair(vcount, V))
            continue;
        m_F[kept] = f;
        if (bFN)
            m_FN[kept] = m_FN[fi];
        kept++;
    }
    m_F.SetCount(kept);
    if (bFN)
        m_FN.SetCount(kept);
    else if (m_FN.Count() > 0)
        m_FN.Destroy();
    return fcount - kept;
}

int ON_Mesh::CullUnusedVertices() {
    const int vcount = m_V.Count();
    const int fcount = m_F.Count();
    if (vcount <= 0)
        return 0;
    std::vector<int> vmap((size_t)vcount, -1);
    for (int fi = 0; fi < fcount; fi++)
        for (int k = 0; k < 4; k++) {
            const int v = m_F[fi].vi[k];
            if (v >= 0 && v < vcount)
                vmap[(size_t)v] = 0;
        }
    int used = 0;
    for (int v = 0; v < vcount; v++)
        if (vmap[(size_t)v] == 0)
            vmap[(size_t)v] = used++;
    if (used == vcount)
        return 0;

    for (int fi = 0; fi < fcount; fi++)
        for (int k = 0; k < 4; k++) {
            int& v = m_F[fi].vi[k];
            // An index out of range stays out of range after the renumbering.
            v = (v >= 0 && v < vcount) ? vmap[(size_t)v] : -1;
        }

    const bool bN = (m_N.Count() == vcount);
    const bool bC = (m_C.Count() == vcount);
    for (int v = 0; v < vcount; v++) {
        const int nv = vmap[(size_t)v];
        if (nv < 0)
            continue;
        m_V[nv] = m_V[v];
        if (bN)
            m_N[nv] = m_N[v];
        if (bC)
            m_C[nv] = m_C[v];
    }
    m_V.SetCount(used);
    if (bN)
        m_N.SetCount(used);
    if (bC)
        m_C.SetCount(used);
    return vcount - used;
}

bool ON_Mesh::Compact() {
    CullDegenerateFaces();
    CullUnusedVertices();
    m_V.Shrink();
    m_F.Shrink();
    m_N.Shrink();
    m_FN.Shrink();
    m_C.Shrink();
    return true;
}
