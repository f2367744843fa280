// The pens along the shared path at diameters of 20, 100 and 400 pixels (or
// a pen's largest, when smaller), on one core and on all: the ink pen, the
// felt pen, the shaded and the precise pencil; and the tools that spray: the
// airbrush, the clone brush (copying the painting from 600 pixels above the
// stroke), the gloop pen's gel dabs and the glitter tool's flakes (at full
// weight, the largest flakes of mixed shapes). Beside them libmypaint's
// default brush on one core at the same diameters (when its development
// package is installed; the benchmark alone links it).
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

template <class TTool> FMakeTool Make(void (*setup)(TTool&) = nullptr)
{
    return [setup](CStrokeBench&) {
        auto tool = std::make_unique<TTool>();
        if (setup)
            setup(*tool);
        return tool;
    };
}

std::unique_ptr<CToolBase> MakeClone(CStrokeBench& bench)
{
    auto brush = std::make_unique<CCloneBrush>();
    brush->m_pSource = &bench.Canvas();
    brush->m_ptSource = gCPoint{int32_t(kFirstX), int32_t(kY) - 600};
    brush->m_ptAnchor = gCPoint{int32_t(kFirstX), int32_t(kY)};
    return brush;
}

} // namespace

int main(int argc, char** argv)
{
    Begin(argc, argv);
    const std::vector<float> sizes{20, 100, 400};
    std::set<int> diameters;
    RegisterTool("InkPen", Make<CInkPen>([](CInkPen& pen) { pen.m_rSmoothing = 0; }), nullptr, sizes, diameters);
    RegisterTool("FeltPen", Make<CPenNew>(), nullptr, sizes, diameters);
    RegisterTool("Pencil", Make<CPencilNew>(), nullptr, sizes, diameters);
    RegisterTool("PrecisePencil", Make<CPencilNew>([](CPencilNew& p) { p.m_fPrecise = 1; }), nullptr, sizes,
                 diameters);
    RegisterTool("AirBrush", Make<CAirBrushNew>(), nullptr, sizes, diameters);
    RegisterTool("CloneBrush", MakeClone, nullptr, sizes, diameters);
    RegisterTool("GloopPen", Make<CGloopPen>(), nullptr, sizes, diameters);
    RegisterTool("Glitter",
                 Make<CGlitterGun>([](CGlitterGun& gun) {
                     gun.m_rWeight = 1;
                     gun.m_rFlakeSize = 1;
                     gun.m_nFlakeShape = CGlitterGun::kMixed;
                 }),
                 nullptr, sizes, diameters);
    RegisterPeers(diameters, false);
    return RunBenchmarks(argc, argv);
}
