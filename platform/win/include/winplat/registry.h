// The per-user file behind the Win32 registry calls.
// Path: $TRIVANE_REGISTRY, else $XDG_CONFIG_HOME/trivane/registry, else
// ~/.config/trivane/registry. Every write replaces the file atomically
// (winplat::AtomicFile; a store that is a symbolic link is written through).
// A damaged file reads as absent values and is reported once on stderr; the
// next write keeps it as "<path>.damaged" (or .damaged.N) and says so, then
// starts a fresh store. A store that exists but cannot be read is reported
// once, reads as absent values and is never written (ERROR_CANTREAD).
#ifndef WINPLAT_REGISTRY_H
#define WINPLAT_REGISTRY_H

#include <string>

namespace winplat {

// Points the store at path (UTF-8); an empty path returns to the default.
void SetRegistryStorePath(const std::string& path);
std::string GetRegistryStorePath();

}  // namespace winplat

#endif
