// Basic host types, as the ObjectARX headers name them.
#pragma once

#include <cstdint>
#include <cstddef>

struct Adesk {
    typedef std::int8_t Int8;
    typedef std::int16_t Int16;
    typedef std::int32_t Int32;
    typedef std::int64_t Int64;
    typedef std::uint8_t UInt8;
    typedef std::uint16_t UInt16;
    typedef std::uint32_t UInt32;
    typedef std::uint64_t UInt64;
    typedef std::intptr_t IntPtr;
    typedef std::uintptr_t UIntPtr;
    typedef std::intptr_t LongPtr;
    typedef std::uintptr_t ULongPtr;
    typedef std::intptr_t IntDbId;
    typedef std::int32_t GsMarker;
    typedef unsigned char Boolean;
    typedef bool Bool;
    static const Boolean kFalse = 0;
    static const Boolean kTrue = 1;
};

// The host is a UNICODE build: every host string is wide.
#ifndef ACHAR_DEFINED
#define ACHAR_DEFINED
typedef wchar_t ACHAR;
#endif

#ifndef ACRX_T
#define ACRX_T_HELPER(x) L##x
#define ACRX_T(x) ACRX_T_HELPER(x)
#endif

#ifndef ADESK_NO_VTABLE
#define ADESK_NO_VTABLE
#endif
#ifndef ADESK_STDCALL
#define ADESK_STDCALL
#endif
#ifndef ADESK_DEPRECATED
#define ADESK_DEPRECATED
#endif
