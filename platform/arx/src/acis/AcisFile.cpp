// Whole-file output for SAT files.
#include "AcisFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace acis {

bool WriteWholeFile(const std::string& nativePath, const std::string& text) {
    if (nativePath.empty())
        return false;
    std::string temp = nativePath + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    // mkstemp makes the file private; a SAT file is an ordinary document.
    if (ok) {
        mode_t mask = umask(0);
        umask(mask);
        ok = chmod(temp.c_str(), 0666 & ~mask) == 0;
    }
    if (ok)
        ok = std::rename(temp.c_str(), nativePath.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

}  // namespace acis
