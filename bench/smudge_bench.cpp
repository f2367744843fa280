// The palette knife along the shared path over wet stripes at diameters of
// 20, 100 and 400 pixels (or its largest, when smaller: the blade's is 120,
// the smudge engine's discs' 150), on one core and on all: the blade (knife
// type 0) and the smudge engine's soft, blur and mix master blends (types 2,
// 3 and 4), whose sizes are their discs' (a disc smears more than it shows).
// Beside them libmypaint's smudging brush and its default brush on
// one core at the same diameters over the same stripes (when its development
// package is installed; the benchmark alone links it).
#include "BrushStrokeBench.h"
#include "brushes/CPaletteKnifeNew.h"

namespace {

using namespace brushbench;

FMakeTool Knife(int32_t type)
{
    return [type](CStrokeBench&) {
        auto knife = std::make_unique<CPaletteKnifeNew>();
        knife->SetLocalToolProperty(CPaletteKnifeNew::kPropKnifeType, float(type));
        knife->SetLocalToolProperty(CPaletteKnifeNew::kPropPaintLoad, 0.6f);
        return knife;
    };
}

} // namespace

int main(int argc, char** argv)
{
    Begin(argc, argv);
    const std::vector<float> sizes{20, 100, 400};
    std::set<int> diameters;
    RegisterTool("KnifeBlade", Knife(0), PaintWetBand, sizes, diameters);
    RegisterTool("KnifeSoft", Knife(2), PaintWetBand, sizes, diameters, ESizing::kPixelSize);
    RegisterTool("KnifeBlur", Knife(3), PaintWetBand, sizes, diameters, ESizing::kPixelSize);
    RegisterTool("KnifeMix", Knife(4), PaintWetBand, sizes, diameters, ESizing::kPixelSize);
    RegisterPeers(diameters, true);
    return RunBenchmarks(argc, argv);
}
