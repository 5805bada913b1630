// "_menuload" checks and records a partial menu; acedMenuCmd inserts its
// pop-up menus into the menu bar.
#include <algorithm>

#include "ArxTest.h"
#include "adslib.h"

namespace {

class MenuTest : public ArxTest {
protected:
    // Writes the bytes through writeTestFile and widens the returned path one byte per wide
    // character.
    std::wstring writeFile(const char* name, const char* text) {
        std::string path = writeTestFile(name, text);
        return std::wstring(path.begin(), path.end());
    }
};

// A partial menu: the // lines are comments, ***MENUGROUP names the group Trivane, and ***POP1
// holds one pop-up with a title line and one item.
const char kMenu[] =
    "//\n//  a partial menu\n//\n***MENUGROUP=Trivane\n\n***POP1\n**TRIVANE\n"
    "ID_Trivane        [&Trivane]\nID_TrivaneExport  [&Export to STL...]^C^C_Trivane\n";

TEST_F(MenuTest, LoadRecordsTheGroupAndInsertPlacesThePopup) {
    std::wstring path = writeFile("menus_test_ok.mnu", kMenu);
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"_menuload", RTSTR, path.c_str(), RTNONE));
    // The group is listed as written, Trivane, and its file is found under TRIVANE.
    EXPECT_EQ((std::vector<std::wstring>{L"Trivane"}), host().menuGroups());
    EXPECT_EQ(path, host().menuGroupFile(L"TRIVANE"));
    EXPECT_TRUE(transcriptHas(L"Customization Group: TRIVANE"));

    // P10 names the tenth place in the bar, index 9; the + inserts group.popup there, and P10=-
    // removes it again.
    EXPECT_EQ(RTNORM, acedMenuCmd(L"P10=+Trivane.pop1"));
    std::vector<std::wstring> bar = host().menuBar();
    ASSERT_GE(bar.size(), 10u);
    EXPECT_EQ(L"Trivane.pop1", bar[9]);

    EXPECT_EQ(RTNORM, acedMenuCmd(L"P10=-"));
    bar = host().menuBar();
    EXPECT_EQ(0, std::count(bar.begin(), bar.end(), L"Trivane.pop1"));
}

TEST_F(MenuTest, MenuCmdRefusesUnknownGroupsPopupsAndSyntax) {
    std::wstring path = writeFile("menus_test_refuse.mnu", kMenu);
    acedCommand(RTSTR, L"_menuload", RTSTR, path.c_str(), RTNONE);
    std::vector<std::wstring> before = host().menuBar();
    // Refused in turn: an unknown group, an unknown pop-up, no + sign, a letter other than P, no
    // place number, and a removal at place 99. None of them may change the bar.
    for (const wchar_t* cmd : {L"P10=+Other.pop1", L"P10=+Trivane.pop2", L"P10=Trivane.pop1",
                               L"X10=+Trivane.pop1", L"P=+Trivane.pop1", L"P99=-"})
        EXPECT_EQ(RTERROR, acedMenuCmd(cmd)) << cmd;
    EXPECT_EQ(before, host().menuBar());
}

TEST_F(MenuTest, FailuresAreReportedAndLoadNothing) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const wchar_t* message;
    } cases[] = {
        {"menus_test_missing.mnu", nullptr, L"Unable to find the specified file"},
        {"menus_test_nogroup.mnu", "***POP1\n[&X]\n", L"Invalid customization file"},
        {"menus_test_binary.mnu",
         "\x7f"
         "ELF\x02\x01garbage",
         L"Invalid customization file"},
        {"menus_test_badsection.mnu", "***MENUGROUP=X\n***NOSUCHSECTION\n",
         L"Invalid customization file"},
    };
    for (const Case& c : cases) {
        host().reset();
        // For the missing case, a real file is written in the test directory and -missing is
        // appended, so the path sits beside existing files but names none.
        std::wstring wpath = c.text != nullptr ? writeFile(c.name, c.text)
                                               : writeFile("present.mnu", "") + L"-missing";
        // Each failure returns something other than RTNORM, prints its message and records no
        // group.
        EXPECT_NE(RTNORM, acedCommand(RTSTR, L"_menuload", RTSTR, wpath.c_str(), RTNONE)) << c.name;
        EXPECT_TRUE(transcriptHas(c.message)) << c.name;
        EXPECT_TRUE(host().menuGroups().empty()) << c.name;
    }
}

TEST_F(MenuTest, MenuFileMayStartWithAByteOrderMark) {
    std::wstring path =
        writeFile("menus_test_bom.mnu", "\xef\xbb\xbf***MENUGROUP=Trivane\n***POP1\n[&T]\n");
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"_menuload", RTSTR, path.c_str(), RTNONE));
    EXPECT_EQ((std::vector<std::wstring>{L"Trivane"}), host().menuGroups());
}

TEST_F(MenuTest, SameGroupLoadsOnce) {
    std::wstring path = writeFile("menus_test_twice.mnu", kMenu);
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"_menuload", RTSTR, path.c_str(), RTNONE));
    // The second load of the same group is refused with a message, and the group stays listed
    // once.
    EXPECT_NE(RTNORM, acedCommand(RTSTR, L"_menuload", RTSTR, path.c_str(), RTNONE));
    EXPECT_TRUE(transcriptHas(L"already loaded"));
    EXPECT_EQ(1u, host().menuGroups().size());
}

}  // namespace
