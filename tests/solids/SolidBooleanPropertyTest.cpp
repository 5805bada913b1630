// The solid booleans on pairs they were not written for: the corpus's solids
// and the primitives, turned and placed at random (a fixed seed, so every run
// meets the same pairs). Whatever the pair, the volumes agree with each other
// (A + B = A u B + A n B, A - B = A - A n B), a solid minus itself is nothing,
// and a failure is a status, never a crash.
#include "SolidFixture.h"
#include "SolidTestUtil.h"

#include "BodyProbe.h"
#include "Corpus.h"
#include "ModelSpace.h"
#include "Pieces.h"
#include "dbbody.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace solidtest;

namespace {

// Reals from the generator's raw words: the same on every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_gen(seed) {}
    double Real(double lo, double hi) { return lo + (hi - lo) * (m_gen() >> 8) / 16777216.0; }
    int Index(int count) { return static_cast<int>(m_gen() % static_cast<std::uint32_t>(count)); }
    // A point of the box, its coordinates drawn in order (the arguments of
    // one call would be drawn in an order of the compiler's choosing).
    AcGePoint3d Point(const AcGePoint3d& lo, const AcGePoint3d& hi) {
        AcGePoint3d p;
        for (unsigned i = 0; i < 3; ++i)
            p[i] = Real(lo[i], hi[i]);
        return p;
    }

private:
    std::mt19937 m_gen;
};

struct Extent {
    AcGePoint3d lo, hi;
    AcGePoint3d Centre() const { return lo + (hi - lo) / 2; }
    double Diagonal() const { return (hi - lo).length(); }
};

Extent ExtentOf(const AcDb3dSolid& solid) {
    AcDbExtents ext;
    EXPECT_EQ(Acad::eOk, solid.getGeomExtents(ext));
    return {ext.minPoint(), ext.maxPoint()};
}

std::unique_ptr<AcDb3dSolid> Clone(const AcDb3dSolid& solid) {
    return std::unique_ptr<AcDb3dSolid>(AcDb3dSolid::cast(solid.clone()));
}

double Volume(const AcDb3dSolid& solid) {
    if (solid.isNull())
        return 0;
    return bodyprobe::Volume(solid.body(), 1e-6);
}

// A primitive of about the given size, centred at the origin.
using Maker = std::function<Acad::ErrorStatus(AcDb3dSolid&, Dice&, double)>;

const struct {
    const char* name;
    Maker make;
} kPrimitives[] = {
    {"box",
     [](AcDb3dSolid& s, Dice& d, double size) {
         const AcGePoint3d p = d.Point({0.2, 0.2, 0.2}, {1, 1, 1});
         return s.createBox(size * p.x, size * p.y, size * p.z);
     }},
    {"sphere",
     [](AcDb3dSolid& s, Dice& d, double size) { return s.createSphere(size * d.Real(0.1, 0.5)); }},
    // A cone, a cylinder or an elliptical frustum, by what the dice say.
    {"frustum",
     [](AcDb3dSolid& s, Dice& d, double size) {
         const double rx = size * d.Real(0.1, 0.5), ry = rx * d.Real(0.5, 1.5);
         const double tops[] = {0, rx, rx * d.Real(0.1, 0.9)};
         const double height = size * d.Real(0.2, 1);
         return s.createFrustum(height, rx, ry, tops[d.Index(3)]);
     }},
    {"torus",
     [](AcDb3dSolid& s, Dice& d, double size) {
         const double major = size * d.Real(0.2, 0.5);
         return s.createTorus(major, major * d.Real(0.1, 0.6));
     }},
    {"wedge",
     [](AcDb3dSolid& s, Dice& d, double size) {
         const AcGePoint3d p = d.Point({0.2, 0.2, 0.2}, {1, 1, 1});
         return s.createWedge(size * p.x, size * p.y, size * p.z);
     }},
};

// SAT files and drawings of the corpus that carry 3D solids.
const char* const kCorpusFiles[] = {
    "acis/ezdxf__cube777.sat",  "acis/inventorloader__Dice.sat", "acis/meshkit__threeholecube.sat",
    "acis/ezdxf__3dsolids.dxf", "dxf/ezdxf__torus_r2000.dxf",
};

