// File search and attributes. Names match case-insensitively, as on Windows,
// and a search lists its entries in name order, as NTFS gives them.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwctype>
#include <string>
#include <vector>

#include "windows.h"
#include "winplat/strconv.h"
#include "winplat/tempdir.h"

namespace {

// The search turns the caller's pattern into the file system's DOS forms, as
// Windows does before it asks the file system: "*" and "*.*" match every
// name; a "?" matches one character, but none at a dot or at the end of the
// name (so "a?.txt" also finds "a.txt"); a dot before "?" or "*" may also
// match the end of the name (so "part*.*" finds "partx"); a final "*."
// matches names without a dot.
enum : wchar_t { kDosStar = 0xF001, kDosQm = 0xF002, kDosDot = 0xF003 };

std::wstring DosPattern(const std::wstring& pattern) {
    if (pattern == L"*" || pattern == L"*.*")
        return L"*";
    std::wstring out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        if (c == L'?') {
            out += kDosQm;
        } else if (c == L'.' && i + 1 == pattern.size() && i > 0 && pattern[i - 1] == L'*') {
            out.back() = kDosStar;
        } else if (c == L'.' && i + 1 < pattern.size() &&
                   (pattern[i + 1] == L'?' || pattern[i + 1] == L'*')) {
            out += kDosDot;
        } else {
            out += c;
        }
    }
    return out;
}

// Matches a DOS-form pattern against a whole name, case-insensitively.
// can[j] holds whether the pattern so far can end just before name[j].
bool Match(const std::wstring& pattern, const std::wstring& name) {
    const std::size_t n = name.size();
    const std::size_t lastDot = name.rfind(L'.');
    std::vector<char> can(n + 1, 0), next(n + 1, 0);
    can[0] = 1;
    for (const wchar_t p : pattern) {
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t j = 0; j <= n; ++j) {
            if (!can[j])
                continue;
            const bool atEnd = j == n;
            switch (p) {
                case L'*':
                    for (std::size_t k = j; k <= n; ++k)
                        next[k] = 1;
                    break;
                case kDosStar:
                    // Any run of characters that does not take the last dot.
                    for (std::size_t k = j; k <= n; ++k) {
                        next[k] = 1;
                        if (k < n && k == lastDot)
                            break;
                    }
                    break;
                case kDosQm:
                    if (atEnd || name[j] == L'.')
                        next[j] = 1;
                    else
                        next[j + 1] = 1;
                    break;
                case kDosDot:
                    if (atEnd)
                        next[j] = 1;
                    else if (name[j] == L'.')
                        next[j + 1] = 1;
                    break;
                default:
                    if (!atEnd && std::towlower(p) == std::towlower(name[j]))
                        next[j + 1] = 1;
                    break;
            }
        }
        can.swap(next);
    }
    return can[n] != 0;
}

struct Entry {
    std::wstring name;
    struct stat st;
};

struct FindHandle {
    std::vector<Entry> entries;
    std::size_t next = 0;
};

void UnixToFileTime(time_t t, FILETIME& ft) {
    // 100 ns ticks since 1601-01-01.
    const unsigned long long ticks =
        (static_cast<unsigned long long>(t) + 11644473600ULL) * 10000000ULL;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

DWORD Attributes(const std::wstring& name, const struct stat& st) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(st.st_mode & S_IWUSR))
        a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == L'.' && name != L"." && name != L"..")
        a |= FILE_ATTRIBUTE_HIDDEN;
    if (!a)
        a = S_ISREG(st.st_mode) ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_NORMAL;
    return a;
}

void Fill(const Entry& e, WIN32_FIND_DATAW& data) {
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = Attributes(e.name, e.st);
    UnixToFileTime(e.st.st_ctime, data.ftCreationTime);
    UnixToFileTime(e.st.st_atime, data.ftLastAccessTime);
    UnixToFileTime(e.st.st_mtime, data.ftLastWriteTime);
    const unsigned long long size =
        S_ISDIR(e.st.st_mode) ? 0 : static_cast<unsigned long long>(e.st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    const std::size_t n = std::min<std::size_t>(e.name.size(), MAX_PATH - 1);
    std::wmemcpy(data.cFileName, e.name.data(), n);
    data.cFileName[n] = 0;
}

}  // namespace

extern "C" {

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (!lpFileName || !*lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring spec(lpFileName);
    const auto sep = spec.find_last_of(L"\\/");
    std::wstring folder = sep == std::wstring::npos ? L"" : spec.substr(0, sep + 1);
    const std::wstring pattern = sep == std::wstring::npos ? spec : spec.substr(sep + 1);
    // "C:" alone names the current folder of that drive.
    if (folder.empty() && spec.size() >= 2 && spec[1] == L':')
        folder = spec.substr(0, 2);
    std::string dirPath = winplat::ToNativePath(folder);
    if (dirPath.empty())
        dirPath = ".";
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(dirPath.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto* handle = new FindHandle;
    const std::wstring dosPattern = DosPattern(pattern);
    while (const dirent* d = readdir(dir)) {
        const std::wstring name = winplat::FromNativeText(d->d_name);
        if (!Match(dosPattern, name))
            continue;
        Entry e{name, {}};
        if (stat((dirPath + "/" + d->d_name).c_str(), &e.st) != 0)
            continue;
        handle->entries.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(handle->entries.begin(), handle->entries.end(), [](const Entry& a, const Entry& b) {
        return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    if (handle->entries.empty()) {
        delete handle;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Fill(handle->entries[0], *lpFindFileData);
    handle->next = 1;
    return handle;
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE || !lpFindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto* handle = static_cast<FindHandle*>(hFindFile);
    if (handle->next >= handle->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    Fill(handle->entries[handle->next++], *lpFindFileData);
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<FindHandle*>(hFindFile);
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
    if (!lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string path = winplat::ToNativePath(lpFileName);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    const auto slash = path.rfind('/');
    return Attributes(
        winplat::FromNativeText(slash == std::string::npos ? path : path.substr(slash + 1)), st);
}

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
    if (_wunlink(lpFileName) == 0)
        return TRUE;
    SetLastError(errno == ENOENT    ? ERROR_FILE_NOT_FOUND
                 : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                    : ERROR_ACCESS_DENIED);
    return FALSE;
}

// The TEMP folder of _wgetenv with a trailing separator; the length without the
// terminator, or the size needed when the buffer is too small.
DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    const wchar_t* temp = _wgetenv(L"TMP");
    if (!temp)
        temp = _wgetenv(L"TEMP");
    std::wstring path = temp ? temp : L"";
    if (path.empty() || (path.back() != L'/' && path.back() != L'\\'))
        path += path.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
    if (!lpBuffer || nBufferLength <= path.size())
        return static_cast<DWORD>(path.size() + 1);
    std::wmemcpy(lpBuffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf))
        return 0;
    const std::wstring path = winplat::FromNativeText(buf);
    if (!lpBuffer || nBufferLength <= path.size())
        return static_cast<DWORD>(path.size() + 1);
    std::wmemcpy(lpBuffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

}  // extern "C"
