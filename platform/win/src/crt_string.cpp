// Case-insensitive compares, conversions and the secure copy functions.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <cctype>

#include <string>

#include "windows.h"

namespace {

// The secure functions leave an empty string and return ERANGE/EINVAL where
// the CRT would call the invalid-parameter handler.
template <class C>
errno_t CopyS(C* dest, std::size_t destSize, const C* src, std::size_t count = SIZE_MAX) {
    if (!dest || !destSize)
        return EINVAL;
    if (!src) {
        dest[0] = 0;
        return EINVAL;
    }
    std::size_t n = 0;
    while (n < count && src[n])
        ++n;
    if (n >= destSize) {
        dest[0] = 0;
        return ERANGE;
    }
    std::char_traits<C>::copy(dest, src, n);
    dest[n] = 0;
    return 0;
}

template <class C>
errno_t CatS(C* dest, std::size_t destSize, const C* src) {
    if (!dest || !destSize)
        return EINVAL;
    std::size_t have = 0;
    while (have < destSize && dest[have])
        ++have;
    if (have == destSize || !src) {
        dest[0] = 0;
        return EINVAL;
    }
    const std::size_t n = std::char_traits<C>::length(src);
    if (have + n >= destSize) {
        dest[0] = 0;
        return ERANGE;
    }
    std::char_traits<C>::copy(dest + have, src, n + 1);
    return 0;
}

}  // namespace

extern "C" {

// The unbounded compares are the bounded ones that stop only at the terminator.
int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, SIZE_MAX); }

int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count) {
    for (; count; --count, ++a, ++b) {
        const wint_t ca = std::towlower(*a), cb = std::towlower(*b);
        if (ca != cb || !ca)
            return ca < cb ? -1 : (ca > cb ? 1 : 0);
    }
    return 0;
}

int _stricmp(const char* a, const char* b) { return _strnicmp(a, b, SIZE_MAX); }

int _strnicmp(const char* a, const char* b, std::size_t count) {
    for (; count; --count, ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || !ca)
            return ca - cb;
    }
    return 0;
}

wchar_t* _wcsupr(wchar_t* s) {
    for (wchar_t* p = s; p && *p; ++p)
        *p = static_cast<wchar_t>(std::towupper(*p));
    return s;
}

wchar_t* _wcslwr(wchar_t* s) {
    for (wchar_t* p = s; p && *p; ++p)
        *p = static_cast<wchar_t>(std::towlower(*p));
    return s;
}

wchar_t* _wcsdup(const wchar_t* s) {
    if (!s)
        return nullptr;
    const std::size_t n = std::wcslen(s) + 1;
    auto* d = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (d)
        std::wmemcpy(d, s, n);
    return d;
}

int _wtoi(const wchar_t* s) { return s ? static_cast<int>(std::wcstol(s, nullptr, 10)) : 0; }

long _wtol(const wchar_t* s) { return s ? std::wcstol(s, nullptr, 10) : 0; }

double _wtof(const wchar_t* s) { return s ? std::wcstod(s, nullptr) : 0.0; }

wchar_t* _itow(int value, wchar_t* buffer, int radix) {
    if (!buffer || radix < 2 || radix > 36)
        return buffer;
    wchar_t tmp[40];
    int n = 0;
    // Windows prints negative numbers with a sign only in base 10.
    const bool negative = value < 0 && radix == 10;
    unsigned long long v =
        negative ? 0ULL - static_cast<long long>(value) : static_cast<unsigned>(value);
    do {
        const int d = static_cast<int>(v % radix);
        tmp[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + d - 10);
        v /= radix;
    } while (v);
    wchar_t* p = buffer;
    if (negative)
        *p++ = L'-';
    while (n)
        *p++ = tmp[--n];
    *p = 0;
    return buffer;
}

errno_t wcscpy_s(wchar_t* dest, std::size_t destSize, const wchar_t* src) {
    return CopyS(dest, destSize, src);
}

errno_t wcsncpy_s(wchar_t* dest, std::size_t destSize, const wchar_t* src, std::size_t count) {
    return CopyS(dest, destSize, src, count);
}

errno_t wcscat_s(wchar_t* dest, std::size_t destSize, const wchar_t* src) {
    return CatS(dest, destSize, src);
}

errno_t strcpy_s(char* dest, std::size_t destSize, const char* src) {
    return CopyS(dest, destSize, src);
}

errno_t strcat_s(char* dest, std::size_t destSize, const char* src) {
    return CatS(dest, destSize, src);
}

}  // extern "C"
