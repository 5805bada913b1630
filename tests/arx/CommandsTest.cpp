// The command stack and running commands as typed: global and local names,
// transparency, host commands, acedCommand and the unknown-command message.
#include <memory>

#include "ArxTest.h"
#include "aced.h"

namespace {

int g_calls = 0;
void countingCommand() { ++g_calls; }
void otherCommand() {}

class CommandTest : public ArxTest {
protected:
    void SetUp() override {
        ArxTest::SetUp();
        g_calls = 0;
    }
    void TearDown() override {
        acedRegCmds->removeGroup(L"TEST_STACK");
        acedRegCmds->removeGroup(L"TEST_OTHER");
        ArxTest::TearDown();
    }
};

TEST_F(CommandTest, AddLookupAndRemove) {
    AcEdCommandStack* stack = acedRegCmds;
    AcEdCommand* added = nullptr;
    ASSERT_EQ(Acad::eOk,
              stack->addCommand(L"TEST_STACK", L"_Count", L"Zaehlen", ACRX_CMD_TRANSPARENT,
                                countingCommand, nullptr, -1, nullptr, &added));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(added, stack->lookupGlobalCmd(L"_COUNT"));
    EXPECT_EQ(added, stack->lookupLocalCmd(L"zaehlen"));
    EXPECT_EQ(nullptr, stack->lookupLocalCmd(L"_Count"));
    EXPECT_EQ(ACRX_CMD_TRANSPARENT, added->commandFlags());
    EXPECT_STREQ(L"_Count", added->globalName());
    EXPECT_STREQ(L"Zaehlen", added->localName());

    EXPECT_EQ(Acad::eDuplicateKey,
              stack->addCommand(L"TEST_STACK", L"_count", L"Other", 0, otherCommand));
    EXPECT_EQ(Acad::eInvalidInput, stack->addCommand(L"TEST_STACK", L"_x", L"x", 0, nullptr));
    // The same name in another group is allowed; the newer group is searched first.
    ASSERT_EQ(Acad::eOk, stack->addCommand(L"TEST_OTHER", L"_Count", L"Count", 0, otherCommand));
    EXPECT_EQ(otherCommand, stack->lookupGlobalCmd(L"_Count")->functionAddr());

    EXPECT_EQ(Acad::eOk, stack->removeCmd(L"TEST_OTHER", L"_Count"));
    EXPECT_EQ(Acad::eKeyNotFound, stack->removeCmd(L"TEST_OTHER", L"_Count"));
    EXPECT_EQ(added, stack->lookupGlobalCmd(L"_Count"));
    EXPECT_EQ(Acad::eOk, stack->removeGroup(L"TEST_STACK"));
    EXPECT_EQ(nullptr, stack->lookupGlobalCmd(L"_Count"));
    EXPECT_EQ(Acad::eKeyNotFound, stack->removeGroup(L"TEST_STACK"));
}

TEST_F(CommandTest, IteratorVisitsEveryCommand) {
    acedRegCmds->addCommand(L"TEST_STACK", L"_A", L"A", 0, otherCommand);
    acedRegCmds->addCommand(L"TEST_STACK", L"_B", L"B", 0, otherCommand);
    std::unique_ptr<AcEdCommandIterator> it(acedRegCmds->iterator());
    int mine = 0;
    for (; !it->done(); it->next())
        if (std::wstring(it->commandGroup()) == L"TEST_STACK")
            ++mine;
    EXPECT_EQ(2, mine);
}

TEST_F(CommandTest, TypedNamesFindGlobalAndLocalNames) {
    acedRegCmds->addCommand(L"TEST_STACK", L"_Count", L"Count", ACRX_CMD_TRANSPARENT,
                            countingCommand);
    for (const wchar_t* typed : {L"Count", L"COUNT", L"count", L"_Count", L"'Count", L"  count  "})
        EXPECT_EQ(RTNORM, host().runCommand(typed)) << typed;
    EXPECT_EQ(6, g_calls);
}

TEST_F(CommandTest, UnknownCommandIsReportedAsTheHostDoes) {
    EXPECT_EQ(RTERROR, host().runCommand(L"xyz"));
    EXPECT_EQ(L"Unknown command \"XYZ\".  Press F1 for help.\n", transcript());
}

// A modal command that asks, so that commands can be typed at its prompt.
void askingCommand() {
    std::wstring answer;
    AcHost::instance().readAnswer(L"Answer: ", answer);
    AcHost::instance().print(L"answered [" + answer + L"]\n");
}

TEST_F(CommandTest, OnlyTransparentCommandsRunInsideAnother) {
    acedRegCmds->addCommand(L"TEST_STACK", L"_Count", L"Count", ACRX_CMD_TRANSPARENT,
                            countingCommand);
    acedRegCmds->addCommand(L"TEST_STACK", L"_Ask", L"Ask", ACRX_CMD_MODAL, askingCommand);
    host().queueInput({L"'Count", L"'Ask", L"done"});
    EXPECT_EQ(RTNORM, host().runCommand(L"Ask"));
    EXPECT_EQ(1, g_calls);
    EXPECT_TRUE(transcriptHas(L"** That command may not be invoked transparently **\n"));
    EXPECT_TRUE(transcriptHas(L"answered [done]\n"));
}

TEST_F(CommandTest, HooksRunAroundTopLevelCommandsOnly) {
    std::vector<std::wstring> events;
    int start =
        host().addCommandStartHook([&](const std::wstring& c) { events.push_back(L"start " + c); });
    int end =
        host().addCommandEndHook([&](const std::wstring& c) { events.push_back(L"end " + c); });
    acedRegCmds->addCommand(L"TEST_STACK", L"_Count", L"Count", ACRX_CMD_TRANSPARENT,
                            countingCommand);
    acedRegCmds->addCommand(L"TEST_STACK", L"_Ask", L"Ask", ACRX_CMD_MODAL, askingCommand);
    host().queueInput({L"'Count", L"x"});
    host().runCommand(L"Ask");
    host().removeCommandHook(start);
    host().removeCommandHook(end);
    host().runCommand(L"Count");
    EXPECT_EQ((std::vector<std::wstring>{L"start _Ask", L"end _Ask"}), events);
}

TEST_F(CommandTest, AcedCommandFeedsTheAnswersToTheHostCommand) {
    std::vector<std::wstring> seen;
    host().registerHostCommand(L"_probe", [&] {
        std::wstring answer;
        for (int i = 0; i < 2; ++i) {
            AcHost::Answer a = AcHost::instance().readAnswer(L"Value: ", answer);
            if (a == AcHost::Answer::Cancel)
                return RTCAN;
            seen.push_back(answer);
        }
        return RTNORM;
    });
    ads_point pt = {1, 2.5, 0};
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"_probe", RTSTR, L"file.dxf", RT3DPOINT, pt, RTNONE));
    EXPECT_EQ((std::vector<std::wstring>{L"file.dxf", L"1,2.5,0"}), seen);

    // A host command's own status comes back: here it runs out of answers.
    seen.clear();
    EXPECT_EQ(RTCAN, acedCommand(RTSTR, L"_probe", RTSTR, L"only", RTNONE));
    EXPECT_EQ(RTERROR, acedCommand(RTSTR, L"_nosuchcommand", RTNONE));
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"_zoom", RTSTR, L"_extents", RTNONE));
    EXPECT_EQ(RTNORM, acedCommand(RTSTR, L"'_zoom", RTSTR, L"_e", RTNONE));
    host().unregisterHostCommand(L"_probe");
    EXPECT_FALSE(host().hasHostCommand(L"_PROBE"));
}

