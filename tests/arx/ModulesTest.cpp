// Loading an ObjectARX application: the loader's DllMain calls around the
// application messages, the API-version handshake, the module's commands,
// its file name, locking and the document manager's resource stack.
#include <afx.h>
#include <windows.h>

#include "ArxTest.h"
#include "acdocman.h"
#include "aced.h"
#include "dbapserv.h"
#include "dbents.h"
#include "dbsymtb.h"

namespace {

// Concatenating L"" with the narrow literal from the build macro makes the whole literal wide.
const std::wstring kTestApp = L"" ARX_TESTAPP;
const std::wstring kTestApp16 = L"" ARX_TESTAPP16;
const std::wstring kTestAppRefuse = L"" ARX_TESTAPP_REFUSE;

// Keeps the test app's path up to and including its last slash, then appends name. With no slash,
// rfind gives npos, npos + 1 wraps to 0, and the result is name alone.
std::wstring besideTestApp(const std::wstring& name) {
    return kTestApp.substr(0, kTestApp.rfind(L'/') + 1) + name;
}

// Splits the transcript at newlines (the last line needs none) and keeps the lines that begin with
// the ten-character prefix "[testapp] ", with the prefix removed: "[testapp] kInitAppMsg" gives
// "kInitAppMsg".
std::vector<std::wstring> appLines(const std::wstring& transcript) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < transcript.size()) {
        size_t end = transcript.find(L'\n', start);
        if (end == std::wstring::npos)
            end = transcript.size();
        std::wstring line = transcript.substr(start, end - start);
        if (line.rfind(L"[testapp] ", 0) == 0)
            lines.push_back(line.substr(10));
        start = end + 1;
    }
    return lines;
}

using ModuleTest = ArxTest;

TEST_F(ModuleTest, LoaderAttachesBeforeInitAndDetachesAfterUnload) {
    ASSERT_TRUE(host().loadModule(kTestApp));
    EXPECT_EQ((std::vector<std::wstring>{L"DllMain attach", L"kInitAppMsg"}),
              appLines(transcript()));
    EXPECT_NE(nullptr, host().moduleAppId(kTestApp));
    EXPECT_EQ(1u, host().loadedModules().size());

    // Clearing here leaves only the unload lines in the transcript.
    host().clearTranscript();
    ASSERT_TRUE(host().unloadModule(kTestApp));
    EXPECT_EQ((std::vector<std::wstring>{L"kUnloadAppMsg", L"DllMain detach"}),
              appLines(transcript()));
    EXPECT_TRUE(host().loadedModules().empty());
    // A module already unloaded cannot be unloaded again.
    EXPECT_FALSE(host().unloadModule(kTestApp));
}

TEST_F(ModuleTest, FrameworkRegistersTheCommandTableAndRemovesItAtUnload) {
    ASSERT_TRUE(host().loadModule(kTestApp));
    // Commands from the module's table are found by their global name and belong to the module's
    // app id; _Hello is transparent and _Ask is modal.
    AcEdCommand* hello = acedRegCmds->lookupGlobalCmd(L"_Hello");
    ASSERT_NE(nullptr, hello);
    EXPECT_EQ(ACRX_CMD_TRANSPARENT, hello->commandFlags());
    EXPECT_EQ(host().moduleAppId(kTestApp), hello->commandApp());
    EXPECT_EQ(ACRX_CMD_MODAL, acedRegCmds->lookupGlobalCmd(L"_Ask")->commandFlags());
    // The upper-case HELLO still runs it.
    EXPECT_EQ(RTNORM, host().runCommand(L"HELLO"));
    EXPECT_TRUE(transcriptHas(L"Hello from testapp\n"));

    // The framework unlocks the application and declares it MDI-aware.
    EXPECT_FALSE(host().isModuleLocked(kTestApp));
    EXPECT_TRUE(host().isModuleMDIAware(kTestApp));

    ASSERT_TRUE(host().unloadModule(kTestApp));
    EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(L"_Hello"));
    // Unloading removes the command and leaves no recorded fault.
    EXPECT_TRUE(host().faults().empty());
}

TEST_F(ModuleTest, ModuleOfAnotherApiVersionIsRefusedUntouched) {
    // The version check comes before DllMain, so a refused module prints nothing of its own, only
    // the host's message naming version 16.
    EXPECT_FALSE(host().loadModule(kTestApp16));
    EXPECT_TRUE(appLines(transcript()).empty()) << "neither DllMain nor kInitAppMsg ran";
    EXPECT_TRUE(transcriptHas(L"API version 16"));
    EXPECT_TRUE(host().loadedModules().empty());
    EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(L"_Hello"));
}

TEST_F(ModuleTest, ApplicationThatRefusesInitIsUnloadedWithNothingLeft) {
    // When init is refused, the loader still sends kUnloadAppMsg and then detaches, in the same
    // order as a normal unload, and leaves no command behind.
    EXPECT_FALSE(host().loadModule(kTestAppRefuse));
    EXPECT_EQ((std::vector<std::wstring>{L"DllMain attach", L"kInitAppMsg", L"kUnloadAppMsg",
                                         L"DllMain detach"}),
              appLines(transcript()));
    EXPECT_TRUE(host().loadedModules().empty());
    EXPECT_EQ(nullptr, acedRegCmds->lookupGlobalCmd(L"_Hello"));
    EXPECT_TRUE(host().faults().empty());
}

