// A fresh host for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "acrxhost.h"

class ArxTest : public ::testing::Test {
protected:
    void SetUp() override { AcHost::instance().reset(); }
    void TearDown() override
    {
        AcHost::instance().unloadAllModules();
        AcHost::instance().reset();
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // A file in a folder of the test's own, removed after the test.
    std::string writeTestFile(const std::string& name, const std::string& content)
    {
        if (m_dir.empty()) {
            std::string pattern = testing::TempDir() + "arx_test_XXXXXX";
            std::vector<char> buffer(pattern.begin(), pattern.end());
            buffer.push_back('\0');
            if (mkdtemp(buffer.data()) == nullptr)
                ADD_FAILURE() << "cannot make a test folder";
            m_dir = buffer.data();
        }
        std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string m_dir;

    AcHost& host() { return AcHost::instance(); }
    const std::wstring& transcript() { return AcHost::instance().transcript(); }
    bool transcriptHas(const std::wstring& text)
    {
        return transcript().find(text) != std::wstring::npos;
    }
};
