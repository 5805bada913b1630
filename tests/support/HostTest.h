// A fresh host for every test: a new drawing, default system variables, an
// empty transcript and UI log, a registry store and a TEMP folder of the
// test's own. A test fails if it leaves an object open or a selection set
// unfreed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CallSite.h"
#include "EnvGuard.h"
#include "ScopedRegistry.h"
#include "TempFolder.h"
#include "acdbhostdb.h"
#include "acrxhost.h"
#include "dbmain.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static AcHost& host() { return AcHost::instance(); }

    // The user's answers, one a line: "" is Enter, "^C" cancels.
    static void queue(const std::vector<std::wstring>& lines) {
        AcHost::instance().queueInput(lines);
    }
    static const std::wstring& transcript() { return AcHost::instance().transcript(); }
    static bool transcriptHas(const std::wstring& text) {
        return transcript().find(text) != std::wstring::npos;
    }

    // The working database, and an entity appended to its model space
    // (closed; its id returned).
    static AcDbDatabase* db();
    static AcDbObjectId post(AcDbEntity* pEntity, testsupport::CallSite at = {});

    // Adds a failure for each object still open and selection set still
    // unfreed; TearDown calls it, tests of the check itself may too.
    static void expectBalanced();

    // The folder that TEMP names for this test (UTF-8).
    const std::string& tempDir() const { return m_tempDir; }

private:
    std::string m_tempDir;
    // Made in SetUp, undone after TearDown in the reverse order.
    std::unique_ptr<testsupport::TempFolder> m_folder;
    std::unique_ptr<testsupport::EnvGuard> m_temp;
    std::unique_ptr<testsupport::ScopedRegistry> m_registry;
};
