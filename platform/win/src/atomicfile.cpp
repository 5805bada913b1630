#include "winplat/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace winplat {

namespace {

constexpr std::size_t kBufferSize = 64 << 10;
// Writeback of the temporary starts every few megabytes, so that the final
// fsync has little left to wait for.
constexpr std::uint64_t kSyncStep = 8 << 20;
constexpr int kMaxLinks = 40;

std::atomic<long long> g_faultAfter{-1};
std::atomic<long long> g_faultWritten{0};

// write(2) with the tests' simulated full disk.
ssize_t RawWrite(int fd, const char* data, std::size_t n) {
    const long long limit = g_faultAfter.load();
    if (limit >= 0) {
        const long long room = limit - g_faultWritten.load();
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        if (static_cast<long long>(n) > room)
            n = static_cast<std::size_t>(room);
    }
    const ssize_t r = ::write(fd, data, n);
    if (r > 0 && limit >= 0)
        g_faultWritten += r;
    return r;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the path finally written; that path need not
// exist (a dangling link creates its target). 0 or an errno.
int ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0;; ++hop) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode))
            return 0;
        if (hop == kMaxLinks)
            return ELOOP;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), &link[0], link.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) >= link.size())
            return ENAMETOOLONG;
        link.resize(static_cast<std::size_t>(n));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
}

void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::string AtomicTempName(const std::string& name, unsigned random, std::size_t nameMax) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random);
    const std::size_t fixed = 1 + std::strlen(suffix);
    std::size_t keep = name.size();
    if (fixed + keep > nameMax) {
        keep = nameMax > fixed ? nameMax - fixed : 0;
        // Not in the middle of a UTF-8 sequence.
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return "." + name.substr(0, keep) + suffix;
}

void SetAtomicFileWriteFaultAfter(long long bytes) {
    g_faultWritten = 0;
    g_faultAfter = bytes;
}

AtomicFile::AtomicFile() : m_buffer(new char[kBufferSize]) {}

AtomicFile::~AtomicFile() {
    Discard();
    delete[] m_buffer;
}

bool AtomicFile::Fail(Step step, int err) {
    if (m_step == Step::None) {
        m_step = step;
        m_errno = err;
    }
    Discard();
    return false;
}

void AtomicFile::Discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_used = 0;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

bool AtomicFile::Open(const std::string& nativePath, unsigned newMode, Durability durability) {
    Discard();
    m_sync = durability == Durability::Synced;
    m_step = Step::None;
    m_errno = 0;
    m_size = m_flushed = m_synced = 0;
    m_inPlace = false;
    m_target = nativePath;
    if (nativePath.empty())
        return Fail(Step::Write, ENOENT);
    if (nativePath.back() == '/')
        return Fail(Step::Write, EISDIR);
    if (const int err = ResolveLinks(nativePath, m_target))
        return Fail(Step::Write, err);

    struct stat st;
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return Fail(Step::Write, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        // Renaming over a device or pipe would destroy it. Without O_NONBLOCK
        // a pipe that nobody reads would hang the caller.
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return Fail(Step::Open, errno);
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags >= 0)
            (void)::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
        m_inPlace = true;
        return true;
    }
    // A read-only file is the user's to protect: replacing it through the
    // folder would get around that. No write bit at all counts even for root,
    // as the read-only attribute does on Windows.
    if (exists && (st.st_mode & 0222) == 0)
        return Fail(Step::Write, EACCES);
    if (exists && ::access(m_target.c_str(), W_OK) != 0)
        return Fail(Step::Write, errno);

    const std::string folder = FolderOf(m_target);
    const std::string name = NameOf(m_target);
    const long pathMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    std::size_t nameMax = pathMax > 0 ? static_cast<std::size_t>(pathMax) : 255;
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = folder + "/" + AtomicTempName(name, rd(), nameMax);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              exists ? 0600 : newMode);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
            if (exists) {
                (void)::fchmod(fd, st.st_mode & 07777);
                if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
                    (void)::fchown(fd, st.st_uid, st.st_gid);
            }
            return true;
        }
        // A file system that holds shorter names than it says: the shortest form.
        if (errno == ENAMETOOLONG && nameMax > 14) {
            nameMax = 14;
            continue;
        }
        if (errno != EEXIST)
            return Fail(Step::Write, errno);
    }
    return Fail(Step::Temp, EEXIST);
}

bool AtomicFile::WriteAll(const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t r = RawWrite(m_fd, data, n);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return Fail(Step::Write, errno);
        }
        if (r == 0)
            return Fail(Step::Write, ENOSPC);
        data += r;
        n -= static_cast<std::size_t>(r);
        m_flushed += static_cast<std::uint64_t>(r);
    }
    if (m_sync && !m_inPlace && m_flushed - m_synced >= kSyncStep) {
        (void)::sync_file_range(m_fd, static_cast<off_t>(m_synced),
                                static_cast<off_t>(m_flushed - m_synced), SYNC_FILE_RANGE_WRITE);
        m_synced = m_flushed;
    }
    return true;
}

bool AtomicFile::Flush() {
    if (m_fd < 0)
        return false;
    const std::size_t n = m_used;
    m_used = 0;
    return WriteAll(m_buffer, n);
}

bool AtomicFile::Write(const void* data, std::size_t n) {
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    m_size += n;
    if (n >= kBufferSize)
        return Flush() && WriteAll(p, n);
    while (n > 0) {
        if (m_used == kBufferSize && !Flush())
            return false;
        const std::size_t chunk = std::min(n, kBufferSize - m_used);
        std::memcpy(m_buffer + m_used, p, chunk);
        m_used += chunk;
        p += chunk;
        n -= chunk;
    }
    return true;
}

bool AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t n) {
    if (m_fd < 0)
        return false;
    if (m_inPlace)
        return Fail(Step::Write, ESPIPE);
    if (offset + n > m_size)
        return Fail(Step::Write, EINVAL);
    if (!Flush())
        return false;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t r = ::pwrite(m_fd, p, n, static_cast<off_t>(offset));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return Fail(Step::Write, r < 0 ? errno : ENOSPC);
        p += r;
        n -= static_cast<std::size_t>(r);
        offset += static_cast<std::uint64_t>(r);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!Flush())
        return false;
    if (m_inPlace) {
        const int r = ::close(m_fd);
        m_fd = -1;
        if (r != 0 && errno != EINTR)
            return Fail(Step::Write, errno);
        return true;
    }
    if (m_sync && ::fsync(m_fd) != 0)
        return Fail(Step::Write, errno);
    const int r = ::close(m_fd);
    m_fd = -1;
    if (r != 0 && errno != EINTR)
        return Fail(Step::Write, errno);
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Fail(Step::Replace, errno);
    m_temp.clear();
    // The rename itself made durable; a failure here loses nothing.
    if (m_sync)
        SyncFolder(FolderOf(m_target));
    return true;
}

}  // namespace winplat
