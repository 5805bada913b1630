// Registry calls over a text store:
//   TRIVANE-REGISTRY 1
//   [HKEY_CURRENT_USER\Software\ZYVORA\Trivane]
//   "Resolution"=dword:00000032
//   "Name"="text with \"quotes\" and \\ backslashes"
//   @=hex(3):01,02
// Keys and value names compare case-insensitively, as on Windows.
#include "winplat/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "windows.h"
#include "winplat/strconv.h"

namespace {

const char kHeader[] = "TRIVANE-REGISTRY 1";

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::wstring name;  // full path, e.g. HKEY_CURRENT_USER\Software\X
    std::map<std::wstring, Value> values;  // by lower-case name
};

struct Store {
    std::map<std::wstring, Key> keys;  // by lower-case full path
    bool damaged = false;
    std::string why;
};

// An open key: the root it hangs from and its path below the root.
struct OpenKey {
    std::wstring path;  // full path
};

std::mutex g_mutex;
std::mutex g_keysMutex;  // guards g_openKeys only
std::set<OpenKey*> g_openKeys;  // handles given out and not yet closed
std::string g_overridePath;
std::set<std::string> g_reported;

std::wstring Lower(const std::wstring& s)
{
    std::wstring r(s);
    for (auto& c : r)
        c = static_cast<wchar_t>(std::towlower(c));
    return r;
}

std::string DefaultPath()
{
    if (const char* p = std::getenv("TRIVANE_REGISTRY"); p && *p)
        return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/trivane/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/trivane/registry";
}

std::string StorePath()
{
    return g_overridePath.empty() ? DefaultPath() : g_overridePath;
}

const wchar_t* RootName(HKEY root)
{
    if (root == HKEY_CURRENT_USER)
        return L"HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE)
        return L"HKEY_LOCAL_MACHINE";
    if (root == HKEY_CLASSES_ROOT)
        return L"HKEY_CLASSES_ROOT";
    if (root == HKEY_USERS)
        return L"HKEY_USERS";
    return nullptr;
}

// The full path of hKey\subKey, or false for an invalid handle.
bool FullPath(HKEY hKey, LPCWSTR subKey, std::wstring& path)
{
    if (const wchar_t* root = RootName(hKey)) {
        path = root;
    } else {
        // A handle that was never given out, or was closed, is refused, not followed.
        std::lock_guard<std::mutex> lock(g_keysMutex);
        auto* key = reinterpret_cast<OpenKey*>(hKey);
        if (!g_openKeys.count(key))
            return false;
        path = key->path;
    }
    std::wstring sub = subKey ? subKey : L"";
    while (!sub.empty() && sub.front() == L'\\')
        sub.erase(0, 1);
    while (!sub.empty() && sub.back() == L'\\')
        sub.pop_back();
    if (!sub.empty())
        path += L"\\" + sub;
    return true;
}

void Report(const std::string& path, const std::string& message)
{
    if (g_reported.insert(path).second)
        std::fprintf(stderr, "registry store %s: %s\n", path.c_str(), message.c_str());
}

std::string Escape(const std::string& s)
{
    std::string r;
    for (char c : s) {
        if (c == '\\' || c == '"')
            r += '\\', r += c;
        else if (c == '\n')
            r += "\\n";
        else if (c == '\r')
            r += "\\r";
        else
            r += c;
    }
    return r;
}

// Reads a quoted string at s[pos] (pos at the opening quote); false on bad syntax.
bool Unquote(const std::string& s, std::size_t& pos, std::string& out)
{
    if (pos >= s.size() || s[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= s.size())
                return false;
            c = s[pos];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
            else if (c != '\\' && c != '"')
                return false;
        }
        out += c;
    }
    return false;
}

std::vector<BYTE> WideBytes(const std::wstring& s)
{
    std::vector<BYTE> data((s.size() + 1) * sizeof(wchar_t));
    std::memcpy(data.data(), s.c_str(), data.size());
    return data;
}

std::wstring BytesWide(const std::vector<BYTE>& data)
{
    std::wstring s(data.size() / sizeof(wchar_t), L'\0');
    if (!s.empty())
        std::memcpy(&s[0], data.data(), s.size() * sizeof(wchar_t));
    const auto nul = s.find(L'\0');
    if (nul != std::wstring::npos)
        s.resize(nul);
    return s;
}

