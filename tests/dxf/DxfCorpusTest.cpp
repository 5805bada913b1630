// Real drawings written by other programs: each is read whole, with the
// geometry that its own entity list shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "Corpus.h"
#include "DxfCorpusTable.h"
#include "DxfTestUtil.h"

namespace {

using dxf::Kind;
using dxftest::CorpusCase;
using dxftest::kCorpus;

class DxfCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(DxfCorpus, ReadsWithTheFilesOwnEntityCounts) {
    const CorpusCase& c = GetParam();
    const std::filesystem::path path = corpus::Path("dxf") / c.file;
    SKIP_WITHOUT_CORPUS(path);
    DXF_READ_OK(r, dxftest::Slurp(path));
    std::map<Kind, int> kinds;
    for (const dxf::Entity& e : r.flat.modelSpace)
        ++kinds[e.kind];
    EXPECT_EQ(kinds, c.modelSpace);
    EXPECT_EQ(static_cast<int>(r.flat.paperSpace.size()), c.paperSpace);
    EXPECT_EQ(r.flat.skipped, c.skipped);
    // The kinds named in the import's line account for every one skipped.
    long long byKind = 0;
    for (const auto& [kind, n] : r.flat.skippedKinds)
        byKind += n;
    EXPECT_EQ(byKind, c.skipped);
}

INSTANTIATE_TEST_SUITE_P(Files, DxfCorpus, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) {
                             std::string n = info.param.file;
                             n = n.substr(0, n.find('.'));
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(DxfCorpusDetail, MeshesInsideBlocksKeepTheirSize) {
    const std::filesystem::path dir = corpus::Path("dxf");
    SKIP_WITHOUT_CORPUS(dir / "assimp__wuson.dxf");
    struct {
        const char* file;
        std::size_t vertices, faces;
    } meshes[] = {{"assimp__wuson.dxf", 3205, 3732}, {"avnerus__cross.dxf", 48, 32}};
    for (const auto& m : meshes) {
        DXF_READ_OK(r, dxftest::Slurp(dir / m.file));
        ASSERT_EQ(r.flat.modelSpace.size(), 1u);
        EXPECT_EQ(r.flat.modelSpace[0].points.size(), m.vertices) << m.file;
        EXPECT_EQ(r.flat.modelSpace[0].faces.size(), m.faces) << m.file;
    }
}

}  // namespace
