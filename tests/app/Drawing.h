// Small drawings for the command tests, built as a user's drawing holds them.
#pragma once

#include "dbmain.h"

namespace trivane_test {

// Appends to model space of the working database and closes the entity.
AcDbObjectId AddToModelSpace(AcDbEntity* entity);

AcDbObjectId AddFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3);
// A cube of six quad face records, edge `size`, lowest corner at `origin`.
AcDbObjectId AddPolyFaceCube(const AcGePoint3d& origin, double size);
// An open M x N grid with spacing 1 starting at `origin`.
AcDbObjectId AddPolygonGrid(const AcGePoint3d& origin, int m, int n);
AcDbObjectId AddLine(const AcGePoint3d& from, const AcGePoint3d& to);

}  // namespace trivane_test
