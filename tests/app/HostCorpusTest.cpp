// The host program on the corpus's drawings and SAT files, as a user runs
// it: the solids come in, go out to STL ("Trivane") and SAT (_ACISOUT), the
// SAT file comes back in, and the host quits cleanly. In a sanitizer build
// the host runs with leak detection on, so whatever it has not freed by its
// exit fails the case.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Corpus.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The sanitizer options a run inherits, with leak detection turned on and
// Open CASCADE's own known leaks suppressed.
std::string SanitizerEnvironment() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const char* lsan = std::getenv("LSAN_OPTIONS");
    std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=1' ";
    env += "LSAN_OPTIONS='" + std::string(lsan ? lsan : "") +
           ":suppressions=" TRIVANE_LSAN_SUPPRESSIONS "' ";
    return env;
}

class HostCorpus : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder) << "cannot make a test folder";
        m_dir = m_folder.Path();
        fs::create_directory(m_dir / "temp");
    }

    // Runs the host in the test's folder on the drawing (if any) with the
    // input; gives its exit status and what it printed.
    int Run(const std::string& drawing, const std::string& input, std::string& out) {
        const fs::path in = m_dir / "input.txt";
        std::ofstream(in, std::ios::binary) << input;
        std::string command = "cd '" + m_dir.string() + "' && " + SanitizerEnvironment() +
                              "TRIVANE_REGISTRY='" + (m_dir / "registry").string() + "' TEMP='" +
                              (m_dir / "temp").string() + "' '" ARXHOST_EXE "'";
        if (!drawing.empty())
            command += " '" + drawing + "'";
        command += " < '" + in.string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return -1;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    testsupport::TempFolder m_folder{"host-corpus"};
    fs::path m_dir;
};

bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// 0 for a file that is not there.
std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

TEST_P(HostCorpus, SolidsGoOutAndComeBackAndTheHostFreesAllAtExit) {
    const fs::path path = corpus::Path(GetParam());
    SKIP_WITHOUT_CORPUS(path);
    const bool sat = path.extension() == ".sat";
    const std::string input = (sat ? "_ACISIN\n" + path.string() + "\n" : std::string()) +
                              "Trivane\nALL\n\nout.stl\nBinary\nOK\n"
                              "_ACISOUT\nALL\n\nout.sat\n"
                              "_ACISIN\nout.sat\n";
    std::string out;
    const int status = Run(sat ? "" : path.string(), input, out);
    EXPECT_EQ(0, status) << out;
    EXPECT_FALSE(Has(out, "Sanitizer")) << out;
    EXPECT_FALSE(Has(out, "Host fault")) << out;
    EXPECT_TRUE(Has(out, "Successfully exported")) << out;
    EXPECT_GT(SizeOf(m_dir / "out.stl"), 84u);
    EXPECT_GT(SizeOf(m_dir / "out.sat"), 0u);
    // Every read and write went through, the SAT file read back included.
    EXPECT_FALSE(Has(out, "Unable to")) << out;
    EXPECT_FALSE(Has(out, "holds no body")) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, HostCorpus,
    testing::Values("acis/ezdxf__3dsolids.dxf", "acis/ezdxf__sphere.dxf",
                    "acis/libredwg__example_r14.dxf", "acis/libredwg__example_2013.dxf",
                    "dxf/ezdxf__torus_r2000.dxf", "dxf/ezdxf__uncommon.dxf",
                    "dxf/libredwg__example_2000.dxf", "dxf/gdsestimating__api-cw750-details.dxf",
                    "acis/ezdxf__cube777.sat", "acis/inventorloader__Dice.sat",
                    "acis/meshkit__threeholecube.sat", "acis/adapy__bsplinesurfacewithknots.sat"),
    [](const testing::TestParamInfo<const char*>& info) {
        std::string n = fs::path(info.param).filename().string();
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

}  // namespace
