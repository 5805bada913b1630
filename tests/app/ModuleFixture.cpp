#include "ModuleFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <windows.h>

#include "ZYVRegistry.h"

namespace fs = std::filesystem;

namespace trivane_test {

namespace {
const wchar_t* const OptionsKey = L"Software\\ZYVORA\\Trivane for AutoCAD";
}

void ModuleTest::SetUp() {
    m_folder = std::make_unique<testsupport::TempFolder>("trivane-app");
    ASSERT_TRUE(*m_folder) << "cannot make a test folder";
    m_dir = m_folder->Path();
    fs::create_directories(m_dir / "temp");
    m_temp = std::make_unique<testsupport::EnvGuard>("TEMP", (m_dir / "temp").string());
    m_registry = std::make_unique<testsupport::ScopedRegistry>((m_dir / "registry").string());
    // A relative name typed at a prompt lands here, never in the source tree.
    m_cwd = fs::current_path();
    fs::current_path(m_dir);

    AcHost::instance().reset();
    LoadModule(TRIVANE_MODULE_PATH);
}

void ModuleTest::TearDown() {
    UnloadModule();
    AcHost& host = AcHost::instance();
    std::wstring faults;
    for (const std::wstring& f : host.faults())
        faults += f + L"\n";
    EXPECT_TRUE(host.faults().empty()) << ToUtf8(faults);
    host.reset();
    if (!m_cwd.empty())
        fs::current_path(m_cwd);
    m_registry.reset();
    m_temp.reset();
    m_folder.reset();
}

void ModuleTest::LoadModule(const fs::path& modulePath, testsupport::CallSite at) {
    TRACE_CALL_SITE(at);
    UnloadModule();
    ASSERT_TRUE(AcHost::instance().loadModule(modulePath.wstring()))
        << ToUtf8(AcHost::instance().transcript());
    m_module = modulePath;
}

void ModuleTest::UnloadModule() {
    if (!m_module.empty()) {
        EXPECT_TRUE(AcHost::instance().unloadModule(m_module.wstring()));
        m_module.clear();
    }
}

int ModuleTest::Run(const std::wstring& command, const std::vector<std::wstring>& answers,
                    testsupport::CallSite at) {
    TRACE_CALL_SITE(at);
    AcHost& host = AcHost::instance();
    host.queueInput(answers);
    int status = host.runCommand(command);
    EXPECT_EQ(host.pendingInput(), 0u) << "answers left over after " << ToUtf8(command) << ":\n"
                                       << ToUtf8(host.transcript());
    host.clearInput();
    return status;
}

std::vector<AcHost::UiEvent> ModuleTest::UiEvents(AcHost::UiKind kind) const {
    std::vector<AcHost::UiEvent> events;
    for (const AcHost::UiEvent& e : AcHost::instance().uiLog())
        if (e.kind == kind)
            events.push_back(e);
    return events;
}

int ModuleTest::StoredOption(const wchar_t* name, int absent) const {
    ZYVRegistry registry;
    registry.SetKey(OptionsKey, 1);
    return registry.ReadInt(name, absent);
}

void ModuleTest::StoreOption(const wchar_t* name, int value) const {
    ZYVRegistry registry;
    registry.SetKey(OptionsKey, 1);
    registry.WriteInt(name, value);
}

}  // namespace trivane_test
