// A test with a private folder of its own: m_dir (and m_wdir, the same as a
// wide string for the Win32 calls), made before each test and removed after
// it with everything in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "winplat/strconv.h"

namespace wintest {

class FolderTest : public ::testing::Test {
protected:
    explicit FolderTest(const char* prefix) : m_folder(prefix) {}

    void SetUp() override {
        ASSERT_TRUE(m_folder) << "cannot make a test folder";
        m_dir = m_folder.Path();
        m_wdir = winplat::FromUtf8(m_dir);
    }

    testsupport::TempFolder m_folder;
    std::string m_dir;
    std::wstring m_wdir;
};

}  // namespace wintest
