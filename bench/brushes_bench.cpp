// One stroke along the brush benchmarks' path across a 4096 x 4096 painting
// with the crayon, the eraser, the paint tube and the paint roller, each
// sized to paint 20, 100 and 400 pixels (or its largest), on one core and on
// every core: strokes per second. The peer, on one thread at the same
// painted diameters, is libmypaint's default brush, when its development
// package is installed (the benchmark alone links it).
#include "BrushStrokeBench.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CTubeNew.h"
#include "cells/CPaintCell.h"

namespace {

using namespace brushbench;

template <class TBrush>
std::unique_ptr<CToolBase> Sized(float rSize, CStrokeBench&)
{
    auto brush = std::make_unique<TBrush>();
    brush->SetToolSize(rSize);
    return brush;
}

// The paint the eraser takes away: a band over the whole path.
void PaintUnderEraser(CLayer& layer, CPaintCellNav&)
{
    const gCRect band = PathBand();
    CPaintCellNav(&layer.m_Cells, &band).Fill(CPaintCell{0xFF406080u, 2000, 0x41, 0});
}

} // namespace

int main(int argc, char** argv)
{
    return Main(argc, argv, [] {
        std::set<int32_t> diameters;
        RegisterTool(STool{"CrayonStroke", &Sized<CCrayonNew>}, diameters);
        RegisterTool(STool{"EraserStroke", &Sized<CEraserNew>, &PaintUnderEraser}, diameters);
        RegisterTool(STool{"TubeStroke", &Sized<CTubeNew>}, diameters);
        RegisterTool(STool{"RollerStroke", &Sized<CPaintRoller>}, diameters);
#ifdef PICTOVA_HAVE_MYPAINT
        RegisterPeer("PeerMyPaintStroke", diameters);
#endif
    });
}
