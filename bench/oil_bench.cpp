// One oil stroke along the brush benchmarks' path across a 4096 x 4096
// painting, sized to paint 20, 100 and 400 pixels (or its largest), on one
// core and on every core: strokes per second. The peers, on one thread at
// the same painted diameters, are libmypaint's default brush and the same
// brush smudging, when its development package is installed (the benchmark
// alone links it).
#include "BrushStrokeBench.h"
#include "brushes/COilPaintNew.h"

namespace {

using namespace brushbench;

std::unique_ptr<CToolBase> Oil(float rSize, CStrokeBench&)
{
    auto brush = std::make_unique<COilPaintNew>();
    brush->SetToolSize(rSize);
    brush->m_fFullSizeStart = 1;
    brush->m_rPaintLoad = 1.0f;
    return brush;
}

#ifdef PICTOVA_HAVE_MYPAINT
void Smudging(const CPeerMyPaint& peer)
{
    mypaint_brush_set_base_value(peer.Brush(), MYPAINT_BRUSH_SETTING_SMUDGE, 1.0f);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    return Main(argc, argv, [] {
        std::set<int32_t> diameters;
        RegisterTool(STool{"OilStroke", &Oil}, diameters);
#ifdef PICTOVA_HAVE_MYPAINT
        RegisterPeer("PeerMyPaintStroke", diameters);
        RegisterPeer("PeerMyPaintSmudgingStroke", diameters, &Smudging);
#endif
    });
}
