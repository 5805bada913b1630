// 3D solids, bodies and regions in drawings: their ACIS data decoded (SAT in
// groups 1 and 3, SAB in ACDSDATA), placed by block references, and a bad
// one skipped with its reason while the rest of the drawing comes in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "DxfImport.h"
#include "HostTest.h"
#include "ModelSpace.h"
#include "DxfAcisText.h"
#include "Admesh.h"
#include "BodyProbe.h"
#include "adscodes.h"
#include "dbbody.h"
#include "dbents.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "dbsymtb.h"
#include "winplat/strconv.h"
#include "CallSite.h"

namespace {

TEST(DxfAcisText, SatLinesDecodeAndEncode) {
    struct Case {
        const char* encoded;
        const char* plain;
    };
    const Case cases[] = {
        {"koo o n o ", "400 0 1 0 "},
        // 'A' is written "^ ": the blank after the caret belongs to it.
        {"^ 336>1<:", "Alliance"},
        {"^  ^ ", "A A"},
        {"{n {rn |", "$1 $-1 #"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.plain, dxf::DecodeDxfSatLine(c.encoded)) << c.encoded;
        EXPECT_EQ(c.encoded, dxf::EncodeDxfSatLine(c.plain)) << c.plain;
    }
    // Every printable character survives the round trip.
    std::string all;
    for (char ch = 0x20; ch < 0x7f; ++ch)
        all.push_back(ch);
    all += "AA A";
    EXPECT_EQ(all, dxf::DecodeDxfSatLine(dxf::EncodeDxfSatLine(all)));
}

TEST(DxfAcisText, HexChunks) {
    std::string out = "x";
    EXPECT_TRUE(dxf::AppendHexChunk("41534d00fF", out));
    EXPECT_EQ(std::string("xASM\0\xff", 6), out);
    for (const char* bad : {"414", "41G0", "4 1"}) {
        EXPECT_FALSE(dxf::AppendHexChunk(bad, out)) << bad;
        EXPECT_EQ(6u, out.size()) << bad;
    }
}

// Writes `text` to `path`.
void Save(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class DxfAcis : public HostTest {
protected:
    // SAT text of a box of the given size centred on `c`, as the host writes it.
    std::string BoxSat(double x, double y, double z, const AcGePoint3d& c,
                       testsupport::CallSite at = {}) {
        TRACE_CALL_SITE(at);
        AcDb3dSolid box;
        EXPECT_EQ(Acad::eOk, box.createBox(x, y, z));
        EXPECT_EQ(Acad::eOk, box.transformBy(AcGeMatrix3d::translation(c.asVector())));
        AcDbVoidPtrArray list;
        list.append(&box);
        const std::string path = tempDir() + "/box.sat";
        EXPECT_EQ(Acad::eOk, AcDbBody::acisOut(winplat::FromUtf8(path).c_str(), list));
        return Slurp(path);
    }

    // The groups of an entity carrying `sat`: one group 1 a line, lines over
    // 255 characters continued in groups 3.
    static std::string SatGroups(const std::string& sat) {
        std::string out = "70\n1\n";
        std::istringstream in(sat);
        std::string line;
        while (std::getline(in, line)) {
            std::string enc = dxf::EncodeDxfSatLine(line);
            out += "1\n" + enc.substr(0, 255) + "\n";
            for (std::size_t at = 255; at < enc.size(); at += 255)
                out += "3\n" + enc.substr(at, 255) + "\n";
        }
        return out;
    }

    int dxfin(const std::string& text) {
        const std::string path = tempDir() + "/drawing.dxf";
        Save(path, text);
        queue({winplat::FromUtf8(path)});
        return host().runCommand(L"_dxfin");
    }

    static std::vector<AcDbEntity*> OpenModelSpace() { return testsupport::OpenModelSpace(db()); }
    static void CloseAll(std::vector<AcDbEntity*>& ents) { testsupport::CloseAll(ents); }
};

void ExpectBox(AcDbEntity* e, const AcGePoint3d& lo, const AcGePoint3d& hi,
               testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    AcDbExtents ext;
    ASSERT_EQ(Acad::eOk, e->getGeomExtents(ext));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], ext.minPoint()[i], 1e-6) << i;
        EXPECT_NEAR(hi[i], ext.maxPoint()[i], 1e-6) << i;
    }
}

