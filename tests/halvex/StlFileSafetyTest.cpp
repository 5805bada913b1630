// HalvexSTL::MeshToSTL: the file appears whole or not at all, and every
// failure says which path and why.
#include <fcntl.h>

#include "HalvexTestHooks.h"
#include "StlTestUtil.h"

using namespace stltest;

namespace {

ON_ClassArray<ON_Mesh> Meshes(int count) {
    ON_ClassArray<ON_Mesh> meshes;
    for (int i = 0; i < count; ++i)
        meshes.Append(Tetrahedron(1.0f + i));
    return meshes;
}

class StlFileSafetyTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { halvex::SetWriteFaultAfter(-1); }
    TempDir m_dir;
};

TEST_P(StlFileSafetyTest, ReplacesAnExistingFileWhole) {
    std::string path = m_dir.File("out.stl");
    WriteBytes(path, std::string(100000, 'x'));
    ::chmod(path.c_str(), 0640);
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(Meshes(1), Wide(path), GetParam()));
    ON_Mesh back;
    ASSERT_EQ(1, HalvexSTL::STLToMesh(Wide(path), back));
    EXPECT_EQ(4, back.FaceCount());
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"out.stl"}, m_dir.Names());
}

// A disk that fills up at any point, header included, loses nothing: the old
// file stays as it was and no temporary is left beside it.
TEST_P(StlFileSafetyTest, FullDiskKeepsTheOldFile) {
    std::string path = m_dir.File("out.stl");
    for (long long limit : {0LL, 1LL, 83LL, 84LL, 1000LL, (1LL << 20) + 7}) {
        SCOPED_TRACE(limit);
        WriteBytes(path, "the old export");
        halvex::SetWriteFaultAfter(limit);
        EXPECT_EQ(0, HalvexSTL::MeshToSTL(Meshes(30000), Wide(path), GetParam()));
        halvex::SetWriteFaultAfter(-1);
        EXPECT_EQ("Cannot write " + path + ": the disk is full", Narrow(HalvexSTL::GetError()));
        EXPECT_EQ("the old export", ReadBytes(path));
        EXPECT_EQ(std::vector<std::string>{"out.stl"}, m_dir.Names());
    }
}

TEST_P(StlFileSafetyTest, PathErrorsNameThePathAndTheReason) {
    WriteBytes(m_dir.File("plain"), "a file, not a folder");
    ::mkdir(m_dir.File("folder.stl").c_str(), 0755);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {m_dir.File("missing/out.stl"), "the folder does not exist"},
        {m_dir.File("plain/out.stl"), "a part of the path is not a folder"},
        {m_dir.File("folder.stl"), "the path is a folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, HalvexSTL::MeshToSTL(Meshes(1), Wide(c.path), GetParam()));
        EXPECT_EQ("Cannot write " + c.path + ": " + c.reason, Narrow(HalvexSTL::GetError()));
    }
    EXPECT_EQ((std::vector<std::string>{"folder.stl", "plain"}), m_dir.Names());
    EXPECT_EQ("a file, not a folder", ReadBytes(m_dir.File("plain")));
}

// Any legal name is writable, up to 255 bytes: the temporary beside the file
// takes a shorter name when the long one would not fit.
TEST_P(StlFileSafetyTest, LongestNamesAreWritable) {
    for (std::size_t length : {242u, 250u, 255u}) {
        SCOPED_TRACE(length);
        std::string path = m_dir.File(std::string(length - 4, 'n') + ".stl");
        ASSERT_EQ(1, HalvexSTL::MeshToSTL(Meshes(1), Wide(path), GetParam()))
            << Narrow(HalvexSTL::GetError());
        ON_Mesh back;
        EXPECT_EQ(1, HalvexSTL::STLToMesh(Wide(path), back));
        ::unlink(path.c_str());
    }
    EXPECT_TRUE(m_dir.Names().empty());
}

