// File structure, group values, text encodings, header and tables.
#include <gtest/gtest.h>

#include "DxfTestUtil.h"

using dxftest::Entities;
using dxftest::Read;

namespace {

// One POINT on layer L1 at (1.5, 2.5, 3.5). It is wrapped by Entities into a complete file.
const char kPoint[] = "0\nPOINT\n8\nL1\n10\n1.5\n20\n2.5\n30\n3.5\n";

// The same file is read three ways: plain LF with a 999 comment, CRLF ending in the 0x1A DOS
// end-of-file byte, and CR CR LF. Each must give the one point on L1.
TEST(DxfFile, CrlfCommentsAndDosEofReadLikePlainLf) {
    std::string lf = "999\nwritten by hand\n" + Entities(kPoint);
    std::string crlf;
    for (char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    crlf += "\x1A";
    std::string crcrlf;  // line ends converted to CRLF twice
    for (char c : lf) {
        if (c == '\n')
            crcrlf += "\r\r";
        crcrlf += c;
    }
    // The 999 comment line must neither add an entity nor shift the group/value pairing that
    // follows.
    for (const std::string& text : {lf, crlf, crcrlf}) {
        DXF_READ_OK(r, text);
        ASSERT_EQ(r.flat.modelSpace.size(), 1u);
        EXPECT_EQ(r.flat.modelSpace[0].layer, L"L1");
        EXPECT_TRUE(testsupport::PointsNear(r.flat.modelSpace[0].points[0],
                                            testsupport::Xyz{1.5, 2.5, 3.5}));
    }
}

// The group codes, the "POINT  " entity name and the numeric values all carry blanks. The reader
// must trim them and still find layer L1, colour 3 and x = 1.5.
TEST(DxfFile, PaddedCodesAndNumbersAreTrimmedButNamesFromTheTable) {
    // Group codes right-aligned, numbers padded, as AutoCAD writes them.
    DXF_READ_OK(r, Entities("  0\nPOINT  \n  8\n  L1  \n 10\n  1.5  \n 62\n     3\n"));
    ASSERT_EQ(r.flat.modelSpace.size(), 1u);
    EXPECT_EQ(r.flat.modelSpace[0].layer, L"L1");
    EXPECT_EQ(r.flat.modelSpace[0].color.aci, 3);
    EXPECT_DOUBLE_EQ(r.flat.modelSpace[0].points[0].x, 1.5);
}

// The forms include a leading or trailing dot, an explicit sign, exponents in either case, and
// padding. 1700000.125 is exactly representable, so DOUBLE_EQ compares it exactly.
TEST(DxfFile, NumbersAsWritersSpellThem) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1", 1},         {"1.", 1},
                 {".5", 0.5},      {"-0.5", -0.5},
                 {"+3", 3},        {"1e3", 1000},
                 {"1E+03", 1000},  {"-2.5e-1", -0.25},
                 {"  2.5  ", 2.5}, {"1700000.125", 1700000.125}};
    for (const Case& c : cases) {
        DXF_READ_OK(r, Entities(std::string("0\nPOINT\n10\n") + c.text + "\n"));
        EXPECT_DOUBLE_EQ(r.flat.modelSpace[0].points[0].x, c.value) << c.text;
    }
}

// Without a HEADER section the version stays empty, and ENDSEQ is taken as the end of ENTITIES.
TEST(DxfFile, NoHeaderAndStrayEndseqAreAccepted) {
    // Files of other modelling programs: no HEADER, and ENDSEQ closing ENTITIES.
    DXF_READ_OK(r, std::string("0\nSECTION\n2\nENTITIES\n") + kPoint + "0\nENDSEQ\n0\nEOF\n");
    EXPECT_EQ(r.drawing.version, "");
    EXPECT_EQ(r.flat.modelSpace.size(), 1u);
}

// Extents count as present only when $EXTMIN and $EXTMAX are read. $INSBASE is read without
// affecting the values checked here.
TEST(DxfFile, HeaderVersionCodepageAndExtents) {
    DXF_READ_OK(r,
                "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n"
                "9\n$INSBASE\n10\n0.0\n20\n0.0\n30\n0.0\n"
                "9\n$EXTMIN\n10\n-1.0\n20\n-2.0\n30\n-3.0\n9\n$EXTMAX\n10\n1.0\n20\n2.0\n30\n3.0\n"
                "0\nENDSEC\n0\nEOF\n");
    EXPECT_EQ(r.drawing.version, "AC1015");
    EXPECT_EQ(r.drawing.codepage, "ANSI_1252");
    ASSERT_TRUE(r.drawing.hasExtents);
    EXPECT_TRUE(testsupport::PointsNear(r.drawing.extMin, testsupport::Xyz{-1, -2, -3}));
    EXPECT_TRUE(testsupport::PointsNear(r.drawing.extMax, testsupport::Xyz{1, 2, 3}));
}

