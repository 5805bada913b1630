/*
 * Implements the buffered output file and the library's test hooks. Bytes enter a one-megabyte
 * buffer through Write or through Reserve, Cursor and Advance. Flush hands the buffer to the
 * AtomicFile, and WriteAt and Commit flush first. Every failure after Open's path check passes
 * through Failed, which builds the error text. Each hook is a function-local static made on its
 * first call, and the Set functions replace it.
 */
#include "MeshOutput.h"

#include "winplat/errortext.h"

#include <errno.h>
#include <string.h>

#include <algorithm>

namespace halvex {

namespace {

// Supplies the verb for the error text. For example, Step::Temp gives "Cannot create a temporary
// file for <path>: <reason>", and any step not listed reads as "write".
const char* Verb(winplat::AtomicFile::Step step) {
    switch (step) {
        case winplat::AtomicFile::Step::Open:
            return "open";
        case winplat::AtomicFile::Step::Temp:
            return "create a temporary file for";
        case winplat::AtomicFile::Step::Replace:
            return "replace";
        default:
            return "write";
    }
}

}  // namespace

void SetWriteFaultAfter(long long bytes) { winplat::SetAtomicFileWriteFaultAfter(bytes); }

FileHook& BeforeStlReadHook() {
    // Made on first call, so the hook exists whenever a caller asks for it, and it starts out
    // empty.
    static FileHook hook;
    return hook;
}

SatWriteHook& AfterSatWriteHook() {
    static SatWriteHook hook;
    return hook;
}

void SetBeforeStlReadHook(FileHook hook) { BeforeStlReadHook() = std::move(hook); }

void SetAfterSatWriteHook(SatWriteHook hook) { AfterSatWriteHook() = std::move(hook); }

MeshOutputFile::MeshOutputFile() : m_pBuffer(new char[kBufferSize]) {}

MeshOutputFile::~MeshOutputFile() { delete[] m_pBuffer; }

// Always returns false, so callers can write "call() || Failed()". Only the first text is kept, so
// a later failure does not hide the reason for the first one.
bool MeshOutputFile::Failed() {
    if (m_strError.empty())
        m_strError = std::string("Cannot ") + Verb(m_file.FailedStep()) + " " + m_strShown + ": " +
                     winplat::FileErrorText(m_file.Errno());
    return false;
}

bool MeshOutputFile::Open(const std::string& nativePath, const std::string& shownPath) {
    m_strShown = shownPath;
    m_strError.clear();
    m_nUsed = 0;
    if (nativePath.empty()) {
        m_strError = "Cannot write the STL file: the path is empty";
        return false;
    }
    return m_file.Open(nativePath) || Failed();
}

bool MeshOutputFile::Flush() {
    std::size_t n = m_nUsed;
    // The count is reset before the write, so after a failed write the buffered bytes count as
    // gone.
    m_nUsed = 0;
    return m_file.Write(m_pBuffer, n) || Failed();
}

bool MeshOutputFile::Write(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        // Flushes only when the buffer is full and bytes remain, so a write that exactly fills the
        // buffer leaves the flush to the next call or to Commit.
        if (m_nUsed == kBufferSize && !Flush())
            return false;
        std::size_t chunk = std::min(n, kBufferSize - m_nUsed);
        memcpy(m_pBuffer + m_nUsed, p, chunk);
        m_nUsed += chunk;
        p += chunk;
        n -= chunk;
    }
    return true;
}

bool MeshOutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t n) {
    // Flushes first, so the bytes being overwritten are already in the file and not still waiting
    // in the buffer.
    if (!Flush())
        return false;
    return m_file.WriteAt(offset, data, n) || Failed();
}

bool MeshOutputFile::Commit() {
    if (!Flush())
        return false;
    return m_file.Commit() || Failed();
}

}  // namespace halvex
