// The private temporary folder used when the environment names none.
#ifndef WINPLAT_TEMPDIR_H
#define WINPLAT_TEMPDIR_H

#include <string>

namespace winplat {

// $XDG_RUNTIME_DIR/trivane, else $XDG_CACHE_HOME/trivane/tmp, else
// ~/.cache/trivane/tmp: created with mode 0700, owned by this user, never a
// symlink; failing all of them, a fresh mkdtemp folder. UTF-8, no trailing '/'.
std::string PrivateTempDir();

}  // namespace winplat

#endif
