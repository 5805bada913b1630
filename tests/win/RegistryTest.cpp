// Registry calls: keys and values persist in the per-user store, names compare
// case-insensitively, and the store file is replaced atomically.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileText.h"
#include "FolderTest.h"
#include "windows.h"
#include "winplat/registry.h"
#include "CallSite.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

// Each test points the registry at a store in a "sub" folder of its own test folder; that file
// does not exist until the first write.
class Registry : public wintest::FolderTest {
protected:
    Registry() : FolderTest("winreg") {}

    void SetUp() override {
        FolderTest::SetUp();
        // If the folder could not be made, FolderTest::SetUp has already failed fatally, so the
        // store is not pointed into it.
        if (HasFatalFailure())
            return;
        m_store = m_dir + "/sub/registry";
        winplat::SetRegistryStorePath(m_store);
    }
    // Resetting to an empty path makes GetRegistryStorePath consult the environment again, as
    // StorePathFollowsTheEnvironment shows, so no later test writes into this folder.
    void TearDown() override { winplat::SetRegistryStorePath(""); }

    // Creates or opens a key under HKEY_CURRENT_USER with full access and fails the test if that
    // is refused. `at` puts the caller's line in any failure message, and `disposition`, when
    // given, tells a new key from an existing one.
    HKEY Create(const wchar_t* path, DWORD* disposition = nullptr, testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }

    static LONG SetDword(HKEY key, const wchar_t* name, DWORD value) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                              sizeof value);
    }

    // Reads a DWORD value and returns the call's code, so tests can expect errors such as
    // ERROR_FILE_NOT_FOUND. On success, the stored type must be REG_DWORD and exactly four bytes
    // must have been copied.
    static LONG GetDword(HKEY key, const wchar_t* name, DWORD& value,
                         testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        DWORD type = REG_NONE, size = sizeof value;
        const LONG rc =
            RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        if (rc == ERROR_SUCCESS) {
            EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
            EXPECT_EQ(size, sizeof(DWORD));
        }
        return rc;
    }

    std::string m_store;
};

