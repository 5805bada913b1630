// Curved bodies as modelers write them (no parameter curves, faces that go
// round their surface without a seam, poles without edges) build into shapes
// that pass the modeler's check without its repair; a body that cannot be
// mended says what failed.
#include "AcisFixtures.h"
#include "CallSite.h"

#include "acdbhostacis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace acistest;

namespace {

std::string Num(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// A circle about the z axis at height z, counter-clockwise seen from above,
// its vertex at angle 0.
Brep::Edge Circle(int vertex, double r, double z) {
    return {vertex, vertex, "ellipse-curve", "0 0 " + Num(z) + " 0 0 1 " + Num(r) + " 0 0 1 I I"};
}

Brep::Face Plane(double z, bool up, std::vector<std::vector<Brep::Coedge>> loops) {
    return {"plane-surface",
            "0 0 " + Num(z) + (up ? " 0 0 1" : " 0 0 -1") + " 1 0 0 forward_v I I I I", false,
            loops};
}

// Bodies of revolution about z, each face stated the way ACIS does: a face
// going round its surface has no seam, a cone's apex and a sphere's pole no
// edge.
Brep Tube(double R, double r, double h) {
    Brep b;
    b.points = {{R, 0, 0}, {R, 0, h}, {r, 0, 0}, {r, 0, h}};
    b.edges = {Circle(0, R, 0), Circle(1, R, h), Circle(2, r, 0), Circle(3, r, h)};
    const std::string cyl = " 1 I I 0 1 ";
    b.faces = {
        {"cone-surface",
         "0 0 0 0 0 1 " + Num(R) + " 0 0" + cyl + Num(R) + " forward I I I I",
         false,
         {{{0, false}}, {{1, true}}}},
        {"cone-surface",
         "0 0 0 0 0 1 " + Num(r) + " 0 0" + cyl + Num(r) + " forward I I I I",
         true,
         {{{2, true}}, {{3, false}}}},
        Plane(h, true, {{{1, false}}, {{3, true}}}),
        Plane(0, false, {{{0, true}}, {{2, false}}}),
    };
    return b;
}

Brep Cone(double R, double h) {
    Brep b;
    b.points = {{R, 0, 0}};
    b.edges = {Circle(0, R, 0)};
    const double k = -R / h, c = 1 / std::sqrt(1 + k * k);
    b.faces = {
        {"cone-surface",
         "0 0 0 0 0 1 " + Num(R) + " 0 0 1 I I " + Num(k * c) + " " + Num(c) + " " + Num(R) +
             " forward I I I I",
         false,
         {{{0, false}}}},
        Plane(0, false, {{{0, true}}}),
    };
    return b;
}

Brep Hemisphere(double R) {
    Brep b;
    b.points = {{R, 0, 0}};
    b.edges = {Circle(0, R, 0)};
    b.faces = {
        {"sphere-surface",
         "0 0 0 " + Num(R) + " 1 0 0 0 0 1 forward_v I I I I",
         false,
         {{{0, false}}}},
        Plane(0, false, {{{0, true}}}),
    };
    return b;
}

// The outer half of a torus's tube, closed by the cylinder through its
// top and bottom circles.
Brep HalfTorus(double R, double r) {
    Brep b;
    b.points = {{R, 0, -r}, {R, 0, r}};
    b.edges = {Circle(0, R, -r), Circle(1, R, r)};
    b.faces = {
        {"torus-surface",
         "0 0 0 0 0 1 " + Num(R) + " " + Num(r) + " 1 0 0 forward_v I I I I",
         false,
         {{{0, false}}, {{1, true}}}},
        {"cone-surface",
         "0 0 " + Num(-r) + " 0 0 1 " + Num(R) + " 0 0 1 I I 0 1 " + Num(R) + " forward I I I I",
         true,
         {{{0, true}}, {{1, false}}}},
    };
    return b;
}

struct SoundCase {
    const char* name;
    std::string text;
    double volume;
};

}  // namespace

namespace {

// Read closed, of its volume, and built sound as it stands: neither checked
// nor repaired.
void ExpectSoundSolid(const SoundCase& c, testsupport::CallSite at = {}) {
    TRACE_CALL_SITE(at);
    SCOPED_TRACE(c.name);
    const auto read = acis::ReadAcisShapes(c.text.data(), c.text.size());
    ASSERT_TRUE(read) << read.Why();
    const std::vector<acis::BodyShape>& bodies = *read;
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].kind, acis::BodyKind::Solid);
    EXPECT_FALSE(bodies[0].stats.checked);
    EXPECT_FALSE(bodies[0].stats.repaired);
    const Measure m = Measured(bodies[0].shape);
    EXPECT_TRUE(m.valid);
    EXPECT_NEAR(m.volume, c.volume, c.volume * 1e-6);
}

}  // namespace

TEST(AcisSeams, BodiesOfRevolutionReadClosedWithoutTheRepair) {
    const double pi = M_PI;
    const SoundCase cases[] = {
        {"cylinder with a hole", BrepSat(Tube(5, 2, 4)), pi * (25 - 4) * 4},
        {"cone", BrepSat(Cone(3, 4)), pi * 9 * 4 / 3},
        {"sphere", BrepSat(Hemisphere(2)), 2.0 / 3 * pi * 8},
        {"torus", BrepSat(HalfTorus(6, 2)), pi * pi * 4 * 6 + 4.0 / 3 * pi * 8},
    };
    for (const SoundCase& c : cases)
        ExpectSoundSolid(c);
}

TEST(AcisSeams, HoledBlocksReadClosedWithoutTheRepair) {
    HoledBlock one;
    one.size = {20, 20, 10};
    one.holes = {{10, 10, 3, 3}};
    HoledBlock cones;
    cones.size = {30, 10, 5};
    cones.holes = {{5, 5, 1, 3}, {15, 5, 3, 1}, {25, 5, 2, 2}};
    HoledBlock halves = cones;
    halves.halves = true;
    const HoledBlock grid = HoleGrid(12, 10, true);
    ASSERT_GE(grid.holes.size(), 100u);
    const SoundCase cases[] = {
        {"one cylindrical hole", BrepSat(HoledBlockBrep(one)), one.Volume()},
        {"cones both ways and a cylinder", BrepSat(HoledBlockBrep(cones)), cones.Volume()},
        {"holes in two halves", BrepSat(HoledBlockBrep(halves)), halves.Volume()},
        {"120 holes", BrepSat(HoledBlockBrep(grid)), grid.Volume()},
    };
    for (const SoundCase& c : cases)
        ExpectSoundSolid(c);
}

// Holes that overlap leave the block's top and bottom faces with wires that
// cross; with a side face missing the block is a sheet, which the modeler
// checks, and no repair can part the wires.
TEST(AcisSeams, ABodyTheRepairCannotMendNamesWhatFailed) {
    HoledBlock b;
    b.size = {20, 20, 10};
    b.holes = {{8, 10, 3, 3}, {12, 10, 3, 3}};
    Brep brep = HoledBlockBrep(b);
    brep.faces.erase(brep.faces.begin());
    const std::string text = BrepSat(brep);
    const auto read = acis::ReadAcisShapes(text.data(), text.size());
    std::vector<acis::BodyShape> bodies = read ? *read : std::vector<acis::BodyShape>();
    const std::string error = read.Why();
    EXPECT_FALSE(bool(read));
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(error.rfind("body is not a valid shape: ", 0), 0u) << error;
    EXPECT_NE(error.find("2 faces with badly nested wires"), std::string::npos) << error;
}
