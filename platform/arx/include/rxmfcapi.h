// The host's MFC-side interface: its frame window and the extension-module
// support that MFC-based modules use.
#pragma once

#include <afxwin.h>

#include "AcExtensionModule.h"

// The AutoCAD main frame and the current drawing's view, as MFC windows.
CWnd* acedGetAcadFrame();
CWnd* acedGetAcadDwgView();
// The host's own resources.
HINSTANCE acedGetAcadResourceInstance();
