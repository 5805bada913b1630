// Runtime-extension codes: the messages the host sends a module and its answers.
#pragma once

#include "adesk.h"

struct AcRx {
    // Fixed underlying types: a host may send codes that have no name here.
    enum AppMsgCode : int {
        kNullMsg = 0,
        kInitAppMsg = 1,
        kUnloadAppMsg = 2,
        kLoadDwgMsg = 3,
        kUnloadDwgMsg = 4,
        kInvkSubrMsg = 5,
        kCfgMsg = 6,
        kEndMsg = 7,
        kQuitMsg = 8,
        kSaveMsg = 9,
        kDependencyMsg = 10,
        kNoDependencyMsg = 11,
        kOleUnloadAppMsg = 12,
        kPreQuitMsg = 13,
        kInitDialogMsg = 14,
        kEndDialogMsg = 15,
        kSuspendMsg = 16
    };
    enum AppRetCode : int { kRetOK = 0, kRetError = 3 };
    enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
};

typedef AcRx::AppRetCode (*AcRxEntryPointFn)(AcRx::AppMsgCode, void*);
typedef int (*AcRxGetApiVersionFn)();

// The ObjectARX API version of this host (releases 2007 to 2009).
#define ACRX_API_VERSION 17
