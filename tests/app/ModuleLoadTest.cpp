// Loading and unloading the module: its commands, its messages, its menu.
#include "ModuleFixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <tuple>

#include "accmd.h"
#include "adslib.h"
#include "rxdefs.h"

namespace fs = std::filesystem;
using namespace trivane_test;

namespace {

struct Registered {
    std::wstring group, global, local;
    int flags;
    bool operator<(const Registered& o) const {
        return std::tie(group, global, local, flags) <
               std::tie(o.group, o.global, o.local, o.flags);
    }
    bool operator==(const Registered& o) const { return !(*this < o) && !(o < *this); }
};

std::set<Registered> CommandsOfGroup(const std::wstring& group) {
    std::set<Registered> found;
    AcEdCommandIterator* it = acedRegCmds->iterator();
    for (; !it->done(); it->next()) {
        if (group != it->commandGroup())
            continue;
        const AcEdCommand* cmd = it->command();
        found.insert({it->commandGroup(), cmd->globalName(), cmd->localName(),
                      static_cast<int>(cmd->commandFlags())});
    }
    delete it;
    return found;
}

class ModuleLoad : public ModuleTest {};

TEST_F(ModuleLoad, RegistersItsThreeCommandsAsTransparentInItsGroup) {
    const std::set<Registered> expected = {
        {L"ZYV_Trivane", L"_Trivane", L"Trivane", ACRX_CMD_TRANSPARENT},
        {L"ZYV_Trivane", L"_TrivaneHelp", L"TrivaneHelp", ACRX_CMD_TRANSPARENT},
        {L"ZYV_Trivane", L"_TrivaneAbout", L"TrivaneAbout", ACRX_CMD_TRANSPARENT},
    };
    EXPECT_EQ(CommandsOfGroup(L"ZYV_Trivane"), expected);
    EXPECT_FALSE(AcHost::instance().isModuleLocked(m_module.wstring()));
    EXPECT_TRUE(AcHost::instance().isModuleMDIAware(m_module.wstring()));
}

TEST_F(ModuleLoad, UnloadRemovesTheCommands) {
    UnloadModule();
    EXPECT_TRUE(CommandsOfGroup(L"ZYV_Trivane").empty());
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"_TrivaneAbout"), nullptr);
    EXPECT_EQ(AcHost::instance().runCommand(L"TrivaneAbout"), RTERROR);
    EXPECT_NE(Transcript().find(L"Unknown command"), std::wstring::npos);
}

TEST_F(ModuleLoad, SaysApiVersion17AndIgnoresMessagesAboveTheLast) {
    void* handle = dlopen(m_module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto version = reinterpret_cast<int (*)()>(dlsym(handle, "acrxGetApiVersion"));
    auto entry = reinterpret_cast<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>(
        dlsym(handle, "acrxEntryPoint"));
    ASSERT_NE(version, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(version(), 17);

    void* appId = AcHost::instance().moduleAppId(m_module.wstring());
    const std::set<Registered> before = CommandsOfGroup(L"ZYV_Trivane");
    for (int code : {16, 17, 100, 0x7fff}) {
        EXPECT_EQ(entry(static_cast<AcRx::AppMsgCode>(code), appId), AcRx::kRetOK) << code;
    }
    EXPECT_EQ(entry(AcRx::kNullMsg, appId), AcRx::kRetOK);
    EXPECT_EQ(CommandsOfGroup(L"ZYV_Trivane"), before);
    dlclose(handle);
}

TEST_F(ModuleLoad, ProductTitleIsEmptyUntilTheFirstCommand) {
    void* handle = dlopen(m_module.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto* title = static_cast<const wchar_t*>(dlsym(handle, "ProductTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, L"");
    AcHost::instance().setVerNum(L"B.18.0 (UNICODE)");
    Run(L"TrivaneAbout");
    EXPECT_STREQ(title, L"Trivane for AutoCAD 2008 version 1.0");
    dlclose(handle);
}

// The menu comes from the module's own folder, wherever the host runs.
TEST_F(ModuleLoad, LoadsTheMenuBesideTheModuleAndInsertsItsPopup) {
    const fs::path tools = m_dir / "Tools";
    fs::create_directories(tools);
    fs::copy_file(TRIVANE_MODULE_PATH, tools / "Trivane_VC80.arx");
    fs::copy_file(TRIVANE_MENU_PATH, tools / "TrivaneMenu.mnu");
    const fs::path elsewhere = m_dir / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path cwd = fs::current_path();
    fs::current_path(elsewhere);
    // A menu group stays loaded after its module unloads: start from none.
    UnloadModule();
    AcHost::instance().reset();

    LoadModule(tools / "Trivane_VC80.arx");
    fs::current_path(cwd);

    AcHost& host = AcHost::instance();
    const auto groups = host.menuGroups();
    ASSERT_NE(std::find(groups.begin(), groups.end(), L"Trivane"), groups.end());
    EXPECT_TRUE(
        fs::equivalent(fs::path(host.menuGroupFile(L"Trivane")), tools / "TrivaneMenu.mnu"));
    const auto bar = host.menuBar();
    EXPECT_NE(std::find(bar.begin(), bar.end(), L"Trivane.pop1"), bar.end());
}

TEST_F(ModuleLoad, WithoutItsMenuTheModuleStillRegistersItsCommands) {
    const fs::path bare = m_dir / "Bare";
    fs::create_directories(bare);
    fs::copy_file(TRIVANE_MODULE_PATH, bare / "Trivane_VC80.arx");
    UnloadModule();
    AcHost::instance().reset();
    LoadModule(bare / "Trivane_VC80.arx");

    const auto groups = AcHost::instance().menuGroups();
    EXPECT_EQ(std::find(groups.begin(), groups.end(), L"Trivane"), groups.end());
    EXPECT_EQ(CommandsOfGroup(L"ZYV_Trivane").size(), 3u);
}

}  // namespace
