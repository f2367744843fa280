// The crayon, the eraser, the paint tube and the paint roller along the
// shared path at diameters of 20, 100 and 400 pixels (or a brush's largest,
// when smaller), on one core and on all, beside libmypaint's default brush
// on one core at the same diameters (when its development package is
// installed; the benchmark alone links it). The eraser takes away a band of
// paint over the whole path.
#include "BrushStrokeBench.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"

namespace {

using namespace brushbench;

// The paint the eraser takes away: a band over the whole path.
void PaintUnderEraser(CLayer& layer, CPaintCellNav&)
{
    const gCRect band{int32_t(kFirstX) - kBand, int32_t(kY) - kBand, int32_t(kFirstX + kLength) + kBand,
                      int32_t(kY) + kBand};
    CPaintCellNav(&layer.m_Cells, &band).Fill(CPaintCell{0xFF406080u, 2000, 0x41, 0});
}

template <class TBrush> FMakeTool Make()
{
    return [](CStrokeBench&) { return std::make_unique<TBrush>(); };
}

} // namespace

int main(int argc, char** argv)
{
    Begin(argc, argv);
    const std::vector<float> sizes{20, 100, 400};
    std::set<int> diameters;
    RegisterTool("Crayon", Make<CCrayonNew>(), nullptr, sizes, diameters);
    RegisterTool("Eraser", Make<CEraserNew>(), PaintUnderEraser, sizes, diameters);
    RegisterTool("Tube", Make<CTubeNew>(), nullptr, sizes, diameters);
    RegisterTool("Roller", Make<CPaintRoller>(), nullptr, sizes, diameters);
    RegisterPeers(diameters, false);
    return RunBenchmarks(argc, argv);
}
