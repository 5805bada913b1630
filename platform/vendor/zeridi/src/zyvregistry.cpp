#include "ZYVRegistry.h"

ZYVRegistry::ZYVRegistry() : m_hKey(nullptr) {}

ZYVRegistry::~ZYVRegistry()
{
    if (m_hKey)
        RegCloseKey(m_hKey);
}

int ZYVRegistry::SetKey(CString key, int bCreate)
{
    if (m_hKey) {
        RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
    m_strKey = key;
    LSTATUS rc;
    if (bCreate) {
        DWORD disposition = 0;
        rc = RegCreateKeyExW(HKEY_CURRENT_USER, key.GetString(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_READ | KEY_WRITE, nullptr, &m_hKey, &disposition);
    } else {
        rc = RegOpenKeyExW(HKEY_CURRENT_USER, key.GetString(), 0, KEY_READ | KEY_WRITE, &m_hKey);
    }
    if (rc != ERROR_SUCCESS) {
        m_hKey = nullptr;
        return 0;
    }
    return 1;
}

int ZYVRegistry::ReadInt(CString name, int nDefault)
{
    if (!m_hKey)
        return nDefault;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(m_hKey, name.GetString(), nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return nDefault;
    return static_cast<int>(value);
}

int ZYVRegistry::WriteInt(CString name, int value)
{
    if (!m_hKey)
        return 0;
    const DWORD data = static_cast<DWORD>(value);
    return RegSetValueExW(m_hKey, name.GetString(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof data) == ERROR_SUCCESS
               ? 1
               : 0;
}
