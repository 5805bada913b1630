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

bool Match(const wchar_t* pattern, const wchar_t* name)
{
    // Iterative '*' matching with backtracking to the last star.
    const wchar_t* starP = nullptr;
    const wchar_t* starN = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            starP = pattern++;
            starN = name;
        } else if (*pattern == L'?' || std::towlower(*pattern) == std::towlower(*name)) {
            ++pattern, ++name;
        } else if (starP) {
            pattern = starP + 1;
            name = ++starN;
        } else {
            return false;
        }
    }
    while (*pattern == L'*')
        ++pattern;
    // "x.*" also matches a name without any dot, as on Windows.
    if (pattern[0] == L'.' && pattern[1] == L'*' && !pattern[2])
        return true;
    return !*pattern;
}

struct Entry {
    std::wstring name;
    struct stat st;
};

struct FindHandle {
    std::vector<Entry> entries;
    std::size_t next = 0;
};

void UnixToFileTime(time_t t, FILETIME& ft)
{
    // 100 ns ticks since 1601-01-01.
    const unsigned long long ticks = (static_cast<unsigned long long>(t) + 11644473600ULL) * 10000000ULL;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

DWORD Attributes(const std::wstring& name, const struct stat& st)
{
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

void Fill(const Entry& e, WIN32_FIND_DATAW& data)
{
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = Attributes(e.name, e.st);
    UnixToFileTime(e.st.st_ctime, data.ftCreationTime);
    UnixToFileTime(e.st.st_atime, data.ftLastAccessTime);
    UnixToFileTime(e.st.st_mtime, data.ftLastWriteTime);
    const unsigned long long size = S_ISDIR(e.st.st_mode) ? 0 : static_cast<unsigned long long>(e.st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    const std::size_t n = std::min<std::size_t>(e.name.size(), MAX_PATH - 1);
    std::wmemcpy(data.cFileName, e.name.data(), n);
    data.cFileName[n] = 0;
}

}  // namespace

extern "C" {

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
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
    while (const dirent* d = readdir(dir)) {
        const std::wstring name = winplat::FromUtf8(d->d_name);
        if (!Match(pattern.c_str(), name.c_str()))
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

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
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

BOOL WINAPI FindClose(HANDLE hFindFile)
{
    if (!hFindFile || hFindFile == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete static_cast<FindHandle*>(hFindFile);
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName)
{
    if (!lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const std::string path = winplat::ToNativePath(lpFileName);
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    const auto slash = path.rfind('/');
    return Attributes(winplat::FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1)), st);
}

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName)
{
    if (_wunlink(lpFileName) == 0)
        return TRUE;
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    return FALSE;
}

// The TEMP folder of _wgetenv with a trailing separator; the length without the
// terminator, or the size needed when the buffer is too small.
DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer)
{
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

DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf))
        return 0;
    const std::wstring path = winplat::FromUtf8(buf);
    if (!lpBuffer || nBufferLength <= path.size())
        return static_cast<DWORD>(path.size() + 1);
    std::wmemcpy(lpBuffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

}  // extern "C"
