#ifndef AC_GEDBLAR_H
#define AC_GEDBLAR_H

#include "acarray.h"

typedef AcArray<double> AcGeDoubleArray;

#endif
