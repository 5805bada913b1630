// Feeds arbitrary bytes to the registry as its store file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "windows.h"
#include "winplat/registry.h"

namespace {

const std::string& StorePath() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/regfuzz-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        if (!dir)
            std::abort();
        const std::string p = std::string(dir) + "/registry";
        winplat::SetRegistryStorePath(p);
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = StorePath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZYVORA\\Trivane for AutoCAD", 0, KEY_READ,
                      &key) == ERROR_SUCCESS) {
        for (const wchar_t* name : {L"Type", L"Resolution", L""}) {
            BYTE buf[64];
            DWORD type = 0, cb = sizeof buf;
            RegQueryValueExW(key, name, nullptr, &type, buf, &cb);
        }
        RegCloseKey(key);
    }
    if (size && (data[0] & 1)) {
        DWORD disposition = 0;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition) == ERROR_SUCCESS) {
            const DWORD v = size;
            RegSetValueExW(key, L"V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
            RegCloseKey(key);
        }
        std::remove((path + ".damaged").c_str());
    }
    return 0;
}
