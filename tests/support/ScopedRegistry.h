// Points the platform's registry at a store of the test's own for a scope,
// and back at the default after it.
#pragma once

#include <string>

#include "winplat/registry.h"

namespace testsupport {

class ScopedRegistry {
public:
    explicit ScopedRegistry(const std::string& storePath) {
        winplat::SetRegistryStorePath(storePath);
    }
    ~ScopedRegistry() { winplat::SetRegistryStorePath(""); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;
};

}  // namespace testsupport
