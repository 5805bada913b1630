// Microsoft C runtime subset: the wide and secure functions the module calls.
// Paths accept '\' and '/' alike; text on disk is UTF-8.
#ifndef WINPLAT_CRTW_H
#define WINPLAT_CRTW_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "winplat/format.h"

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

typedef int errno_t;

extern "C" {
// Case-insensitive, as on Windows. The pointer stays valid for the process.
// "TEMP"/"TMP" fall back to a private per-user folder when not set.
wchar_t* _wgetenv(const wchar_t* name);
int _wputenv(const wchar_t* envstring);

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, std::size_t driveSize, wchar_t* dir,
                      std::size_t dirSize, wchar_t* fname, std::size_t fnameSize, wchar_t* ext,
                      std::size_t extSize);
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext);

int _wunlink(const wchar_t* path);
int _wremove(const wchar_t* path);
int _wrename(const wchar_t* oldName, const wchar_t* newName);
int _waccess(const wchar_t* path, int mode);
int _wmkdir(const wchar_t* path);
// A unique file name in dir (or TMP, or the temp folder) starting with prefix; free() it.
wchar_t* _wtempnam(const wchar_t* dir, const wchar_t* prefix);
std::FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
errno_t _wfopen_s(std::FILE** file, const wchar_t* path, const wchar_t* mode);

int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
wchar_t* _wcsupr(wchar_t* s);
wchar_t* _wcslwr(wchar_t* s);
wchar_t* _wcsdup(const wchar_t* s);
int _wtoi(const wchar_t* s);
long _wtol(const wchar_t* s);
double _wtof(const wchar_t* s);
wchar_t* _itow(int value, wchar_t* buffer, int radix);

errno_t wcscpy_s(wchar_t* dest, std::size_t destSize, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dest, std::size_t destSize, const wchar_t* src, std::size_t count);
errno_t wcscat_s(wchar_t* dest, std::size_t destSize, const wchar_t* src);
errno_t strcpy_s(char* dest, std::size_t destSize, const char* src);
errno_t strcat_s(char* dest, std::size_t destSize, const char* src);

// Wide printf family with the Windows conventions (%s wide, %S narrow).
int swprintf_s(wchar_t* buffer, std::size_t size, const wchar_t* format, ...);
int _snwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, ...);
int _vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args);
int _vscwprintf(const wchar_t* format, va_list args);
int _scwprintf(const wchar_t* format, ...);
}

// Secure template overloads that take the array size, as the VC8 CRT provides.
template <std::size_t N>
inline errno_t wcscpy_s(wchar_t (&dest)[N], const wchar_t* src) {
    return wcscpy_s(dest, N, src);
}
template <std::size_t N>
inline errno_t wcscat_s(wchar_t (&dest)[N], const wchar_t* src) {
    return wcscat_s(dest, N, src);
}
template <std::size_t N>
inline errno_t strcpy_s(char (&dest)[N], const char* src) {
    return strcpy_s(dest, N, src);
}
template <std::size_t N, typename... Args>
inline int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, Args... args) {
    WINPLAT_CHECK_FORMAT_ARGS(Args);
    return swprintf_s(buffer, N, format, args...);
}
template <std::size_t D, std::size_t P, std::size_t F, std::size_t E>
inline errno_t _wsplitpath_s(const wchar_t* path, wchar_t (&drive)[D], wchar_t (&dir)[P],
                             wchar_t (&fname)[F], wchar_t (&ext)[E]) {
    return _wsplitpath_s(path, drive, D, dir, P, fname, F, ext, E);
}

#endif
