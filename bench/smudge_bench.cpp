// The palette knife along the shared path over wet stripes at diameters of
// 20, 100 and 400 pixels (or its largest, when smaller), on one core and on
// all: the blade (knife type 0) and the smudge engine's soft, blur and mix
// master blends (types 2, 3 and 4), each named by the diameter it changes
// across the stripes (a disc smears less than its own size).
// Beside them libmypaint's smudging brush and its default brush on
// one core at the same diameters over the same stripes (when its development
// package is installed; the benchmark alone links it). Beside them the
// blur the blur blend runs at every step, on working images of 96 to 1024
// pixels a side on one core and on all, next to a memcpy of their bytes.
#include "BrushStrokeBench.h"
#include "MemcpyBench.h"
#include "brushes/CPaletteKnifeNew.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"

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

// Both halves of a side x side working image blurred at the radius of a
// large disc's blend.
void RegisterBlurRows()
{
    for (const int32_t side : {96, 128, 160, 192, 256, 384, 512, 1024}) {
        for (const int32_t cores : {1, AllCores()}) {
            const std::string row = "CBlur16x2/side:" + std::to_string(side) + "/cores:" + std::to_string(cores);
            benchmark::RegisterBenchmark(row.c_str(), [=](benchmark::State& state) {
                StartApp();
                CImage image(side, side);
                CImNav nav(&image);
                UseCores(cores);
                for (auto _ : state) {
                    nav.Fill(CPixel(0));
                    nav.Row(side / 2)[side / 2] = CPixel(0xFFFFFFFFu);
                    benchmark::DoNotOptimize(CBlur::GaussianBlur16x2(nav, 6.0f));
                }
                UseCores(1);
            })->Unit(benchmark::kMicrosecond)->UseRealTime();
        }
        const std::string copy = "CBlur16x2/side:" + std::to_string(side) + "/memcpy";
        benchmark::RegisterBenchmark(copy.c_str(), [=](benchmark::State& state) {
            benchlimit::MemcpyBytes(state, int64_t(side) * side * 4);
        })->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Begin(argc, argv);
    const std::vector<float> sizes{20, 100, 400};
    std::set<int> diameters;
    RegisterTool("KnifeBlade", Knife(0), PaintWetBand, sizes, diameters);
    RegisterTool("KnifeSoft", Knife(2), PaintWetBand, sizes, diameters, ESizing::kOverPrepared);
    RegisterTool("KnifeBlur", Knife(3), PaintWetBand, sizes, diameters, ESizing::kOverPrepared);
    RegisterTool("KnifeMix", Knife(4), PaintWetBand, sizes, diameters, ESizing::kOverPrepared);
    RegisterPeers(diameters, true);
    RegisterBlurRows();
    return RunBenchmarks(argc, argv);
}
