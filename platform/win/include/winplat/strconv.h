// UTF-8 <-> wide text and path conversion shared by the whole platform layer.
#ifndef WINPLAT_STRCONV_H
#define WINPLAT_STRCONV_H

#include <string>
#include <string_view>

namespace winplat {

std::string ToUtf8(const wchar_t* text);
std::string ToUtf8(const std::wstring& text);
// Invalid UTF-8 bytes decode as U+FFFD rather than failing.
std::wstring FromUtf8(const char* text);
std::wstring FromUtf8(const std::string& text);
// Strict: false when the bytes are not well-formed UTF-8, for callers with a
// fallback encoding of their own.
bool TryFromUtf8(std::string_view text, std::wstring& out);

// A path as the module writes it ("C:\dir\x.stl", "dir\x.stl", "/tmp/x") turned
// into the native UTF-8 path: '\' becomes '/'; a leading drive letter is kept
// only when it names nothing else (no drives here, so "C:" is dropped before '/').
std::string ToNativePath(const wchar_t* path);
std::string ToNativePath(const std::wstring& path);

}  // namespace winplat

#endif
