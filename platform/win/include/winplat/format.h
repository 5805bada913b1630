// printf-style formatting with the Windows wide conventions: in a wide format
// %s and %c take wide arguments, %S and %C narrow ones, %hs/%ls force either,
// and %I64d/%I32d name the integer size. glibc reads %s as narrow, so every
// wide formatter of the platform (CString::Format, swprintf_s, acutPrintf)
// goes through here.
#ifndef WINPLAT_FORMAT_H
#define WINPLAT_FORMAT_H

#include <cstdarg>
#include <cstddef>
#include <string>
#include <type_traits>

namespace winplat {

// Formats into a std::wstring. An unknown conversion is copied as text and
// consumes no argument; %n consumes its pointer and writes nothing.
std::wstring FormatV(const wchar_t* format, va_list args);
std::wstring Format(const wchar_t* format, ...);

// Arguments that may travel through '...': scalars and pointers only. A CString
// or std::wstring must be passed as GetString()/c_str(), as real MFC code does
// on every platform except MSVC's layout trick.
template <typename T>
struct IsFormatArg
    : std::integral_constant<bool, std::is_arithmetic<T>::value || std::is_pointer<T>::value ||
                                       std::is_enum<T>::value ||
                                       std::is_same<T, std::nullptr_t>::value> {};

template <typename... Args>
constexpr bool AreFormatArgs() {
    return (true && ... && IsFormatArg<typename std::decay<Args>::type>::value);
}

}  // namespace winplat

#define WINPLAT_CHECK_FORMAT_ARGS(Args)                                            \
    static_assert(::winplat::AreFormatArgs<Args...>(),                             \
                  "only scalars and pointers go through a format: pass a CString " \
                  "as GetString()")

#endif
