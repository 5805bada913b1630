// ZERIDI: the maker's registry accessor. Values live under HKEY_CURRENT_USER.
#ifndef ZERIDI_ZYVREGISTRY_H
#define ZERIDI_ZYVREGISTRY_H

#include "afx.h"

class ZYVRegistry {
public:
    ZYVRegistry();
    ~ZYVRegistry();
    ZYVRegistry(const ZYVRegistry&) = delete;
    ZYVRegistry& operator=(const ZYVRegistry&) = delete;

    // Later reads and writes go to key (below HKEY_CURRENT_USER). With
    // bCreate nonzero an absent key is created by the first write, so that
    // reading alone never changes the registry. Returns 1, or 0 when the key
    // is absent and may not be created (reads then give their defaults and
    // writes fail).
    int SetKey(CString key, int bCreate);
    // The stored REG_DWORD, or nDefault when the value or key is absent or
    // holds another type.
    int ReadInt(CString name, int nDefault);
    // Stores value as REG_DWORD; 1 on success, 0 on failure.
    int WriteInt(CString name, int value);

private:
    HKEY m_hKey;
    CString m_strKey;
    bool m_bCreate;
};

#endif
