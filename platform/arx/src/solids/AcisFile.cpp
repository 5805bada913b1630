// Whole-file output for SAT files, through the platform's atomic writer.
#include "acdbhostacis.h"

#include "winplat/atomicfile.h"
#include "winplat/errortext.h"

#include <cerrno>
#include <cstring>

namespace acis {

namespace {

std::string Reason(const winplat::AtomicFile& file) {
    switch (file.FailedStep()) {
        case winplat::AtomicFile::Step::Temp:
            return "no temporary file can be made beside it";
        case winplat::AtomicFile::Step::Replace:
            return "the file cannot be replaced: " + winplat::FileErrorText(file.Errno());
        default:
            return winplat::FileErrorText(file.Errno());
    }
}

}  // namespace

bool WriteWholeFile(const std::string& nativePath, const std::string& text, std::string* reason) {
    if (nativePath.empty()) {
        if (reason)
            *reason = "no file name";
        return false;
    }
    winplat::AtomicFile file;
    if (file.Open(nativePath) && file.Write(text) && file.Commit())
        return true;
    if (reason)
        *reason = Reason(file);
    return false;
}

}  // namespace acis
