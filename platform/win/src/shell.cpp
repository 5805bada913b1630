// ShellExecuteW: "open" of a document. Nothing is run here and no path ever
// reaches a shell; the open is handed to the UI sink, which records it.
#include <sys/stat.h>

#include <cerrno>
#include <cwctype>
#include <string>

#include "windows.h"
#include "winplat/strconv.h"
#include "winplat/uisink.h"

extern "C" HINSTANCE WINAPI ShellExecuteW(HWND, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR,
                                          LPCWSTR lpDirectory, INT) {
    auto fail = [](DWORD error, int code) {
        SetLastError(error);
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(code));
    };
    if (!lpFile || !*lpFile)
        return fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
    const std::wstring verb = lpOperation ? lpOperation : L"open";
    if (_wcsicmp(verb.c_str(), L"open") != 0)
        return fail(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
    std::wstring path = lpFile;
    const bool absolute =
        path[0] == L'/' || path[0] == L'\\' || (path.size() >= 2 && path[1] == L':');
    if (!absolute && lpDirectory && *lpDirectory) {
        std::wstring dir = lpDirectory;
        if (dir.back() != L'/' && dir.back() != L'\\')
            dir += L'/';
        path = dir + path;
    }
    struct stat st {};
    if (stat(winplat::ToNativePath(path).c_str(), &st) != 0)
        return errno == ENOENT ? fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF)
                               : fail(ERROR_PATH_NOT_FOUND, SE_ERR_PNF);
    if (!S_ISREG(st.st_mode))
        return fail(ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED);
    if (winplat::UiSink* sink = winplat::GetUiSink())
        sink->NotifyShellOpen(verb, path);
    SetLastError(ERROR_SUCCESS);
    // Any value above 32 means success; Windows returns 42.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}
