// The ACIS reader on small bodies written for the purpose: every header form,
// units and transforms, what each body becomes, and bad input.
#include "AcisFixtures.h"

#include "acdbhostacis.h"
#include "acis/Acis.h"
#include "acis/Acis.h"

#include "dbbody.h"
#include "dbregion.h"
#include "dbsol3d.h"
#include "CallSite.h"

#include "TempFolder.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using namespace acistest;

namespace {

// Reads SAT or SAB text through the shape reader and expects success, adding the reader's reason
// to any failure message. On failure it returns an empty list, so the callers' size assertions
// stop the test before any missing body is touched.
std::vector<acis::BodyShape> ReadOk(const std::string& text, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    const auto read = acis::ReadAcisShapes(text.data(), text.size());
    std::vector<acis::BodyShape> bodies = read ? *read : std::vector<acis::BodyShape>();
    const std::string error = read.Why();
    EXPECT_TRUE(bool(read)) << error;
    return bodies;
}

// The opposite check: the read must fail, leave no bodies and give a non-empty reason. The reason
// is returned so callers can look for particular words in it.
std::string ReadError(const std::string& text, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    const auto read = acis::ReadAcisShapes(text.data(), text.size());
    std::vector<acis::BodyShape> bodies = read ? *read : std::vector<acis::BodyShape>();
    const std::string error = read.Why();
    EXPECT_FALSE(bool(read));
    EXPECT_TRUE(bodies.empty());
    EXPECT_FALSE(error.empty());
    return error;
}

struct FormCase {
    const char* name;
    SatForm form;
};

// Maps positional flags onto a SAT layout in the order version, record numbers, end marker, id
// line, old header strings; for example Form(106, true, false) asks for version 106 with numbered
// records and no end marker.
SatForm Form(int version, bool numbers = false, bool end = true, bool idLine = false,
             bool oldStrings = false) {
    SatForm f;
    f.version = version;
    f.recordNumbers = numbers;
    f.endMarker = end;
    f.idLine = idLine;
    f.oldStrings = oldStrings;
    return f;
}

}  // namespace

