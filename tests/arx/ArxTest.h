// A fresh host for each test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "acrxhost.h"

class ArxTest : public ::testing::Test {
protected:
    void SetUp() override { AcHost::instance().reset(); }
    void TearDown() override {
        AcHost::instance().unloadAllModules();
        AcHost::instance().reset();
        m_folder.reset();
        m_dir.clear();
    }

    // A file in a folder of the test's own, removed after the test.
    std::string writeTestFile(const std::string& name, const std::string& content) {
        if (!m_folder) {
            m_folder = std::make_unique<testsupport::TempFolder>("arx-test");
            if (!*m_folder)
                ADD_FAILURE() << "cannot make a test folder";
            m_dir = m_folder->Path();
        }
        std::string path = m_folder->File(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::unique_ptr<testsupport::TempFolder> m_folder;
    std::string m_dir;

    AcHost& host() { return AcHost::instance(); }
    const std::wstring& transcript() { return AcHost::instance().transcript(); }
    bool transcriptHas(const std::wstring& text) {
        return transcript().find(text) != std::wstring::npos;
    }
};
