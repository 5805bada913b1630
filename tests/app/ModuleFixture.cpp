#include "ModuleFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

#include <windows.h>

#include "ZYVRegistry.h"
#include "winplat/registry.h"

namespace fs = std::filesystem;

namespace trivane_test {

namespace {
const wchar_t* const OptionsKey = L"Software\\ZYVORA\\Trivane for AutoCAD";
}

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        unsigned long u = static_cast<unsigned long>(c);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text)
{
    return fs::path(text).wstring();
}

void ModuleTest::SetUp()
{
    char pattern[] = "/tmp/trivane-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    fs::create_directories(m_dir / "temp");
    setenv("TEMP", (m_dir / "temp").c_str(), 1);
    winplat::SetRegistryStorePath((m_dir / "registry").string());
    // A relative name typed at a prompt lands here, never in the source tree.
    m_cwd = fs::current_path();
    fs::current_path(m_dir);

    AcHost::instance().reset();
    LoadModule(TRIVANE_MODULE_PATH);
}

void ModuleTest::TearDown()
{
    UnloadModule();
    AcHost& host = AcHost::instance();
    std::wstring faults;
    for (const std::wstring& f : host.faults())
        faults += f + L"\n";
    EXPECT_TRUE(host.faults().empty()) << ToUtf8(faults);
    host.reset();
    winplat::SetRegistryStorePath("");
    fs::current_path(m_cwd);
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
}

void ModuleTest::LoadModule(const fs::path& modulePath)
{
    UnloadModule();
    ASSERT_TRUE(AcHost::instance().loadModule(modulePath.wstring()))
        << ToUtf8(AcHost::instance().transcript());
    m_module = modulePath;
}

void ModuleTest::UnloadModule()
{
    if (!m_module.empty()) {
        EXPECT_TRUE(AcHost::instance().unloadModule(m_module.wstring()));
        m_module.clear();
    }
}

int ModuleTest::Run(const std::wstring& command, const std::vector<std::wstring>& answers)
{
    AcHost& host = AcHost::instance();
    host.queueInput(answers);
    int status = host.runCommand(command);
    EXPECT_EQ(host.pendingInput(), 0u) << "answers left over after " << ToUtf8(command) << ":\n"
                                       << ToUtf8(host.transcript());
    host.clearInput();
    return status;
}

std::vector<AcHost::UiEvent> ModuleTest::UiEvents(AcHost::UiKind kind) const
{
    std::vector<AcHost::UiEvent> events;
    for (const AcHost::UiEvent& e : AcHost::instance().uiLog())
        if (e.kind == kind)
            events.push_back(e);
    return events;
}

int ModuleTest::StoredOption(const wchar_t* name, int absent) const
{
    ZYVRegistry registry;
    registry.SetKey(OptionsKey, 1);
    return registry.ReadInt(name, absent);
}

void ModuleTest::StoreOption(const wchar_t* name, int value) const
{
    ZYVRegistry registry;
    registry.SetKey(OptionsKey, 1);
    registry.WriteInt(name, value);
}

StlReport ReadWithAdmesh(const fs::path& stl)
{
    StlReport report;
    std::string command = "admesh '" + stl.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return report;
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    if (pclose(pipe) != 0)
        return report;

    std::smatch m;
    if (std::regex_search(output, m, std::regex(R"(Number of facets\s*:\s*(\d+))")))
        report.facets = std::stol(m[1]);
    if (std::regex_search(output, m, std::regex(R"(Total disconnected facets\s*:\s*(\d+))")))
        report.disconnected = std::stol(m[1]);
    if (std::regex_search(output, m, std::regex(R"(Number of parts\s*:\s*(\d+))")))
        report.parts = std::stol(m[1]);
    const char axes[] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
        std::regex range(std::string("Min ") + axes[i] + R"( =\s*(\S+), Max )" + axes[i] +
                         R"( =\s*(\S+))");
        if (std::regex_search(output, m, range)) {
            report.min[i] = std::stod(m[1]);
            report.max[i] = std::stod(m[2]);
        }
    }
    report.read = report.facets >= 0;
    return report;
}

}  // namespace trivane_test
