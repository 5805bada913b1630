// A fresh host with the module loaded, a private registry and TEMP folder,
// and the check that no command left an object or selection set open.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Admesh.h"
#include "CallSite.h"
#include "EnvGuard.h"
#include "ScopedRegistry.h"
#include "TempFolder.h"
#include "acrxhost.h"
#include "winplat/strconv.h"

namespace trivane_test {

using winplat::FromUtf8;
using winplat::ToUtf8;

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the module from modulePath (the build's module by default).
    void LoadModule(const std::filesystem::path& modulePath, testsupport::CallSite at = {});
    void UnloadModule();

    // Queues the answers and runs the command as typed on the command line.
    int Run(const std::wstring& command, const std::vector<std::wstring>& answers = {},
            testsupport::CallSite at = {});

    const std::wstring& Transcript() const { return AcHost::instance().transcript(); }
    std::vector<AcHost::UiEvent> UiEvents(AcHost::UiKind kind) const;

    // A value of the module's options key, or `absent` when not stored.
    int StoredOption(const wchar_t* name, int absent = -999) const;
    void StoreOption(const wchar_t* name, int value) const;

    std::filesystem::path m_dir;     // private to the test
    std::filesystem::path m_module;  // the module that is loaded, if any
    std::filesystem::path m_cwd;     // the folder the test started in

private:
    // Made in SetUp, undone after TearDown in the reverse order.
    std::unique_ptr<testsupport::TempFolder> m_folder;
    std::unique_ptr<testsupport::EnvGuard> m_temp;
    std::unique_ptr<testsupport::ScopedRegistry> m_registry;
};

// What an independent reader (admesh) says of an STL file.
using StlReport = testsupport::AdmeshReport;
inline StlReport ReadWithAdmesh(const std::filesystem::path& stl) {
    return testsupport::ReadWithAdmesh(stl.string());
}

}  // namespace trivane_test