struct CorpusSolid {
    std::string file;
    std::unique_ptr<AcDb3dSolid> solid;
};

// Which quarter of the cases a test runs: four tests of a few seconds each.
class SolidBooleanProperty : public SolidHostTest, public testing::WithParamInterface<int> {
protected:
    // The 3D solids of the corpus files that are present, each moved to be
    // centred at the origin.
    std::vector<CorpusSolid> CorpusSolids() {
        std::vector<CorpusSolid> solids;
        for (const char* file : kCorpusFiles) {
            const std::filesystem::path path = corpus::Path(file);
            if (!std::filesystem::exists(path))
                continue;
            SCOPED_TRACE(file);
            const size_t before = solids.size();
            if (path.extension() == ".sat") {
                testsupport::Pieces pieces;
                EXPECT_EQ(Acad::eOk, AcDbBody::acisIn(path.wstring().c_str(), pieces.items));
                for (int i = 0; i < pieces.length(); ++i)
                    if (auto* solid = AcDb3dSolid::cast(pieces.at(i)))
                        solids.push_back({file, Clone(*solid)});
            } else {
                AcDbDatabase drawing(true, false);
                EXPECT_EQ(Acad::eOk, drawing.dxfIn(path.wstring().c_str()));
                for (const AcDbObjectId& id : testsupport::ModelSpaceIds(&drawing)) {
                    AcDb3dSolid* solid = nullptr;
                    if (acdbOpenObject(solid, id, AcDb::kForRead) != Acad::eOk)
                        continue;
                    solids.push_back({file, Clone(*solid)});
                    solid->close();
                }
            }
            EXPECT_LT(before, solids.size()) << "no 3D solid read";
        }
        for (CorpusSolid& c : solids) {
            const AcGePoint3d centre = ExtentOf(*c.solid).Centre();
            MoveBy(*c.solid, -centre.x, -centre.y, -centre.z);
        }
        return solids;
    }
};

// One operand of a case, a primitive or a corpus solid as often: the one
// made at the size, the other scaled to it; then turned about a random axis
// and moved to `at`.
std::unique_ptr<AcDb3dSolid> Operand(const std::vector<CorpusSolid>& corpus, Dice& dice,
                                     double size, const AcGePoint3d& at, std::string& name) {
    const int primitives = static_cast<int>(sizeof kPrimitives / sizeof kPrimitives[0]);
    std::unique_ptr<AcDb3dSolid> solid;
    if (corpus.empty() || dice.Index(2) == 0) {
        const int pick = dice.Index(primitives);
        name = kPrimitives[pick].name;
        solid = std::make_unique<AcDb3dSolid>();
        EXPECT_EQ(Acad::eOk, kPrimitives[pick].make(*solid, dice, size)) << name;
    } else {
        const int pick = dice.Index(static_cast<int>(corpus.size()));
        name = corpus[pick].file + " #" + std::to_string(pick);
        solid = Clone(*corpus[pick].solid);
        const double scale = size / ExtentOf(*solid).Diagonal();
        EXPECT_EQ(Acad::eOk, solid->transformBy(AcGeMatrix3d::scaling(scale)));
    }
    const AcGeVector3d axis = dice.Point({-1, -1, 1}, {1, 1, 3}) - AcGePoint3d::kOrigin;
    EXPECT_EQ(Acad::eOk,
              solid->transformBy(AcGeMatrix3d::rotation(dice.Real(0, 6.283), axis.normal())));
    EXPECT_EQ(Acad::eOk, solid->transformBy(AcGeMatrix3d::translation(at - AcGePoint3d::kOrigin)));
    return solid;
}

