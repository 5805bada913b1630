#include "ZYVNurbsSurface.h"

int ZYVNurbsSurface::CreateTriangle(ON_NurbsSurface& surface, const ON_3dPoint& p0,
                                    const ON_3dPoint& p1, const ON_3dPoint& p2) {
    return CreateQuad(surface, p0, p1, p2, p2);
}

int ZYVNurbsSurface::CreateQuad(ON_NurbsSurface& surface, const ON_3dPoint& p0,
                                const ON_3dPoint& p1, const ON_3dPoint& p2, const ON_3dPoint& p3) {
    if (!p0.IsValid() || !p1.IsValid() || !p2.IsValid() || !p3.IsValid())
        return 0;
    ON_NurbsSurface s;
    if (!s.Create(3, false, 2, 2, 2, 2))
        return 0;
    for (int dir = 0; dir < 2; dir++) {
        s.SetKnot(dir, 0, 0.0);
        s.SetKnot(dir, 1, 1.0);
    }
    // CV(i, j) sits at parameter corner (i, j).
    s.SetCV(0, 0, p0);
    s.SetCV(1, 0, p1);
    s.SetCV(1, 1, p2);
    s.SetCV(0, 1, p3);
    surface = std::move(s);
    return 1;
}
