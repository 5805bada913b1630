// Kernel odds and ends: time and code-page conversion.
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "windows.h"
#include "winplat/strconv.h"

namespace {

// Either direction of the code-page conversion: a length of -1 takes the
// whole string and its terminator; an output size of 0 asks for the size.
template <class IN, class OUT, class CONVERT>
int ConvertText(const IN* src, int srcLen, OUT* dst, int dstLen, CONVERT convert) {
    if (!src || srcLen == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::basic_string<IN> in =
        srcLen < 0 ? std::basic_string<IN>(src, std::char_traits<IN>::length(src) + 1)
                   : std::basic_string<IN>(src, srcLen);
    const std::basic_string<OUT> out = convert(in);
    if (dstLen == 0)
        return static_cast<int>(out.size());
    if (!dst || static_cast<std::size_t>(dstLen) < out.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::char_traits<OUT>::copy(dst, out.data(), out.size());
    return static_cast<int>(out.size());
}

}  // namespace

extern "C" {

void WINAPI Sleep(DWORD dwMilliseconds) { usleep(static_cast<useconds_t>(dwMilliseconds) * 1000); }

DWORD WINAPI GetTickCount(void) {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<DWORD>(ts.tv_sec * 1000ULL + ts.tv_nsec / 1000000);
}

// Every code page is taken as UTF-8: text crosses the system as UTF-8 here.
int WINAPI MultiByteToWideChar(UINT, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
    return ConvertText(lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar,
                       [](const std::string& in) { return winplat::FromUtf8(in); });
}

int WINAPI WideCharToMultiByte(UINT, DWORD, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR,
                               LPBOOL lpUsedDefaultChar) {
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = FALSE;
    return ConvertText(lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte,
                       [](const std::wstring& in) { return winplat::ToUtf8(in); });
}

}  // extern "C"
