// The CRT's wide file functions over POSIX, every path through ToNativePath.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "windows.h"
#include "winplat/strconv.h"
#include "winplat/tempdir.h"

namespace {

bool IsDir(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

extern "C" {

int _wunlink(const wchar_t* path) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    const std::string p = winplat::ToNativePath(path);
    struct stat st {};
    // Like Windows: a folder is not a file to delete.
    if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EACCES;
        return -1;
    }
    return unlink(p.c_str());
}

int _wremove(const wchar_t* path) { return _wunlink(path); }

int _wrename(const wchar_t* oldName, const wchar_t* newName) {
    if (!oldName || !newName) {
        errno = EINVAL;
        return -1;
    }
    const std::string from = winplat::ToNativePath(oldName), to = winplat::ToNativePath(newName);
    // Windows does not rename over an existing file.
    if (access(to.c_str(), F_OK) == 0) {
        errno = EACCES;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

int _waccess(const wchar_t* path, int mode) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    // 0 existence, 2 write, 4 read, 6 both; the CRT has no execute bit.
    int m = F_OK;
    if (mode & 2)
        m |= W_OK;
    if (mode & 4)
        m |= R_OK;
    return access(winplat::ToNativePath(path).c_str(), m);
}

int _wmkdir(const wchar_t* path) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return mkdir(winplat::ToNativePath(path).c_str(), 0777);
}

// MSVC takes TMP first, then dir, then the temp folder. Like MSVC it only names
// a file that does not exist; in a folder that others may write to (/tmp) it
// also reserves the name by creating the file (empty, mode 0600, O_EXCL), so
// no one can slip a link in between the naming and the use.
wchar_t* _wtempnam(const wchar_t* dir, const wchar_t* prefix) {
    std::wstring folder;
    if (const char* tmp = std::getenv("TMP"); tmp && IsDir(tmp))
        folder = winplat::FromNativeText(tmp);
    else if (dir && IsDir(winplat::ToNativePath(dir)))
        folder = dir;
    else
        folder = winplat::FromNativeText(winplat::PrivateTempDir());
    if (folder.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    const bool windowsStyle =
        folder.find(L'\\') != std::wstring::npos || (folder.size() >= 2 && folder[1] == L':');
    if (folder.back() != L'\\' && folder.back() != L'/')
        folder += windowsStyle ? L'\\' : L'/';
    struct stat fst {};
    const bool shared = stat(winplat::ToNativePath(folder).c_str(), &fst) == 0 &&
                        (fst.st_mode & (S_IWGRP | S_IWOTH));
    const std::wstring stem = folder + (prefix ? prefix : L"");
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::mt19937 gen(rd());
    std::uniform_int_distribution<int> pick(0, 35);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::wstring name = stem;
        for (int i = 0; i < 6; ++i)
            name += static_cast<wchar_t>(kChars[pick(gen)]);
        const std::string native = winplat::ToNativePath(name);
        if (shared) {
            const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return nullptr;
            }
            close(fd);
        } else {
            struct stat st {};
            if (lstat(native.c_str(), &st) == 0)
                continue;
        }
        auto* out = static_cast<wchar_t*>(std::malloc((name.size() + 1) * sizeof(wchar_t)));
        if (!out) {
            if (shared)
                unlink(native.c_str());
            errno = ENOMEM;
            return nullptr;
        }
        std::wmemcpy(out, name.c_str(), name.size() + 1);
        return out;
    }
    errno = EEXIST;
    return nullptr;
}

std::FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    // Keep what stdio knows: r w a + b x; drop 't', 'c', 'n', 'S', 'R', 'T', 'D' and ",ccs=".
    std::string m;
    for (const wchar_t* p = mode; *p && *p != L','; ++p)
        if (std::wstring(L"rwa+bx").find(*p) != std::wstring::npos)
            m += static_cast<char>(*p);
    if (m.empty()) {
        errno = EINVAL;
        return nullptr;
    }
    return std::fopen(winplat::ToNativePath(path).c_str(), m.c_str());
}

errno_t _wfopen_s(std::FILE** file, const wchar_t* path, const wchar_t* mode) {
    if (!file)
        return EINVAL;
    *file = _wfopen(path, mode);
    return *file ? 0 : errno;
}

}  // extern "C"
