// The oil brush along the shared path at diameters of 20, 100 and 400
// pixels, full size from the start and fully loaded, over wet stripes, on
// one core and on all, beside libmypaint's default and smudging brushes on
// one core (when its development package is installed; the benchmark alone
// links it).
#include "BrushStrokeBench.h"
#include "brushes/COilPaintNew.h"

int main(int argc, char** argv)
{
    using namespace brushbench;
    Begin(argc, argv);
    std::set<int> diameters;
    RegisterTool(
        "Oil",
        [](CStrokeBench&) {
            auto brush = std::make_unique<COilPaintNew>();
            brush->m_fFullSizeStart = 1;
            brush->m_rPaintLoad = 1.0f;
            return brush;
        },
        PaintWetBand, {20, 100, 400}, diameters);
    RegisterPeers(diameters, true);
    return RunBenchmarks(argc, argv);
}