bool ParseValue(const std::string& text, Value& v)
{
    if (text.rfind("dword:", 0) == 0) {
        const std::string hex = text.substr(6);
        if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const DWORD d = static_cast<DWORD>(std::strtoul(hex.c_str(), nullptr, 16));
        v.type = REG_DWORD;
        v.data.resize(sizeof d);
        std::memcpy(v.data.data(), &d, sizeof d);
        return true;
    }
    if (!text.empty() && text[0] == '"') {
        std::size_t pos = 0;
        std::string s;
        if (!Unquote(text, pos, s) || pos != text.size())
            return false;
        v.type = REG_SZ;
        v.data = WideBytes(winplat::FromUtf8(s));
        return true;
    }
    if (text.rfind("hex(", 0) == 0) {
        const auto close = text.find("):");
        if (close == std::string::npos)
            return false;
        char* end = nullptr;
        v.type = static_cast<DWORD>(std::strtoul(text.c_str() + 4, &end, 16));
        if (end != text.c_str() + close)
            return false;
        v.data.clear();
        std::string bytes = text.substr(close + 2);
        std::istringstream in(bytes);
        std::string b;
        while (std::getline(in, b, ',')) {
            if (b.size() != 2 || b.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return false;
            v.data.push_back(static_cast<BYTE>(std::strtoul(b.c_str(), nullptr, 16)));
        }
        return true;
    }
    return false;
}

std::string FormatValue(const Value& v)
{
    char buf[16];
    if (v.type == REG_DWORD && v.data.size() == sizeof(DWORD)) {
        DWORD d;
        std::memcpy(&d, v.data.data(), sizeof d);
        std::snprintf(buf, sizeof buf, "%08x", d);
        return std::string("dword:") + buf;
    }
    if (v.type == REG_SZ)
        return "\"" + Escape(winplat::ToUtf8(BytesWide(v.data))) + "\"";
    std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
    std::string r = buf;
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
        r += buf;
    }
    return r;
}

// Loads the store; a missing file is an empty store, a malformed one is damaged.
Store Load(const std::string& path)
{
    Store store;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return store;
    std::string line;
    int lineNo = 0;
    Key* current = nullptr;
    auto fail = [&](const std::string& why) {
        store.keys.clear();
        store.damaged = true;
        store.why = "line " + std::to_string(lineNo) + ": " + why;
        return store;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNo == 1) {
            if (line != kHeader)
                return fail("not a registry store");
            continue;
        }
        if (line.empty())
            continue;
        if (line[0] == '[') {
            if (line.back() != ']' || line.size() < 3)
                return fail("bad key line");
            const std::wstring name = winplat::FromUtf8(line.substr(1, line.size() - 2));
            Key& k = store.keys[Lower(name)];
            k.name = name;
            current = &k;
            continue;
        }
        if (!current)
            return fail("value outside a key");
        Value v;
        std::size_t pos = 0;
        std::string name;
        if (line[0] == '@') {
            pos = 1;
        } else if (!Unquote(line, pos, name)) {
            return fail("bad value name");
        }
        if (pos >= line.size() || line[pos] != '=')
            return fail("missing '='");
        if (!ParseValue(line.substr(pos + 1), v))
            return fail("bad value data");
        v.name = winplat::FromUtf8(name);
        current->values[Lower(v.name)] = v;
    }
    if (lineNo == 0)
        return fail("empty file");
    return store;
}

int MakeParentDirs(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return -1;
    }
    return 0;
}

// Writes the whole store beside the file and renames it over; the old file
// stays intact on any failure.
LONG Save(const std::string& path, const Store& store)
{
    std::string text = std::string(kHeader) + "\n";
    for (const auto& kv : store.keys) {
        text += "\n[" + winplat::ToUtf8(kv.second.name) + "]\n";
        for (const auto& vv : kv.second.values) {
            const Value& v = vv.second;
            text += v.name.empty() ? std::string("@") : "\"" + Escape(winplat::ToUtf8(v.name)) + "\"";
            text += "=" + FormatValue(v) + "\n";
        }
    }
    if (MakeParentDirs(path) != 0)
        return ERROR_CANTWRITE;
    std::string tmp = path + ".XXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return ERROR_CANTWRITE;
    fchmod(fd, 0600);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            close(fd);
            unlink(name.data());
            return ERROR_CANTWRITE;
        }
        done += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(name.data(), path.c_str()) != 0) {
        unlink(name.data());
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

// Loads for reading: a damaged store is reported once and reads as empty.
Store LoadForRead(const std::string& path)
{
    Store store = Load(path);
    if (store.damaged)
        Report(path, "damaged (" + store.why + "); its values read as absent");
    return store;
}

// Loads for writing: a damaged store is kept aside first, never overwritten.
bool LoadForWrite(const std::string& path, Store& store)
{
    store = Load(path);
    if (!store.damaged)
        return true;
    std::string aside = path + ".damaged";
    for (int n = 1; access(aside.c_str(), F_OK) == 0; ++n)
        aside = path + ".damaged." + std::to_string(n);
    if (rename(path.c_str(), aside.c_str()) != 0) {
        std::fprintf(stderr, "registry store %s: damaged and cannot be kept aside; not written\n", path.c_str());
        return false;
    }
    std::fprintf(stderr, "registry store %s: damaged (%s); kept as %s, starting a new store\n", path.c_str(),
                 store.why.c_str(), aside.c_str());
    g_reported.insert(path);
    store = Store();
    return true;
}

// Serialises the read-modify-write of a change with other processes: the
// store's folder is locked while the change is made.
class StoreLock {
public:
    explicit StoreLock(const std::string& path)
    {
        const auto slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
        MakeParentDirs(path);
        m_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0)
            while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            close(m_fd);  // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int m_fd = -1;
};

HKEY NewHandle(const std::wstring& path)
{
    auto* key = new OpenKey{path};
    std::lock_guard<std::mutex> lock(g_keysMutex);
    g_openKeys.insert(key);
    return reinterpret_cast<HKEY>(key);
}

}  // namespace

