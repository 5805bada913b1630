// Shell calls: ShellExecute. Included by windows.h.
#ifndef WINPLAT_SHELLAPI_H
#define WINPLAT_SHELLAPI_H

#include "windows.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

extern "C" {
// "open" (or a NULL verb) of an existing regular file returns a value above 32
// and notifies the UI sink; nothing is ever run through a shell.
HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, INT nShowCmd);
}

#define ShellExecute ShellExecuteW

#endif
