// A fresh host with the module loaded, a private registry and TEMP folder,
// and the check that no command left an object or selection set open.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acrxhost.h"

namespace trivane_test {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the module from modulePath (the build's module by default).
    void LoadModule(const std::filesystem::path& modulePath);
    void UnloadModule();

    // Queues the answers and runs the command as typed on the command line.
    int Run(const std::wstring& command, const std::vector<std::wstring>& answers = {});

    const std::wstring& Transcript() const { return AcHost::instance().transcript(); }
    std::vector<AcHost::UiEvent> UiEvents(AcHost::UiKind kind) const;

    // A value of the module's options key, or `absent` when not stored.
    int StoredOption(const wchar_t* name, int absent = -999) const;
    void StoreOption(const wchar_t* name, int value) const;

    std::filesystem::path m_dir;       // private to the test
    std::filesystem::path m_module;    // the module that is loaded, if any
    std::filesystem::path m_cwd;       // the folder the test started in
};

// What an independent reader (admesh) says of an STL file.
struct StlReport {
    bool read = false;
    long facets = -1;
    long disconnected = -1;
    long parts = -1;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};
StlReport ReadWithAdmesh(const std::filesystem::path& stl);

}  // namespace trivane_test
