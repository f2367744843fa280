// One pen stroke of 2000 pixels across a 4096 x 4096 painting at diameters
// of 20, 100 and 400 pixels (each pen up to its own largest size, which the
// "diameter" counter reports), on every core: strokes per second. The peer
// is libmypaint's default brush over the same path at the same diameter,
// when its development package is installed (the benchmark alone links it).
// The airbrush and the clone brush, which lay transit coverage as the pens
// do, are timed beside them (up to their largest size of 150 pixels), and so
// are the gloop pen's gel dabs (150 pixels at most) and the glitter tool's
// flakes (140 pixels at most).
#include "BrushStrokeBench.h"
#include "brushes/CAirBrushNew.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
#include <algorithm>

namespace {

using namespace brushbench;

// Strokes of the tool, each on a fresh layer made outside the timing; the
// tool's diameter at full pressure goes into the counters.
void PenStrokes(benchmark::State& state, CToolBase& tool, CStrokeBench& bench)
{
    if (!bench.Ready(state))
        return;
    const int64_t strokes = bench.Strokes(state, tool);
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["diameter"] = tool.ToolPixelSize(At(0));
}

void PenStrokes(benchmark::State& state, CToolBase& tool)
{
    CStrokeBench bench;
    PenStrokes(state, tool, bench);
}

void InkPenStroke(benchmark::State& state)
{
    CInkPen pen;
    pen.m_rSize = std::min(1.0f, (float(state.range(0)) - 0.5f) / 149.5f);
    pen.m_rSmoothing = 0;
    PenStrokes(state, pen);
}
BENCHMARK(InkPenStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void FeltPenStroke(benchmark::State& state)
{
    CPenNew pen;
    pen.m_rSize = std::min(1.0f, float(state.range(0)) / 50 - 0.01f);
    PenStrokes(state, pen);
}
BENCHMARK(FeltPenStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void PencilStroke(benchmark::State& state)
{
    CPencilNew pencil;
    pencil.m_rSize = std::clamp((float(state.range(0)) / 3 - 2.3f) / 6, 0.1f, 1.0f);
    PenStrokes(state, pencil);
}
BENCHMARK(PencilStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrecisePencilStroke(benchmark::State& state)
{
    CPencilNew pencil;
    pencil.m_fPrecise = 1;
    pencil.m_rSize = std::clamp((float(state.range(0)) - 2) / 6, 0.0f, 1.0f);
    PenStrokes(state, pencil);
}
BENCHMARK(PrecisePencilStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

// The airbrush and the clone brush spray alike; the clone brush copies the
// painting from 600 pixels above the stroke at pen-up.
float SprayBrushSize(benchmark::State& state) { return std::min(1.0f, (float(state.range(0)) - 1) / 149); }

void AirBrushStroke(benchmark::State& state)
{
    CAirBrushNew brush;
    brush.m_rSize = SprayBrushSize(state);
    PenStrokes(state, brush);
}
BENCHMARK(AirBrushStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void CloneBrushStroke(benchmark::State& state)
{
    CStrokeBench bench;
    CCloneBrush brush;
    brush.m_rSize = SprayBrushSize(state);
    brush.m_pSource = &bench.Canvas();
    brush.m_ptSource = gCPoint{int32_t(kFirstX), int32_t(kY) - 600};
    brush.m_ptAnchor = gCPoint{int32_t(kFirstX), int32_t(kY)};
    PenStrokes(state, brush, bench);
}
BENCHMARK(CloneBrushStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void GloopPenStroke(benchmark::State& state)
{
    CGloopPen pen;
    pen.m_rSize = SprayBrushSize(state);
    PenStrokes(state, pen);
}
BENCHMARK(GloopPenStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

// Full weight: the densest spray of flakes of the largest size.
void GlitterStroke(benchmark::State& state)
{
    CGlitterGun gun;
    gun.m_rSize = std::clamp((float(state.range(0)) - 5) / 135, 0.0f, 1.0f);
    gun.m_rWeight = 1;
    gun.m_rFlakeSize = 1;
    gun.m_nFlakeShape = CGlitterGun::kMixed;
    PenStrokes(state, gun);
}
BENCHMARK(GlitterStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
void PeerMyPaintStroke(benchmark::State& state)
{
    int64_t events = 0;
    const int64_t strokes = PeerStrokes(state, float(state.range(0)), events);
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
}
BENCHMARK(PeerMyPaintStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