// CLASSES and OBJECTS are passed over whole, and the ENTITIES that follow are still read.
TEST(DxfFile, UnknownSectionsAreSkipped) {
    DXF_READ_OK(r,
                "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nX\n0\nENDSEC\n"
                "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n0\nENDSEC\n" +
                    Entities(kPoint));
    EXPECT_EQ(r.flat.modelSpace.size(), 1u);
}

// Names come as UTF-8 when they are valid UTF-8, otherwise as Windows-1252;
// \U+XXXX escapes of older releases are resolved.
TEST(DxfFile, LayerNameEncodings) {
    // Each byte string becomes a layer name, which must come back as the wide string shown.
    struct Case {
        const char* bytes;
        const wchar_t* name;
    } cases[] = {
        {"Ebene_\xC3\xA4", L"Ebene_\u00E4"},  // UTF-8
        {"Ebene_\xE4", L"Ebene_\u00E4"},      // Latin-1
        {"Preis_\x80", L"Preis_\u20AC"},      // Windows-1252 euro
        {"Ebene_\\U+00E4", L"Ebene_\u00E4"},  // escape
        {"\xE7\xBC\xBA", L"\u7F3A"},          // CJK in UTF-8
        {"Bad\\U+12", L"Bad\\U+12"},          // short escape kept as it is
    };
    // A short escape such as "\U+12" is not resolved and stays in the name as written.
    for (const Case& c : cases) {
        DXF_READ_OK(r, Entities(std::string("0\nPOINT\n8\n") + c.bytes + "\n"));
        ASSERT_EQ(r.flat.modelSpace.size(), 1u);
        EXPECT_EQ(r.flat.modelSpace[0].layer, c.name) << c.bytes;
    }
}

