// The registry's store: one per-user text file holding every key and value.
//   TRIVANE-REGISTRY 1
//   [HKEY_CURRENT_USER\Software\ZYVORA\Trivane]
//   "Resolution"=dword:00000032
//   "Name"="text with \"quotes\" and \\ backslashes"
//   @=hex(3):01,02
// Keys and value names compare case-insensitively, as on Windows. Internal to
// the platform: the Win32 calls in registry.cpp are its only user.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "windows.h"

namespace winplat::regstore {

struct Value {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Key {
    std::wstring name;                     // full path, e.g. HKEY_CURRENT_USER\Software\X
    std::map<std::wstring, Value> values;  // by lower-case name
};

struct Store {
    enum class State { Ok, Damaged, Unreadable };
    std::map<std::wstring, Key> keys;  // by lower-case full path
    State state = State::Ok;
    std::string why;
};

// Held by every call that reads or changes the store, and by the path setters.
std::mutex& Mutex();

// The store's path: the one set for tests, else from the environment.
std::string Path();

std::wstring Lower(const std::wstring& s);

// A string value's bytes (with its terminator) and back.
std::vector<BYTE> WideBytes(const std::wstring& s);
std::wstring BytesWide(const std::vector<BYTE>& data);

// A missing file is an empty store; a malformed one is damaged; one that
// exists but cannot be read is unreadable. Nothing is reported.
Store Load(const std::string& path);

// For reading: a damaged or unreadable store is reported once and reads as empty.
Store LoadForRead(const std::string& path);

// For a change: a damaged store is kept aside first and the change starts
// from an empty one; an unreadable store is reported once and never written
// (ERROR_CANTREAD). ERROR_SUCCESS when the change may go ahead.
LONG LoadForWrite(const std::string& path, Store& store);

// Replaces the whole file atomically (winplat::AtomicFile); a link is
// written through. The old file stays intact on any failure.
LONG Save(const std::string& path, const Store& store);

// Serialises a read-modify-write with other processes: the store's folder is
// locked while the change is made.
class Lock {
public:
    explicit Lock(const std::string& path);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace winplat::regstore
