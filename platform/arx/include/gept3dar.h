#ifndef AC_GEPT3DAR_H
#define AC_GEPT3DAR_H

#include "acarray.h"
#include "gepnt3d.h"

typedef AcArray<AcGePoint3d> AcGePoint3dArray;

#endif
