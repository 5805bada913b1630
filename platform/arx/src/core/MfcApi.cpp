// The host's frame and view as MFC windows.
#include "acedads.h"
#include "rxmfcapi.h"

CWnd* acedGetAcadFrame() { return CWnd::FromHandle(adsw_acadMainWnd()); }

CWnd* acedGetAcadDwgView() { return CWnd::FromHandle(adsw_acadDocWnd()); }

// The host's resources are whatever was current before any module pushed its own.
HINSTANCE acedGetAcadResourceInstance() { return GetModuleHandleW(nullptr); }
