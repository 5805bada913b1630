// The shared host fixture, and a test fails if a command reported a fault
// (an object left open at its end, an exception).
#pragma once

#include "HostTest.h"

class SolidHostTest : public HostTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(AcHost::instance().faults().empty()) << "the host reported a fault";
        HostTest::TearDown();
    }
};
