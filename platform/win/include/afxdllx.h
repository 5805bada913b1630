// MFC extension DLL entry support: AFX_EXTENSION_MODULE and CDynLinkLibrary.
#ifndef WINPLAT_AFXDLLX_H
#define WINPLAT_AFXDLLX_H

#include "afxwin.h"

#endif
