// The stencil byte of a 3840 x 2160 canvas mask written by one stencil
// covering it (an image stencil sampled from its pyramid, a slanted ruler),
// and the coverage rows raised into the mask with and without vectors;
// beside pixman adding an A8 mask of the same size into another, and
// copying the mask's bytes.
#include "MemcpyBench.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/StencilRow.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kWidth = 3840, kHeight = 2160;
const gCRect kWhole{0, 0, kWidth, kHeight};

std::unique_ptr<CImage16> Mask()
{
    auto mask = std::make_unique<CImage16>(kWidth, kHeight);
    CImNav16 nav(mask.get());
    nav.Fill(0x1200);
    return mask;
}

// A disc in a square mask of half the canvas's height, shown at twice its size.
std::unique_ptr<CFrisketWidget> ImageStencil()
{
    constexpr int32_t kSide = kHeight / 2;
    auto image = std::make_unique<CImage8>(kSide, kSide);
    {
        CImNav8 nav(image.get());
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const int32_t dx = x - kSide / 2, dy = y - kSide / 2;
                nav.Row(y)[x] = dx * dx + dy * dy < kSide * kSide / 4 ? 255 : 0;
            }
    }
    auto stencil = std::make_unique<CFrisketWidget>();
    (void)stencil->SetImage(std::move(image));
    (void)stencil->SetScale(2.0f, 0, 0);
    (void)stencil->SetRotation(0.05f, 0, 0);
    return stencil;
}

void BM_StencilMaskImage(benchmark::State& state)
{
    auto mask = Mask();
    auto stencil = ImageStencil();
    for (auto _ : state) {
        benchmark::DoNotOptimize(stencil->CreateMask(mask.get(), kWhole));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 2);
}

void BM_StencilMaskRuler(benchmark::State& state)
{
    auto mask = Mask();
    CFrisketWidget ruler;
    (void)ruler.SetType(CFrisketWidget::kKindRuler);
    (void)ruler.SetRulerLength(140, 0);
    (void)ruler.SetScale(30.0f, 0, 0);
    (void)ruler.SetRotation(0.02f, 0, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ruler.CreateMask(mask.get(), kWhole));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 2);
}

void BM_MaxLowByteRows(benchmark::State& state)
{
    std::vector<uint16_t> mask(size_t(kWidth) * kHeight, 0x1240);
    std::vector<uint8_t> coverage(size_t(kWidth));
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = uint8_t(i * 7);
    const bool vectors = state.range(0) != 0;
    for (auto _ : state) {
        for (int32_t y = 0; y < kHeight; ++y) {
            uint16_t* row = mask.data() + size_t(y) * kWidth;
            if (vectors)
                StencilRow::MaxLowByte(row, coverage.data(), kWidth);
            else
                StencilRow::ScalarMaxLowByte(row, coverage.data(), kWidth);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 2);
}

void BM_PixmanAddA8Mask(benchmark::State& state)
{
    std::vector<uint8_t> from(size_t(kWidth) * kHeight, 0x80), to(size_t(kWidth) * kHeight, 0x10);
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(from.data()), kWidth);
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(to.data()), kWidth);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_ADD, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

void BM_MemcpyMask(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kWidth) * kHeight * 2);
}

} // namespace

BENCHMARK(BM_StencilMaskImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StencilMaskRuler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxLowByteRows)->Arg(0)->Arg(1)->ArgName("vectors")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanAddA8Mask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMillisecond);