TEST_F(Registry, CreateReportsNewThenExistingKey) {
    DWORD disposition = 0;
    HKEY key = Create(L"Software\\ZYVORA\\Trivane for AutoCAD", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // This path differs from the first only in letter case, so it must open the key the first call
    // made.
    key = Create(L"software\\zyvora\\TRIVANE FOR AUTOCAD", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
}

TEST_F(Registry, ValuesRoundTripThroughTheStore) {
    HKEY key = Create(L"Software\\ZYVORA\\Trivane for AutoCAD");
    ASSERT_EQ(SetDword(key, L"Type", 1), ERROR_SUCCESS);
    // static_cast<DWORD>(-1) is 0xFFFFFFFF, the largest DWORD, which checks that the full range
    // survives the text store.
    ASSERT_EQ(SetDword(key, L"Resolution", static_cast<DWORD>(-1)), ERROR_SUCCESS);
    // Holds a non-ASCII letter, double quotes and a backslash, all of which a text store has to
    // encode or escape. sizeof includes the terminating null.
    const wchar_t text[] = L"caf\u00e9 \"quoted\" \\ back";
    ASSERT_EQ(
        RegSetValueExW(key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
        ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\ZYVORA\\Trivane for AutoCAD", 0,
                            KEY_READ, &again),
              ERROR_SUCCESS);
    DWORD v = 0;
    // Value names given in another letter case still find the values.
    EXPECT_EQ(GetDword(again, L"type", v), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(GetDword(again, L"RESOLUTION", v), ERROR_SUCCESS);
    EXPECT_EQ(static_cast<int>(v), -1);

    wchar_t buf[64] = {};
    DWORD type = 0, size = sizeof buf;
    ASSERT_EQ(RegQueryValueExW(again, L"Name", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, sizeof text);
    EXPECT_STREQ(buf, text);
    RegCloseKey(again);

    // The store is UTF-8 text.
    EXPECT_NE(ReadText(m_store).find("caf\xc3\xa9"), std::string::npos);
}

TEST_F(Registry, AbsentKeysAndValuesAreNotFound) {
    HKEY key = nullptr;
    // An absent key gives ERROR_FILE_NOT_FOUND, and so does an absent value inside a key that
    // exists.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Nobody", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    key = Create(L"Software\\Somebody");
    DWORD v = 0;
    EXPECT_EQ(GetDword(key, L"Missing", v), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, QueryReportsTheSizeAndShortBuffers) {
    HKEY key = Create(L"Software\\S");
    const wchar_t text[] = L"abcdef";
    ASSERT_EQ(
        RegSetValueExW(key, L"T", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
        ERROR_SUCCESS);
    DWORD size = 0;
    // With no buffer, the call only reports the size needed, which is sizeof text, terminator
    // included.
    EXPECT_EQ(RegQueryValueExW(key, L"T", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof text);
    wchar_t small[3];
    size = sizeof small;
    // Three characters are too few: the call answers ERROR_MORE_DATA and sets size to the full
    // length, so a caller can allocate that much and retry.
    EXPECT_EQ(RegQueryValueExW(key, L"T", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof text);
    const DWORD bad = 7;
    // A REG_DWORD given two bytes instead of four is refused rather than padded.
    EXPECT_EQ(RegSetValueExW(key, L"D", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bad), 2),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, StaleAndForeignHandlesAreRefused) {
    HKEY key = Create(L"Software\\A");
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Once closed, a handle is refused for closing and writing. A pointer that never was a key and
    // a null handle are refused the same way.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetDword(key, L"V", 1), ERROR_INVALID_HANDLE);
    int notAKey = 0;
    DWORD v = 0;
    EXPECT_EQ(GetDword(reinterpret_cast<HKEY>(&notAKey), L"V", v), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    // Values may hang from a root key, as on Windows.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"AtRoot", 5), ERROR_SUCCESS);
    // The name is looked up without regard to case under the root key as well.
    EXPECT_EQ(GetDword(HKEY_CURRENT_USER, L"atroot", v), ERROR_SUCCESS);
    EXPECT_EQ(v, 5u);
}

TEST_F(Registry, WriteReplacesTheFileInsteadOfRewritingIt) {
    HKEY key = Create(L"Software\\A");
    ASSERT_EQ(SetDword(key, L"V", 1), ERROR_SUCCESS);
    const std::string before = ReadText(m_store);
    // A second name for the old file: a rename leaves it untouched, an in-place write would not.
    ASSERT_EQ(link(m_store.c_str(), (m_dir + "/old").c_str()), 0);
    ASSERT_EQ(SetDword(key, L"V", 2), ERROR_SUCCESS);
    RegCloseKey(key);
    // The second name still shows the first contents, so the store was not changed in place.
    EXPECT_EQ(ReadText(m_dir + "/old"), before);
    EXPECT_NE(ReadText(m_store), before);
    // No temporary file is left beside the store, and it is private.
    EXPECT_EQ(std::system(("test $(ls -A '" + m_dir + "/sub' | wc -l) -eq 1").c_str()), 0);
    struct stat st {};
    ASSERT_EQ(stat(m_store.c_str(), &st), 0);
    // Only the owner's read and write bits may be set.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Registry, FailedWriteKeepsTheOldStore) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores the folder's write permission";
    HKEY key = Create(L"Software\\A");
    ASSERT_EQ(SetDword(key, L"V", 1), ERROR_SUCCESS);
    const std::string before = ReadText(m_store);
    // Mode 0500 takes away the owner's write permission on the folder, so no new file can be made
    // beside the store. It is set back to 0700 right after the write.
    chmod((m_dir + "/sub").c_str(), 0500);
    EXPECT_NE(SetDword(key, L"V", 2), ERROR_SUCCESS);
    chmod((m_dir + "/sub").c_str(), 0700);
    EXPECT_EQ(ReadText(m_store), before);
    RegCloseKey(key);
}

TEST_F(Registry, WriteCutShortKeepsTheOldStore) {
    HKEY key = Create(L"Software\\A");
    ASSERT_EQ(SetDword(key, L"V", 1), ERROR_SUCCESS);
    const std::string before = ReadText(m_store);
    // A child whose files may not grow past a few bytes: the new store cannot be written.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Writing past the size limit raises SIGXFSZ, which would kill the child. With the signal
        // ignored, the write just fails, and the registry must report that failure.
        std::signal(SIGXFSZ, SIG_IGN);
        // Limits every file the child writes to 16 bytes, for both the soft and the hard limit.
        struct rlimit limit {
            16, 16
        };
        setrlimit(RLIMIT_FSIZE, &limit);
        // A 200-character value name makes the new store far longer than 16 bytes, whatever the
        // store held before.
        const std::wstring longName(200, L'n');
        // Exit code 3 means the failure was reported and 0 means the write claimed success; the
        // parent expects 3.
        _exit(SetDword(key, longName.c_str(), 2) == ERROR_SUCCESS ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the failed write is reported";
    // The old store is unchanged, and no partial temporary file is left beside it.
    EXPECT_EQ(ReadText(m_store), before);
    EXPECT_EQ(std::system(("test $(ls -A '" + m_dir + "/sub' | wc -l) -eq 1").c_str()), 0)
        << "no temp file left";
    RegCloseKey(key);
}

TEST_F(Registry, DamagedStoreReadsAsAbsentAndIsKeptAsideOnWrite) {
    HKEY key = Create(L"Software\\A");
    ASSERT_EQ(SetDword(key, L"V", 1), ERROR_SUCCESS);
    // Keeps the first 40 bytes of a valid store and appends a line whose DWORD is not hex,
    // followed by control bytes, so the file no longer parses.
    const std::string damaged =
        ReadText(m_store).substr(0, 40) + "\n\"V\"=dword:zz\n\x01\x02garbage";
    WriteText(m_store, damaged);

    DWORD v = 0;
    // A store that does not parse reads as empty: neither the value nor its key is found, even
    // though the key handle is still open.
    EXPECT_EQ(GetDword(key, L"V", v), ERROR_FILE_NOT_FOUND);
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\A", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);

    // The next write starts a fresh store and keeps the damaged one beside it.
    ASSERT_EQ(SetDword(key, L"V", 3), ERROR_SUCCESS);
    // The damaged contents are kept byte for byte under the store's name with ".damaged" appended.
    EXPECT_EQ(ReadText(m_store + ".damaged"), damaged);
    EXPECT_EQ(GetDword(key, L"V", v), ERROR_SUCCESS);
    EXPECT_EQ(v, 3u);
    RegCloseKey(key);
}

// A store that exists but cannot be read holds keys of others: it is said
// once, its values read as absent, and no change is written over it.
TEST_F(Registry, UnreadableStoreIsReportedOnceAndNeverWritten) {
    // A valid store holding another program's key and value. The test checks that these survive
    // untouched.
    const std::string others =
        "TRIVANE-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=dword:00000007\n";
    struct Case {
        const char* name;
        bool folder;  // the store's path is a folder; else a file of mode 000
    } cases[] = {{"mode 000", false}, {"a folder", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh "sub" folder, because the previous case left a folder or
        // an unreadable file at the store's path.
        std::filesystem::remove_all(m_dir + "/sub");
        ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0755), 0);
        if (c.folder) {
            ASSERT_EQ(mkdir(m_store.c_str(), 0755), 0);
        } else {
            WriteText(m_store, others);
            ASSERT_EQ(chmod(m_store.c_str(), 0), 0);
        }
        const std::string log = m_dir + "/stderr";
        // A child, so that root can become a user whom mode 000 stops.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child's stderr goes to a file whose lines the parent counts. Exit codes 100 and
            // 101 mark setup failures, not wrong answers.
            if (!freopen(log.c_str(), "w", stderr))
                _exit(100);
            // Only the file case needs a user other than root, since root reads a mode-000 file
            // anyway. The test folder is opened to 0755 so that the new user can reach the store.
            if (geteuid() == 0 && !c.folder) {
                chmod(m_dir.c_str(), 0755);
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(101);
            }
            // Each call that answers wrongly sets its own bit, from bit 0 for the open to bit 4
            // for the delete, so the exit status names the failing calls.
            int failures = 0;
            HKEY key = nullptr;
            DWORD v = 0;
            failures |= (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Other", 0, KEY_READ, &key) !=
                         ERROR_FILE_NOT_FOUND)
                        << 0;
            failures |= (GetDword(HKEY_CURRENT_USER, L"Keep", v) != ERROR_FILE_NOT_FOUND) << 1;
            // Reads answer "not found", but writes answer ERROR_CANTREAD, because a write would
            // replace keys that could not be read.
            failures |= (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0,
                                         KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_CANTREAD)
                        << 2;
            failures |= (SetDword(HKEY_CURRENT_USER, L"V", 1) != ERROR_CANTREAD) << 3;
            failures |= (RegDeleteValueW(HKEY_CURRENT_USER, L"Keep") != ERROR_FILE_NOT_FOUND) << 4;
            // _exit does not flush stdio streams, so stderr is flushed first for the parent to
            // read.
            std::fflush(stderr);
            _exit(failures);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "bit mask of the calls that answered wrongly";
        const std::string said = ReadText(log);
        // Five calls met the unreadable store, yet there is exactly one line: the warning is given
        // once.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
        if (!c.folder) {
            // The mode is set back so that the parent can read and compare the file, and so the
            // next case can remove it.
            chmod(m_store.c_str(), 0600);
            EXPECT_EQ(ReadText(m_store), others);
        }
        EXPECT_EQ(std::system(("test $(ls -A '" + m_dir + "/sub' | wc -l) -eq 1").c_str()), 0)
            << "nothing beside it";
    }
}

// A store that is a symbolic link stays one: what it points at is replaced,
// with the keys it held and its mode.
TEST_F(Registry, LinkedStoreIsWrittenThrough) {
    // The store path sub/registry becomes a relative link, ../dotfiles/registry, which resolves
    // from inside sub to the real file.
    ASSERT_EQ(mkdir((m_dir + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((m_dir + "/dotfiles").c_str(), 0700), 0);
    const std::string target = m_dir + "/dotfiles/registry";
    WriteText(
        target,
        "TRIVANE-REGISTRY 1\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=dword:00000007\n");
    // Mode 0640 differs from the 0600 that a newly made store gets, so finding 0640 afterwards
    // shows the target's mode was carried over.
    chmod(target.c_str(), 0640);
    ASSERT_EQ(symlink("../dotfiles/registry", m_store.c_str()), 0);

    HKEY key = Create(L"Software\\A");
    ASSERT_EQ(SetDword(key, L"V", 5), ERROR_SUCCESS);
    RegCloseKey(key);

    struct stat st {};
    // lstat examines the link itself, while the later stat follows it to the target.
    ASSERT_EQ(lstat(m_store.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const std::string text = ReadText(target);
    EXPECT_NE(text.find("\"Keep\"=dword:00000007"), std::string::npos) << text;
    EXPECT_NE(text.find("\"V\"=dword:00000005"), std::string::npos) << text;
    // No temporary file is left beside the target either.
    EXPECT_EQ(std::system(("test $(ls -A '" + m_dir + "/dotfiles' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(Registry, WritersInOtherProcessesLoseNoUpdate) {
    // Forked children each write distinct values under one key. Any value missing at the end means
    // a write replaced the store from an out-of-date read.
    const int kProcesses = 4, kWrites = 10;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            HKEY key = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Shared", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
                _exit(1);
            for (int i = 0; i < kWrites; ++i) {
                // Names run from p0_0 to p3_9, one per process and write, and each holds its write
                // index i.
                const std::wstring name = L"p" + std::to_wstring(p) + L"_" + std::to_wstring(i);
                failures += SetDword(key, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
            }
            RegCloseKey(key);
            _exit(failures ? 1 : 0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child exits with 0 only if all its writes succeeded; a child killed by a signal also
        // fails here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Shared", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kWrites; ++i) {
            const std::wstring name = L"p" + std::to_wstring(p) + L"_" + std::to_wstring(i);
            // 99 is never written, so a value left over from a failed read would show up.
            DWORD v = 99;
            EXPECT_EQ(GetDword(key, name.c_str(), v), ERROR_SUCCESS) << p << "/" << i;
            EXPECT_EQ(v, static_cast<DWORD>(i));
        }
    RegCloseKey(key);
}

TEST_F(Registry, StorePathFollowsTheEnvironment) {
    // With no path set, the lookup first takes the variable set below as the whole path.
    winplat::SetRegistryStorePath("");
    setenv("TRIVANE_REGISTRY", (m_dir + "/from-env").c_str(), 1);
    EXPECT_EQ(winplat::GetRegistryStorePath(), m_dir + "/from-env");
    unsetenv("TRIVANE_REGISTRY");
    // Without that variable, the path is a fixed folder and file under XDG_CONFIG_HOME. The
    // caller's value is saved and restored so that other tests see the real environment.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    EXPECT_EQ(winplat::GetRegistryStorePath(), m_dir + "/trivane/registry");
    if (xdg)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
