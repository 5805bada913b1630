// The module loaded into the host for a benchmark's whole run, in a private
// folder with TEMP and the registry store of its own; unloaded at the end.
#pragma once

#include <filesystem>
#include <memory>

#include "EnvGuard.h"
#include "ScopedRegistry.h"
#include "TempFolder.h"
#include "acrxhost.h"

namespace benchsupport {

struct ModuleSession {
    explicit ModuleSession(const char* prefix) : folder(prefix), dir(folder.Path()) {
        if (!folder)
            return;
        std::filesystem::create_directories(dir / "temp");
        temp.Set((dir / "temp").string());
        registry = std::make_unique<testsupport::ScopedRegistry>((dir / "registry").string());
        loaded =
            AcHost::instance().loadModule(std::filesystem::path(TRIVANE_MODULE_PATH).wstring());
    }
    ~ModuleSession() { AcHost::instance().unloadAllModules(); }

    testsupport::TempFolder folder;
    std::filesystem::path dir;
    testsupport::EnvGuard temp{"TEMP"};
    std::unique_ptr<testsupport::ScopedRegistry> registry;
    bool loaded = false;
};

}  // namespace benchsupport
