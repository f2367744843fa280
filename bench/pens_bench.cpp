// One pen stroke along the brush benchmarks' path across a 4096 x 4096
// painting, each pen sized to paint 20, 100 and 400 pixels (or its largest),
// on one core and on every core: strokes per second. The airbrush and the
// clone brush, which lay transit coverage as the pens do, the gloop pen's gel
// dabs and the glitter tool's flakes are timed beside them. The peer, on one
// thread at the same painted diameters, is libmypaint's default brush, when
// its development package is installed (the benchmark alone links it).
#include "BrushStrokeBench.h"
#include "brushes/CAirBrushNew.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CInkPen.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"

namespace {

using namespace brushbench;

// The pens take their size (0..1) as it is.
template <class TPen>
std::unique_ptr<TPen> Pen(float rSize)
{
    auto pen = std::make_unique<TPen>();
    pen->m_rSize = rSize;
    return pen;
}

std::unique_ptr<CToolBase> InkPen(float rSize, CStrokeBench&)
{
    auto pen = Pen<CInkPen>(rSize);
    pen->m_rSmoothing = 0;
    return pen;
}

template <class TPen>
std::unique_ptr<CToolBase> Plain(float rSize, CStrokeBench&)
{
    return Pen<TPen>(rSize);
}

std::unique_ptr<CToolBase> PrecisePencil(float rSize, CStrokeBench&)
{
    auto pencil = Pen<CPencilNew>(rSize);
    pencil->m_fPrecise = 1;
    return pencil;
}

// The clone brush copies the painting from 600 pixels above the stroke,
// where stripes of paint lie.
std::unique_ptr<CToolBase> CloneBrush(float rSize, CStrokeBench& bench)
{
    bench.PaintCanvasAbove(600);
    auto brush = Pen<CCloneBrush>(rSize);
    brush->m_pSource = &bench.Canvas();
    brush->m_ptSource = gCPoint{int32_t(kFirstX), int32_t(kY) - 600};
    brush->m_ptAnchor = gCPoint{int32_t(kFirstX), int32_t(kY)};
    return brush;
}

// Full weight: the densest spray of flakes of the largest size.
std::unique_ptr<CToolBase> Glitter(float rSize, CStrokeBench&)
{
    auto gun = Pen<CGlitterGun>(rSize);
    gun->m_rWeight = 1;
    gun->m_rFlakeSize = 1;
    gun->m_nFlakeShape = CGlitterGun::kMixed;
    return gun;
}

} // namespace

int main(int argc, char** argv)
{
    return Main(argc, argv, [] {
        std::set<int32_t> diameters;
        RegisterTool(STool{"InkPenStroke", &InkPen, nullptr, 0, 1}, diameters);
        RegisterTool(STool{"FeltPenStroke", &Plain<CPenNew>, nullptr, 0, 1}, diameters);
        RegisterTool(STool{"PencilStroke", &Plain<CPencilNew>, nullptr, 0.1f, 1}, diameters);
        RegisterTool(STool{"PrecisePencilStroke", &PrecisePencil, nullptr, 0, 1}, diameters);
        RegisterTool(STool{"AirBrushStroke", &Plain<CAirBrushNew>, nullptr, 0, 1}, diameters);
        RegisterTool(STool{"CloneBrushStroke", &CloneBrush, nullptr, 0, 1}, diameters);
        RegisterTool(STool{"GloopPenStroke", &Plain<CGloopPen>, nullptr, 0, 1}, diameters);
        RegisterTool(STool{"GlitterStroke", &Glitter, nullptr, 0, 1}, diameters);
#ifdef PICTOVA_HAVE_MYPAINT
        RegisterPeer("PeerMyPaintStroke", diameters);
#endif
    });
}
