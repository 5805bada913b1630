#include "StlOutput.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

namespace halvex {

namespace {

std::atomic<long long> g_nFaultAfter{-1};
std::atomic<long long> g_nWritten{0};

// write(2) with the test's simulated full disk.
ssize_t RawWrite(int fd, const char* data, std::size_t n) {
  long long limit = g_nFaultAfter.load();
  if (limit >= 0) {
    long long room = limit - g_nWritten.load();
    if (room <= 0) {
      errno = ENOSPC;
      return -1;
    }
    if (static_cast<long long>(n) > room) n = static_cast<std::size_t>(room);
  }
  ssize_t r = ::write(fd, data, n);
  if (r > 0) g_nWritten += r;
  return r;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Reason(int err) {
  switch (err) {
    case ENOENT: return "the folder does not exist";
    case ENOTDIR: return "a part of the path is not a folder";
    case EACCES:
    case EPERM: return "permission denied";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the file system is read-only";
    case EISDIR: return "the path is a folder";
    case ENAMETOOLONG: return "the path is too long";
    case ENXIO: return "no process is reading the pipe";
    default: return strerror(err);
  }
}

}  // namespace

void SetWriteFaultAfter(long long bytes) {
  g_nWritten = 0;
  g_nFaultAfter = bytes;
}

StlOutputFile::StlOutputFile() : m_pBuffer(new char[kBufferSize]) {}

StlOutputFile::~StlOutputFile() {
  Discard();
  delete[] m_pBuffer;
}

void StlOutputFile::Fail(const std::string& what, int err) {
  m_strError = "Cannot " + what + " " + m_strShown + ": " + Reason(err);
}

void StlOutputFile::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_strTemp.empty()) ::unlink(m_strTemp.c_str());
  m_strTemp.clear();
}

bool StlOutputFile::Open(const std::string& nativePath,
                         const std::string& shownPath) {
  m_strShown = shownPath;
  m_strTarget = nativePath;
  if (nativePath.empty()) {
    m_strError = "Cannot write the STL file: the path is empty";
    return false;
  }
  if (nativePath.back() == '/') {
    Fail("write", EISDIR);
    return false;
  }

  // Replace what a symbolic link points at, not the link.
  struct stat st;
  if (::lstat(nativePath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(nativePath.c_str(), nullptr)) {
      m_strTarget = real;
      std::free(real);
    }
  }

  bool bExists = ::stat(m_strTarget.c_str(), &st) == 0;
  if (bExists && S_ISDIR(st.st_mode)) {
    Fail("write", EISDIR);
    return false;
  }
  if (bExists && !S_ISREG(st.st_mode)) {
    // Devices and pipes are written in place; renaming over them would
    // destroy them.
    // Without O_NONBLOCK a pipe that nobody reads would hang the caller.
    m_fd = ::open(m_strTarget.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
      Fail("open", errno);
      return false;
    }
    int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_bInPlace = true;
    return true;
  }

  // A read-only file is the user's to protect: replacing it through the
  // folder would get around that.
  if (bExists && ::access(m_strTarget.c_str(), W_OK) != 0) {
    Fail("write", errno);
    return false;
  }

  std::string folder = FolderOf(m_strTarget);
  std::string name = NameOf(m_strTarget);
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rd()));
    std::string temp = folder + "/." + name + suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      m_fd = fd;
      m_strTemp = temp;
      // The replaced file keeps its permissions.
      if (bExists) (void)::fchmod(fd, st.st_mode & 07777);
      return true;
    }
    if (errno != EEXIST) {
      Fail("write", errno);
      return false;
    }
  }
  Fail("create a temporary file for", EEXIST);
  return false;
}

bool StlOutputFile::WriteAll(const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t r = RawWrite(m_fd, data, n);
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail("write", errno);
      return false;
    }
    if (r == 0) {
      Fail("write", ENOSPC);
      return false;
    }
    data += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

bool StlOutputFile::Flush() {
  if (m_fd < 0) return false;
  std::size_t n = m_nUsed;
  m_nUsed = 0;
  if (!WriteAll(m_pBuffer, n)) {
    Discard();
    return false;
  }
  m_nWritten += n;
  // Start writing the temporary to disk while the rest is formatted, so
  // that the final fsync has little left to wait for.
  if (!m_bInPlace && m_nWritten - m_nSynced >= kSyncStep) {
    (void)::sync_file_range(m_fd, static_cast<off_t>(m_nSynced),
                            static_cast<off_t>(m_nWritten - m_nSynced),
                            SYNC_FILE_RANGE_WRITE);
    m_nSynced = m_nWritten;
  }
  return true;
}

bool StlOutputFile::Write(const void* data, std::size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    if (m_nUsed == kBufferSize && !Flush()) return false;
    std::size_t chunk = std::min(n, kBufferSize - m_nUsed);
    memcpy(m_pBuffer + m_nUsed, p, chunk);
    m_nUsed += chunk;
    p += chunk;
    n -= chunk;
  }
  return true;
}

bool StlOutputFile::Commit() {
  if (!Flush()) return false;
  if (m_bInPlace) {
    int r = ::close(m_fd);
    m_fd = -1;
    if (r != 0 && errno != EINTR) {
      Fail("write", errno);
      return false;
    }
    return true;
  }
  if (::fsync(m_fd) != 0) {
    Fail("write", errno);
    Discard();
    return false;
  }
  int r = ::close(m_fd);
  m_fd = -1;
  if (r != 0 && errno != EINTR) {
    Fail("write", errno);
    Discard();
    return false;
  }
  if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) {
    Fail("replace", errno);
    Discard();
    return false;
  }
  m_strTemp.clear();
  // Make the rename itself durable; a failure here loses nothing.
  int dir = ::open(FolderOf(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace halvex