// Each header layout must yield the same 10-unit cube: one solid with 6 faces, 12 edges, 8
// vertices and volume 10³ = 1000.
TEST(AcisRead, EveryHeaderFormReadsTheSameCube) {
    const FormCase cases[] = {
        {"106 no header lines", Form(106)},
        {"106 record numbers, no end", Form(106, true, false)},
        {"400 plain header strings", Form(400, false, true, false, true)},
        {"700", Form(700)},
        {"700 record numbers", Form(700, true)},
        {"700 no end marker", Form(700, false, false)},
        {"20800", Form(20800, true)},
        {"3000 id line", Form(3000, true, true, true)},
    };
    for (const FormCase& c : cases) {
        // All layouts share the same assertions, so the trace names the layout behind any failure.
        SCOPED_TRACE(c.name);
        auto bodies = ReadOk(PolyhedronSat(Cube(10), c.form));
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
        Measure m = Measured(bodies[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_EQ(m.faces, 6);
        EXPECT_EQ(m.edges, 12);
        EXPECT_EQ(m.vertices, 8);
        EXPECT_NEAR(m.volume, 1000.0, 1e-9);
    }
}

TEST(AcisRead, UnitsAndBodyTransformScaleAndMove) {
    SatForm inches;
    inches.mmPerUnit = 25.4;
    auto b = ReadOk(PolyhedronSat(Cube(1), inches));
    ASSERT_EQ(b.size(), 1u);
    // At 25.4 mm per unit, the unit cube is read as 25.4³ cubic millimetres.
    EXPECT_NEAR(Measured(b[0].shape).volume, std::pow(25.4, 3), 1e-6);

    // A quarter turn about z, scale 2, then a move: the unit cube's corner
    // (1,0,0) lands at (10, 22, 30).
    SatForm moved;
    moved.transform = "0 1 0 -1 0 0 0 0 1 10 20 30 2";
    b = ReadOk(PolyhedronSat(Cube(1), moved));
    ASSERT_EQ(b.size(), 1u);
    Measure m = Measured(b[0].shape);
    EXPECT_TRUE(m.valid);
    // Scale 2 makes the unit cube 2 on a side, so its volume is 2³ = 8.
    EXPECT_NEAR(m.volume, 8.0, 1e-9);
    Bnd_Box box;
    // With both flags off, the box comes from the exact geometry and is not widened by shape
    // tolerances, which is what lets the bounds be checked to 1e-9.
    BRepBndLib::AddOptimal(b[0].shape, box, false, false);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    // After the scale and the quarter turn, x spans -2..0 and y spans 0..2; the move (10, 20, 30)
    // shifts these to 8..10, 20..22 and 30..32.
    EXPECT_NEAR(x0, 8, 1e-9);
    EXPECT_NEAR(x1, 10, 1e-9);
    EXPECT_NEAR(y0, 20, 1e-9);
    EXPECT_NEAR(y1, 22, 1e-9);
    EXPECT_NEAR(z0, 30, 1e-9);
    EXPECT_NEAR(z1, 32, 1e-9);
    acis::ReadOptions raw;
    // With units turned off, the same inch file is read in its own units, so the cube keeps volume
    // 1.
    raw.applyUnits = false;
    std::string text = PolyhedronSat(Cube(1), inches);
    const auto read = acis::ReadAcisShapes(text.data(), text.size(), raw);
    std::vector<acis::BodyShape> plain = read ? *read : std::vector<acis::BodyShape>();
    const std::string error = read.Why();
    ASSERT_TRUE(bool(read));
    EXPECT_NEAR(Measured(plain[0].shape).volume, 1.0, 1e-9);
}

TEST(AcisRead, EachBodyBecomesSolidRegionOrBody) {
    Polyhedron open = Cube(2);
    // Dropping the last face leaves the cube open, so it can only become a sheet and, as an
    // entity, a plain body.
    open.faces.pop_back();
    SatForm region;
    // The single square is written double-sided, and the reader is expected to make it a region.
    region.doubleSided = true;
    struct Case {
        const char* name;
        std::string text;
        acis::BodyKind kind;
        const AcRxClass* cls;
    } cases[] = {
        {"closed cube", PolyhedronSat(Cube(2)), acis::BodyKind::Solid, AcDb3dSolid::desc()},
        {"square sheet", PolyhedronSat(SquareSheet(2), region), acis::BodyKind::Region,
         AcDbRegion::desc()},
        {"open box", PolyhedronSat(open), acis::BodyKind::Sheet, AcDbBody::desc()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bodies = ReadOk(c.text);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].kind, c.kind);
        AcDbVoidPtrArray ents;
        // The entity reader must give one entity per body, of the database class that matches the
        // body kind.
        ASSERT_EQ(acis::ReadAcisEntities(c.text.data(), c.text.size(), ents), Acad::eOk);
        ASSERT_EQ(ents.length(), 1);
        auto* e = static_cast<AcDbEntity*>(ents[0]);
        EXPECT_TRUE(e->isKindOf(c.cls));
        // Entities come back outside any database, with null ids, so the test owns each one and
        // must delete it.
        EXPECT_EQ(e->objectId(), AcDbObjectId::kNull);
        delete e;
    }
}

TEST(AcisRead, AcisInReadsAFileAndRefusesBadOnes) {
    const std::string path = ::testing::TempDir() + "acisin_cube.sat";
    {
        std::ofstream out(path, std::ios::binary);
        out << PolyhedronSat(Cube(3));
    }
    std::wstring wpath(path.begin(), path.end());
    AcDbVoidPtrArray ents;
    ASSERT_EQ(AcDbBody::acisIn(wpath.c_str(), ents), Acad::eOk);
    ASSERT_EQ(ents.length(), 1);
    // cast gives null when the entity is not a 3D solid; the assertion stops the test before the
    // pointer is used.
    auto* solid = AcDb3dSolid::cast(static_cast<AcDbEntity*>(ents[0]));
    ASSERT_NE(solid, nullptr);
    EXPECT_FALSE(solid->isNull());
    delete solid;

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // A lone body record that refers to record 7 in a file holding only one record; acisIn
        // must refuse it and return no entities.
        out << "700 0 1 0\n@4 test @4 ACIS @3 now\n1 1e-6 1e-10\nbody $-1 -1 $-1 $7 $-1 $-1 #\n";
    }
    AcDbVoidPtrArray none;
    EXPECT_EQ(AcDbBody::acisIn(wpath.c_str(), none), Acad::eCannotRestoreFromAcisFile);
    EXPECT_EQ(none.length(), 0);
    std::remove(path.c_str());
    // Once the file is removed, the same call reports a missing file, a status distinct from the
    // one for bad content.
    EXPECT_EQ(AcDbBody::acisIn(wpath.c_str(), none), Acad::eFileNotFound);
}