namespace winplat {

void SetRegistryStorePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_overridePath = path;
    g_reported.erase(StorePath());
}

std::string GetRegistryStorePath()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return StorePath();
}

}  // namespace winplat

extern "C" {

LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM,
                               LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    std::wstring path;
    if (!phkResult || !FullPath(hKey, lpSubKey, path))
        return phkResult ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string file = StorePath();
    StoreLock storeLock(file);
    Store store = Load(file);
    const bool exists = !store.damaged && store.keys.count(Lower(path));
    if (!exists) {
        if (!LoadForWrite(file, store))
            return ERROR_REGISTRY_CORRUPT;
        // The parents come into being with the key, as on Windows.
        for (std::size_t cut = path.find(L'\\'); ; cut = path.find(L'\\', cut + 1)) {
            const std::wstring part = cut == std::wstring::npos ? path : path.substr(0, cut);
            Key& k = store.keys[Lower(part)];
            if (k.name.empty())
                k.name = part;
            if (cut == std::wstring::npos)
                break;
        }
        if (const LONG rc = Save(file, store); rc != ERROR_SUCCESS)
            return rc;
    }
    if (lpdwDisposition)
        *lpdwDisposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = NewHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    std::wstring path;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    if (!FullPath(hKey, lpSubKey, path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (path.find(L'\\') != std::wstring::npos) {
        const Store store = LoadForRead(StorePath());
        if (!store.keys.count(Lower(path))) {
            *phkResult = nullptr;
            return ERROR_FILE_NOT_FOUND;
        }
    }
    *phkResult = NewHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData)
{
    std::wstring path;
    if (!FullPath(hKey, nullptr, path))
        return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    const Store store = LoadForRead(StorePath());
    const auto key = store.keys.find(Lower(path));
    if (key == store.keys.end())
        return ERROR_FILE_NOT_FOUND;
    const auto value = key->second.values.find(Lower(lpValueName ? lpValueName : L""));
    if (value == key->second.values.end())
        return ERROR_FILE_NOT_FOUND;
    const Value& v = value->second;
    if (lpType)
        *lpType = v.type;
    const DWORD size = static_cast<DWORD>(v.data.size());
    if (lpData) {
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(lpData, v.data.data(), size);
    }
    if (lpcbData)
        *lpcbData = size;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                              DWORD cbData)
{
    std::wstring path;
    if (!FullPath(hKey, nullptr, path))
        return ERROR_INVALID_HANDLE;
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    if (dwType == REG_DWORD && cbData != sizeof(DWORD))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string file = StorePath();
    StoreLock storeLock(file);
    Store store;
    if (!LoadForWrite(file, store))
        return ERROR_REGISTRY_CORRUPT;
    Key& key = store.keys[Lower(path)];
    if (key.name.empty())
        key.name = path;  // a key deleted behind the handle comes back
    Value v;
    v.name = lpValueName ? lpValueName : L"";
    v.type = dwType;
    v.data.assign(lpData, lpData + cbData);
    if (dwType == REG_SZ)  // a string without its terminator is stored with one
        v.data = WideBytes(BytesWide(v.data));
    key.values[Lower(v.name)] = v;
    return Save(file, store);
}

LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    std::wstring path;
    if (!FullPath(hKey, nullptr, path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string file = StorePath();
    StoreLock storeLock(file);
    Store store = Load(file);
    if (store.damaged)
        return ERROR_FILE_NOT_FOUND;
    const auto key = store.keys.find(Lower(path));
    if (key == store.keys.end() || !key->second.values.erase(Lower(lpValueName ? lpValueName : L"")))
        return ERROR_FILE_NOT_FOUND;
    return Save(file, store);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey)
{
    if (RootName(hKey))
        return ERROR_SUCCESS;
    auto* key = reinterpret_cast<OpenKey*>(hKey);
    {
        std::lock_guard<std::mutex> lock(g_keysMutex);
        if (!g_openKeys.erase(key))
            return ERROR_INVALID_HANDLE;
    }
    delete key;
    return ERROR_SUCCESS;
}

}  // extern "C"
