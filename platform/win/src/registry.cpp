// The Win32 registry calls (RegCreateKeyExW, RegOpenKeyExW, RegQueryValueExW,
// RegSetValueExW, RegDeleteValueW, RegCloseKey) over the per-user store of
// registry_store.cpp. Handles are checked: a closed or foreign one is refused.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "registry_store.h"
#include "windows.h"

namespace {

using winplat::regstore::Key;
using winplat::regstore::Lower;
using winplat::regstore::Store;
using winplat::regstore::Value;
namespace regstore = winplat::regstore;

// An open key: its full path.
struct OpenKey {
    std::wstring path;
};

std::mutex g_keysMutex;         // guards g_openKeys only
std::set<OpenKey*> g_openKeys;  // handles given out and not yet closed

const wchar_t* RootName(HKEY root) {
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
bool FullPath(HKEY hKey, LPCWSTR subKey, std::wstring& path) {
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

HKEY NewHandle(const std::wstring& path) {
    auto* key = new OpenKey{path};
    std::lock_guard<std::mutex> lock(g_keysMutex);
    g_openKeys.insert(key);
    return reinterpret_cast<HKEY>(key);
}

}  // namespace

extern "C" {

LSTATUS WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM,
                               LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    std::wstring path;
    if (!phkResult || !FullPath(hKey, lpSubKey, path))
        return phkResult ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    const std::string file = regstore::Path();
    regstore::Lock storeLock(file);
    Store store = regstore::Load(file);
    const bool exists = store.state == Store::State::Ok && store.keys.count(Lower(path));
    if (!exists) {
        if (const LONG rc = regstore::LoadForWrite(file, store); rc != ERROR_SUCCESS)
            return rc;
        // The parents come into being with the key, as on Windows.
        for (std::size_t cut = path.find(L'\\');; cut = path.find(L'\\', cut + 1)) {
            const std::wstring part = cut == std::wstring::npos ? path : path.substr(0, cut);
            Key& k = store.keys[Lower(part)];
            if (k.name.empty())
                k.name = part;
            if (cut == std::wstring::npos)
                break;
        }
        if (const LONG rc = regstore::Save(file, store); rc != ERROR_SUCCESS)
            return rc;
    }
    if (lpdwDisposition)
        *lpdwDisposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = NewHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
    std::wstring path;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    if (!FullPath(hKey, lpSubKey, path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    if (path.find(L'\\') != std::wstring::npos) {
        const Store store = regstore::LoadForRead(regstore::Path());
        if (!store.keys.count(Lower(path))) {
            *phkResult = nullptr;
            return ERROR_FILE_NOT_FOUND;
        }
    }
    *phkResult = NewHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData) {
    std::wstring path;
    if (!FullPath(hKey, nullptr, path))
        return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    const Store store = regstore::LoadForRead(regstore::Path());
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

LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType,
                              const BYTE* lpData, DWORD cbData) {
    std::wstring path;
    if (!FullPath(hKey, nullptr, path))
        return ERROR_INVALID_HANDLE;
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    if (dwType == REG_DWORD && cbData != sizeof(DWORD))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    const std::string file = regstore::Path();
    regstore::Lock storeLock(file);
    Store store;
    if (const LONG rc = regstore::LoadForWrite(file, store); rc != ERROR_SUCCESS)
        return rc;
    Key& key = store.keys[Lower(path)];
    if (key.name.empty())
        key.name = path;  // a key deleted behind the handle comes back
    Value v;
    v.name = lpValueName ? lpValueName : L"";
    v.type = dwType;
    v.data.assign(lpData, lpData + cbData);
    if (dwType == REG_SZ)  // a string without its terminator is stored with one
        v.data = regstore::WideBytes(regstore::BytesWide(v.data));
    key.values[Lower(v.name)] = v;
    return regstore::Save(file, store);
}

LSTATUS WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    std::wstring path;
    if (!FullPath(hKey, nullptr, path))
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(regstore::Mutex());
    const std::string file = regstore::Path();
    regstore::Lock storeLock(file);
    Store store = regstore::LoadForRead(file);
    const auto key = store.keys.find(Lower(path));
    if (key == store.keys.end() ||
        !key->second.values.erase(Lower(lpValueName ? lpValueName : L"")))
        return ERROR_FILE_NOT_FOUND;
    return regstore::Save(file, store);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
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
