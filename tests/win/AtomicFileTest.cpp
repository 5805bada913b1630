// winplat::AtomicFile: a file is replaced whole or not at all, links are
// written through, devices and pipes are written in place, and nothing is
// left beside the target.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileText.h"
#include "TempFolder.h"
#include "winplat/atomicfile.h"

namespace {

using testsupport::TempFolder;
using winplat::AtomicFile;

using testsupport::ReadText;
using testsupport::WriteText;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Writes text to path through an AtomicFile; the error as "step errno".
bool Replace(const std::string& path, const std::string& text, std::string* error = nullptr,
             unsigned mode = 0666) {
    AtomicFile file;
    const bool ok = file.Open(path, mode) && file.Write(text) && file.Commit();
    if (error)
        *error = std::to_string(static_cast<int>(file.FailedStep())) + " " +
                 std::to_string(file.Errno());
    return ok;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { winplat::SetAtomicFileWriteFaultAfter(-1); }
    TempFolder m_dir{"atomic-test"};
};

TEST_F(AtomicFileTest, NewAndReplacedFilesAppearWholeWithTheirMode) {
    const std::string path = m_dir.File("out.txt");
    ASSERT_TRUE(Replace(path, "first", nullptr, 0600));
    EXPECT_EQ(ReadText(path), "first");
    EXPECT_EQ(ModeOf(path) & 07777, 0600u);

    // The replaced file keeps the mode its owner chose; the old inode is
    // left as it was (a rename, not a rewrite).
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(::link(path.c_str(), m_dir.File("old").c_str()), 0);
    ASSERT_TRUE(Replace(path, "second, longer"));
    EXPECT_EQ(ReadText(path), "second, longer");
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);
    EXPECT_EQ(ReadText(m_dir.File("old")), "first");
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"old", "out.txt"}));
}

// A disk that fills at any point, or a writer that stops without committing,
// leaves the old file (or none) and no temporary.
TEST_F(AtomicFileTest, FailedOrAbandonedWritesLeaveTheOldFile) {
    const std::string path = m_dir.File("out.txt");
    const std::string big(200000, 'n');
    for (long long limit : {0LL, 1LL, 65535LL, 65536LL, 199999LL}) {
        SCOPED_TRACE(limit);
        WriteText(path, "old");
        winplat::SetAtomicFileWriteFaultAfter(limit);
        AtomicFile file;
        const bool ok = file.Open(path) && file.Write(big) && file.Commit();
        winplat::SetAtomicFileWriteFaultAfter(-1);
        EXPECT_FALSE(ok);
        EXPECT_EQ(file.FailedStep(), AtomicFile::Step::Write);
        EXPECT_EQ(file.Errno(), ENOSPC);
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"out.txt"});
    }
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.Write(big));
        EXPECT_FALSE(file.TempPath().empty());
        EXPECT_EQ(m_dir.Names().size(), 2u) << "the temporary stands beside the target";
    }
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"out.txt"});
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open(m_dir.File("never.txt")));
        file.Discard();
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"out.txt"});
}

// A scratch file spares only the syncs: it is still replaced whole, or left
// as it was with no temporary beside it.
TEST_F(AtomicFileTest, ScratchFilesAreReplacedWholeOrNotAtAll) {
    const std::string path = m_dir.File("scratch.tmp");
    const std::string big(200000, 's');
    WriteText(path, "");
    ::chmod(path.c_str(), 0600);
    for (long long limit : {0LL, 70000LL, -1LL}) {
        SCOPED_TRACE(limit);
        winplat::SetAtomicFileWriteFaultAfter(limit);
        AtomicFile file;
        const bool ok = file.Open(path, 0666, AtomicFile::Durability::Scratch) &&
                        file.Write(big) && file.Commit();
        winplat::SetAtomicFileWriteFaultAfter(-1);
        EXPECT_EQ(limit < 0, ok);
        EXPECT_EQ(ReadText(path), limit < 0 ? big : "");
        EXPECT_EQ(ModeOf(path) & 07777, 0600u);
        EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"scratch.tmp"});
    }
}

// The link stays a link; what it points at is replaced, or made when the
// link dangles. Relative links and chains are followed from their own folder.
TEST_F(AtomicFileTest, LinksAreWrittenThrough) {
    ASSERT_EQ(::mkdir(m_dir.File("real").c_str(), 0700), 0);
    WriteText(m_dir.File("real/target"), "old");
    ASSERT_EQ(::symlink("real/target", m_dir.File("link").c_str()), 0);
    ASSERT_EQ(::symlink(m_dir.File("link").c_str(), m_dir.File("chain").c_str()), 0);
    ASSERT_EQ(::symlink("real/missing", m_dir.File("dangling").c_str()), 0);
    ASSERT_EQ(::symlink("loop", m_dir.File("loop").c_str()), 0);

    ASSERT_TRUE(Replace(m_dir.File("link"), "through the link"));
    EXPECT_EQ(ReadText(m_dir.File("real/target")), "through the link");
    ASSERT_TRUE(Replace(m_dir.File("chain"), "through the chain"));
    EXPECT_EQ(ReadText(m_dir.File("real/target")), "through the chain");
    ASSERT_TRUE(Replace(m_dir.File("dangling"), "made"));
    EXPECT_EQ(ReadText(m_dir.File("real/missing")), "made");
    for (const char* link : {"link", "chain", "dangling", "loop"})
        EXPECT_TRUE(S_ISLNK(ModeOf(m_dir.File(link)))) << link;

    std::string error;
    EXPECT_FALSE(Replace(m_dir.File("loop"), "x", &error));
    EXPECT_EQ(error, "2 " + std::to_string(ELOOP));
    EXPECT_EQ(m_dir.Names("real"), (std::vector<std::string>{"missing", "target"}));
}

