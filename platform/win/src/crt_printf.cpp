// The wide printf family of the CRT, with the Windows conversions.
#include <cerrno>
#include <string>

#include "windows.h"

extern "C" {

int _vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
    const std::wstring s = winplat::FormatV(format, args);
    if (!buffer)
        return -1;
    // Like the CRT: no terminator when the text exactly fills the buffer, -1 when it is cut.
    const std::size_t n = s.size() < count ? s.size() : count;
    std::wmemcpy(buffer, s.data(), n);
    if (s.size() < count)
        buffer[s.size()] = 0;
    return s.size() > count ? -1 : static_cast<int>(s.size());
}

int _snwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

int swprintf_s(wchar_t* buffer, std::size_t size, const wchar_t* format, ...) {
    if (!buffer || !size || !format) {
        errno = EINVAL;
        return -1;
    }
    va_list args;
    va_start(args, format);
    const std::wstring s = winplat::FormatV(format, args);
    va_end(args);
    if (s.size() >= size) {
        buffer[0] = 0;
        errno = ERANGE;
        return -1;
    }
    std::wmemcpy(buffer, s.c_str(), s.size() + 1);
    return static_cast<int>(s.size());
}

int _vscwprintf(const wchar_t* format, va_list args) {
    return static_cast<int>(winplat::FormatV(format, args).size());
}

int _scwprintf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = _vscwprintf(format, args);
    va_end(args);
    return n;
}

}  // extern "C"
