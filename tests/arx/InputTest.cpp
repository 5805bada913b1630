// The editor's input source: queued answers, script files, Enter, ^C and the
// end of the input, and the command loop that reads from it.
#include <cstdio>
#include <fstream>

#include "ArxTest.h"
#include "aced.h"

namespace {

// Widens byte by byte, one wide character per byte, which leaves ASCII text unchanged.
std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

using InputTest = ArxTest;

// The transcript echoes each prompt and its answer; a cancel, typed or from running out of input,
// adds *Cancel*.
TEST_F(InputTest, AnswersAreNormalEnterOrCancel) {
    host().queueInput({L"text", L"", L"   ", L"^C"});
    std::wstring answer = L"old";
    EXPECT_EQ(AcHost::Answer::Normal, host().readAnswer(L"A: ", answer));
    EXPECT_EQ(L"text", answer);
    EXPECT_EQ(AcHost::Answer::Enter, host().readAnswer(L"B: ", answer));
    EXPECT_EQ(AcHost::Answer::Enter, host().readAnswer(L"C: ", answer)) << "blanks alone are Enter";
    EXPECT_EQ(AcHost::Answer::Cancel, host().readAnswer(L"D: ", answer));
    EXPECT_EQ(AcHost::Answer::Cancel, host().readAnswer(L"E: ", answer)) << "no more input";
    EXPECT_EQ(L"A: text\nB: \nC:    \nD: ^C\n*Cancel*\nE: *Cancel*\n", transcript());
}

TEST_F(InputTest, ScriptLinesFollowQueuedAnswersAndSkipComments) {
    std::string path = writeTestFile("input_test.scr",
                                     "\xef\xbb\xbf"
                                     "first\r\n; a comment\n\n\xc3\xbc\xe2\x82\xac.stl\n");
    // Queued answers are read before script lines even though the queue is filled after the script
    // is set.
    ASSERT_TRUE(host().setScript(widen(path)));
    host().queueInput(L"queued");
    std::wstring answer;
    std::vector<std::wstring> got;
    // Reads until Cancel, which comes once both the queue and the script are used up.
    while (host().readAnswer(L"? ", answer) != AcHost::Answer::Cancel)
        got.push_back(answer);
    // The byte order mark and the CR are dropped, the ; line is skipped, the blank line gives an
    // empty answer, and the multibyte line arrives as wide text.
    EXPECT_EQ((std::vector<std::wstring>{L"queued", L"first", L"", L"\u00fc\u20ac.stl"}), got);
    EXPECT_FALSE(host().setScript(L"/nonexistent/dir/x.scr"));
}

void sayHello() { AcHost::instance().print(L"hello\n"); }

TEST_F(InputTest, CommandLoopRunsEachCommandUntilTheInputEnds) {
    acedRegCmds->addCommand(L"TEST_INPUT", L"_Hello", L"Hello", ACRX_CMD_TRANSPARENT, sayHello);
    // At Command:, Enter and ^C run nothing, an unknown name is reported in upper case, and names
    // match in any case; the final empty Command: prompt is where the input ended.
    host().queueInput({L"hello", L"", L"^C", L"nosuch", L"HELLO"});
    EXPECT_EQ(3, host().runInput());
    EXPECT_EQ(
        L"Command: hello\nhello\nCommand: \nCommand: ^C\n*Cancel*\nCommand: nosuch\n"
        L"Unknown command \"NOSUCH\".  Press F1 for help.\nCommand: HELLO\nhello\nCommand: \n",
        transcript());
    acedRegCmds->removeGroup(L"TEST_INPUT");
}

TEST_F(InputTest, TransparentCommandAtAPromptThenThePromptAgain) {
    acedRegCmds->addCommand(L"TEST_INPUT", L"_Hello", L"Hello", ACRX_CMD_TRANSPARENT, sayHello);
    host().registerHostCommand(L"_asker", [] {
        std::wstring answer;
        AcHost::Answer a = AcHost::instance().readAnswer(L"Value: ", answer);
        AcHost::instance().print(L"got " + answer + L"\n");
        return a == AcHost::Answer::Cancel ? RTCAN : RTNORM;
    });
    // An apostrophe runs a command inside another command's prompt; the prompt is then asked
    // again, and 42 answers it.
    host().queueInput({L"'hello", L"42"});
    EXPECT_EQ(RTNORM, host().runCommand(L"_asker"));
    EXPECT_EQ(L"Value: 'hello\nhello\nValue: 42\ngot 42\n", transcript());
    host().unregisterHostCommand(L"_asker");
    acedRegCmds->removeGroup(L"TEST_INPUT");
}

}  // namespace
