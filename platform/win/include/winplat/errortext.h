// A file system error in a user's words, for the messages of every writer.
#pragma once

#include <string>

namespace winplat {

// "the disk is full", "the folder does not exist", ...; the C library's
// text for errors without words of our own.
std::string FileErrorText(int err);

}  // namespace winplat