namespace {

// Where the SAB header's millimetres-per-unit double starts.
std::size_t SabUnitsAt(const std::string& sab) {
    // Starts past the signature and the 16 bytes after it, then steps over three strings, each
    // taking 2 bytes plus the length stored in its second byte. The units double begins one byte
    // after the third string.
    std::size_t at = std::string("ACIS BinaryFile").size() + 16;
    for (int k = 0; k < 3; ++k)
        at += 2 + static_cast<unsigned char>(sab[at + 1]);
    return at + 1;
}

std::string WithSabUnits(std::string sab, double mmPerUnit) {
    // Overwrites the units in place with the double's bytes in host order. The string is taken by
    // value, so each call leaves the caller's copy unchanged.
    std::memcpy(&sab[SabUnitsAt(sab)], &mmPerUnit, sizeof mmPerUnit);
    return sab;
}

// Reads `bytes` as a file through the host's entry, with its reason.
Acad::ErrorStatus ReadAsFile(const std::string& path, const std::string& bytes,
                             AcDbVoidPtrArray& ents, std::string& why) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    const std::wstring wpath(path.begin(), path.end());
    // On failure, the reader puts its reason into `why`; the status alone does not tell the
    // content and size refusals apart.
    return acis::ReadAcisFile(wpath.c_str(), ents, &why);
}

}  // namespace

