// Generic-text mappings for a UNICODE build.
#ifndef WINPLAT_TCHAR_H
#define WINPLAT_TCHAR_H

#include "windows.h"
#include <cwchar>
#include <cwctype>

#define _tcslen wcslen
#define _tcscpy wcscpy
#define _tcscpy_s wcscpy_s
#define _tcsncpy wcsncpy
#define _tcsncpy_s wcsncpy_s
#define _tcscat wcscat
#define _tcscat_s wcscat_s
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsdup _wcsdup
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstod wcstod
#define _ttoi _wtoi
#define _ttol _wtol
#define _tstof _wtof
#define _tstoi _wtoi
#define _itot _itow
#define _istspace iswspace
#define _istdigit iswdigit
#define _istalpha iswalpha
#define _totupper towupper
#define _totlower towlower
#define _tgetenv _wgetenv
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath
#define _tunlink _wunlink
#define _tremove _wremove
#define _trename _wrename
#define _taccess _waccess
#define _tmkdir _wmkdir
#define _ttempnam _wtempnam
#define _tfopen _wfopen
#define _tfopen_s _wfopen_s
#define _stprintf_s swprintf_s
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf
#define _tmain wmain

#endif
