// A fresh host for each test, and a test fails that leaves an object or a
// selection set open.
#pragma once

#include <gtest/gtest.h>

#include <string>

// windows.h first: its MessageBox macro must rename the UI kind consistently.
#include <windows.h>
#include <acdbhostdb.h>
#include <acrxhost.h>

class UtilitiesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AcHost::instance().reset();
    }

    void TearDown() override
    {
        EXPECT_EQ(0, acdbHostOpenObjectCount()) << "objects left open";
        EXPECT_EQ(0, acedHostOpenSelectionSetCount()) << "selection sets left unfreed";
        acdbHostForceCloseAll();
        AcHost::instance().clearInput();
    }

    static AcHost& host() { return AcHost::instance(); }
    static std::wstring transcript() { return AcHost::instance().transcript(); }
};
