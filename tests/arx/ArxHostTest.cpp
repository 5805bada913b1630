// The host program: modules from -l, commands and answers from a script or a
// pipe, the transcript on standard output, and its exit codes.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

struct HostRun {
    int status;
    std::string out;
};

// Each test works in a folder of its own: tests run in parallel.
class ArxHost : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder) << "cannot make a test folder"; }

    std::string file(const std::string& name, const std::string& content) {
        std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Runs the program in the test's folder with stdinText as its standard input.
    HostRun runHost(const std::string& args, const std::string& stdinText = "") {
        std::string input = file("stdin.txt", stdinText);
        std::string command = "cd '" + m_dir + "' && '" + std::string(ARXHOST_EXE) + "' " + args +
                              " < '" + input + "' 2>/dev/null";
        HostRun run{-1, ""};
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return run;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.out.append(buffer, n);
        int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    testsupport::TempFolder m_folder{"arxhost-test"};
    std::string m_dir = m_folder.Path();
};

bool has(const HostRun& run, const std::string& text) {
    return run.out.find(text) != std::string::npos;
}

const std::string kModule = std::string("-l '") + ARX_TESTAPP + "'";

TEST_F(ArxHost, RunsAScriptAgainstTheLoadedModule) {
    std::string script = file("test.scr", "; say hello\nHello\nAsk\nforty two\nnosuch\n");
    HostRun run = runHost(kModule + " -s '" + script + "'");
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(has(run, "[testapp] DllMain attach\n[testapp] kInitAppMsg\n")) << run.out;
    EXPECT_TRUE(has(run, "Command: Hello\nHello from testapp\n")) << run.out;
    EXPECT_TRUE(has(run, "Answer: forty two\nAsk got 5100 [forty two]\n")) << run.out;
    EXPECT_TRUE(has(run, "Unknown command \"NOSUCH\".  Press F1 for help.\n")) << run.out;
    EXPECT_FALSE(has(run, "say hello")) << "comments are not commands";
    EXPECT_TRUE(has(run, "[testapp] kUnloadAppMsg\n[testapp] DllMain detach\n")) << run.out;
}

TEST_F(ArxHost, APipeIsReadAsAScriptAndItsEndCancelsAPrompt) {
    HostRun run = runHost(kModule, "Ask\n");
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(has(run, "Answer: *Cancel*\nAsk got -5002 []\n")) << run.out;
}

TEST_F(ArxHost, OpensTheDrawingThroughDxfIn) {
    std::string good =
        file("good.dxf",
             "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
             "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n");
    std::string bad = file("bad.dxf", "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\nabc\n");

    HostRun run = runHost(kModule + " '" + good + "'");
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(has(run, "Command: _dxfin\n")) << run.out;
    EXPECT_EQ(1, runHost(kModule + " '" + bad + "'").status) << "a drawing that does not load";

    // A name that is not UTF-8 (Latin-1 "caf\xE9") names the file it names.
    std::ifstream in(good, std::ios::binary);
    std::string latin1 = file("caf\xE9.dxf", std::string(std::istreambuf_iterator<char>(in), {}));
    run = runHost(kModule + " '" + latin1 + "'");
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(has(run, "DXF import: 1 entity added to model space")) << run.out;
}

TEST_F(ArxHost, FailuresToStartGiveANonZeroStatus) {
    EXPECT_EQ(1, runHost("-l /nonexistent/module.arx").status);
    EXPECT_EQ(1, runHost(std::string("-l '") + ARX_TESTAPP16 + "'").status);
    EXPECT_EQ(1, runHost(kModule + " -s /nonexistent/script.scr").status);
    // A folder is no script: refused, and said so.
    const std::string err = m_dir + "/stderr.txt";
    const std::string command = "'" + std::string(ARXHOST_EXE) + "' " + kModule + " -s '" + m_dir +
                                "' 2>'" + err + "' </dev/null >/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream message(err);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(message), {}).find("cannot open script"),
              std::string::npos);
    EXPECT_EQ(1, runHost(kModule + " /nonexistent/drawing.dxf").status);
    EXPECT_EQ(2, runHost("-x").status);
}

}  // namespace