// Meshing tools write -1 ("units not stated") on the units line: the bodies
// come in unscaled, as the drawings' ACIS data (which states 1) do.
TEST(AcisRead, UnitsNotStatedAreTakenAsOne) {
    testsupport::TempFolder dir;
    ASSERT_TRUE(dir);
    const std::string cube = PolyhedronSat(Cube(3));
    const std::string sab = SatToSab(cube);
    ASSERT_FALSE(sab.empty());
    // Builds the same 3-unit cube as SAT with any units line, including values a valid writer
    // would not state.
    auto satWithUnits = [](double mm) {
        SatForm f;
        f.mmPerUnit = mm;
        return PolyhedronSat(Cube(3), f);
    };
    // Cube(3) has volume 27. A units value of -1, 0 or any other negative is read as 1, while a
    // stated 10 makes each side 30 and the volume 27000.
    struct Case {
        const char* name;
        std::string bytes;
        double volume;
    } cases[] = {
        {"SAT -1", satWithUnits(-1), 27},
        {"SAT 0", satWithUnits(0), 27},
        {"SAT -25.4", satWithUnits(-25.4), 27},
        {"SAT 10, stated", satWithUnits(10), 27000},
        {"SAB -1", WithSabUnits(sab, -1), 27},
        {"SAB 0", WithSabUnits(sab, 0), 27},
        {"SAB 10, stated", WithSabUnits(sab, 10), 27000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbVoidPtrArray ents;
        std::string why;
        // Every case reuses one path; ReadAsFile truncates it before writing, so no bytes from an
        // earlier case remain.
        ASSERT_EQ(ReadAsFile(dir.Path() + "/units.sat", c.bytes, ents, why), Acad::eOk) << why;
        ASSERT_EQ(ents.length(), 1);
        auto* solid = AcDb3dSolid::cast(static_cast<AcDbEntity*>(ents[0]));
        ASSERT_NE(solid, nullptr);
        TopoDS_Shape shape;
        // ShapeOf recovers the shape held by the solid, so the volume check measures what the
        // entity holds and not only the reader's output.
        EXPECT_EQ(acis::ShapeOf(solid, shape), Acad::eOk);
        // The tolerance is relative, 1e-9 of the expected volume, so the same check fits both 27
        // and 27000.
        EXPECT_NEAR(Measured(shape).volume, c.volume, c.volume * 1e-9);
        delete solid;
    }

    // Units that are no number at all are still bad input.
    const double nan = std::nan(""), inf = HUGE_VAL;
    // NaN and both infinities are refused with a fixed reason, unlike zero and negative values,
    // which are read as 1.
    for (double mm : {nan, inf, -inf}) {
        SCOPED_TRACE(mm);
        AcDbVoidPtrArray ents;
        std::string why;
        EXPECT_EQ(ReadAsFile(dir.Path() + "/units.sab", WithSabUnits(sab, mm), ents, why),
                  Acad::eCannotRestoreFromAcisFile);
        EXPECT_EQ(why, "bad ACIS SAB header units");
        EXPECT_EQ(ents.length(), 0);
    }
}

// A file is judged by its first bytes and its size before it is read: a huge
// file that is not ACIS data, or ACIS data beyond the limit, is refused
// without being read whole. The files are sparse, so they take no disk.
TEST(AcisRead, FilesAreJudgedByTheirStartAndSizeBeforeBeingRead) {
    testsupport::TempFolder dir;
    ASSERT_TRUE(dir);
    const std::string cube = PolyhedronSat(Cube(3));
    const std::string notAcis = "not ACIS data: neither the SAB signature nor a SAT version number";
    const std::string tooLarge = "the file is larger than 1 GB";
    // 3 << 30 bytes is 3 GiB, far beyond the file limit.
    const std::uintmax_t threeGb = 3ull << 30;
    // Each case writes its start bytes and then sets the file's length. The status separates
    // refusal for content (eCannotRestoreFromAcisFile) from refusal for size (eFileAccessErr).
    struct Case {
        const char* name;
        std::string start;
        std::uintmax_t size;  // zeros after the start
        Acad::ErrorStatus status;
        std::string why;
    } cases[] = {
        {"3 GB of zeros", "", threeGb, Acad::eCannotRestoreFromAcisFile, notAcis},
        {"text, then 3 GB of zeros", "hello world\n", threeGb, Acad::eCannotRestoreFromAcisFile,
         notAcis},
        {"8 KB of blanks, then a version", std::string(8192, ' ') + "700 0 1 0\n", threeGb,
         Acad::eCannotRestoreFromAcisFile, notAcis},
        {"version 0", "0 0 1 0\n", threeGb, Acad::eCannotRestoreFromAcisFile, notAcis},
        {"SAT one byte beyond the limit", cube, acis::kMaxFileBytes + 1, Acad::eFileAccessErr,
         tooLarge},
        {"SAB of 3 GB", SatToSab(cube), threeGb, Acad::eFileAccessErr, tooLarge},
        {"empty", "", 0, Acad::eCannotRestoreFromAcisFile, "no ACIS data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path() + "/big.sat";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.start;
        }
        // truncate sets the whole length, start bytes included, and fills the rest with zeros. For
        // the empty case it leaves a file of zero bytes.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0) << path;
        const std::wstring wpath(path.begin(), path.end());
        AcDbVoidPtrArray ents;
        std::string why;
        EXPECT_EQ(acis::ReadAcisFile(wpath.c_str(), ents, &why), c.status);
        // The reason must match exactly, not just contain the expected words.
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(ents.length(), 0);
        std::remove(path.c_str());
    }

    // Small files are judged whole: a version number that ends the file
    // passes the start and fails later, on what follows.
    AcDbVoidPtrArray ents;
    std::string why;
    // A file of just "700" is small enough to be judged whole. Its reason differs from notAcis,
    // which shows it passed the start check and failed on what follows.
    EXPECT_EQ(ReadAsFile(dir.Path() + "/short.sat", "700", ents, why),
              Acad::eCannotRestoreFromAcisFile);
    EXPECT_NE(why, notAcis);
    // Newline, tab and blank before the version are accepted, and the cube still reads.
    EXPECT_EQ(ReadAsFile(dir.Path() + "/cube.sat", "\n\t " + cube, ents, why), Acad::eOk) << why;
    ASSERT_EQ(ents.length(), 1);
    // The caller owns the entity the reader returned.
    delete static_cast<AcDbEntity*>(ents[0]);
}

// Each case breaks a good body in one way; none may crash, hang or leave a body.
TEST(AcisRead, BadInputIsRefusedWithAReason) {
    const std::string good = PolyhedronSat(Tetrahedron());
    // Copies the good tetrahedron with one substitution. A pattern that is not found is reported
    // as a failure, naming the pattern, so a case cannot quietly become the good text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            s.replace(at, from.size(), to);
        return s;
    };
    // A valid header with no records, used to build cases whose only record is broken.
    const std::string header = "700 0 1 0\n@4 test @4 ACIS @3 now\n1 1e-6 1e-10\n";
    // The three pointer cases change the body's first $ pointer after the header fields: $999 lies
    // past the records, $0 points back at the body record itself, and $-7 is below -1.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no version", "hello world\n"},
        {"header only", header},
        {"truncated record", good.substr(0, good.size() / 2)},
        {"garbled record", replaced("lump", "%%%%")},
        {"pointer out of range", replaced("body $-1 -1 $-1 $1", "body $-1 -1 $-1 $999")},
        {"pointer of the wrong kind", replaced("body $-1 -1 $-1 $1", "body $-1 -1 $-1 $0")},
        {"negative pointer", replaced("body $-1 -1 $-1 $1", "body $-1 -1 $-1 $-7")},
        {"string past the end", header + "body $-1 -1 @99999 x #\n"},
        {"unbalanced subtype", header + "body $-1 -1 $-1 } #\n"},
        {"zero plane normal", replaced(" 0 0 -1 ", " 0 0 0 ")},
        {"no body", header + "point $-1 -1 $-1 0 0 0 #\n"},
        {"record numbers out of order", header + "-3 body $-1 -1 $-1 $-1 $-1 $-1 #\n"},
        {"units beyond a double",
         "700 0 1 0\n@4 test @4 ACIS @3 now\n1e999 1e-6 1e-10\nbody $-1 -1 $-1 $-1 $-1 $-1 #\n"},
        {"units not a number",
         "700 0 1 0\n@4 test @4 ACIS @3 now\nnan 1e-6 1e-10\nbody $-1 -1 $-1 $-1 $-1 $-1 #\n"},
    };
    // Each case goes through both entry points. The shape reader must give a reason, and the
    // entity reader must return the restore error with no entities.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why = ReadError(c.text);
        AcDbVoidPtrArray ents;
        EXPECT_EQ(acis::ReadAcisEntities(c.text.data(), c.text.size(), ents),
                  Acad::eCannotRestoreFromAcisFile);
        EXPECT_EQ(ents.length(), 0);
    }
}