// Neither a read-only folder nor a read-only file in a writable folder is
// replaced.
TEST_P(StlFileSafetyTest, PermissionDenied) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anything";
    std::string locked = m_dir.File("locked");
    ::mkdir(locked.c_str(), 0755);
    WriteBytes(locked + "/out.stl", "old");
    ::chmod(locked.c_str(), 0555);
    std::string readOnly = m_dir.File("readonly.stl");
    WriteBytes(readOnly, "old");
    ::chmod(readOnly.c_str(), 0444);
    for (const std::string& path : {locked + "/out.stl", readOnly}) {
        EXPECT_EQ(0, HalvexSTL::MeshToSTL(Meshes(1), Wide(path), GetParam()));
        EXPECT_EQ("Cannot write " + path + ": permission denied", Narrow(HalvexSTL::GetError()));
        EXPECT_EQ("old", ReadBytes(path));
    }
}

// A device is written in place, never renamed over: /dev/full reports the
// full disk and stays a character device; /dev/null takes anything.
TEST_P(StlFileSafetyTest, DevicesAreWrittenInPlace) {
    EXPECT_EQ(0, HalvexSTL::MeshToSTL(Meshes(2), L"/dev/full", GetParam()));
    EXPECT_EQ("Cannot write /dev/full: the disk is full", Narrow(HalvexSTL::GetError()));
    EXPECT_EQ(1, HalvexSTL::MeshToSTL(Meshes(2), L"/dev/null", GetParam()));
    for (const char* dev : {"/dev/full", "/dev/null"}) {
        struct stat st;
        ASSERT_EQ(0, ::stat(dev, &st));
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << dev;
    }
}

// A pipe is written in place too, and one that nobody reads is refused at
// once rather than left to hang the command.
TEST_P(StlFileSafetyTest, PipesAreWrittenInPlaceOrRefused) {
    std::string fifo = m_dir.File("pipe.stl");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    EXPECT_EQ(0, HalvexSTL::MeshToSTL(Meshes(1), Wide(fifo), GetParam()));
    EXPECT_EQ("Cannot open " + fifo + ": no process is reading the pipe",
              Narrow(HalvexSTL::GetError()));

    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(Meshes(1), Wide(fifo), GetParam()))
        << Narrow(HalvexSTL::GetError());
    char buf[8192];
    ssize_t got = ::read(reader, buf, sizeof buf);
    ::close(reader);
    ASSERT_GT(got, 0);
    std::string bytes(buf, static_cast<std::size_t>(got));
    if (GetParam() == HalvexSTL::kBinary) {
        ASSERT_EQ(84u + 4 * 50, bytes.size());
        // A pipe cannot be patched afterwards: the count was known before the header.
        EXPECT_EQ(std::string("\x04\0\0\0", 4), bytes.substr(80, 4));
    } else
        EXPECT_EQ(0u, bytes.find("solid HalvexSTL\n"));
    struct stat st;
    ASSERT_EQ(0, ::stat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The module builds Windows paths; '\' separates folders as '/' does.
TEST_P(StlFileSafetyTest, WindowsStylePath) {
    std::string windows = "C:" + m_dir.Path() + "\\sub\\out.stl";
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    ::mkdir(m_dir.File("sub").c_str(), 0755);
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(Meshes(1), Wide(windows), GetParam()))
        << Narrow(HalvexSTL::GetError());
    ON_Mesh back;
    EXPECT_EQ(1, HalvexSTL::STLToMesh(Wide(m_dir.File("sub/out.stl")), back));
    EXPECT_EQ(4, back.FaceCount());
}

// A link to the export is followed: the file it names is replaced, the link stays.
TEST_P(StlFileSafetyTest, SymbolicLinkIsFollowed) {
    std::string real = m_dir.File("real.stl");
    std::string link = m_dir.File("link.stl");
    WriteBytes(real, "old");
    ASSERT_EQ(0, ::symlink(real.c_str(), link.c_str()));
    ASSERT_EQ(1, HalvexSTL::MeshToSTL(Meshes(1), Wide(link), GetParam()));
    struct stat st;
    ASSERT_EQ(0, ::lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE("old", ReadBytes(real));
}

INSTANTIATE_TEST_SUITE_P(FileTypes, StlFileSafetyTest,
                         ::testing::Values(HalvexSTL::kAscii, HalvexSTL::kBinary),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == HalvexSTL::kAscii ? "Ascii" : "Binary";
                         });

}  // namespace
