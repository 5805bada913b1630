/*
 * Wraps one registry key below the current user: SetKey opens it, ReadInt and WriteInt use that
 * handle, and WriteInt first creates an absent key when SetKey allowed creation. The handle is
 * closed when SetKey switches keys and in the destructor.
 */
#include "ZYVRegistry.h"

ZYVRegistry::ZYVRegistry() : m_hKey(nullptr), m_bCreate(false) {}

ZYVRegistry::~ZYVRegistry() {
    if (m_hKey)
        RegCloseKey(m_hKey);
}

int ZYVRegistry::SetKey(CString key, int bCreate) {
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    m_strKey = key;
    m_bCreate = bCreate != 0;
    // Opening fails when the key is absent; with creation allowed this still reports success and
    // leaves the creation to the first write.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.GetString(), 0, KEY_READ | KEY_WRITE, &m_hKey) !=
        ERROR_SUCCESS) {
        m_hKey = nullptr;
        return m_bCreate ? 1 : 0;
    }
    return 1;
}

int ZYVRegistry::ReadInt(CString name, int nDefault) {
    if (!m_hKey)
        return nDefault;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    // A value of another type or size gives the default rather than a reinterpretation of its
    // bytes.
    if (RegQueryValueExW(m_hKey, name.GetString(), nullptr, &type, reinterpret_cast<LPBYTE>(&value),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return nDefault;
    return static_cast<int>(value);
}

int ZYVRegistry::WriteInt(CString name, int value) {
    // Only an empty key name is never created.
    if (!m_hKey && m_bCreate && !m_strKey.IsEmpty()) {
        DWORD disposition = 0;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, m_strKey.GetString(), 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &m_hKey,
                            &disposition) != ERROR_SUCCESS)
            m_hKey = nullptr;
    }
    if (!m_hKey)
        return 0;
    const DWORD data = static_cast<DWORD>(value);
    return RegSetValueExW(m_hKey, name.GetString(), 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS
               ? 1
               : 0;
}
