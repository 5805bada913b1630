// What a hostile drawing can cost the reader: block expansion is held to a
// byte budget that the file's size sets, names are shared rather than copied,
// and messages quote only a bounded prefix of what the file says.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "DxfReader.h"
#include "DxfTestUtil.h"

namespace {

using dxftest::Blocks;

// `levels` blocks, each placing the one before it `n` x `n` times; the
// first holds one line on layer 0, and the top one is placed on `layer`.
std::string Amplifier(int levels, int n, const std::string& layer) {
    std::string blocks = "0\nBLOCK\n2\nB0\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
    const std::string grid =
        "\n70\n" + std::to_string(n) + "\n71\n" + std::to_string(n) + "\n44\n1\n45\n1\n";
    for (int i = 1; i < levels; ++i)
        blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n8\n0\n2\nB" +
                  std::to_string(i - 1) + grid + "0\nENDBLK\n";
    return Blocks(blocks, "0\nINSERT\n8\n" + layer + "\n2\nB" + std::to_string(levels - 1) + grid);
}

bool UnderSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Drawings of a few hundred bytes to a few kilobytes that ask for millions of
// copies, on a layer whose name alone is 2,000 characters: refused within the
// budget, in a process that may not use more than 1 GB (the budget and what
// the parse holds fit in it several times over).
TEST(DxfLimits, AmplifyingBlocksAreRefusedWithinTheBudget) {
    if (UnderSanitizer())
        GTEST_SKIP() << "an address-space limit does not go with the sanitizer's shadow memory";
    const std::string longName(2000, 'L');
    const std::string files[] = {Amplifier(3, 1000, "X"), Amplifier(3, 1000, longName),
                                 Amplifier(4, 100, longName), Amplifier(6, 32767, "X")};
    for (const std::string& text : files) {
        SCOPED_TRACE(text.size());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
            setrlimit(RLIMIT_AS, &limit);
            dxftest::Result r = dxftest::Read(text);
            const bool refused =
                !r.ok &&
                r.error.message.find(
                    "block references expand to more than 128 MB, the limit for a file of " +
                    std::to_string(text.size()) + " bytes") != std::string::npos;
            _exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status))
            << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
}

// Within the budget the copies are all there, and every copy that inherits
// the long layer name holds the one string, not a copy of it.
TEST(DxfLimits, PlacedCopiesShareTheirLayerName) {
    const std::string longName(2000, 'L');
    DXF_READ_OK(r, Amplifier(2, 10, longName));
    ASSERT_EQ(r.flat.modelSpace.size(), 10u * 10u * 10u * 10u);
    const wchar_t* shared = r.flat.modelSpace.front().layer.c_str();
    EXPECT_EQ(std::wstring(longName.begin(), longName.end()), shared);
    for (const dxf::Entity& e : r.flat.modelSpace)
        ASSERT_EQ(shared, e.layer.c_str());
    // The budget grows with the file.
    EXPECT_EQ(dxf::kExpansionBaseBytes, dxf::ExpansionBudget(0));
    EXPECT_EQ(dxf::kExpansionBaseBytes + 1000 * dxf::kExpansionBytesPerTextByte,
              dxf::ExpansionBudget(1000));
}

// A huge name in the file is quoted by its first 40 characters.
TEST(DxfLimits, MessagesQuoteABoundedPrefixOfTheName) {
    const std::string huge(1 << 20, 'N');
    const std::string prefix = "\"" + huge.substr(0, 40) + "...\"";
    const std::string texts[] = {
        dxftest::Entities("0\nINSERT\n2\n" + huge + "\n10\n0\n"),
        Blocks("0\nBLOCK\n2\n" + huge + "\n0\nINSERT\n2\n" + huge + "\n0\nENDBLK\n",
               "0\nINSERT\n2\n" + huge + "\n")};
    for (const std::string& text : texts) {
        dxftest::Result r = dxftest::Read(text);
        ASSERT_FALSE(r.ok);
        EXPECT_NE(r.error.message.find(prefix), std::string::npos)
            << r.error.message.substr(0, 200);
        EXPECT_LT(dxf::Describe(r.error).size(), 200u);
    }
}

}  // namespace