TEST_F(CommandTest, FaultsAreRecordedAndShown) {
    int hook = host().addCommandEndHook([](const std::wstring& c) {
        if (c == L"_Count")
            AcHost::instance().reportFault(L"1 object left open");
    });
    acedRegCmds->addCommand(L"TEST_STACK", L"_Count", L"Count", 0, countingCommand);
    host().runCommand(L"Count");
    host().removeCommandHook(hook);
    ASSERT_EQ(1u, host().faults().size());
    EXPECT_EQ(L"1 object left open", host().faults()[0]);
    EXPECT_TRUE(transcriptHas(L"1 object left open"));
    host().reset();
    EXPECT_TRUE(host().faults().empty());
}

TEST_F(CommandTest, CmdActiveTellsWhetherACommandRuns) {
    static int active = -1;
    acedRegCmds->addCommand(L"TEST_STACK", L"_Probe", L"Probe", 0, [] {
        resbuf rb{};
        acedGetVar(L"CMDACTIVE", &rb);
        active = rb.resval.rint;
    });
    host().runCommand(L"Probe");
    EXPECT_EQ(1, active);
    resbuf rb{};
    acedGetVar(L"CMDACTIVE", &rb);
    EXPECT_EQ(0, rb.resval.rint);
}

}  // namespace

namespace {

TEST_F(CommandTest, CommandsSentByProgramsAreEchoedWhileCmdEchoIsOn) {
    acedCommand(RTSTR, L"_zoom", RTSTR, L"_e", RTNONE);
    EXPECT_EQ(0u, transcript().find(L"Command: _zoom\nSpecify corner of window"));

    host().clearTranscript();
    resbuf off{};
    off.restype = RTSHORT;
    off.resval.rint = 0;
    ASSERT_EQ(RTNORM, acedSetVar(L"CMDECHO", &off));
    acedCommand(RTSTR, L"_zoom", RTSTR, L"_e", RTNONE);
    EXPECT_EQ(0u, transcript().find(L"Specify corner of window"));
}

}  // namespace
