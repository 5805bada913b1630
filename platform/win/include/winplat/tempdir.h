// The private temporary folder used when the environment names none.
#ifndef WINPLAT_TEMPDIR_H
#define WINPLAT_TEMPDIR_H

#include <string>

namespace winplat {

// $XDG_RUNTIME_DIR/trivane, else $XDG_CACHE_HOME/trivane/tmp, else
// ~/.cache/trivane/tmp: created with mode 0700, owned by this user, never a
// symlink; failing all of them, a fresh mkdtemp folder. UTF-8, no trailing '/'.
std::string PrivateTempDir();

// True when nativePath is a name that GetTempFileNameW(..., 0, ...) made into
// a file in this process, under that very name, and that file is still there
// (no link in its place), still empty and still the user's alone (mode 0600,
// one link). Such a file is scratch: nobody else holds it and it holds
// nothing yet, so a writer may spare the syncs that make a user's file
// survive a crash. Answers true once a name.
bool TakeFreshTempFile(const std::string& nativePath);

}  // namespace winplat

#endif