TEST_F(DxfAcis, SolidsComeInOnTheirLayerAndWhereBlocksPlaceThem) {
    const std::string sat = BoxSat(2, 4, 6, AcGePoint3d(10, 0, 0));
    const std::string solid = SatGroups(sat);
    // Model space: the solid itself on layer Parts in red, and a line. Block B
    // holds the solid; one reference turns it a quarter about Z and moves it,
    // another stretches it along X.
    const std::string text =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nParts\n70\n0\n62\n3\n0\nENDTAB\n0"
        "\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n0\n3DSOLID\n8\n0\n" +
        solid +
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\n3DSOLID\n5\n2A\n8\nParts\n62\n1\n" +
        solid +
        "0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n"
        "0\nINSERT\n2\nB\n10\n0\n20\n100\n30\n0\n50\n90\n"
        "0\nINSERT\n2\nB\n10\n0\n20\n-100\n30\n0\n41\n2\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(RTNORM, dxfin(text)) << winplat::ToUtf8(transcript());
    EXPECT_FALSE(transcriptHas(L"3DSOLID on line ")) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(L"DXF import: 4 entities added to model space, 0 skipped."));

    std::vector<AcDbEntity*> ents = OpenModelSpace();
    ASSERT_EQ(4u, ents.size());
    AcDb3dSolid* first = AcDb3dSolid::cast(ents[0]);
    ASSERT_NE(nullptr, first);
    ExpectBox(first, AcGePoint3d(9, -2, -3), AcGePoint3d(11, 2, 3));
    EXPECT_EQ(1, first->color().colorIndex());
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(Acad::eOk, acdbOpenObject(layer, first->layerId(), AcDb::kForRead));
    const ACHAR* name = nullptr;
    ASSERT_EQ(Acad::eOk, layer->getName(name));
    EXPECT_STREQ(L"Parts", name);
    layer->close();
    EXPECT_NE(nullptr, AcDbLine::cast(ents[1]));
    ASSERT_NE(nullptr, AcDb3dSolid::cast(ents[2]));
    ExpectBox(ents[2], AcGePoint3d(-2, 109, -3), AcGePoint3d(2, 111, 3));
    ASSERT_NE(nullptr, AcDb3dSolid::cast(ents[3]));
    ExpectBox(ents[3], AcGePoint3d(18, -102, -3), AcGePoint3d(22, -98, 3));
    bodyprobe::Measure stretched;
    ASSERT_TRUE(bodyprobe::Probe(AcDb3dSolid::cast(ents[3])->body(), stretched));
    EXPECT_TRUE(stretched.valid);
    EXPECT_NEAR(2 * 48.0, stretched.volume, 1e-6);
    CloseAll(ents);
}

