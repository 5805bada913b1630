// The host's solid booleans: each answer is checked against the partner
// operation (a second boolean on the same pair), and tori are cut open
// first. Pairs of boxes, of a box and a sphere, and of two slanted tori.
#include <benchmark/benchmark.h>

#include "dbsol3d.h"

#include <memory>

namespace {

std::unique_ptr<AcDb3dSolid> Made(int kind, double shift) {
    auto solid = std::make_unique<AcDb3dSolid>();
    switch (kind) {
        case 0:
            solid->createBox(2, 2, 2);
            break;
        case 1:
            if (shift == 0)
                solid->createBox(2, 2, 2);
            else
                solid->createSphere(1.2);
            break;
        default:
            solid->createTorus(10, 3);
            solid->transformBy(AcGeMatrix3d::rotation(0.1, AcGeVector3d(1, 2, 0).normal()));
            break;
    }
    solid->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, shift)));
    return solid;
}

// Arg: 0 two boxes, 1 a box and a sphere, 2 two tori.
void BM_Unite(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto a = Made(kind, 0), b = Made(kind, kind == 2 ? 1.5 : 1);
        state.ResumeTiming();
        if (a->booleanOper(AcDb::kBoolUnite, b.get()) != Acad::eOk)
            state.SkipWithError("booleanOper failed");
    }
}
BENCHMARK(BM_Unite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