// Renaming over a device or pipe would destroy it: both are written in place.
TEST_F(AtomicFileTest, DevicesAndPipesAreWrittenInPlace) {
    {
        AtomicFile file;
        ASSERT_TRUE(file.Open("/dev/null"));
        EXPECT_TRUE(file.InPlace());
        EXPECT_TRUE(file.Write("anything"));
        EXPECT_FALSE(file.WriteAt(0, "a", 1)) << "a device cannot be patched";
    }
    std::string error;
    EXPECT_FALSE(Replace("/dev/full", std::string(100000, 'x'), &error));
    EXPECT_EQ(error, "2 " + std::to_string(ENOSPC));
    for (const char* dev : {"/dev/null", "/dev/full"})
        EXPECT_TRUE(S_ISCHR(ModeOf(dev))) << dev;

    const std::string fifo = m_dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Replace(fifo, "nobody reads", &error));
    EXPECT_EQ(error, "1 " + std::to_string(ENXIO));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(Replace(fifo, "through the pipe"));
    char buf[64] = {};
    EXPECT_EQ(::read(reader, buf, sizeof buf), 16);
    ::close(reader);
    EXPECT_EQ(std::string(buf), "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}

// Files that are not the writer's to replace are refused before anything is
// written, with the reason; root included for a file without write bits.
TEST_F(AtomicFileTest, RefusedTargetsAreLeftAlone) {
    WriteText(m_dir.File("readonly"), "keep");
    ::chmod(m_dir.File("readonly").c_str(), 0444);
    WriteText(m_dir.File("plain"), "a file");
    ASSERT_EQ(::mkdir(m_dir.File("folder").c_str(), 0700), 0);
    struct Case {
        std::string path;
        int err;
    } cases[] = {
        {m_dir.File("readonly"), EACCES},   {m_dir.File("folder"), EISDIR},
        {m_dir.File("folder/"), EISDIR},    {m_dir.File("missing/out"), ENOENT},
        {m_dir.File("plain/out"), ENOTDIR}, {"", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(Replace(c.path, "new", &error));
        EXPECT_EQ(error, "2 " + std::to_string(c.err));
    }
    EXPECT_EQ(ReadText(m_dir.File("readonly")), "keep");
    EXPECT_EQ(ReadText(m_dir.File("plain")), "a file");
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"folder", "plain", "readonly"}));
}

// A legal name of up to 255 bytes is writable: the temporary beside it takes
// a shorter name when the long one would not fit.
TEST_F(AtomicFileTest, LongestNamesAreWritable) {
    for (std::size_t length : {240u, 241u, 242u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        ASSERT_TRUE(Replace(m_dir.File(name), "long")) << length;
        EXPECT_EQ(ReadText(m_dir.File(name)), "long");
        ::unlink(m_dir.File(name).c_str());
    }
    // Cut at a character boundary: "é" is two bytes.
    std::string accented;
    for (int i = 0; i < 127; ++i)
        accented += "\xC3\xA9";
    ASSERT_TRUE(Replace(m_dir.File(accented), "long"));
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{accented});
}

TEST(AtomicTempName, FitsTheFolderAndKeepsWhatItCan) {
    struct Case {
        std::string name;
        std::size_t nameMax;
        std::string expected;
    } cases[] = {
        {"out.stl", 255, ".out.stl.0000002a.tmp"},
        {std::string(241, 'a'), 255, "." + std::string(241, 'a') + ".0000002a.tmp"},
        {std::string(242, 'a'), 255, "." + std::string(241, 'a') + ".0000002a.tmp"},
        {"ab\xC3\xA9"
         "cd",
         17, ".ab.0000002a.tmp"},
        {"ab\xC3\xA9"
         "cd",
         18, ".ab\xC3\xA9.0000002a.tmp"},
        {"abcdef", 14, "..0000002a.tmp"},
    };
    for (const Case& c : cases) {
        const std::string temp = winplat::AtomicTempName(c.name, 42, c.nameMax);
        EXPECT_EQ(temp, c.expected) << c.name;
        EXPECT_LE(temp.size(), c.nameMax);
    }
}

// The header of a file written in one pass is patched before the commit.
TEST_F(AtomicFileTest, WriteAtPatchesWhatWasWritten) {
    const std::string path = m_dir.File("counted");
    AtomicFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Write("count=????;"));
    ASSERT_TRUE(file.Write(std::string(100000, '.')));
    ASSERT_TRUE(file.WriteAt(6, "1234", 4));
    EXPECT_FALSE(file.WriteAt(file.Size(), "x", 1)) << "only what was written";
    EXPECT_FALSE(file.Commit()) << "the refused patch fails the file";
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{});

    AtomicFile again;
    ASSERT_TRUE(again.Open(path));
    ASSERT_TRUE(again.Write("count=????;"));
    ASSERT_TRUE(again.Write(std::string(100000, '.')));
    ASSERT_TRUE(again.WriteAt(6, "1234", 4));
    ASSERT_TRUE(again.Commit());
    EXPECT_EQ(ReadText(path).substr(0, 12), "count=1234;.");
    EXPECT_EQ(ReadText(path).size(), 100011u);
}

}  // namespace