// Hidden's 70=5 is 1 (frozen) + 4 (locked), and its 62=-3 gives ACI 3 with the layer off. True's
// 420 overrides nothing in aci and adds rgb 0xFF8000. "red" matches "Red" regardless of case, so
// three layers remain and the first record's values stand.
TEST(DxfTables, LayerColoursFlagsAndLinetypes) {
    DXF_READ_OK(r,
                "0\nSECTION\n2\nTABLES\n"
                "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nDASHED\n70\n0\n3\n__ __ __   \n0\nENDTAB\n"
                "0\nTABLE\n2\nLAYER\n70\n4\n"
                "0\nLAYER\n2\nRed\n70\n0\n62\n1\n6\nCONTINUOUS\n"
                "0\nLAYER\n2\nHidden\n70\n5\n62\n-3\n6\nDASHED\n"
                "0\nLAYER\n2\nTrue\n70\n4\n62\n5\n420\n16744448\n"
                "0\nLAYER\n2\nred\n62\n2\n"  // same name: the first record stands
                "0\nENDTAB\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(r.drawing.layers.size(), 3u);
    const dxf::Layer& red = r.drawing.layers[0];
    EXPECT_EQ(red.name, L"Red");
    EXPECT_EQ(red.aci, 1);
    EXPECT_FALSE(red.off || red.frozen || red.locked);
    const dxf::Layer& hidden = r.drawing.layers[1];
    EXPECT_EQ(hidden.aci, 3);
    EXPECT_TRUE(hidden.off);
    EXPECT_TRUE(hidden.frozen);
    EXPECT_TRUE(hidden.locked);
    EXPECT_EQ(hidden.linetype, L"DASHED");
    const dxf::Layer& tc = r.drawing.layers[2];
    EXPECT_TRUE(tc.locked);
    EXPECT_FALSE(tc.frozen);
    ASSERT_TRUE(tc.hasRgb);
    EXPECT_EQ(tc.rgb, 0xFF8000u);
    ASSERT_EQ(r.drawing.linetypes.size(), 1u);
    EXPECT_EQ(r.drawing.linetypes[0], L"DASHED");
}

// Four entities are skipped: one SURFACE, two DIMENSION and one MESH. Skipped values with inner
// and trailing blanks must not disturb the POINT between them.
TEST(DxfFile, UnknownEntitiesAreSkippedAndCounted) {
    // A SURFACE carries ACIS text with blanks that belong to it; DIMENSION and
    // MESH are not imported either.
    DXF_READ_OK(r, Entities("0\nSURFACE\n8\n0\n70\n1\n1\n16 0 0 0   \n3\n  more  \n"
                            "0\nDIMENSION\n10\n0\n20\n0\n40\n1\n1\nHello \n"
                            "0\nMESH\n71\n2\n" +
                            std::string(kPoint) + "0\nDIMENSION\n1\nagain\n"));
    EXPECT_EQ(r.flat.modelSpace.size(), 1u);
    EXPECT_EQ(r.drawing.skippedCount(), 4);
    EXPECT_EQ(r.drawing.skipped.at("DIMENSION"), 2);
    EXPECT_EQ(r.drawing.skipped.at("SURFACE"), 1);
}

// Every malformed drawing is refused as a whole, with the line and the group
// code that showed the fault.
TEST(DxfFile, MalformedInputIsRefusedWithLineAndGroupCode) {
    // A polyface header stating 3 vertices and 1 face, followed by its three vertices. The cases
    // append a face record or SEQEND to it.
    const std::string pf =
        "0\nPOLYLINE\n66\n1\n70\n64\n71\n3\n72\n1\n"
        "0\nVERTEX\n10\n0\n20\n0\n70\n192\n0\nVERTEX\n10\n1\n20\n0\n70\n192\n"
        "0\nVERTEX\n10\n0\n20\n1\n70\n192\n";
    // line is the line of the file where the fault showed. code is -1 when no single group code is
    // to blame, such as an empty or truncated file.
    struct Case {
        const char* name;
        std::string text;
        int line;
        int code;
        const char* message;
    } cases[] = {
        {"empty file", "", 1, -1, "empty"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), 1, -1, "binary"},
        {"group code not a number", Entities("0\nPOINT\nx8\nL\n"), 7, -1, "invalid group code"},
        {"undefined group code", Entities("0\nPOINT\n150\n1\n"), 7, -1, "undefined group code 150"},
        {"bad real", Entities("0\nPOINT\n10\n1.2.3\n"), 8, 10, "invalid number"},
        {"not a number", Entities("0\nPOINT\n20\nnan\n"), 8, 20, "invalid number"},
        {"infinite", Entities("0\nPOINT\n30\n1e999\n"), 8, 30, "invalid number"},
        {"fraction in an integer", Entities("0\nPOINT\n62\n1.5\n"), 8, 62, "invalid integer"},
        {"empty integer", Entities("0\nPOINT\n70\n\n"), 8, 70, "invalid integer"},
        {"value missing at the end", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10", 8, 10,
         "missing value"},
        {"no EOF", "0\nSECTION\n2\nENTITIES\n" + std::string(kPoint) + "0\nENDSEC\n", 16, -1,
         "unexpected end of file"},
        {"truncated section", "0\nSECTION\n2\nENTITIES\n" + std::string(kPoint), 14, -1,
         "unexpected end of file"},
        {"EOF inside a section", "0\nSECTION\n2\nENTITIES\n" + std::string(kPoint) + "0\nEOF\n", 16,
         0, "no ENDSEC"},
        {"entity outside a section", std::string(kPoint) + "0\nEOF\n", 2, 0, "outside a section"},
        {"section without a name", "0\nSECTION\n8\nX\n0\nENDSEC\n0\nEOF\n", 4, 8, "without a name"},
        {"colour out of range", Entities("0\nPOINT\n62\n300\n"), 8, 62, "out of range"},
        {"zero extrusion", Entities("0\nPOINT\n210\n0\n220\n0\n230\n0\n"), 8, 210, "zero length"},
        {"huge extrusion overflowing the corners",
         Entities("0\nSOLID\n10\n1.7e308\n20\n1.7e308\n210\n1\n220\n1\n230\n1\n"), 6, -1,
         "beyond the range"},
        {"vertex without polyline", Entities("0\nVERTEX\n10\n0\n"), 6, 0, "outside a POLYLINE"},
        {"block in ENTITIES", Entities("0\nBLOCK\n2\nB\n"), 6, 0, "block definition"},
        {"layer without a name",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n62\n1\n0\nENDTAB\n"
         "0\nENDSEC\n0\nEOF\n",
         10, 2, "without a name"},
        {"layer colour 0",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n62\n0\n0\nENDTAB\n"
         "0\nENDSEC\n0\nEOF\n",
         14, 62, "out of range"},
        {"table without ENDTAB",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nENDSEC\n"
         "0\nEOF\n",
         6, 0, "no ENDTAB"},
        {"LWPOLYLINE count", Entities("0\nLWPOLYLINE\n90\n3\n10\n0\n20\n0\n10\n1\n20\n0\n"), 8, 90,
         "states 3 vertices but has 2"},
        {"polyface vertex count",
         Entities("0\nPOLYLINE\n70\n64\n71\n4\n72\n0\n"
                  "0\nVERTEX\n70\n192\n0\nSEQEND\n"),
         10, 71, "states 4 vertices"},
        {"polyface count above 32767",
         Entities("0\nPOLYLINE\n70\n64\n71\n40000\n72\n1\n0\nSEQEND\n"), 10, 71, "out of range"},
        {"face index beyond the vertices",
         Entities(pf + "0\nVERTEX\n70\n128\n71\n1\n72\n2\n73\n-4\n0\nSEQEND\n"), 48, 73,
         "index -4 beyond the 3 vertices"},
        {"face index at the most negative integer",
         Entities(pf + "0\nVERTEX\n70\n128\n71\n1\n72\n-9223372036854775808\n73\n2\n0\nSEQEND\n"),
         46, 72, "index -9223372036854775808 beyond the 3 vertices"},
        {"face without a first vertex",
         Entities(pf + "0\nVERTEX\n70\n128\n72\n1\n73\n2\n0\nSEQEND\n"), 40, 71,
         "without a first vertex"},
        {"face count", Entities(pf + "0\nSEQEND\n"), 14, 72, "states 1 faces but has 0"},
        {"polygon mesh size",
         Entities("0\nPOLYLINE\n70\n16\n71\n2\n72\n2\n0\nVERTEX\n70\n64\n0\nSEQEND\n"), 6, 0,
         "polygon mesh of 2 x 2 has 1 vertices"},
        {"polygon mesh M of 1", Entities("0\nPOLYLINE\n70\n16\n71\n1\n72\n2\n0\nSEQEND\n"), 10, 71,
         "out of range"},
        {"INSERT of an unknown block", Entities("0\nINSERT\n2\nNOPE\n10\n0\n"), 6, 2,
         "undefined block \"NOPE\""},
        {"INSERT without a name", Entities("0\nINSERT\n10\n0\n"), 6, 2, "without a block name"},
        {"nested block definition",
         dxftest::Blocks("0\nBLOCK\n2\nA\n0\nBLOCK\n2\nB\n0\nENDBLK\n0\nENDBLK\n", ""), 10, 0,
         "nested block"},
        {"block without ENDBLK", dxftest::Blocks("0\nBLOCK\n2\nA\n" + std::string(kPoint), ""), 20,
         0, "no ENDBLK"},
        {"block that inserts itself",
         dxftest::Blocks("0\nBLOCK\n2\nA\n0\nINSERT\n2\nA\n0\nENDBLK\n", "0\nINSERT\n2\nA\n"), 10,
         2, "contains itself"},
    };
    // Each case must be refused, and Describe's text is printed on any mismatch to show where the
    // reader stopped.
    for (const Case& c : cases) {
        dxftest::Result r = Read(c.text);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error.line, c.line) << c.name << ": " << dxf::Describe(r.error);
        EXPECT_EQ(r.error.groupCode, c.code) << c.name << ": " << dxf::Describe(r.error);
        EXPECT_NE(r.error.message.find(c.message), std::string::npos)
            << c.name << ": " << dxf::Describe(r.error);
    }
}

// A group code of -1 leaves the group code out of the message. Both forms end with a period.
TEST(DxfFile, DescribeNamesLineAndGroupCode) {
    EXPECT_EQ(dxf::Describe({12, 10, "invalid number \"x\""}),
              "Error on line 12, group code 10: invalid number \"x\".");
    EXPECT_EQ(dxf::Describe({3, -1, "invalid group code \"x\""}),
              "Error on line 3: invalid group code \"x\".");
}

}  // namespace
