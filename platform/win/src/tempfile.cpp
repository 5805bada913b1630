// GetTempFileNameW: a file name of its own in a folder that others may share.
// The file is made with O_EXCL and O_NOFOLLOW, mode 0600, so neither a name
// another process holds nor a link someone planted is ever taken; and only in
// a folder where no one else can remove it again (private, or sticky).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwchar>
#include <deque>
#include <mutex>
#include <random>
#include <string>

#include "windows.h"
#include "winplat/strconv.h"
#include "winplat/tempdir.h"

namespace {

// The files this process made, by name and by device and inode; only the
// latest few: a file that falls out is merely written with the usual care.
struct Made {
    std::string path;
    dev_t dev;
    ino_t ino;
};
constexpr std::size_t kFreshKept = 64;
std::mutex g_freshLock;
std::deque<Made> g_fresh;

void NoteFresh(const std::string& path, int fd) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return;
    std::lock_guard<std::mutex> lock(g_freshLock);
    if (g_fresh.size() == kFreshKept)
        g_fresh.pop_front();
    g_fresh.push_back({path, st.st_dev, st.st_ino});
}

std::wstring TempName(const std::wstring& folder, const std::wstring& prefix, UINT unique) {
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", unique & 0xFFFFu);
    return folder + prefix + hex + L".tmp";
}

DWORD ErrorFromErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case ENAMETOOLONG:
            return ERROR_INVALID_NAME;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

}  // namespace

extern "C" UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                                        LPWSTR lpTempFileName) {
    if (!lpPathName || !*lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring folder = lpPathName;
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += folder.find(L'\\') != std::wstring::npos ? L'\\' : L'/';
    // Windows uses the first three characters of the prefix.
    const std::wstring prefix = std::wstring(lpPrefixString ? lpPrefixString : L"").substr(0, 3);
    // The caller's buffer holds MAX_PATH characters.
    if (folder.size() + prefix.size() + 8 >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    // In a folder that anyone may write to, only the sticky bit keeps others
    // from swapping the file made here for a link before its user writes
    // through the name: such a folder without it is refused. (A folder of
    // the user's own group is the user's business, as umask 002 makes them.)
    if (uUnique == 0) {
        struct stat st {};
        const std::string native = winplat::ToNativePath(folder);
        if (stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_IWOTH) &&
            !(st.st_mode & S_ISVTX)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    if (uUnique != 0) {
        const std::wstring name = TempName(folder, prefix, uUnique);
        std::wmemcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return uUnique;
    }
    // Every number once, from a random start, as Windows walks them from the tick count.
    std::random_device rd;
    const UINT start = rd() & 0xFFFFu;
    for (UINT i = 0; i < 0xFFFFu; ++i) {
        const UINT n = ((start + i) % 0xFFFFu) + 1;
        const std::wstring name = TempName(folder, prefix, n);
        const std::string native = winplat::ToNativePath(name);
        const int fd =
            open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            SetLastError(ErrorFromErrno(errno));
            return 0;
        }
        NoteFresh(native, fd);
        close(fd);
        std::wmemcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return n;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

namespace winplat {

bool TakeFreshTempFile(const std::string& nativePath) {
    struct stat st {};
    if (lstat(nativePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0 ||
        (st.st_mode & 07777) != 0600 || st.st_nlink != 1 || st.st_uid != geteuid())
        return false;
    std::lock_guard<std::mutex> lock(g_freshLock);
    for (auto it = g_fresh.begin(); it != g_fresh.end(); ++it)
        if (it->path == nativePath && it->dev == st.st_dev && it->ino == st.st_ino) {
            g_fresh.erase(it);
            return true;
        }
    return false;
}

}  // namespace winplat
