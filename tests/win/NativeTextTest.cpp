// File-system names to wide text and back: whatever the bytes, the round trip
// gives them back, UTF-8 reads as text and the rest as escaped bytes.
#include <gtest/gtest.h>

#include <string>

#include "winplat/strconv.h"

namespace {

TEST(NativeText, EveryByteSurvivesTheRoundTrip) {
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"ASCII", "plain.dxf", L"plain.dxf"},
        {"UTF-8", "caf\xC3\xA9.dxf", L"caf\u00E9.dxf"},
        {"Latin-1", "caf\xE9.dxf", L"caf\xDCE9.dxf"},
        {"lone continuation bytes", "\x80\xBF", L"\xDC80\xDCBF"},
        {"truncated sequence before a good one",
         "\xE2\x82"
         "a\xC3\xA9",
         L"\xDCE2\xDC82"
         L"a\u00E9"},
        {"encoded surrogate", "\xED\xB2\x80", L"\xDCED\xDCB2\xDC80"},
        {"overlong slash", "\xC0\xAF", L"\xDCC0\xDCAF"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},
        {"every high byte", std::string(), std::wstring()},
    };
    for (int b = 0x80; b <= 0xFF; ++b) {
        cases[8].bytes.push_back(static_cast<char>(b));
        cases[8].wide.push_back(static_cast<wchar_t>(0xDC00 + b));
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.wide, winplat::FromNativeText(c.bytes)) << c.name;
        EXPECT_EQ(c.bytes, winplat::ToNativeText(c.wide)) << c.name;
        EXPECT_EQ(c.bytes, winplat::ToNativePath(c.wide)) << c.name;
    }
}

TEST(NativeText, PathsKeepEscapedBytesAndShowThemAsReplacements) {
    const std::wstring typed = L"C:\\out\\sortie\xDCE9.stl";
    EXPECT_EQ("/out/sortie\xE9.stl", winplat::ToNativePath(typed));
    // Shown to the user, an escaped byte is the replacement character.
    EXPECT_EQ("sortie\xEF\xBF\xBD", winplat::ToUtf8(L"sortie\xDCE9"));
}

}  // namespace
