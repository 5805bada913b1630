// The help and About commands and the product title they build.
#include "ModuleFixture.h"

#include <fstream>

namespace fs = std::filesystem;
using namespace trivane_test;

namespace {

class Commands : public ModuleTest {};

struct TitleCase {
    const wchar_t* verNum;
    const wchar_t* title;
};

TEST_F(Commands, AboutIsTitledWithTheHostRelease) {
    const TitleCase cases[] = {
        {L"A.108.0 (UNICODE)", L"Trivane for AutoCAD 2007 version 1.0"},
        {L"B.18.0 (UNICODE)", L"Trivane for AutoCAD 2008 version 1.0"},
        {L"C.56.0 (UNICODE)", L"Trivane for AutoCAD 2009 version 1.0"},
        {L"D.215.0 (UNICODE)", L"Trivane for AutoCAD 2010 version 1.0"},
        {L"E.206.0 (UNICODE)", L"Trivane for AutoCAD 2011 version 1.0"},
        {L"F.51.0 (UNICODE)", L"Trivane for AutoCAD 2012 version 1.0"},
        {L"G.114.0 (UNICODE)", L"Trivane for AutoCAD ???? version 1.0"},
        {L"a.108.0 (UNICODE)", L"Trivane for AutoCAD ???? version 1.0"},
        {L"", L"Trivane for AutoCAD ???? version 1.0"},
    };
    for (const TitleCase& c : cases) {
        AcHost::instance().clearUiLog();
        AcHost::instance().setVerNum(c.verNum);
        Run(L"TrivaneAbout");
        const auto boxes = UiEvents(AcHost::UiKind::Message);
        ASSERT_EQ(boxes.size(), 1u) << ToUtf8(c.verNum);
        EXPECT_EQ(boxes[0].caption, c.title) << ToUtf8(c.verNum);
    }
}

TEST_F(Commands, HelpWithoutItsFileSaysSoUnderTheProductTitle) {
    AcHost::instance().setVerNum(L"B.18.0 (UNICODE)");
    Run(L"TrivaneHelp");
    const auto boxes = UiEvents(AcHost::UiKind::Message);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Error displaying Trivane for AutoCAD help file.");
    EXPECT_EQ(boxes[0].caption, L"Trivane for AutoCAD 2008 version 1.0");
    EXPECT_TRUE(UiEvents(AcHost::UiKind::ShellOpen).empty());
}

TEST_F(Commands, HelpOpensTheFileBesideTheModule) {
    const fs::path tools = m_dir / "Tools";
    fs::create_directories(tools);
    fs::copy_file(TRIVANE_MODULE_PATH, tools / "Trivane_VC80.arx");
    std::ofstream(tools / "Trivane.chm") << "help";
    LoadModule(tools / "Trivane_VC80.arx");

    Run(L"_TrivaneHelp");
    EXPECT_TRUE(UiEvents(AcHost::UiKind::Message).empty());
    const auto opens = UiEvents(AcHost::UiKind::ShellOpen);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_TRUE(fs::equivalent(fs::path(opens[0].text), tools / "Trivane.chm"));
}

}  // namespace
