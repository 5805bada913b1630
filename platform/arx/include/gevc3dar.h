#ifndef AC_GEVC3DAR_H
#define AC_GEVC3DAR_H

#include "acarray.h"
#include "gevec3d.h"

typedef AcArray<AcGeVector3d> AcGeVector3dArray;

#endif
