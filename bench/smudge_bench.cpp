// One palette knife stroke of 2000 pixels across a 4096 x 4096 painting, at
// knife sizes of 20, 100 and 400 pixels, on every core, over a band of wet
// paint: strokes per second and disc cells per second, for the blade (knife
// type 0) and the smudge engine's soft, blur and mix master blends. The
// engine's discs stop at 150 pixels and the blade's at 120, so the 400
// pixel runs paint at those limits. The peer is libmypaint's default brush
// with its smudge setting raised, over the same path at the same diameters,
// when its development package is installed (the benchmark alone links it).
#include "BrushStrokeBench.h"
#include "brushes/CPaletteKnifeNew.h"
#include <algorithm>

namespace {

using namespace brushbench;

void KnifeStroke(benchmark::State& state)
{
    const int32_t type = int32_t(state.range(0));
    const float diameter = float(state.range(1));
    CStrokeBench bench;
    if (!bench.Ready(state))
        return;
    CPaletteKnifeNew knife;
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
    knife.SetLocalToolProperty(CPaletteKnifeNew::kPropPaintLoad, 0.6f);
    const float low = knife.SizeLowLimit(), high = knife.SizeHighLimit();
    const float used = std::clamp(diameter, low, high);
    knife.SetToolSize((used - low) / (high - low));
    const int64_t strokes = bench.Strokes(state, knife, PaintWetBand);
    state.counters["diameter"] = used;
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
    state.counters["cells"] = benchmark::Counter(double(strokes) * kStrokeLength * used, benchmark::Counter::kIsRate);
}
BENCHMARK(KnifeStroke)
    ->ArgsProduct({{0, 2, 3, 4}, {20, 100, 400}})
    ->ArgNames({"type", "size"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush with full smudge along the same path at the
// same diameter, on a fixed tiled surface of the same size painted with the
// same stripes first.
void PeerMyPaintSmudge(benchmark::State& state)
{
    const float diameter = float(state.range(0));
    const CPeerMyPaint peer(diameter, kSide);
    for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; y += 24)
        for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kStrokeLength) + kBand; x += 24)
            mypaint_surface_draw_dab(peer.Surface(), float(x), float(y), 16, DarkStripeAt(x, y) ? 0.8f : 0.1f, 0.2f,
                                     0.5f, 1, 1, 1, 1, 0, 0, 0);
    mypaint_brush_set_base_value(peer.Brush(), MYPAINT_BRUSH_SETTING_SMUDGE, 1.0f);
    int64_t events = 0;
    const int64_t strokes = PeerStrokesWith(state, peer, events);
    state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
}
BENCHMARK(PeerMyPaintSmudge)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace
