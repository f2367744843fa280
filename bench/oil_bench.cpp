// One oil stroke of 2000 pixels across a 4096 x 4096 painting, at head sizes
// of 20, 100 and 400 pixels, on every core: segments and covered cells per
// second. The peer is libmypaint's default brush over the same path at the
// same diameters, pen events per second, when its development package is
// installed (the benchmark alone links it).
#include "BrushStrokeBench.h"
#include "brushes/COilPaintNew.h"

namespace {

using namespace brushbench;

// The oil brush, counting the segments it renders.
class CCountingOil : public COilPaintNew {
public:
    int RenderSegment(CLayerNavs* pNavs, gCRect& rect) override
    {
        ++m_nSegments;
        return COilPaintNew::RenderSegment(pNavs, rect);
    }
    int64_t m_nSegments = 0;
};

void OilStroke(benchmark::State& state)
{
    const float diameter = float(state.range(0));
    CStrokeBench bench;
    if (!bench.Ready(state))
        return;
    CCountingOil brush;
    // Full pressure: 1.6 + 94.72 x size pixels; full size from the start.
    brush.SetToolSize((diameter - 1.6f) / (118.4f * 0.8f));
    brush.m_fFullSizeStart = 1;
    brush.m_rPaintLoad = 1.0f;
    const int64_t strokes = bench.Strokes(state, brush);
    state.counters["segments"] = benchmark::Counter(double(brush.m_nSegments), benchmark::Counter::kIsRate);
    state.counters["cells"] =
        benchmark::Counter(double(strokes) * kStrokeLength * diameter, benchmark::Counter::kIsRate);
}
BENCHMARK(OilStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
void PeerMyPaintStroke(benchmark::State& state)
{
    int64_t events = 0;
    PeerStrokes(state, float(state.range(0)), events);
    state.counters["events"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}
BENCHMARK(PeerMyPaintStroke)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
