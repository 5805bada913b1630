// Output side of the STL files: a buffered sink over a file that appears whole
// or not at all. Internal to the library.
#ifndef HALVEX_STLOUTPUT_H
#define HALVEX_STLOUTPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "HalvexTestHooks.h"

namespace halvex {

// Writes through one fixed buffer. A regular (or missing) target is written as
// a temporary file beside it and renamed over it by Commit(); a device or pipe
// is written in place. Every failure leaves a text naming the path and reason.
class StlOutputFile {
 public:
  static constexpr std::size_t kBufferSize = 1 << 20;
  static constexpr std::uint64_t kSyncStep = 8 << 20;

  StlOutputFile();
  ~StlOutputFile();  // without Commit() the temporary is removed
  StlOutputFile(const StlOutputFile&) = delete;
  StlOutputFile& operator=(const StlOutputFile&) = delete;

  // nativePath is the file-system path; shownPath is the path as the caller
  // named it, used in error texts.
  bool Open(const std::string& nativePath, const std::string& shownPath);

  // Room for at least n bytes at Cursor(); flushes when needed.
  bool Reserve(std::size_t n) {
    return m_nUsed + n <= kBufferSize || Flush();
  }
  char* Cursor() { return m_pBuffer + m_nUsed; }
  void Advance(std::size_t n) { m_nUsed += n; }
  bool Write(const void* data, std::size_t n);

  bool Commit();
  const std::string& Error() const { return m_strError; }

 private:
  bool Flush();
  bool WriteAll(const char* data, std::size_t n);
  void Fail(const std::string& what, int err);
  void Discard();

  char* m_pBuffer;
  std::size_t m_nUsed = 0;
  std::uint64_t m_nWritten = 0;
  std::uint64_t m_nSynced = 0;
  int m_fd = -1;
  bool m_bInPlace = false;
  std::string m_strTarget;  // native path of the file finally replaced
  std::string m_strTemp;    // native path of the temporary, if any
  std::string m_strShown;
  std::string m_strError;
};

}  // namespace halvex

#endif
