#ifndef AC_ACDBADS_H
#define AC_ACDBADS_H

#include "adsdef.h"

// Toggles the erasure of an entity; RTNORM on success.
int acdbEntDel(const ads_name ent);

#endif
