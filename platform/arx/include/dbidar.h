#ifndef AC_DBIDAR_H
#define AC_DBIDAR_H

#include "acarray.h"
#include "dbid.h"

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;

#endif
