// A fresh host for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "acrxhost.h"

class ArxTest : public ::testing::Test {
protected:
    void SetUp() override { AcHost::instance().reset(); }
    void TearDown() override
    {
        AcHost::instance().unloadAllModules();
        AcHost::instance().reset();
    }

    AcHost& host() { return AcHost::instance(); }
    const std::wstring& transcript() { return AcHost::instance().transcript(); }
    bool transcriptHas(const std::wstring& text)
    {
        return transcript().find(text) != std::wstring::npos;
    }
};