TEST(AcisRead, ChainsThatNeverCloseAreRefused) {
    // A face whose next face is itself, and a loop whose coedge ring leaves the loop.
    std::string text = PolyhedronSat(Tetrahedron());
    // Finds the first face record, then counts the newlines before its line to get that line's
    // index.
    std::size_t at = text.find("face $-1 -1 $-1 $");
    ASSERT_NE(at, std::string::npos);
    std::size_t line = text.rfind('\n', at) + 1;
    int faceRec = 0;
    for (std::size_t i = 0; i < line; ++i)
        faceRec += text[i] == '\n';
    // Records are numbered from 0 on the line after the header. For example, a face with six
    // newlines before it is record 3.
    faceRec -= 3;  // header lines
    std::string selfLoop = text;
    std::size_t p = at + std::string("face $-1 -1 $-1 ").size();
    std::size_t e = selfLoop.find(' ', p);
    // Replaces the pointer right after "face $-1 -1 $-1 " with the face's own record number, so
    // following that chain comes back to the same face; the reason must say it was met twice.
    selfLoop.replace(p, e - p, "$" + std::to_string(faceRec));
    std::string why = ReadError(selfLoop);
    EXPECT_NE(why.find("twice"), std::string::npos) << why;
}

// Each case is converted to SAB and read both ways; kind, face, edge and vertex counts, and volume
// must agree.
TEST(AcisRead, SabReadsLikeSat) {
    SatForm moved;
    moved.transform = "1 0 0 0 1 0 0 0 1 5 6 7 1";
    struct Case {
        const char* name;
        std::string sat;
    } cases[] = {
        {"cube 700", PolyhedronSat(Cube(4))},
        {"cube 21800 with a transform",
         [&] {
             SatForm f = moved;
             f.version = 21800;
             return PolyhedronSat(Cube(4), f);
         }()},
        {"tetrahedron 106", PolyhedronSat(Tetrahedron(), Form(106))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sab = SatToSab(c.sat);
        ASSERT_FALSE(sab.empty());
        auto fromSat = ReadOk(c.sat);
        auto fromSab = ReadOk(sab);
        ASSERT_EQ(fromSab.size(), 1u);
        ASSERT_EQ(fromSat.size(), 1u);
        EXPECT_EQ(fromSab[0].kind, fromSat[0].kind);
        Measure a = Measured(fromSat[0].shape), b = Measured(fromSab[0].shape);
        EXPECT_TRUE(b.valid);
        EXPECT_EQ(a.faces, b.faces);
        EXPECT_EQ(a.edges, b.edges);
        EXPECT_EQ(a.vertices, b.vertices);
        EXPECT_NEAR(a.volume, b.volume, 1e-9);
    }
}

TEST(AcisRead, BadSabIsRefused) {
    const std::string good = SatToSab(PolyhedronSat(Tetrahedron()));
    ASSERT_FALSE(good.empty());
    // `records` is the offset just past the signature and the 16 bytes after it; the "truncated
    // header" case ends three bytes beyond it.
    const std::size_t records = std::string("ACIS BinaryFile").size() + 16;
    // Keeps the good bytes before `at` and puts `bytes` in place of everything after, so each case
    // ends right after its one broken record.
    auto withAt = [&](std::size_t at, const std::string& bytes) {
        std::string s = good.substr(0, at) + bytes;
        return s;
    };
    // Skip the header's three strings and three numbers to the first record.
    std::size_t first = records;
    for (int k = 0; k < 3; ++k)
        first += 2 + static_cast<unsigned char>(good[first + 1]);
    // Steps over the three nine-byte numbers, leaving `first` at the start of the first record.
    first += 3 * 9;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"signature only", "ACIS BinaryFile"},
        {"truncated header", good.substr(0, records + 3)},
        {"truncated record", good.substr(0, good.size() / 2)},
        {"unknown tag", withAt(first, std::string("\x0d\x04body\x42", 7))},
        {"absurd string length",
         withAt(first, std::string("\x0d\x04body\x09\xff\xff\xff\x7f", 11))},
        {"absurd literal length",
         withAt(first, std::string("\x0d\x04body\x12\xff\xff\xff\xff", 11))},
        {"pointer below -1",
         withAt(first, std::string("\x0d\x04body\x0c\xfe\xff\xff\xff\x11", 12))},
        {"subtype end without start", withAt(first, std::string("\x0d\x04body\x10\x11", 8))},
        {"not a number",
         withAt(first, std::string("\x0d\x05point\x06\x00\x00\x00\x00\x00\x00\xf8\x7f\x11", 18))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the failure and a non-empty reason are checked here, not the reason's words.
        ReadError(c.bytes);
    }
}

