// The document manager; this host knows one document and keeps the stack of
// resource handles that modules push around their dialogs.
#pragma once

#include "rxobject.h"
#include <windows.h>

class AcApDocManager : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcApDocManager);

    // Makes the module's resources current (AfxSetResourceHandle) and
    // remembers the handle it replaced.
    virtual void pushResourceHandle(HINSTANCE hNewResourceHandle) = 0;
    // Restores the handle saved by the matching push; an unbalanced pop is
    // reported on the command line and changes nothing.
    virtual void popResourceHandle() = 0;
};

AcApDocManager* acDocManagerPtr();
#define acDocManager (acDocManagerPtr())
