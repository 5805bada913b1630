// Output side of the mesh files (STL and SAT): a buffered sink over a file
// that appears whole or not at all. Internal to the library.
#ifndef HALVEX_MESHOUTPUT_H
#define HALVEX_MESHOUTPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "HalvexTestHooks.h"
#include "winplat/atomicfile.h"

namespace halvex {

// The tests' hooks (HalvexTestHooks.h), as the library calls them.
FileHook& BeforeStlReadHook();
SatWriteHook& AfterSatWriteHook();

// Writes through one fixed buffer into a winplat::AtomicFile: a regular (or
// missing) target appears whole at Commit() or not at all; a device or pipe
// is written in place. Every failure leaves a text naming the path and reason.
class MeshOutputFile {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    MeshOutputFile();
    ~MeshOutputFile();  // without Commit() the temporary is removed
    MeshOutputFile(const MeshOutputFile&) = delete;
    MeshOutputFile& operator=(const MeshOutputFile&) = delete;

    // nativePath is the file-system path; shownPath is the path as the caller
    // named it, used in error texts.
    bool Open(const std::string& nativePath, const std::string& shownPath);

    // Room for at least n bytes at Cursor(); flushes when needed.
    bool Reserve(std::size_t n) { return m_nUsed + n <= kBufferSize || Flush(); }
    char* Cursor() { return m_pBuffer + m_nUsed; }
    void Advance(std::size_t n) { m_nUsed += n; }
    bool Write(const void* data, std::size_t n);

    // Overwrites bytes already written (the facet count in the header);
    // false for a device or pipe, which is written in place (InPlace()).
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t n);
    bool InPlace() const { return m_file.InPlace(); }

    bool Commit();
    const std::string& Error() const { return m_strError; }

private:
    bool Flush();
    bool Failed();

    char* m_pBuffer;
    std::size_t m_nUsed = 0;
    winplat::AtomicFile m_file;
    std::string m_strShown;
    std::string m_strError;
};

}  // namespace halvex

#endif