// What a drawing shows of a solid under unequal scale and a turn is the solid
// so scaled: its round faces become exact B-splines, its volume scales by the
// determinant.
TEST_F(DxfAcis, UnequalBlockScaleGivesTheScaledSolid) {
    AcDb3dSolid cylinder;
    ASSERT_EQ(Acad::eOk, cylinder.createFrustum(4, 1, 1, 1));
    AcDbVoidPtrArray list;
    list.append(&cylinder);
    const std::string path = tempDir() + "/cylinder.sat";
    ASSERT_EQ(Acad::eOk, AcDbBody::acisOut(winplat::FromUtf8(path).c_str(), list));
    const std::string text =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n30\n0\n0\n3DSOLID\n8\n0\n" +
        SatGroups(Slurp(path)) +
        "0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n2\nB\n10\n50\n20\n0\n30\n0\n41\n1.5\n42\n0.4\n50\n60\n"
        "0\nINSERT\n2\nB\n10\n-50\n20\n0\n30\n0\n41\n-1.5\n42\n0.4\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(RTNORM, dxfin(text)) << winplat::ToUtf8(transcript());
    std::vector<AcDbEntity*> ents = OpenModelSpace();
    ASSERT_EQ(2u, ents.size()) << winplat::ToUtf8(transcript());
    // The second reference mirrors it too: still a solid, outside out.
    const double centres[] = {50, -50};
    for (int k = 0; k < 2; ++k) {
        auto* solid = AcDb3dSolid::cast(ents[k]);
        ASSERT_NE(nullptr, solid);
        bodyprobe::Measure m;
        ASSERT_TRUE(bodyprobe::Probe(solid->body(), m));
        EXPECT_TRUE(m.valid) << k;
        EXPECT_EQ(1, m.solids) << k;
        EXPECT_NEAR(1.5 * 0.4 * M_PI * 4, m.volume, 1e-6 * m.volume) << k;
        // The axis stays along Z, centred where the reference puts the block.
        AcDbExtents ext;
        ASSERT_EQ(Acad::eOk, solid->getGeomExtents(ext));
        EXPECT_NEAR(centres[k], (ext.minPoint().x + ext.maxPoint().x) / 2, 1e-6) << k;
        EXPECT_NEAR(-2, ext.minPoint().z, 1e-6) << k;
        EXPECT_NEAR(2, ext.maxPoint().z, 1e-6) << k;
        // Exported as the drawing shows it: admesh, an independent reader,
        // finds one closed part of the scaled volume (to the chords' error).
        ASSERT_EQ(Acad::eOk, solid->transformBy(AcGeMatrix3d::translation(
                                 AcGePoint3d::kOrigin - ext.minPoint())));
        const std::string stl = tempDir() + "/scaled" + std::to_string(k) + ".stl";
        ASSERT_EQ(Acad::eOk, solid->stlOut(winplat::FromUtf8(stl).c_str(), false, 0.001));
        const testsupport::AdmeshReport read = testsupport::ReadWithAdmesh(stl);
        ASSERT_TRUE(read.read) << read.output;
        EXPECT_EQ(1, read.parts) << k;
        EXPECT_EQ(0, read.disconnected) << k;
        EXPECT_NEAR(1.5 * 0.4 * M_PI * 4, read.volume, 5e-3 * read.volume) << k;
    }
    CloseAll(ents);
}

// Blocks that each place the one below twice: 2^levels placements of one
// solid from a drawing that grows by a line or two a level.
std::string DoublingDrawing(const std::string& solid, int levels) {
    std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL0\n10\n0\n20\n0\n30\n0\n"
        "0\n3DSOLID\n8\n0\n" +
        solid + "0\nENDBLK\n";
    for (int k = 1; k <= levels; ++k) {
        const std::string below = "L" + std::to_string(k - 1);
        const std::string step = std::to_string(1 << k);
        blocks += "0\nBLOCK\n2\nL" + std::to_string(k) + "\n10\n0\n20\n0\n30\n0\n" +
                  "0\nINSERT\n2\n" + below + "\n10\n0\n20\n0\n30\n0\n" + "0\nINSERT\n2\n" + below +
                  "\n10\n" + step + "\n20\n0\n30\n0\n50\n90\n" + "0\nENDBLK\n";
    }
    return blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nL" + std::to_string(levels) +
           "\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
}

// A body placed many times is read once and shared under each placement;
// past the expansion budget the drawing is refused as for any other entity.
TEST_F(DxfAcis, NestedPlacementsShareOneBodyWithinTheBudget) {
    const std::string solid = SatGroups(BoxSat(1, 1, 1, AcGePoint3d(0, 0, 0)));
    ASSERT_EQ(RTNORM, dxfin(DoublingDrawing(solid, 10))) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(L"DXF import: 1024 entities added to model space, 0 skipped."))
        << winplat::ToUtf8(transcript());
    std::vector<AcDbEntity*> ents = OpenModelSpace();
    ASSERT_EQ(1024u, ents.size());
    const void* core = bodyprobe::SharedCore(AcDb3dSolid::cast(ents.front())->body());
    ASSERT_NE(nullptr, core);
    std::size_t shared = 0;
    for (AcDbEntity* e : ents)
        shared += bodyprobe::SharedCore(AcDb3dSolid::cast(e)->body()) == core;
    EXPECT_EQ(1024u, shared);
    bodyprobe::Measure last;
    ASSERT_TRUE(bodyprobe::Probe(AcDb3dSolid::cast(ents.back())->body(), last));
    EXPECT_TRUE(last.valid);
    EXPECT_NEAR(1.0, last.volume, 1e-9);
    CloseAll(ents);

    // 65,536 placements cost more than the budget of so small a file allows.
    ASSERT_NE(RTNORM, dxfin(DoublingDrawing(solid, 16)));
    EXPECT_TRUE(transcriptHas(L"block references expand to more than"))
        << winplat::ToUtf8(transcript());
}

