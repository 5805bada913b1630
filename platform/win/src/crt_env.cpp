// _wgetenv: the environment looked up case-insensitively, as on Windows, and
// the TEMP folder made private when the environment names none.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "windows.h"
#include "winplat/strconv.h"
#include "winplat/tempdir.h"

extern char** environ;

namespace {

std::mutex g_envMutex;

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The exact name wins over another spelling of it. Windows has no empty
// variables ("NAME=" removes one), so an empty value counts as none: TEMP=
// must not make the root folder the temporary one.
const char* FindEnv(const std::string& name) {
    if (const char* exact = std::getenv(name.c_str()); exact && *exact)
        return exact;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq && eq[1] && SameName(std::string(*e, eq - *e), name))
            return eq + 1;
    }
    return nullptr;
}

// Returned pointers stay valid: each distinct value is kept for the process.
const wchar_t* Keep(const std::wstring& value) {
    static std::map<std::wstring, std::unique_ptr<wchar_t[]>> kept;
    auto it = kept.find(value);
    if (it == kept.end()) {
        std::unique_ptr<wchar_t[]> copy(new wchar_t[value.size() + 1]);
        std::wmemcpy(copy.get(), value.c_str(), value.size() + 1);
        it = kept.emplace(value, std::move(copy)).first;
    }
    return it->second.get();
}

// A folder for this user alone: it exists, is ours, is no symlink, and only we can enter it.
bool UsablePrivateDir(const std::string& dir) {
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0)
        return false;
    return true;
}

bool MakeParents(const std::string& dir) {
    for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
         slash = dir.find('/', slash + 1))
        if (mkdir(dir.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    return true;
}

}  // namespace

namespace winplat {

std::string PrivateTempDir() {
    static std::mutex mutex;
    static std::string fallback;
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> candidates;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/')
        candidates.push_back(std::string(run) + "/trivane");
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        candidates.push_back(std::string(cache) + "/trivane/tmp");
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        candidates.push_back(std::string(home) + "/.cache/trivane/tmp");
    for (const auto& dir : candidates) {
        if (MakeParents(dir) && UsablePrivateDir(dir))
            return dir;
    }
    // No home of our own: a fresh folder with an unguessable name, one per process.
    if (fallback.empty() || !UsablePrivateDir(fallback)) {
        char tmpl[] = "/tmp/trivane-XXXXXX";
        fallback = mkdtemp(tmpl) ? tmpl : "";
    }
    return fallback;
}

}  // namespace winplat

extern "C" wchar_t* _wgetenv(const wchar_t* name) {
    if (!name || !*name)
        return nullptr;
    const std::string narrow = winplat::ToUtf8(name);
    std::lock_guard<std::mutex> lock(g_envMutex);
    const char* value = FindEnv(narrow);
    if (!value && (SameName(narrow, "TEMP") || SameName(narrow, "TMP"))) {
        value = FindEnv(SameName(narrow, "TEMP") ? "TMP" : "TEMP");
        if (!value) {
            const std::string dir = winplat::PrivateTempDir();
            return dir.empty() ? nullptr : const_cast<wchar_t*>(Keep(winplat::FromNativeText(dir)));
        }
    }
    return value ? const_cast<wchar_t*>(Keep(winplat::FromNativeText(value))) : nullptr;
}

extern "C" int _wputenv(const wchar_t* envstring) {
    const std::string s = winplat::ToNativeText(envstring ? envstring : L"");
    const auto eq = s.find('=');
    if (eq == std::string::npos || eq == 0) {
        errno = EINVAL;
        return -1;
    }
    const std::string name = s.substr(0, eq), value = s.substr(eq + 1);
    std::lock_guard<std::mutex> lock(g_envMutex);
    // Windows has one variable per case-insensitive name: drop the other spellings.
    std::vector<std::string> others;
    for (char** e = environ; e && *e; ++e) {
        const char* q = std::strchr(*e, '=');
        if (q && SameName(std::string(*e, q - *e), name) && std::string(*e, q - *e) != name)
            others.emplace_back(*e, q - *e);
    }
    for (const auto& o : others)
        unsetenv(o.c_str());
    // "NAME=" removes the variable, as on Windows.
    return value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
}
