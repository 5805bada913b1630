// Whole-file output for SAT files, through the platform's atomic writer.
#include "AcisFile.h"

#include "winplat/atomicfile.h"

namespace acis {

bool WriteWholeFile(const std::string& nativePath, const std::string& text) {
    if (nativePath.empty())
        return false;
    winplat::AtomicFile file;
    return file.Open(nativePath) && file.Write(text) && file.Commit();
}

}  // namespace acis
