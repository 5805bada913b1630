// Entities as the reader understands them: faces, solids, polylines, meshes,
// colours and spaces.
#include <gtest/gtest.h>

#include "DxfTestUtil.h"

using dxf::Kind;
using dxftest::Entities;

namespace {

// The first 3DFACE gives three corners and no z codes, so it checks two things: z defaults to 0,
// and the missing fourth corner repeats the third, (1,1,0). The second face gives all four corners
// at z 2, so its points[3] is (0,1,2).
TEST(DxfEntities, FaceCornersDefaultZAndMissingFourthCorner) {
    DXF_READ_OK(
        r, Entities("0\n3DFACE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n70\n5\n"
                    "0\n3DFACE\n10\n0\n20\n0\n30\n2\n11\n1\n21\n0\n31\n2\n12\n1\n22\n1\n32\n2\n"
                    "13\n0\n23\n1\n33\n2\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 2u);
    const dxf::Entity& tri = r.flat.modelSpace[0];
    EXPECT_EQ(tri.kind, Kind::Face);
    ASSERT_EQ(tri.points.size(), 4u);
    EXPECT_TRUE(testsupport::PointsNear(tri.points[2], testsupport::Xyz{1, 1, 0}));
    EXPECT_TRUE(testsupport::PointsNear(tri.points[3], testsupport::Xyz{1, 1, 0}));
    // Group 70 is kept as the raw bit mask: 5 is 1 | 4, the first and third edges hidden under the
    // DXF 3DFACE flags.
    EXPECT_EQ(tri.invisibleEdges, 5);
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[1].points[3], testsupport::Xyz{0, 1, 2}));
}

TEST(DxfEntities, SolidCornersComeInWorldCoordinates) {
    // Extrusion (0,0,-1): the solid's own x axis is the world's -x.
    DXF_READ_OK(r,
                Entities("0\nSOLID\n10\n1\n20\n2\n30\n5\n11\n3\n21\n2\n31\n5\n12\n1\n22\n4\n32\n5\n"
                         "210\n0\n220\n0\n230\n-1\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 1u);
    const dxf::Entity& s = r.flat.modelSpace[0];
    EXPECT_EQ(s.kind, Kind::Solid);
    // The corner (1,2,5) in the solid's own coordinates becomes the world point (-1,2,-5). With
    // normal (0,0,-1), x and z change sign and y stays the same.
    EXPECT_TRUE(testsupport::PointsNear(s.points[0], testsupport::Xyz{-1, 2, -5}));
    EXPECT_TRUE(testsupport::PointsNear(s.points[1], testsupport::Xyz{-3, 2, -5}));
    EXPECT_TRUE(testsupport::PointsNear(
        s.points[3], testsupport::Xyz{-1, 4, -5}));  // missing fourth corner: the third
    // The normal keeps the 210/220/230 vector as given, so points and normal together describe the
    // solid in world terms.
    EXPECT_TRUE(testsupport::PointsNear(s.normal, testsupport::Xyz{0, 0, -1}));
}

TEST(DxfEntities, LinesPointsAndObsolete3dLine) {
    DXF_READ_OK(r, Entities("0\nLINE\n10\n1\n20\n2\n30\n3\n11\n4\n21\n5\n31\n6\n"
                            "0\n3DLINE\n10\n0\n20\n0\n11\n1\n21\n1\n31\n1\n"
                            "0\nPOINT\n10\n7\n20\n8\n39\n2\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 3u);
    EXPECT_EQ(r.flat.modelSpace[0].kind, Kind::Line);
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[0].points[1], testsupport::Xyz{4, 5, 6}));
    // The obsolete 3DLINE name gives no separate kind. It is read as Kind::Line with the same
    // 10/11 endpoint codes.
    EXPECT_EQ(r.flat.modelSpace[1].kind, Kind::Line);
    EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[1].points[1], testsupport::Xyz{1, 1, 1}));
    EXPECT_EQ(r.flat.modelSpace[2].kind, Kind::Point);
    // Group 39 on POINT is the thickness.
    EXPECT_DOUBLE_EQ(r.flat.modelSpace[2].thickness, 2.0);
}

TEST(DxfEntities, ColoursLayersAndSpaces) {
    DXF_READ_OK(r, Entities("0\nPOINT\n8\nA\n"                   // ByLayer by default
                            "0\nPOINT\n8\nA\n62\n0\n"            // ByBlock
                            "0\nPOINT\n8\nA\n62\n256\n"          // ByLayer
                            "0\nPOINT\n8\nA\n62\n5\n420\n255\n"  // true colour wins
                            "0\nPOINT\n62\n1\n67\n1\n"           // paper space, layer 0
                            "0\nPOINT\n8\n\n62\n3\n"));          // empty layer name: "0"
    ASSERT_EQ(r.flat.modelSpace.size(), 5u);
    ASSERT_EQ(r.flat.paperSpace.size(), 1u);
    const auto& ms = r.flat.modelSpace;
    // With no 62 code, aci stays ByLayer. 62 = 0 maps to kByBlock and 62 = 256 maps to kByLayer,
    // so entries 1 and 2 test the two special index values.
    EXPECT_EQ(ms[0].color.aci, dxf::Color::kByLayer);
    EXPECT_EQ(ms[1].color.aci, dxf::Color::kByBlock);
    EXPECT_EQ(ms[2].color.aci, dxf::Color::kByLayer);
    // The 420 value 255 sets hasRgb and rgb 0x0000FF even though 62 5 is also present.
    EXPECT_TRUE(ms[3].color.hasRgb);
    EXPECT_EQ(ms[3].color.rgb, 0x0000FFu);
    // The fifth POINT has 67 1 and goes to paper space, so model space holds five entries and
    // ms[4] is the sixth POINT. Its empty layer name falls back to "0".
    EXPECT_EQ(ms[4].layer, L"0");
    EXPECT_EQ(r.flat.paperSpace[0].layer, L"0");
    EXPECT_EQ(r.flat.paperSpace[0].color.aci, 1);
}

TEST(DxfEntities, LwPolylineVerticesBulgesAndElevation) {
    DXF_READ_OK(r, Entities("0\nLWPOLYLINE\n90\n3\n70\n1\n38\n2.5\n43\n0.5\n"
                            "10\n0\n20\n0\n42\n1\n10\n1\n20\n0\n40\n0.1\n41\n0.2\n10\n1\n20\n1\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 1u);
    const dxf::Entity& p = r.flat.modelSpace[0];
    EXPECT_EQ(p.kind, Kind::Polyline);
    EXPECT_TRUE(p.closed);
    EXPECT_DOUBLE_EQ(p.elevation, 2.5);
    ASSERT_EQ(p.points.size(), 3u);
    // The 38 elevation 2.5 becomes the z of every 2D vertex, so (1,1) reads as (1,1,2.5).
    EXPECT_TRUE(testsupport::PointsNear(p.points[2], testsupport::Xyz{1, 1, 2.5}));
    // A 42 after a vertex's 10/20 belongs to that vertex. Here only vertex 0 has a bulge, and the
    // others default to 0.
    EXPECT_EQ(p.bulges, (std::vector<double>{1, 0, 0}));
    // The 43 constant width 0.5 fills both width lists wherever a vertex gives no 40/41. Vertex
    // 1's 0.1 and 0.2 override it.
    EXPECT_EQ(p.startWidths, (std::vector<double>{0.5, 0.1, 0.5}));
    EXPECT_EQ(p.endWidths, (std::vector<double>{0.5, 0.2, 0.5}));
}

TEST(DxfEntities, OldStylePolylinesWithAndWithoutSequenceEnd) {
    // 2D (elevation from the POLYLINE's 30), without 66 and without SEQEND;
    // then a 3D polyline whose spline-fit vertices (flag 8) are dropped.
    DXF_READ_OK(r, Entities("0\nPOLYLINE\n70\n1\n10\n0\n20\n0\n30\n4\n40\n0.3\n"
                            "0\nVERTEX\n10\n0\n20\n0\n42\n0.5\n0\nVERTEX\n10\n2\n20\n0\n41\n0.7\n"
                            "0\nVERTEX\n10\n1\n20\n1\n70\n1\n"  // curve-fit extra vertex
                            "0\nPOLYLINE\n66\n1\n70\n12\n"
                            "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n48\n"
                            "0\nVERTEX\n10\n0.5\n20\n0\n30\n0\n70\n40\n"
                            "0\nVERTEX\n10\n1\n20\n0\n30\n1\n70\n48\n0\nSEQEND\n"));
    // The first POLYLINE has no SEQEND. Its vertex run ends where the next POLYLINE begins, which
    // still yields two entities.
    ASSERT_EQ(r.flat.modelSpace.size(), 2u);
    const dxf::Entity& p2 = r.flat.modelSpace[0];
    EXPECT_EQ(p2.kind, Kind::Polyline);
    EXPECT_TRUE(p2.closed);
    // The third VERTEX has flag 1, an extra curve-fit vertex, so it is dropped and two points
    // remain.
    ASSERT_EQ(p2.points.size(), 2u);
    // The vertices give no z, so each takes the POLYLINE's 30, which is 4.
    EXPECT_TRUE(testsupport::PointsNear(p2.points[1], testsupport::Xyz{2, 0, 4}));
    EXPECT_DOUBLE_EQ(p2.bulges[0], 0.5);
    EXPECT_EQ(p2.startWidths, (std::vector<double>{0.3, 0.3}));  // the POLYLINE's default
    // The first vertex has no 41 and the POLYLINE gives none, so its end width is 0.0. The second
    // vertex's 41 gives 0.7.
    EXPECT_EQ(p2.endWidths, (std::vector<double>{0.0, 0.7}));
    const dxf::Entity& p3 = r.flat.modelSpace[1];
    EXPECT_EQ(p3.kind, Kind::Polyline3d);
    EXPECT_FALSE(p3.closed);
    // Flag 12 is 8 | 4, a 3D polyline with spline fit. The middle vertex (flag 40, spline-fit) is
    // dropped, and the two flag-48 control vertices remain. Bit 1 is clear, so the polyline is
    // open.
    ASSERT_EQ(p3.points.size(), 2u);
    EXPECT_TRUE(testsupport::PointsNear(p3.points[1], testsupport::Xyz{1, 0, 1}));
}

TEST(DxfEntities, PolyfaceFaceRecordsWithFewAndNegativeIndices) {
    std::string body = "0\nPOLYLINE\n8\nMesh\n66\n1\n70\n64\n71\n4\n72\n3\n";
    const char* xy[4] = {"10\n0\n20\n0\n", "10\n1\n20\n0\n", "10\n1\n20\n1\n", "10\n0\n20\n1\n"};
    // Flag 192 marks each of the four records as a polyface location vertex. Their coordinates
    // become points in file order.
    for (const char* v : xy)
        body += std::string("0\nVERTEX\n") + v + "30\n0\n70\n192\n";
    // Flag 128 alone marks a face record. Groups 71–74 are vertex indices, and a record may omit
    // its coordinates.
    body +=
        "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n-2\n73\n3\n74\n-4\n"
        "0\nVERTEX\n70\n128\n71\n2\n"
        "0\nVERTEX\n70\n128\n71\n3\n72\n4\n"
        "0\nSEQEND\n";
    DXF_READ_OK(r, Entities(body));
    ASSERT_EQ(r.flat.modelSpace.size(), 1u);
    const dxf::Entity& m = r.flat.modelSpace[0];
    EXPECT_EQ(m.kind, Kind::PolyFaceMesh);
    EXPECT_EQ(m.layer, L"Mesh");
    ASSERT_EQ(m.points.size(), 4u);
    EXPECT_TRUE(testsupport::PointsNear(m.points[2], testsupport::Xyz{1, 1, 0}));
    ASSERT_EQ(m.faces.size(), 3u);
    // Negative indices are stored with their sign, unchanged.
    EXPECT_EQ(m.faces[0], (std::array<std::int16_t, 4>{1, -2, 3, -4}));
    // Indices a face record leaves out are padded with 0, so every face has four slots.
    EXPECT_EQ(m.faces[1], (std::array<std::int16_t, 4>{2, 0, 0, 0}));
    EXPECT_EQ(m.faces[2], (std::array<std::int16_t, 4>{3, 4, 0, 0}));
}

TEST(DxfEntities, PolygonMeshClosedAndSmoothed) {
    // A 2 x 3 mesh closed in N, smoothed: six control vertices (flag 80) are
    // kept, the fit vertices (flag 72) of the 73 x 74 surface are not.
    std::string body = "0\nPOLYLINE\n66\n1\n70\n52\n71\n2\n72\n3\n73\n2\n74\n2\n75\n6\n";
    // Vertex i sits at (i / 3, i % 3), so i = 5 gives (1,2,0), the value checked below.
    for (int i = 0; i < 6; ++i)
        body += "0\nVERTEX\n10\n" + std::to_string(i / 3) + "\n20\n" + std::to_string(i % 3) +
                "\n30\n0\n70\n80\n";
    // The four flag-72 vertices at (9,9,9) are surface-fit vertices, and none of them may appear
    // among the points.
    for (int i = 0; i < 4; ++i)
        body += "0\nVERTEX\n10\n9\n20\n9\n30\n9\n70\n72\n";
    body += "0\nSEQEND\n";
    DXF_READ_OK(r, Entities(body));
    ASSERT_EQ(r.flat.modelSpace.size(), 1u);
    const dxf::Entity& m = r.flat.modelSpace[0];
    EXPECT_EQ(m.kind, Kind::PolygonMesh);
    // m and n come from the POLYLINE's 71 and 72, not from the 73/74 surface density.
    EXPECT_EQ(m.m, 2);
    EXPECT_EQ(m.n, 3);
    // Flag 52 is 4 | 16 | 32: smoothed, polygon mesh, closed in N. Bit 1 is clear, so the mesh is
    // open in M.
    EXPECT_FALSE(m.mClosed);
    EXPECT_TRUE(m.nClosed);
    ASSERT_EQ(m.points.size(), 6u);
    EXPECT_TRUE(testsupport::PointsNear(m.points[5], testsupport::Xyz{1, 2, 0}));
}

}  // namespace
