// Common includes of the module's application unit.
#pragma once

#include <windows.h>
#include <afxwin.h>
#include <afxdlgs.h>
#include <afxcmn.h>

#include "rxregsvc.h"
#include "acrxEntryPoint.h"
#include "aced.h"
#include "adslib.h"
#include "acdocman.h"
#include "rxmfcapi.h"
