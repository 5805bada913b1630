// The ADS interface as one header.
#pragma once

#include "adsdef.h"
#include "adscodes.h"
#include "acutads.h"
#include "acedads.h"
