// Module handles: the handle of a shared object is its load address, and
// GetModuleFileNameW names the file it was loaded from.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "afx.h"
#include "winplat/resources.h"
#include "winplat/strconv.h"

namespace {

// Reads the running program's path from the /proc link. readlink does not add a terminator, so its
// returned length builds the string, and a failure gives an empty one.
std::wstring ExePath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return winplat::FromUtf8(std::string(buf, n > 0 ? n : 0));
}

// Any address inside the platform library maps to that library's handle; the address of
// GetModuleFileNameW serves as one such address.
HMODULE PlatformLibrary() {
    return winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(&GetModuleFileNameW));
}

TEST(Module, NullIsTheMainProgram) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(std::wstring(path), ExePath());
    EXPECT_EQ(n, std::wcslen(path));
    // ExePath is defined in the test program itself, so its address must map to the same handle as
    // a null module name.
    EXPECT_EQ(GetModuleHandleW(nullptr),
              winplat::ModuleHandleFromAddress(reinterpret_cast<const void*>(&ExePath)));
    EXPECT_EQ(GetModuleFileNameW(GetModuleHandleW(nullptr), path, MAX_PATH), n);
}

TEST(Module, SharedObjectHandleIsItsLoadBase) {
    const HMODULE lib = PlatformLibrary();
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib, GetModuleHandleW(nullptr));
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(&AfxGetResourceHandle), &info), 0);
    // dladdr reports the load base of the object that holds AfxGetResourceHandle; matching it
    // shows that the handle is that base address.
    EXPECT_EQ(static_cast<void*>(lib), info.dli_fbase);

    wchar_t path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(lib, path, MAX_PATH), 0u);
    const std::wstring p(path);
    EXPECT_EQ(p.substr(p.rfind(L'/') + 1), L"libplatform_win.so");
    // The bare file name and the full path both find the loaded library, while a name that is not
    // loaded gives null.
    EXPECT_EQ(GetModuleHandleW(L"libplatform_win.so"), lib);
    EXPECT_EQ(GetModuleHandleW(p.c_str()), lib);
    EXPECT_EQ(GetModuleHandleW(L"libnothing.so"), nullptr);
}

TEST(Module, ShortBufferIsFilledAndTerminated) {
    wchar_t path[8];
    // With room for 8 characters, the call copies 7 and puts the terminator in the last slot. It
    // returns the buffer size, 8, and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(GetModuleFileNameW(nullptr, path, 8), 8u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(path[7], L'\0');
    EXPECT_EQ(std::wstring(path), ExePath().substr(0, 7));
}

TEST(Module, UnknownHandleFails) {
    wchar_t path[MAX_PATH] = L"x";
    int local = 0;
    // A local variable's address belongs to no module, so the call fails and also empties the
    // buffer that held "x".
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&local), path, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_STREQ(path, L"");
}

TEST(Module, ResourceHandleDefaultsToTheProgram) {
    const HINSTANCE old = AfxGetResourceHandle();
    // A null resource handle falls back to the main program's handle. The previous handle is
    // restored at the end so later tests see it unchanged.
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
    AfxSetResourceHandle(PlatformLibrary());
    EXPECT_EQ(AfxGetResourceHandle(), PlatformLibrary());
    AfxSetResourceHandle(old);
}

}  // namespace
