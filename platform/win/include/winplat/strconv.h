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

// Bytes from the system (file names, arguments, environment values, typed
// lines) to wide text and back without loss: what is UTF-8 decodes as such,
// and each byte that is not becomes the lone surrogate U+DC00 + byte
// (U+DC80..U+DCFF), which ToNativeText and ToNativePath turn back into that
// byte. So a Latin-1 "caf\xE9.dxf" opens, and a name typed so is the name
// written. ToUtf8 shows such a surrogate as U+FFFD.
std::wstring FromNativeText(std::string_view bytes);
std::string ToNativeText(const std::wstring& text);

// A path as the module writes it ("C:\dir\x.stl", "dir\x.stl", "/tmp/x") turned
// into the native path (UTF-8, escaped bytes restored): '\' becomes '/'; a leading drive letter is
// kept only when it names nothing else (no drives here, so "C:" is dropped before '/').
std::string ToNativePath(const wchar_t* path);
std::string ToNativePath(const std::wstring& path);

}  // namespace winplat

#endif
