// The colour pickers' fields: the main curve of each picker type and the
// tint and tone diamond, drawn into a field of 256 interface units at
// interface scale 1 and 2, beside a memset of the same image (the limit)
// and the scalar rows (what the vector rows replace). One 60 Hz frame is
// 16.7 ms; a redraw during a drag should take a small part of it.
#include "MemcpyBench.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CPV3PodColourPicker.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/CQuarterField.h"
#include "ui/ColourPickerDrawing.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kField = 256;

// Every byte of the image (its rows are not padded) set to the value.
void Fill(CImage& image, int value)
{
    CImNav nav(&image);
    std::memset(nav.m_pData, value, size_t(nav.m_nRowBytes) * size_t(nav.m_nHeight));
}

// Args: picker type (0..5, 6 the diamond), scale, scalar (1) or vector rows (0).
void BM_RenderMain(benchmark::State& state)
{
    const int type = int(state.range(0)), scale = int(state.range(1)), scalar = int(state.range(2));
    const int side = kField * scale;
    CImage image(side, side);
    Fill(image, 0xFF);
    CQuarterField field;
    const float k = CPV3PodColourPicker::kCurveInner * float(scale);
    field.Build(side, side, k - 2, float(side), k);
    const CQuarterField::SRecipe recipe = CPV3PodColourPicker::MainRecipe(type, 0.3f);
    for (auto _ : state) {
        if (type == CPV3PodColourPicker::kDiamondType)
            ColourPickerDrawing::RenderDiamond(&image, 0.3f, float(side) * 0.5f - 2, 0);
        else
            field.Render(&image, recipe, scalar);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 4);
}
BENCHMARK(BM_RenderMain)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {1, 2}, {0}})
    ->ArgsProduct({{0, 2}, {1, 2}, {1}})
    ->Unit(benchmark::kMicrosecond);

void BM_MemsetField(benchmark::State& state)
{
    const int side = kField * int(state.range(0));
    CImage image(side, side);
    CImNav nav(&image);
    for (auto _ : state) {
        std::memset(nav.m_pData, 0x80, size_t(nav.m_nRowBytes) * size_t(nav.m_nHeight));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 4);
}
BENCHMARK(BM_MemsetField)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The precise colour picker's redraw: its square field and its strip (24
// units wide) of 256 units at the scale. Args: picker type, scale.
void BM_PreciseFieldAndStrip(benchmark::State& state)
{
    const int type = int(state.range(0)), scale = int(state.range(1));
    const int side = kField * scale;
    CImage field(side, side), strip(24 * scale, side);
    Fill(field, 0xFF);
    Fill(strip, 0xFF);
    CColourHi::CColourPoint colour;
    colour.SetHLS(0.3f, 0.4f, 0.7f);
    for (auto _ : state) {
        CPV3PreciseColourPane::RenderField(&field, type, colour);
        CPV3PreciseColourPane::RenderStrip(&strip, type, colour, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t(side) * side + int64_t(24 * scale) * side) * 4);
}
BENCHMARK(BM_PreciseFieldAndStrip)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {1, 2}})->Unit(benchmark::kMicrosecond);

// The same bytes set by memset: the field and the strip.
void BM_MemsetPreciseFieldAndStrip(benchmark::State& state)
{
    const int scale = int(state.range(0)), side = kField * scale;
    CImage field(side, side), strip(24 * scale, side);
    CImNav fieldNav(&field), stripNav(&strip);
    for (auto _ : state) {
        std::memset(fieldNav.m_pData, 0x80, size_t(fieldNav.m_nRowBytes) * size_t(fieldNav.m_nHeight));
        std::memset(stripNav.m_pData, 0x80, size_t(stripNav.m_nRowBytes) * size_t(stripNav.m_nHeight));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t(side) * side + int64_t(24 * scale) * side) * 4);
}
BENCHMARK(BM_MemsetPreciseFieldAndStrip)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