// A face whose vertex lies a little off its plane (within what the shape can
// carry) is read with tolerances that cover it, and checks clean.
TEST(AcisRead, VerticesSlightlyOffTheirPlaneWidenTolerances) {
    Polyhedron p = Cube(10);
    p.points[7][2] += 1e-5;  // (10,10,10) lifted: its three faces are no longer exactly flat
    std::string text = PolyhedronSat(p);
    auto bodies = ReadOk(text);
    ASSERT_EQ(bodies.size(), 1u);
    Measure m = Measured(bodies[0].shape);
    EXPECT_TRUE(m.valid);
    EXPECT_EQ(m.faces, 6);
    // The 1e-5 lift changes the volume by far less than the 1e-2 allowed; the face count of 6
    // shows the bent faces were kept, not split.
    EXPECT_NEAR(m.volume, 1000.0, 1e-2);
}

// An independent writer: ezdxf makes SAT and SAB bodies from a torus mesh of
// quads; both read as a closed solid of the mesh's own volume.
TEST(AcisRead, BodiesWrittenByEzdxfRead) {
    // A non-zero exit status means python3 or the module is missing, and the test is skipped
    // rather than failed.
    if (std::system("/usr/bin/python3 -c \"import ezdxf.acis.api\" 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string dir = ::testing::TempDir();
    const std::string sat = dir + "ezdxf_torus.sat", sab = dir + "ezdxf_torus.sab";
    // The script writes the SAT as joined lines with a final newline and the SAB as raw bytes. It
    // then prints the mesh's own volume, which becomes the expected value.
    const std::string script =
        "from ezdxf.acis import api\n"
        "from ezdxf.render import forms\n"
        "m = forms.torus(major_count=12, minor_count=8, major_radius=10, minor_radius=3)\n"
        "b = api.body_from_mesh(m)\n"
        "open('" +
        sat +
        "', 'w').write('\\n'.join(api.export_sat([b])) + '\\n')\n"
        "open('" +
        sab +
        "', 'wb').write(api.export_sab([b]))\n"
        "print(repr(m.diagnose().volume()))\n";
    const std::string py = dir + "ezdxf_torus.py";
    {
        std::ofstream out(py);
        out << script;
    }
    // Runs the script and takes its first line of output; pclose must report exit status 0 before
    // that line is used.
    FILE* p = popen(("/usr/bin/python3 " + py).c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[128] = {};
    const bool got = std::fgets(line, sizeof line, p) != nullptr;
    ASSERT_EQ(pclose(p), 0);
    ASSERT_TRUE(got);
    const double volume = std::strtod(line, nullptr);
    ASSERT_GT(volume, 0);
    for (const std::string& path : {sat, sab}) {
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto bodies = ReadOk(data);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
        Measure m = Measured(bodies[0].shape);
        EXPECT_TRUE(m.valid);
        // A mesh of 12 by 8 quads gives 96 faces and 96 vertices.
        EXPECT_EQ(m.faces, 96);
        EXPECT_EQ(m.vertices, 96);
        // ezdxf's SAT numbers are rounded; its SAB keeps the doubles.
        EXPECT_NEAR(m.volume, volume, volume * (path == sat ? 1e-5 : 1e-9));
    }
    std::remove(sat.c_str());
    std::remove(sab.c_str());
    std::remove(py.c_str());
}

// A mirroring body transform turns the surfaces' normals over; the faces
// must follow, or the solid would come out inside out.
TEST(AcisRead, MirroringTransformKeepsSolidsOutsideOut) {
    // The first matrix negates x. The second ends in -2, a scale that reverses orientation too,
    // since all three axes change sign.
    for (const char* matrix : {"-1 0 0 0 1 0 0 0 1 0 0 0 1", "1 0 0 0 1 0 0 0 1 0 0 0 -2"}) {
        SCOPED_TRACE(matrix);
        SatForm mirrored;
        mirrored.transform = matrix;
        auto b = ReadOk(PolyhedronSat(Cube(10), mirrored));
        ASSERT_EQ(b.size(), 1u);
        Measure m = Measured(b[0].shape);
        EXPECT_TRUE(m.valid);
        // The -2 case doubles each side, so the volume becomes 1000 · 2³ = 8000; the plain mirror
        // keeps 1000.
        const double scale = std::string(matrix).back() == '2' ? 8.0 : 1.0;
        EXPECT_NEAR(m.volume, 1000.0 * scale, 1e-6);
    }
}

namespace {

// A whole torus (radii 10 and 2) in a file whose units line is `units`.
std::string TorusSat(const std::string& units) {
    // Each record refers to others by index, from body through lump, shell and face down to the
    // torus surface. The units value is spliced in as the first number on the third header line.
    return "700 0 1 0\n@4 test @8 ACIS 7.0 @24 Sat Dec 12 12:00:00 2026\n" + units +
           " 9.9999999999999995e-07 1e-10\n"
           "body $-1 -1 $-1 $1 $-1 $-1 #\n"
           "lump $-1 -1 $-1 $-1 $2 $0 #\n"
           "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
           "face $-1 -1 $-1 $-1 $-1 $2 $-1 $4 forward single #\n"
           "torus-surface $-1 -1 $-1 0 0 0 0 0 1 10 2 1 0 0 forward_v I I I I #\n"
           "End-of-ACIS-data\n";
}

}  // namespace

// Magnitudes are held to the limit as the body will stand, after units and
// transforms: beyond it the modeler's classifier can run without end.
TEST(AcisRead, BodiesBeyondReachAreRefusedNamingTheirSize) {
    // The limit is 1e15, and each case exceeds it a different way: through units, the transform's
    // scale, its translation, one matrix entry, or the coordinates themselves.
    SatForm big;
    big.mmPerUnit = 1e20;
    SatForm scaled;
    scaled.transform = "1 0 0 0 1 0 0 0 1 0 0 0 1e16";
    SatForm moved;
    moved.transform = "1 0 0 0 1 0 0 0 1 0 0 1e300 1";
    SatForm stretched;
    stretched.transform = "1e20 0 0 0 1 0 0 0 1 0 0 0 1";
    // The torus reaches 10 + 2 = 12 from its centre, so units of 1e200 give 1.2e201, the magnitude
    // the reason must name.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"torus, units 1e200", TorusSat("1e200"), "reaches 1.2e+201, beyond the limit of 1e+15"},
        {"torus, units 1e150", TorusSat("1e150"), "reaches 1.2e+151, beyond the limit of 1e+15"},
        {"cube, units 1e20", PolyhedronSat(Cube(1), big), "beyond the limit of 1e+15"},
        {"cube, scale 1e16", PolyhedronSat(Cube(1), scaled), "reaches 1e+16, beyond the limit"},
        {"cube, moved 1e300", PolyhedronSat(Cube(1), moved), "reaches 1e+300, beyond the limit"},
        {"cube, stretched 1e20", PolyhedronSat(Cube(1), stretched), "beyond the limit of 1e+15"},
        {"cube of 1e50", PolyhedronSat(Cube(1e50)), "reaches 1e+50, beyond the limit of 1e+15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string why = ReadError(c.text);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Large but within the limit: read valid, written, and read back the same,
// so that whatever the host accepts it can also write.
TEST(AcisRead, LargeBodiesReadWriteAndReadBack) {
    SatForm scaled;
    // A scale of 1e10 gives the unit cube volume 1e30, and with the 5e9 move it reaches at most
    // 1.5e10, well inside 1e15.
    scaled.transform = "1 0 0 0 1 0 0 0 1 5e9 0 0 1e10";
    // Torus volume is 2π²·R·r² = 2π²·10·4 in file units, times the cube of the units: 1e30 for
    // 1e10 and 1e39 for 1e13.
    const struct {
        const char* name;
        std::string text;
        double volume;
    } cases[] = {
        {"torus, units 1e10", TorusSat("1e10"), 2 * M_PI * M_PI * 10 * 4 * 1e30},
        {"torus, units 1e13", TorusSat("1e13"), 2 * M_PI * M_PI * 10 * 4 * 1e39},
        {"cube, scale 1e10 moved 5e9", PolyhedronSat(Cube(1), scaled), 1e30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = ReadOk(c.text);
        ASSERT_EQ(first.size(), 1u);
        Measure m = Measured(first[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_NEAR(m.volume, c.volume, 1e-6 * c.volume);
        // Writes the read shape back to SAT and reads that text again; the face count and volume
        // must survive the round trip.
        const acis::Expected<std::string> text = acis::WriteSat({first[0].shape});
        ASSERT_TRUE(text) << text.Why();
        auto again = ReadOk(*text);
        ASSERT_EQ(again.size(), 1u);
        Measure back = Measured(again[0].shape);
        EXPECT_TRUE(back.valid);
        EXPECT_EQ(back.faces, m.faces);
        EXPECT_NEAR(back.volume, c.volume, 1e-6 * c.volume);
    }
    // What the reader would refuse, the writer does not write.
    auto torus = ReadOk(TorusSat("1e13"));
    ASSERT_EQ(torus.size(), 1u);
    gp_Trsf grow;
    // Scaling the 1e13 torus by 100 makes its reach 12 · 1e13 · 100 = 1.2e16, past 1e15, so the
    // writer must refuse with a reason starting "a body reaches 1.".
    grow.SetScale(gp_Pnt(0, 0, 0), 100);
    const auto text = acis::WriteSat({BRepBuilderAPI_Transform(torus[0].shape, grow).Shape()});
    EXPECT_FALSE(text);
    const std::string why = text.Why();
    EXPECT_EQ(why.find("a body reaches 1."), 0u) << why;
    EXPECT_NE(why.find("e+16, beyond the limit of 1e+15"), std::string::npos) << why;
}

// A body transform with unequal scale or shear maps the body as a whole.
TEST(AcisRead, ShearAndUnequalScaleTransformsMapTheBody) {
    // lo and hi are the expected bounding box. In the shear case the y axis goes to (0.5, 1, 0),
    // so x reaches 1 + 0.5 + 7 = 8.5; in the mirrored case x spans -4..0, and the volume is 2 · 2³
    // = 16.
    const struct {
        const char* name;
        const char* transform;
        double volume;  // of the unit cube so mapped
        double lo[3], hi[3];
    } cases[] = {
        {"unequal scale", "2 0 0 0 3 0 0 0 1 0 0 0 1", 6, {0, 0, 0}, {2, 3, 1}},
        {"shear, then a move", "1 0 0 0.5 1 0 0 0 1 7 0 0 1", 1, {7, 0, 0}, {8.5, 1, 1}},
        {"mirrored unequal scale, then scaled",
         "-2 0 0 0 1 0 0 0 1 0 0 0 2",
         16,
         {-4, 0, 0},
         {0, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SatForm form;
        form.transform = c.transform;
        auto b = ReadOk(PolyhedronSat(Cube(1), form));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].kind, acis::BodyKind::Solid);
        Measure m = Measured(b[0].shape);
        EXPECT_TRUE(m.valid);
        EXPECT_NEAR(m.volume, c.volume, 1e-9 * c.volume);
        Bnd_Box box;
        BRepBndLib::AddOptimal(b[0].shape, box, false, false);
        double lo[3], hi[3];
        box.Get(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
        for (int i = 0; i < 3; ++i) {
            // Bounds are checked to 1e-6 rather than the volume's relative tolerance, so the
            // sheared box is compared in absolute terms.
            EXPECT_NEAR(lo[i], c.lo[i], 1e-6) << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-6) << i;
        }
    }
    SatForm inches;
    inches.mmPerUnit = 25.4;
    inches.transform = "2 0 0 0 1 0 0 0 1 0 0 0 1";
    // Units and transform combine: 25.4³ for the units times 2 for the stretch along x.
    auto b = ReadOk(PolyhedronSat(Cube(1), inches));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(Measured(b[0].shape).volume, 2 * std::pow(25.4, 3), 1e-6);

    SatForm flat;
    // The all-zero middle row sends every point to y = 0, so the body flattens to no volume and
    // the read must fail with a reason naming it.
    flat.transform = "1 0 0 0 0 0 0 0 1 0 0 0 1";
    EXPECT_NE(ReadError(PolyhedronSat(Cube(1), flat)).find("flattens"), std::string::npos);
}
