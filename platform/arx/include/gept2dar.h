#ifndef AC_GEPT2DAR_H
#define AC_GEPT2DAR_H

#include "acarray.h"
#include "gepnt2d.h"

typedef AcArray<AcGePoint2d> AcGePoint2dArray;

#endif
