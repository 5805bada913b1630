// The "Trivane" command run by the host program, as a user runs it: exports
// whose objects do not convert, and exports that share one TEMP folder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A binary STL file's facets and the box round its corners.
struct Facets {
    bool read = false;
    std::uint32_t count = 0;
    double min[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
    double max[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
};

Facets ReadBinaryStl(const fs::path& path) {
    Facets f;
    const std::string bytes = ReadAll(path);
    if (bytes.size() < 84)
        return f;
    std::memcpy(&f.count, bytes.data() + 80, 4);
    if (bytes.size() != 84 + 50ull * f.count)
        return f;
    for (std::uint32_t i = 0; i < f.count; ++i) {
        for (int k = 0; k < 3; ++k) {
            for (int a = 0; a < 3; ++a) {
                float v;
                std::memcpy(&v, bytes.data() + 84 + 50ull * i + 12 + 12 * k + 4 * a, 4);
                f.min[a] = std::min<double>(f.min[a], v);
                f.max[a] = std::max<double>(f.max[a], v);
            }
        }
    }
    f.read = true;
    return f;
}

// A POLYLINE polyface mesh: its vertices, then one face record.
std::string PolyFace(const std::vector<std::string>& vertices, const std::string& face) {
    std::string s =
        "0\nPOLYLINE\n8\n0\n66\n1\n70\n64\n71\n" + std::to_string(vertices.size()) + "\n72\n1\n";
    for (const std::string& v : vertices)
        s += "0\nVERTEX\n8\n0\n" + v + "70\n192\n";
    return s + "0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n70\n128\n" + face + "0\nSEQEND\n8\n0\n";
}

std::string Entities(const std::string& body) {
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

const std::string kSquare[] = {"10\n0\n20\n0\n30\n0\n", "10\n1\n20\n0\n30\n0\n",
                               "10\n1\n20\n1\n30\n0\n", "10\n0\n20\n1\n30\n0\n"};

class HostExport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder) << "cannot make a test folder";
        m_dir = m_folder.Path();
        fs::create_directory(m_dir / "temp");
    }

    // The command line that runs the host in the test's folder with `input`
    // as its standard input and the given TEMP ("unset" for none).
    std::string Command(const std::string& input, const std::string& temp,
                        const std::string& drawing = "", const std::string& out = "") {
        const fs::path in = m_dir / ("stdin" + std::to_string(m_runs++) + ".txt");
        WriteAll(in, input);
        std::string env = "TRIVANE_REGISTRY='" + (m_dir / "registry").string() + "' ";
        env += temp == "unset" ? "env -u TEMP -u TMP " : "TEMP='" + temp + "' ";
        std::string command = "cd '" + m_dir.string() + "' && " + env + "'" ARXHOST_EXE "'";
        if (!drawing.empty())
            command += " '" + drawing + "'";
        command += " < '" + in.string() + "'";
        if (!out.empty())
            command += " > '" + out + "' 2>&1";
        else
            command += " 2>&1";
        return command;
    }

    std::string Run(const std::string& input, const std::string& temp,
                    const std::string& drawing = "") {
        FILE* pipe = popen(Command(input, temp, drawing).c_str(), "r");
        if (pipe == nullptr)
            return "";
        std::string out;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
        return out;
    }

    testsupport::TempFolder m_folder{"host-export"};
    fs::path m_dir;
    int m_runs = 0;
};

const char kOld[] = "the old file, to be kept";

// A solid that cannot be tessellated for want of a TEMP folder that takes a
// file: the command says which object failed and why, ends with the failure,
// and the file that the user chose to replace is untouched.
TEST_F(HostExport, ASolidThatCannotBeFacetedFailsTheExportAndKeepsTheOldFile) {
    WriteAll(m_dir / "afile", "x");
    const std::string temps[] = {"/no/such/dir", (m_dir / "afile").string(), "/dev/null",
                                 "rel/missing"};
    for (const std::string& temp : temps) {
        SCOPED_TRACE(temp);
        WriteAll(m_dir / "o.stl", kOld);
        const std::string out =
            Run("_BOX\n1,1,1\n5,5,5\nTrivane\nALL\n\no.stl\nYes\nBinary\nOK\n", temp);
        EXPECT_NE(out.find("Not exported: AcDb3dSolid "), std::string::npos) << out;
        EXPECT_NE(
            out.find(
                "[Unable to write temporary file]\nFailure [Unable to write temporary file]\n"),
            std::string::npos)
            << out;
        EXPECT_EQ(out.find("Successfully"), std::string::npos) << out;
        EXPECT_EQ(kOld, ReadAll(m_dir / "o.stl"));
    }
}

