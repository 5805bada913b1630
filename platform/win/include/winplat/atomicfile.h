// One way to replace a file whole or not at all.
//
// A regular (or missing) target is written as a temporary file beside it,
// flushed and synced, renamed over it by Commit(), and the folder synced, so a
// reader sees the old file or the new one and a crash leaves one of them. A
// symbolic link is written through: its final target is replaced, the link
// kept. A device or a pipe is written in place and never replaced. An
// existing file that is read-only (no write permission, or no write bit at
// all) is refused. The replaced file keeps its mode and, where the process
// may, its owner. Without Commit() the temporary is removed.
#ifndef WINPLAT_ATOMICFILE_H
#define WINPLAT_ATOMICFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace winplat {

class AtomicFile {
public:
    // What failed, with Errno(): the caller words its own message.
    enum class Step {
        None,
        Open,     // a device or pipe could not be opened
        Write,    // the target refused, or the data could not be written, flushed or synced
        Temp,     // every temporary name beside the target was taken
        Replace,  // the rename over the target failed
    };

    // Scratch skips the syncs (writeback, fsync of the file and of its
    // folder): for a file that no one needs after a crash, such as one that
    // the writer's own caller made empty a moment ago and reads back at once.
    // Readers still see the old file or the whole new one.
    enum class Durability { Synced, Scratch };

    AtomicFile();
    ~AtomicFile();  // Discard() unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // nativePath is a file-system path (UTF-8). newMode is the mode of a file
    // that does not exist yet, before the umask; a replaced file keeps its own.
    bool Open(const std::string& nativePath, unsigned newMode = 0666,
              Durability durability = Durability::Synced);

    // Buffered; a write of 64 KiB or more goes straight to the file.
    bool Write(const void* data, std::size_t n);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Overwrites bytes already written (a header patched at the end). Only a
    // temporary can seek: false for a device or pipe (see InPlace()).
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t n);

    bool Commit();
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    bool InPlace() const { return m_inPlace; }
    std::uint64_t Size() const { return m_size; }
    const std::string& Target() const { return m_target; }  // after links
    const std::string& TempPath() const { return m_temp; }  // empty when in place or done

    Step FailedStep() const { return m_step; }
    int Errno() const { return m_errno; }

private:
    bool Flush();
    bool WriteAll(const char* data, std::size_t n);
    bool Fail(Step step, int err);

    char* m_buffer;
    std::size_t m_used = 0;
    std::uint64_t m_size = 0;     // bytes accepted by Write
    std::uint64_t m_flushed = 0;  // bytes handed to the kernel
    std::uint64_t m_synced = 0;   // bytes whose writeback has been started
    int m_fd = -1;
    bool m_inPlace = false;
    bool m_sync = true;
    std::string m_target;
    std::string m_temp;
    Step m_step = Step::None;
    int m_errno = 0;
};

// The name of a sibling temporary for the file `name` in a folder whose names
// hold at most nameMax bytes: ".name.XXXXXXXX.tmp" when it fits, else with
// the name cut short (at a character boundary) so that it does.
std::string AtomicTempName(const std::string& name, unsigned random, std::size_t nameMax = 255);

// For tests: after this many more bytes, writes of every AtomicFile behave as
// on a full disk (one short write up to the limit, then ENOSPC). Negative: off.
void SetAtomicFileWriteFaultAfter(long long bytes);

}  // namespace winplat

#endif
