// wrc: a resource script it cannot read stops the build with the place of the
// fault and leaves no output behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FolderTest.h"

namespace {

// Fixture whose folder m_dir, from FolderTest, holds the script in.rc, the output out.cpp and the
// captured stderr file err for each run.
class Wrc : public wintest::FolderTest {
protected:
    Wrc() : FolderTest("wrc") {}

    // Runs wrc on script; returns its exit status and fills m_stderr.
    int Run(const std::string& script) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // in.rc before wrc reads it.
        std::ofstream(m_dir + "/in.rc") << script;
        // Each path is single-quoted for the shell, and only stderr is redirected to err so it can
        // be read back below.
        const std::string cmd = std::string(WRC_PATH) + " '" + m_dir + "/in.rc' -o '" + m_dir +
                                "/out.cpp' 2>'" + m_dir + "/err'";
        const int status = std::system(cmd.c_str());
        std::ifstream err(m_dir + "/err");
        std::stringstream s;
        s << err.rdbuf();
        m_stderr = s.str();
        // std::system gives a wait status. A normal exit yields wrc's own code, while a run ended
        // by a signal yields -1, which matches neither 0 nor 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool OutputExists() const { return access((m_dir + "/out.cpp").c_str(), F_OK) == 0; }
    std::string Output() const {
        std::ifstream in(m_dir + "/out.cpp");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_stderr;
};

struct BadCase {
    const char* name;
    const char* script;
    const char* message;  // part of the diagnostic
};

class WrcRejects : public Wrc, public ::testing::WithParamInterface<BadCase> {};

TEST_P(WrcRejects, WithFileLineAndNoOutput) {
    EXPECT_EQ(Run(GetParam().script), 1);
    EXPECT_NE(m_stderr.find(GetParam().message), std::string::npos) << m_stderr;
    EXPECT_FALSE(OutputExists());
}

INSTANTIATE_TEST_SUITE_P(
    Tool, WrcRejects,
    ::testing::Values(
        BadCase{"unknown statement", "\nMENUITEM \"x\"\n",
                "in.rc:2: unsupported statement 'MENUITEM'"},
        BadCase{"unknown name", "1 DIALOGEX 0,0,10,10\nSTYLE WS_POPUP | WS_NOSUCH\nBEGIN\nEND\n",
                "in.rc:2: unknown name 'WS_NOSUCH'"},
        BadCase{"unterminated string", "STRINGTABLE\nBEGIN\n 1 \"open\nEND\n",
                "in.rc:3: unterminated string"},
        BadCase{"missing include", "#include \"nothere.h\"\n", "cannot find \"nothere.h\""},
        BadCase{"string twice", "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n",
                "string 1 defined twice"},
        BadCase{"missing endif", "#ifdef X\n", "missing #endif"},
        BadCase{"truncated dialog", "1 DIALOGEX 0,0,10\n", "expected ','"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // Test names may hold only letters, digits and underscores, so "unknown statement" becomes
        // unknown_statement. The unsigned char cast keeps isalnum defined for bytes above 127.
        std::string n = info.param.name;
        for (auto& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST_F(Wrc, ShorthandControlsTakeTheirDefaultStyles) {
    // The #ifndef block checks that IDC_E is already defined when it is tested; otherwise #error
    // would make the run fail.
    ASSERT_EQ(Run("#define IDC_E 5\n"
                  "#ifndef IDC_E\n#error never\n#endif\n"
                  "7 DIALOG 1, 2, 30, 40\nCAPTION \"C\"\nBEGIN\n"
                  "  LTEXT \"L\", -1, 0, 0, 5, 5\n"
                  "  EDITTEXT IDC_E, 0, 0, 5, 5, ES_NUMBER | NOT WS_BORDER\n"
                  "  AUTORADIOBUTTON \"R\", 6, 0, 0, 5, 5, WS_GROUP\n"
                  "END\n"),
              0)
        << m_stderr;
    const std::string out = Output();
    // LTEXT: SS_LEFT | WS_GROUP | WS_CHILD | WS_VISIBLE.
    EXPECT_NE(out.find("{L\"Static\", L\"L\", -1, 0x50020000u"), std::string::npos) << out;
    // EDITTEXT: WS_TABSTOP | ES_NUMBER, border removed.
    EXPECT_NE(out.find("{L\"Edit\", L\"\", 5, 0x50012000u"), std::string::npos) << out;
    // AUTORADIOBUTTON: BS_AUTORADIOBUTTON (9) with the script's WS_GROUP plus WS_CHILD |
    // WS_VISIBLE, and no WS_TABSTOP bit.
    EXPECT_NE(out.find("{L\"Button\", L\"R\", 6, 0x50020009u"), std::string::npos) << out;
    // DIALOG without STYLE gets rc's default, plus WS_CAPTION for its caption.
    EXPECT_NE(out.find("{7, L\"C\", 0x80C80000u"), std::string::npos) << out;
}

TEST_F(Wrc, NonAsciiTextBecomesUniversalNames) {
    ASSERT_EQ(Run("STRINGTABLE\nBEGIN\n 3 \"caf\xc3\xa9 \"\"q\"\" \\\\ ?\"\nEND\n"), 0) << m_stderr;
    EXPECT_NE(Output().find("{3, L\"caf\\U000000E9 \\\"q\\\" \\\\ \\077\"}"), std::string::npos)
        << Output();
}

}  // namespace
