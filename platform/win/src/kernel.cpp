// Kernel odds and ends: time and code-page conversion.
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "windows.h"
#include "winplat/strconv.h"

extern "C" {

void WINAPI Sleep(DWORD dwMilliseconds)
{
    usleep(static_cast<useconds_t>(dwMilliseconds) * 1000);
}

DWORD WINAPI GetTickCount(void)
{
    struct timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<DWORD>(ts.tv_sec * 1000ULL + ts.tv_nsec / 1000000);
}

// Every code page is taken as UTF-8: text crosses the system as UTF-8 here.
int WINAPI MultiByteToWideChar(UINT, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                               int cchWideChar)
{
    if (!lpMultiByteStr || cbMultiByte == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // -1: the whole string and its terminator.
    const std::string in = cbMultiByte < 0 ? std::string(lpMultiByteStr, std::strlen(lpMultiByteStr) + 1)
                                           : std::string(lpMultiByteStr, cbMultiByte);
    const std::wstring out = winplat::FromUtf8(in);
    if (cchWideChar == 0)
        return static_cast<int>(out.size());
    if (!lpWideCharStr || static_cast<std::size_t>(cchWideChar) < out.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(lpWideCharStr, out.data(), out.size());
    return static_cast<int>(out.size());
}

int WINAPI WideCharToMultiByte(UINT, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                               int cbMultiByte, LPCSTR, LPBOOL lpUsedDefaultChar)
{
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = FALSE;
    if (!lpWideCharStr || cchWideChar == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::wstring in = cchWideChar < 0 ? std::wstring(lpWideCharStr, std::wcslen(lpWideCharStr) + 1)
                                            : std::wstring(lpWideCharStr, cchWideChar);
    const std::string out = winplat::ToUtf8(in);
    if (cbMultiByte == 0)
        return static_cast<int>(out.size());
    if (!lpMultiByteStr || static_cast<std::size_t>(cbMultiByte) < out.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpMultiByteStr, out.data(), out.size());
    return static_cast<int>(out.size());
}

}  // extern "C"
