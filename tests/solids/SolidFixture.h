// A fresh host for each test; a test fails that leaves an object open or
// makes a command report a fault.
#pragma once

#include <gtest/gtest.h>

// windows.h first: its MessageBox macro must rename the UI kind consistently.
#include <windows.h>
#include <acdbhostdb.h>
#include <acrxhost.h>

class SolidHostTest : public testing::Test {
protected:
    void SetUp() override { AcHost::instance().reset(); }

    void TearDown() override {
        EXPECT_EQ(0, acdbHostOpenObjectCount()) << "objects left open";
        EXPECT_TRUE(AcHost::instance().faults().empty()) << "the host reported a fault";
        acdbHostForceCloseAll();
        AcHost::instance().clearInput();
    }
};
