// The host program: modules from -l, commands and answers from a script or a
// pipe, the transcript on standard output, and its exit codes.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct HostRun {
    int status;
    std::string out;
};

HostRun runHost(const std::string& args, const std::string& stdinText = "")
{
    std::string input = testing::TempDir() + "arxhost_test.in";
    std::ofstream(input, std::ios::binary) << stdinText;
    std::string command = "'" + std::string(ARXHOST_EXE) + "' " + args + " < '" + input + "' 2>/dev/null";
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
    std::remove(input.c_str());
    return run;
}

bool has(const HostRun& run, const std::string& text)
{
    return run.out.find(text) != std::string::npos;
}

const std::string kModule = std::string("-l '") + ARX_TESTAPP + "'";

TEST(ArxHost, RunsAScriptAgainstTheLoadedModule)
{
    std::string script = testing::TempDir() + "arxhost_test.scr";
    std::ofstream(script, std::ios::binary) << "; say hello\nHello\nAsk\nforty two\nnosuch\n";
    HostRun run = runHost(kModule + " -s '" + script + "'");
    std::remove(script.c_str());
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(has(run, "[testapp] DllMain attach\n[testapp] kInitAppMsg\n")) << run.out;
    EXPECT_TRUE(has(run, "Command: Hello\nHello from testapp\n")) << run.out;
    EXPECT_TRUE(has(run, "Answer: forty two\nAsk got 5100 [forty two]\n")) << run.out;
    EXPECT_TRUE(has(run, "Unknown command \"NOSUCH\".  Press F1 for help.\n")) << run.out;
    EXPECT_FALSE(has(run, "say hello")) << "comments are not commands";
    EXPECT_TRUE(has(run, "[testapp] kUnloadAppMsg\n[testapp] DllMain detach\n")) << run.out;
}

TEST(ArxHost, APipeIsReadAsAScriptAndItsEndCancelsAPrompt)
{
    HostRun run = runHost(kModule, "Ask\n");
    EXPECT_EQ(0, run.status);
    EXPECT_TRUE(has(run, "Answer: *Cancel*\nAsk got -5002 []\n")) << run.out;
}

TEST(ArxHost, OpensTheDrawingThroughDxfIn)
{
    std::string good = testing::TempDir() + "arxhost_test_good.dxf";
    std::ofstream(good, std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
           "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n";
    std::string bad = testing::TempDir() + "arxhost_test_bad.dxf";
    std::ofstream(bad, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\nabc\n";

    HostRun run = runHost(kModule + " '" + good + "'");
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(has(run, "Command: _dxfin\n")) << run.out;
    EXPECT_EQ(1, runHost(kModule + " '" + bad + "'").status) << "a drawing that does not load";
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

TEST(ArxHost, FailuresToStartGiveANonZeroStatus)
{
    EXPECT_EQ(1, runHost("-l /nonexistent/module.arx").status);
    EXPECT_EQ(1, runHost(std::string("-l '") + ARX_TESTAPP16 + "'").status);
    EXPECT_EQ(1, runHost(kModule + " -s /nonexistent/script.scr").status);
    EXPECT_EQ(1, runHost(kModule + " /nonexistent/drawing.dxf").status);
    EXPECT_EQ(2, runHost("-x").status);
}

}  // namespace