TEST_F(DxfAcis, ABadSolidIsSkippedWithItsReasonAndTheRestComesIn) {
    const std::string text =
        "0\nSECTION\n2\nENTITIES\n"
        "0\n3DSOLID\n5\n10\n70\n1\n1\n" +
        dxf::EncodeDxfSatLine("garbage that is no ACIS") +
        "\n"
        "0\nREGION\n5\n11\n"
        "0\nBODY\n5\n12\n"
        "0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n1\n"
        "0\nENDSEC\n"
        "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n2\n"
        "0\nACDSRECORD\n90\n1\n2\nAcDbDs::ID\n280\n10\n320\n12\n2\nASM_"
        "Data\n280\n15\n94\n4\n310\n41X3\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(RTNORM, dxfin(text)) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(L"3DSOLID on line 6 skipped: ")) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(
        L"REGION on line 14 skipped: no ACIS data in the entity or in the ACDSDATA section"));
    EXPECT_TRUE(transcriptHas(L"BODY on line 18 skipped: damaged hexadecimal data on line "));
    EXPECT_TRUE(transcriptHas(
        L"DXF import: 1 entity added to model space, 3 skipped (1 3DSOLID, 1 BODY, 1 REGION)."));
    std::vector<AcDbEntity*> ents = OpenModelSpace();
    ASSERT_EQ(1u, ents.size());
    EXPECT_NE(nullptr, AcDbLine::cast(ents[0]));
    CloseAll(ents);
}

// The R2013 form: the entity names its handle, ACDSDATA holds the SAB bytes.
// ezdxf, an independent writer, makes the SAB of the host's SAT box.
TEST_F(DxfAcis, SabOfAnAcdsDataRecord) {
    if (std::system("/usr/bin/python3 -c \"import ezdxf.acis.api\" 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string satPath = tempDir() + "/in.sat", hexPath = tempDir() + "/sab.hex";
    Save(satPath, BoxSat(2, 4, 6, AcGePoint3d(0, 0, 3)));
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys; from ezdxf.acis import api; "
        "b = api.load(open(sys.argv[1]).read()); "
        "open(sys.argv[2], 'w').write(api.export_sab(b).hex().upper())\" " +
        satPath + " " + hexPath;
    ASSERT_EQ(0, std::system(cmd.c_str()));
    const std::string hex = Slurp(hexPath);
    ASSERT_FALSE(hex.empty());
    std::string chunks;
    for (std::size_t at = 0; at < hex.size(); at += 254)
        chunks += "310\n" + hex.substr(at, 254) + "\n";
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\n3DSOLID\n5\n9c\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometr"
        "y\n290\n1\n"
        "2\n{00000000-0000-0000-0000-000000000000}\n100\nAcDb3dSolid\n350\n0\n0\nENDSEC\n"
        "0\nSECTION\n2\nACDSDATA\n70\n2\n71\n2\n"
        "0\nACDSSCHEMA\n90\n0\n1\nAcDb3DSolid_ASM_Data\n2\nAcDbDs::ID\n280\n10\n91\n8\n"
        "0\nACDSRECORD\n90\n1\n2\nAcDbDs::ID\n280\n10\n320\n9C\n2\nASM_Data\n280\n15\n94\n" +
        std::to_string(hex.size() / 2) + "\n" + chunks + "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(RTNORM, dxfin(text)) << winplat::ToUtf8(transcript());
    EXPECT_TRUE(transcriptHas(L"DXF import: 1 entity added to model space, 0 skipped."))
        << winplat::ToUtf8(transcript());
    std::vector<AcDbEntity*> ents = OpenModelSpace();
    ASSERT_EQ(1u, ents.size());
    ASSERT_NE(nullptr, AcDb3dSolid::cast(ents[0]));
    ExpectBox(ents[0], AcGePoint3d(-1, -2, 0), AcGePoint3d(1, 2, 6));
    CloseAll(ents);
}

}  // namespace
