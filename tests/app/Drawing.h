// Small drawings for the command tests and benchmarks, built as a user's
// drawing holds them.
#pragma once

#include "dbmain.h"
#include "dbsymtb.h"

namespace trivane_test {

// Model space of the working database, open for write; the caller closes it.
AcDbBlockTableRecord* OpenModelSpace();

// Each builder appends to `owner` (an open block table record), or to model
// space when it is null, and closes what it made.
AcDbObjectId AddEntity(AcDbEntity* entity, AcDbBlockTableRecord* owner = nullptr);
AcDbObjectId AddFace(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3, AcDbBlockTableRecord* owner = nullptr);
// A cube of six quad face records, edge `size`, lowest corner at `origin`.
AcDbObjectId AddPolyFaceCube(const AcGePoint3d& origin, double size,
                             AcDbBlockTableRecord* owner = nullptr);
// An open M x N grid with spacing 1 starting at `origin`.
AcDbObjectId AddPolygonGrid(const AcGePoint3d& origin, int m, int n,
                            AcDbBlockTableRecord* owner = nullptr);
AcDbObjectId AddLine(const AcGePoint3d& from, const AcGePoint3d& to,
                     AcDbBlockTableRecord* owner = nullptr);

}  // namespace trivane_test
