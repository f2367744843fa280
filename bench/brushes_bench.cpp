// One stroke of 2000 pixels across a 4096 x 4096 painting with the crayon,
// the eraser, the paint tube and the paint roller, at diameters of 20, 100
// and 400 pixels (or the brush's largest, when smaller), on every core:
// strokes per second. The peer is libmypaint's default brush over the same
// path at the same diameters, when its development package is installed
// (the benchmark alone links it); its rows at 75 and 100 pixels match the
// crayon's and tube's largest and the eraser's largest.
#include "BrushStrokeBench.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "cells/CPaintCell.h"
#include <algorithm>
#include <type_traits>

namespace {

using namespace brushbench;

// The tool size that gives a brush the diameter at full pressure, within
// its range: pixel size = low + span x size.
float SizeFor(float diameter, float low, float span) { return std::clamp((diameter - low) / span, 0.0f, 1.0f); }

template <class TBrush> void Setup(TBrush& brush, float diameter);
template <> void Setup(CCrayonNew& b, float d) { b.SetToolSize(SizeFor(d, 2.5f, 72.5f)); }
template <> void Setup(CEraserNew& b, float d) { b.SetToolSize(SizeFor(d, 1.99f, 99)); }
template <> void Setup(CTubeNew& b, float d) { b.SetToolSize(SizeFor(d, 4, 71)); }
template <> void Setup(CPaintRoller& b, float d) { b.SetToolSize(SizeFor(d, 3, 397)); }

// The paint the eraser takes away: a band over the whole path.
void PaintUnderEraser(CLayer& layer, CPaintCellNav&)
{
    const gCRect band{int32_t(kFirstX) - 250, int32_t(kY) - 250, int32_t(kFirstX + kStrokeLength) + 250,
                      int32_t(kY) + 250};
    CPaintCellNav(&layer.m_Cells, &band).Fill(CPaintCell{0xFF406080u, 2000, 0x41, 0});
}

template <class TBrush> void BrushStroke(benchmark::State& state)
{
    CStrokeBench bench;
    if (!bench.Ready(state))
        return;
    TBrush brush;
    Setup(brush, float(state.range(0)));
    const CStrokeBench::FPrepare prepare = std::is_same_v<TBrush, CEraserNew> ? PaintUnderEraser : nullptr;
    const int64_t strokes = bench.Strokes(state, brush, prepare);
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["diameter"] = brush.ToolPixelSize(At(0));
}
BENCHMARK_TEMPLATE(BrushStroke, CCrayonNew)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BrushStroke, CEraserNew)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BrushStroke, CTubeNew)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BrushStroke, CPaintRoller)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
void PeerMyPaintStroke(benchmark::State& state)
{
    int64_t events = 0;
    const int64_t strokes = PeerStrokes(state, float(state.range(0)), events);
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["diameter"] = float(state.range(0));
}
BENCHMARK(PeerMyPaintStroke)->Arg(20)->Arg(75)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
