// Block references expanded into model and paper space.
#include <gtest/gtest.h>

#include "DxfTestUtil.h"

using dxf::Kind;
using dxftest::Blocks;

namespace {

// Block "TRI": a face on layer 0 in colour ByBlock and a line on its own layer
// in red, with the base point (1, 0, 0).
const char kTri[] =
    "0\nBLOCK\n8\n0\n2\nTRI\n70\n0\n10\n1\n20\n0\n30\n0\n3\nTRI\n"
    "0\n3DFACE\n8\n0\n62\n0\n10\n1\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
    "0\nLINE\n8\nEdges\n62\n1\n10\n1\n20\n0\n30\n0\n11\n1\n21\n0\n31\n1\n"
    "0\nENDBLK\n8\n0\n";

TEST(DxfBlocks, InsertPlacesScalesAndRotatesTheBlock) {
    // Inserted at (10, 0, 0), scale 2, rotated 90 degrees, on layer "Parts" in blue.
    DXF_READ_OK(r, Blocks(kTri,
                          "0\nINSERT\n8\nParts\n62\n5\n2\nTRI\n10\n10\n20\n0\n30\n0\n"
                          "41\n2\n42\n2\n43\n2\n50\n90\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 2u);
    const dxf::Entity& face = r.flat.modelSpace[0];
    EXPECT_EQ(face.kind, Kind::Face);
    EXPECT_TRUE(testsupport::PointsNear(face.points[0], testsupport::Xyz{10, 0, 0}));
    EXPECT_TRUE(testsupport::PointsNear(face.points[1], testsupport::Xyz{10, 2, 0}));
    EXPECT_TRUE(testsupport::PointsNear(face.points[2], testsupport::Xyz{8, 0, 0}));
    EXPECT_EQ(face.layer, L"Parts");  // layer 0 takes the insert's layer
    EXPECT_EQ(face.color.aci, 5);     // ByBlock takes the insert's colour
    const dxf::Entity& line = r.flat.modelSpace[1];
    EXPECT_EQ(line.layer, L"Edges");
    EXPECT_EQ(line.color.aci, 1);
    EXPECT_TRUE(testsupport::PointsNear(line.points[1], testsupport::Xyz{10, 0, 2}));
}

TEST(DxfBlocks, NestedInsertsArraysAndUnusedBlocks) {
    // OUTER holds two references to TRI; UNUSED is never inserted; the MINSERT
    // of OUTER places 2 columns 3 apart.
    std::string blocks = std::string(kTri) +
                         "0\nBLOCK\n2\nOUTER\n10\n0\n20\n0\n30\n0\n"
                         "0\nINSERT\n2\nTRI\n10\n1\n20\n0\n30\n0\n"
                         "0\nINSERT\n2\ntri\n10\n1\n20\n0\n30\n5\n"
                         "0\nENDBLK\n"
                         "0\nBLOCK\n2\nUNUSED\n0\nPOINT\n0\nENDBLK\n";
    DXF_READ_OK(r, Blocks(blocks, "0\nINSERT\n2\nOUTER\n70\n2\n44\n3\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 8u);
    for (const dxf::Entity& e : r.flat.modelSpace)
        EXPECT_NE(e.kind, Kind::Point);
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[2].points[0], testsupport::Xyz{1, 0, 5}));
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[4].points[0], testsupport::Xyz{4, 0, 0}));
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[6].points[1], testsupport::Xyz{5, 0, 5}));
}

TEST(DxfBlocks, ExtrusionMirrorsAndPaperSpaceFollowsTheInsert) {
    DXF_READ_OK(
        r,
        Blocks(kTri, "0\nINSERT\n67\n1\n2\nTRI\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n-1\n"));
    EXPECT_TRUE(r.flat.modelSpace.empty());
    ASSERT_EQ(r.flat.paperSpace.size(), 2u);
    EXPECT_TRUE(
        testsupport::PointsNear(r.flat.paperSpace[0].points[1], testsupport::Xyz{-1, 0, 0}));
    EXPECT_TRUE(
        testsupport::PointsNear(r.flat.paperSpace[1].points[1], testsupport::Xyz{0, 0, -1}));
}

TEST(DxfBlocks, PlanarEntitiesKeepTheirPlaneUnderTheTransform) {
    // A closed LWPOLYLINE at elevation 1, inserted tipped onto its side.
    DXF_READ_OK(r, Blocks("0\nBLOCK\n2\nP\n0\nLWPOLYLINE\n90\n2\n70\n1\n38\n1\n10\n0\n20\n0\n42\n1"
                          "\n10\n2\n20\n0\n"
                          "0\nENDBLK\n",
                          "0\nINSERT\n2\nP\n10\n0\n20\n0\n30\n0\n210\n1\n220\n0\n230\n0\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 1u);
    const dxf::Entity& p = r.flat.modelSpace[0];
    // The insert's OCS for normal +x maps x to +y and z to +x.
    EXPECT_TRUE(testsupport::PointsNear(p.normal, testsupport::Xyz{1, 0, 0}));
    EXPECT_NEAR(p.elevation, 1.0, 1e-12);
    EXPECT_TRUE(testsupport::PointsNear(p.points[1], testsupport::Xyz{2, 0, 1}));
    EXPECT_DOUBLE_EQ(p.bulges[0], 1.0);
}

TEST(DxfBlocks, AttributesAfterAnInsertAreSkipped) {
    DXF_READ_OK(r, Blocks(kTri,
                          "0\nINSERT\n66\n1\n2\nTRI\n0\nATTRIB\n1\nvalue\n2\nTAG\n0\nSEQEND\n"
                          "0\nPOINT\n"));
    EXPECT_EQ(r.flat.modelSpace.size(), 3u);
    EXPECT_EQ(r.drawing.skipped.at("ATTRIB"), 1);
    // Attributes announced (66) but none written: SEQEND alone closes the insert.
    DXF_READ_OK(none, Blocks(kTri, "0\nINSERT\n66\n1\n2\nTRI\n0\nSEQEND\n0\nPOINT\n"));
    EXPECT_EQ(none.flat.modelSpace.size(), 3u);
}

TEST(DxfBlocks, PlacementsBeyondTheCoordinateRangeAreRefused) {
    const char* inserts[] = {"0\nINSERT\n2\nTRI\n41\n1e308\n42\n1e308\n",
                             "0\nINSERT\n2\nTRI\n70\n3\n44\n1e308\n"};
    for (const char* insert : inserts) {
        const std::string text = Blocks(kTri, std::string("0\nPOINT\n") + insert);
        dxftest::Result r = dxftest::Read(text);
        EXPECT_FALSE(r.ok) << insert;
        EXPECT_EQ(r.error.line, dxftest::LineOf(text, "INSERT")) << insert;
        EXPECT_NE(r.error.message.find("beyond the range"), std::string::npos)
            << dxf::Describe(r.error);
    }
}

TEST(DxfBlocks, ExpansionBeyondTheLimitIsRefused) {
    // Four levels of 100 x 100 arrays would place 10^16 copies.
    std::string blocks = "0\nBLOCK\n2\nB0\n0\nPOINT\n0\nENDBLK\n";
    for (int i = 1; i < 4; ++i)
        blocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nINSERT\n2\nB" +
                  std::to_string(i - 1) + "\n70\n100\n71\n100\n0\nENDBLK\n";
    dxftest::Result r = dxftest::Read(Blocks(blocks, "0\nINSERT\n2\nB3\n70\n100\n71\n100\n"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.message.find("expand to more than"), std::string::npos);
}

}  // namespace
