// Colours of entities in drawings written by other programs, resolved to RGB.
#include "UtilitiesFixture.h"

#include <map>
#include <set>
#include <string>

#include "AcadUtils.h"
#include "Corpus.h"
#include "winplat/strconv.h"

namespace {

using namespace fixture;

typedef std::map<std::wstring, std::set<PackedRgb>> LayerColours;

struct CorpusCase {
    const char* pszName;
    const wchar_t* pszFile;
    LayerColours expected;  // the colours of the model-space entities on these layers
};

class CorpusColourTest : public UtilitiesTest, public testing::WithParamInterface<CorpusCase> {};

TEST_P(CorpusColourTest, EntitiesResolveToTheirOwnOrTheirLayersColour) {
    const CorpusCase& c = GetParam();
    const std::filesystem::path file = corpus::Path("dxf/" + winplat::ToUtf8(c.pszFile));
    SKIP_WITHOUT_CORPUS(file);
    ASSERT_EQ(Acad::eOk, Db()->dxfIn(winplat::FromUtf8(file.string()).c_str()));

    AcDbObjectIdArray ids;
    ASSERT_EQ(1, AcadUtils::SelectAll(ids));
    LayerColours seen;
    for (int i = 0; i < ids.length(); ++i) {
        PackedRgb rgb = 0;
        ASSERT_EQ(Acad::eOk, AcadUtils::GetEntityRgb(ids[i], rgb));
        const std::wstring layer = AcadUtils::GetEntityLayer(ids[i]).GetString();
        if (c.expected.count(layer) != 0)
            seen[layer].insert(rgb);
    }
    EXPECT_EQ(c.expected, seen);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, CorpusColourTest,
    testing::Values(
        // Polylines of colour 20 on a layer of colour 2; a face of colour 7.
        CorpusCase{"OwnColourOverLayerColour",
                   L"ezdxf__POLI-ALL210_12.dxf",
                   {{L"T-2DPLINE-ALL", {0x0040FF}}, {L"0", {0xFFFFFF}}}},
        // Layers that are off store their colour negated (-5, -8, -2); ByLayer
        // still takes the colour. Most entities on the last layer are red of their own.
        CorpusCase{"ByLayerOnLayersThatAreOff",
                   L"gdsestimating__api-cw750-details.dxf",
                   {{L"FG-Frame", {0xFF0000}},
                    {L"FG-Dtl-Hatch", {0x808080}},
                    {L"Fg-Dtl-Substrate", {0x0000FF, 0x00FFFF}}}}),
    [](const testing::TestParamInfo<CorpusCase>& info) { return info.param.pszName; });

}  // namespace
