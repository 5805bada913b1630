// The editor interface: the command stack and the ADS editor calls.
#pragma once

#include "accmd.h"
#include "adslib.h"
#include "rxregsvc.h"