TEST_F(ModuleTest, MissingFileOtherLibrariesAndDoubleLoadAreRefused) {
    EXPECT_FALSE(host().loadModule(L"/nonexistent/nothing.arx"));
    EXPECT_TRUE(transcriptHas(L"AcRxDynamicLinker failed to load '/nonexistent/nothing.arx'"));
    // A library beside the test app that is not an application is refused with its own message.
    EXPECT_FALSE(host().loadModule(besideTestApp(L"libplatform_opennurbs.so")));
    EXPECT_TRUE(transcriptHas(L"not an ObjectARX application"));
    EXPECT_TRUE(host().loadedModules().empty());
    ASSERT_TRUE(host().loadModule(kTestApp));
    // A second load of the same path is refused, and the count stays 1.
    EXPECT_FALSE(host().loadModule(kTestApp));
    EXPECT_EQ(1u, host().loadedModules().size());
}

TEST_F(ModuleTest, ModuleFileNameComesFromItsInstanceHandle) {
    ASSERT_TRUE(host().loadModule(kTestApp));
    host().runCommand(L"WhereAmI");
    EXPECT_TRUE(transcriptHas(L"Module file: " + kTestApp + L"\n")) << transcript().c_str();
}

TEST_F(ModuleTest, LockedApplicationStaysLoaded) {
    ASSERT_TRUE(host().loadModule(kTestApp));
    host().runCommand(L"Lock");
    EXPECT_TRUE(host().isModuleLocked(kTestApp));
    // The dynamic linker sees the same lock through the file name alone.
    EXPECT_TRUE(acrxDynamicLinker->isApplicationLocked(L"testapp.arx"));
    // A locked application refuses unloadModule.
    EXPECT_FALSE(host().unloadModule(kTestApp));
    EXPECT_EQ(1u, host().loadedModules().size());
    host().unloadAllModules();  // quitting unloads every application
    EXPECT_TRUE(host().loadedModules().empty());
}

TEST_F(ModuleTest, ResourceHandlePushAndPopBalance) {
    ASSERT_TRUE(host().loadModule(kTestApp));
    // Saved so the handle can be compared after the unbalanced command below.
    HINSTANCE hostResources = AfxGetResourceHandle();
    host().runCommand(L"Resources");
    EXPECT_TRUE(transcriptHas(L"Module resources current: 1\n"));
    EXPECT_TRUE(transcriptHas(L"Host resources back: 1\n"));
    // The Resources command pushes and pops in balance, leaving the stack empty.
    EXPECT_EQ(0u, host().resourceStackDepth());
    EXPECT_TRUE(host().faults().empty());

    // A command that leaves its handle pushed is reported, and the host's own
    // resources come back.
    host().runCommand(L"KeepResources");
    ASSERT_EQ(1u, host().faults().size());
    EXPECT_NE(std::wstring::npos, host().faults()[0].find(L"not popped"));
    // After the command, the host records a fault, restores its own handle and empties the stack.
    EXPECT_EQ(hostResources, AfxGetResourceHandle());
    EXPECT_EQ(0u, host().resourceStackDepth());

    // A pop without a push changes nothing and is reported.
    host().clearFaults();
    // Popping an empty stack leaves the host's handle as it was and records exactly one fault.
    acDocManager->popResourceHandle();
    EXPECT_EQ(1u, host().faults().size());
    EXPECT_EQ(hostResources, AfxGetResourceHandle());
}

// Quitting: the applications go first, locked or not, then the exit hooks
// run, the last added first; the drawing goes with its objects.
TEST_F(ModuleTest, ShutdownUnloadsModulesThenClosesTheDrawing) {
    ASSERT_TRUE(host().loadModule(kTestApp));
    host().runCommand(L"Lock");
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* model = nullptr;
    // Opens model space for write to add a line whose id is checked after the drawing closes.
    ASSERT_EQ(Acad::eOk, acdbOpenObject(model, db->currentSpaceId(), AcDb::kForWrite));
    AcDbObjectId line;
    AcDbLine* pLine = new AcDbLine({0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(Acad::eOk, model->appendAcDbEntity(line, pLine));
    pLine->close();
    model->close();

    std::vector<std::wstring> order;
    // The first hook records how many modules are still loaded when it runs; 0 shows the modules
    // go before the hooks.
    const int first = host().addExitHook([&] {
        order.push_back(L"first, modules loaded: " +
                        std::to_wstring(host().loadedModules().size()));
    });
    const int second = host().addExitHook([&] { order.push_back(L"second"); });
    host().shutdown();
    host().removeCommandHook(first);
    host().removeCommandHook(second);

    // second comes before first: the hook added last runs first.
    EXPECT_EQ((std::vector<std::wstring>{L"second", L"first, modules loaded: 0"}), order);
    const std::vector<std::wstring> lines = appLines(transcript());
    ASSERT_GE(lines.size(), 2u);
    // The module's detach is the last testapp line written.
    EXPECT_EQ(L"DllMain detach", lines.back());
    AcDbEntity* entity = nullptr;
    // The line's id still exists but opens as permanently erased and no longer has a database.
    EXPECT_EQ(Acad::ePermanentlyErased, acdbOpenAcDbEntity(entity, line, AcDb::kForRead));
    EXPECT_EQ(nullptr, line.database());
}

}  // namespace
