// User calls: message boxes and string resources. Included by windows.h.
#ifndef WINPLAT_WINUSER_API_H
#define WINPLAT_WINUSER_API_H

extern "C" {
// Shown through the installed UI sink; without one the text goes to stderr
// and the answer is IDOK.
int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
// Copies string uID of hInstance; cchBufferMax 0 returns a read-only pointer
// to the resource text in *lpBuffer. Returns the length, 0 if absent.
int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
BOOL WINAPI IsWindow(HWND hWnd);
HWND WINAPI GetDesktopWindow(void);
BOOL WINAPI MessageBeep(UINT uType);
}

#define MessageBox MessageBoxW
#define LoadString LoadStringW

#endif
