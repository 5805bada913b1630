#include "winplat/errortext.h"

#include <cerrno>
#include <cstring>

namespace winplat {

std::string FileErrorText(int err) {
    switch (err) {
        case ENOENT:
            return "the folder does not exist";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
            return "the file system is read-only";
        case EISDIR:
            return "the path is a folder";
        case ENAMETOOLONG:
            return "the path is too long";
        case ELOOP:
            return "the path's symbolic links go round in a loop";
        case ENXIO:
            return "no process is reading the pipe";
        default:
            return std::strerror(err);
    }
}

}  // namespace winplat