// Runs the operation on copies: the result's volume (0 when nothing is
// left), or a negative one when the host refuses the pair, as it does when
// its modeller gets the pair wrong; a refusal leaves both copies as they were.
double Combined(const AcDb3dSolid& a, const AcDb3dSolid& b, AcDb::BoolOperType op,
                std::unique_ptr<AcDb3dSolid>* result = nullptr) {
    auto left = Clone(a), right = Clone(b);
    const Acad::ErrorStatus es = left->booleanOper(op, right.get());
    if (es == Acad::eGeneralModelingFailure) {
        EXPECT_NEAR(Volume(a), Volume(*left), 1e-9 * Volume(a)) << "operation " << op;
        EXPECT_NEAR(Volume(b), Volume(*right), 1e-9 * Volume(b)) << "operation " << op;
        return -1;
    }
    EXPECT_EQ(Acad::eOk, es) << "operation " << op;
    EXPECT_TRUE(right->isNull()) << "the operand's body went into the result";
    const double volume = Volume(*left);
    if (result != nullptr)
        *result = std::move(left);
    return volume;
}

// Among the seed's pairs: two tori slid half a width apart, whose union the
// clean-up once turned inside out, and the corpus's torus with a wedge,
// which the modeller gets wrong and the host refuses. A new seed loses them.
TEST_P(SolidBooleanProperty, VolumesAgreeOnRandomPairs) {
    const std::vector<CorpusSolid> corpus = CorpusSolids();
    Dice dice(20260);
    const int kCases = 2, first = GetParam() * kCases;
    int refused = 0;
    for (int n = 0; n < first + kCases; ++n) {
        std::string nameA, nameB;
        const double size = dice.Real(1, 100);
        auto a = Operand(corpus, dice, size, AcGePoint3d::kOrigin, nameA);
        const Extent box = ExtentOf(*a);
        std::unique_ptr<AcDb3dSolid> b;
        if (n % 4 == 3) {
            // A copy of A slid by half its width along an axis: faces that
            // lie on one another.
            const int axis = dice.Index(3);
            double shift[3] = {0, 0, 0};
            shift[axis] = (box.hi[axis] - box.lo[axis]) / 2;
            b = Clone(*a);
            MoveBy(*b, shift[0], shift[1], shift[2]);
            nameB = nameA + " slid along axis " + std::to_string(axis);
        } else {
            // B's centre somewhere in A's box, often overlapping it, sometimes not.
            const AcGePoint3d at = dice.Point(box.lo, box.hi);
            b = Operand(corpus, dice, size * dice.Real(0.3, 1.2), at, nameB);
        }
        // The cases before this quarter's are made only for the dice's sake.
        if (n < first)
            continue;
        SCOPED_TRACE(testing::Message() << "case " << n << ": " << nameA << " and " << nameB);

        const double va = Volume(*a), vb = Volume(*b);
        ASSERT_GT(va, 0);
        ASSERT_GT(vb, 0);
        std::unique_ptr<AcDb3dSolid> united;
        const double common = Combined(*a, *b, AcDb::kBoolIntersect);
        const double both = Combined(*a, *b, AcDb::kBoolUnite, &united);
        const double rest = Combined(*a, *b, AcDb::kBoolSubtract);
        if (common < 0 || both < 0 || rest < 0) {
            ++refused;
            continue;
        }
        const double tol = 1e-5 * (va + vb);
        EXPECT_NEAR(va + vb, both + common, tol);
        EXPECT_NEAR(va - common, rest, tol);
        EXPECT_LE(common, std::min(va, vb) + tol);

        // The union's faces merged: the same volume, a valid body.
        ASSERT_FALSE(united->isNull());
        EXPECT_EQ(Acad::eOk, united->cleanBody());
        bodyprobe::Measure m;
        ASSERT_TRUE(bodyprobe::Probe(united->body(), m));
        EXPECT_TRUE(m.valid);
        EXPECT_NEAR(both, Volume(*united), tol);

        // A solid minus (a copy of) itself: nothing at all.
        auto self = Clone(*a);
        EXPECT_EQ(Acad::eOk, a->booleanOper(AcDb::kBoolSubtract, self.get()));
        EXPECT_TRUE(a->isNull()) << "left " << Volume(*a) << " of " << va;
    }
    // The modeller's gaps are few: a host that refused every pair would pass
    // the rest of the test.
    EXPECT_LT(refused, kCases);
}

INSTANTIATE_TEST_SUITE_P(Quarters, SolidBooleanProperty, testing::Values(0, 1, 2, 3));

}  // namespace
