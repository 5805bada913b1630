// Makes the module's own resources current for the life of the guard, so that
// its dialog templates are found while the host runs them.
#pragma once

class ModuleResourceGuard {
public:
    ModuleResourceGuard();
    ~ModuleResourceGuard();

    ModuleResourceGuard(const ModuleResourceGuard&) = delete;
    ModuleResourceGuard& operator=(const ModuleResourceGuard&) = delete;
};