// Meshes that the readers refuse (a vertex beyond float range, a face record
// with a hole before its last corner) are named with their handles; alone
// they fail the export, beside a good object they leave it to succeed.
TEST_F(HostExport, MeshesThatDoNotConvertAreNamedAndAloneFailTheExport) {
    std::vector<std::string> huge(kSquare, kSquare + 4);
    huge[2] = "10\n1e308\n20\n1\n30\n0\n";
    const std::string bad = PolyFace(huge, "71\n1\n72\n2\n73\n3\n74\n4\n") +
                            PolyFace({kSquare, kSquare + 4}, "71\n1\n72\n0\n73\n2\n74\n3\n");
    const std::string face =
        "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
        "13\n1\n23\n1\n33\n0\n";
    struct Case {
        const char* name;
        std::string body;
        bool written;
    };
    const Case cases[] = {{"bad meshes alone", bad, false},
                          {"bad meshes and a face", bad + face, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path drawing = m_dir / "meshes.dxf";
        WriteAll(drawing, Entities(c.body));
        WriteAll(m_dir / "o.stl", kOld);
        const std::string out = Run("Trivane\nALL\n\no.stl\nYes\nBinary\nOK\n",
                                    (m_dir / "temp").string(), drawing.string());
        // Two polyface meshes, each with its own handle.
        const auto first = out.find("Not exported: AcDbPolyFaceMesh ");
        ASSERT_NE(first, std::string::npos) << out;
        const auto second = out.find("Not exported: AcDbPolyFaceMesh ", first + 1);
        ASSERT_NE(second, std::string::npos) << out;
        EXPECT_NE(out.substr(first, out.find(' ', first + 31) - first),
                  out.substr(second, out.find(' ', second + 31) - second));
        if (c.written) {
            EXPECT_NE(out.find("Successfully exported 1 meshes to a STL file"), std::string::npos)
                << out;
            EXPECT_EQ(1u, ReadBinaryStl(m_dir / "o.stl").count);  // the face is a triangle
        } else {
            EXPECT_NE(out.find("Failure ["), std::string::npos) << out;
            EXPECT_EQ(out.find("Successfully"), std::string::npos) << out;
            EXPECT_EQ(kOld, ReadAll(m_dir / "o.stl"));
        }
    }
}

// A drawing whose name is not UTF-8 (Latin-1) opens, and the name typed for
// the STL file, also Latin-1, is the name written.
TEST_F(HostExport, NamesThatAreNotUtf8AreTheNamesUsed) {
    const fs::path drawing = m_dir / "caf\xE9.dxf";
    WriteAll(
        drawing,
        Entities("0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
                 "13\n1\n23\n1\n33\n0\n"));
    const std::string out = Run("Trivane\nALL\n\nsortie\xE9\nBinary\nOK\n_dxfin\ncaf\xE9.dxf\n",
                                (m_dir / "temp").string(), drawing.string());
    EXPECT_NE(out.find("Successfully exported 1 meshes"), std::string::npos) << out;
    EXPECT_EQ(1u, ReadBinaryStl(m_dir / "sortie\xE9.stl").count);
    // Typed at the prompt, the same name opens the same drawing again.
    const auto second = out.find("DXF import: 1 entity added", out.find("_dxfin\n"));
    EXPECT_NE(second, std::string::npos) << out;
}

// Only lines: nothing of an exported kind was selected, so nothing failed.
TEST_F(HostExport, ASelectionWithNothingToExportStillSucceeds) {
    const fs::path drawing = m_dir / "lines.dxf";
    WriteAll(drawing, Entities("0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n"));
    const std::string out =
        Run("Trivane\nALL\n\no.stl\nBinary\nOK\n", (m_dir / "temp").string(), drawing.string());
    EXPECT_NE(out.find("Successfully exported 0 meshes to a STL file"), std::string::npos) << out;
    EXPECT_EQ(out.find("Not exported"), std::string::npos) << out;
    EXPECT_EQ(84u, fs::file_size(m_dir / "o.stl"));
}

// Two hosts exporting at once through one TEMP folder: each file holds its
// own solids only, and the folder is left empty.
TEST_F(HostExport, ConcurrentExportsInOneTempFolderKeepTheirOwnGeometry) {
    // Many small boxes against a few fine spheres: the boxes' files come and
    // go all the while the spheres are written and read back.
    const int kBoxes = 40, kSpheres = 8;
    std::string boxes, spheres;
    for (int i = 0; i < kBoxes; ++i)
        boxes +=
            "_BOX\n" + std::to_string(10 * i) + ",0,0\n" + std::to_string(10 * i + 4) + ",4,4\n";
    for (int i = 0; i < kSpheres; ++i)
        spheres += "_SPHERE\n" + std::to_string(1000 + 10 * i) + ",0,0\n3\n";
    const std::string temp = (m_dir / "temp").string();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::string a = Command(boxes + "Trivane\nALL\n\na.stl\nBinary\nOK\n", temp, "",
                                      (m_dir / "a.out").string());
        const std::string b =
            Command(spheres + "Trivane\nALL\n\nb.stl\nBinary\nResolution\n100\nOK\n", temp, "",
                    (m_dir / "b.out").string());
        fs::remove(m_dir / "a.stl");
        fs::remove(m_dir / "b.stl");
        const std::string both = "(" + a + ") & (" + b + ") & wait";
        ASSERT_EQ(0, std::system(both.c_str()));
        const std::string outA = ReadAll(m_dir / "a.out"), outB = ReadAll(m_dir / "b.out");
        EXPECT_NE(outA.find("Successfully exported " + std::to_string(kBoxes) + " meshes"),
                  std::string::npos);
        EXPECT_NE(outB.find("Successfully exported " + std::to_string(kSpheres) + " meshes"),
                  std::string::npos);

        const Facets fa = ReadBinaryStl(m_dir / "a.stl");
        ASSERT_TRUE(fa.read);
        EXPECT_EQ(12u * kBoxes, fa.count);
        EXPECT_LE(fa.max[0], 10.0 * kBoxes);
        const Facets fb = ReadBinaryStl(m_dir / "b.stl");
        ASSERT_TRUE(fb.read);
        EXPECT_GE(fb.min[0], 997.0 - 1e-3);
        EXPECT_TRUE(fs::is_empty(temp));
    }
}

}  // namespace
