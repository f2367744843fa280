// One palette knife stroke along the brush benchmarks' path across a 4096 x
// 4096 painting over a band of wet paint, sized to paint 20, 100 and 400
// pixels (or its largest), on one core and on every core: strokes per
// second, for the blade (knife type 0) and the smudge engine's soft, blur
// and mix master blends. The peer, on one thread at the same painted
// diameters, is libmypaint's default brush smudging over the same stripes,
// when its development package is installed (the benchmark alone links it).
#include "BrushStrokeBench.h"
#include "brushes/CPaletteKnifeNew.h"

namespace {

using namespace brushbench;

template <int kType>
std::unique_ptr<CToolBase> Knife(float rSize, CStrokeBench&)
{
    auto knife = std::make_unique<CPaletteKnifeNew>();
    knife->SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(kType));
    knife->SetLocalToolProperty(CPaletteKnifeNew::kPropPaintLoad, 0.6f);
    knife->SetToolSize(rSize);
    return knife;
}

#ifdef PICTOVA_HAVE_MYPAINT
// The same stripes under the path, and full smudge.
void SmudgingOverStripes(const CPeerMyPaint& peer)
{
    const gCRect band = PathBand();
    for (int32_t y = band.top; y < band.bottom; y += 24)
        for (int32_t x = band.left; x < band.right; x += 24)
            mypaint_surface_draw_dab(peer.Surface(), float(x), float(y), 16, DarkStripeAt(x, y) ? 0.8f : 0.1f, 0.2f,
                                     0.5f, 1, 1, 1, 1, 0, 0, 0);
    mypaint_brush_set_base_value(peer.Brush(), MYPAINT_BRUSH_SETTING_SMUDGE, 1.0f);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    return Main(argc, argv, [] {
        std::set<int32_t> diameters;
        RegisterTool(STool{"KnifeStroke/type:0", &Knife<0>, &PaintWetBand}, diameters);
        RegisterTool(STool{"KnifeStroke/type:2", &Knife<2>, &PaintWetBand}, diameters);
        RegisterTool(STool{"KnifeStroke/type:3", &Knife<3>, &PaintWetBand}, diameters);
        RegisterTool(STool{"KnifeStroke/type:4", &Knife<4>, &PaintWetBand}, diameters);
#ifdef PICTOVA_HAVE_MYPAINT
        RegisterPeer("PeerMyPaintSmudge", diameters, &SmudgingOverStripes);
#endif
    });
}
