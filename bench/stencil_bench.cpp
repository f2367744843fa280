// The stencil byte of a 3840 x 2160 canvas mask written by one stencil
// covering it (an image stencil sampled from its pyramid, a slanted ruler),
// and the coverage rows raised into the mask with and without vectors;
// beside pixman sampling the image stencil's disc bilinearly through the
// same transform into an A8 image, pixman adding an A8 mask of the same
// size into another, and copying the mask's bytes. Then the stencil manager remasking an 8000 x
// 6000 painting under one stencil covering it: at zoom 1 (the shown
// stencil copied into the mask) and at zoom 0.7 (its coverage computed),
// beside copying that painting's 16-bit mask.
#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "stencils/CPV3FrisketManager.h"
#include "widgets/CWidget.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/StencilRow.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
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

constexpr int32_t kSide = kHeight / 2;
constexpr float kStencilScale = 2.0f, kStencilTurns = 0.05f;

// A disc in a square mask of half the canvas's height.
std::unique_ptr<CImage8> Disc()
{
    auto image = std::make_unique<CImage8>(kSide, kSide);
    CImNav8 nav(image.get());
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const int32_t dx = x - kSide / 2, dy = y - kSide / 2;
            nav.Row(y)[x] = dx * dx + dy * dy < kSide * kSide / 4 ? 255 : 0;
        }
    return image;
}

// The disc shown at twice its size, turned a little.
std::unique_ptr<CFrisketWidget> ImageStencil()
{
    auto stencil = std::make_unique<CFrisketWidget>();
    (void)stencil->SetImage(Disc());
    (void)stencil->SetScale(kStencilScale, 0, 0);
    (void)stencil->SetRotation(kStencilTurns, 0, 0);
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

// pixman composing the source into the A8 destination of the canvas's size
// with the operator, timed; both images are released afterwards.
void TimePixman(benchmark::State& state, pixman_op_t op, pixman_image_t* source, pixman_image_t* dest)
{
    for (auto _ : state) {
        pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}

// The peer: pixman's bilinear sample of the disc, scaled and turned the
// same way about the canvas's centre, into an A8 image of the canvas's size.
void BM_PixmanBilinearA8Disc(benchmark::State& state)
{
    auto disc = Disc();
    std::vector<uint8_t> to(size_t(kWidth) * kHeight);
    CImNav8 nav(disc.get());
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8, kSide, kSide, static_cast<uint32_t*>(nav.m_pData),
                                                      nav.m_nRowBytes);
    pixman_image_t* dest =
        pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(to.data()), kWidth);
    // Canvas pixels back into the disc's.
    pixman_f_transform forward, reverse;
    pixman_f_transform_init_identity(&forward);
    pixman_f_transform_init_identity(&reverse);
    const double a = 6.283185307179586 * kStencilTurns;
    pixman_f_transform_translate(&forward, &reverse, -kWidth / 2.0, -kHeight / 2.0);
    pixman_f_transform_rotate(&forward, &reverse, std::cos(a), -std::sin(a));
    pixman_f_transform_scale(&forward, &reverse, 1 / kStencilScale, 1 / kStencilScale);
    pixman_f_transform_translate(&forward, &reverse, kSide / 2.0, kSide / 2.0);
    pixman_transform_t transform;
    pixman_transform_from_pixman_f_transform(&transform, &forward);
    pixman_image_set_transform(source, &transform);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    TimePixman(state, PIXMAN_OP_SRC, source, dest);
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
    std::vector<uint8_t> coverage(static_cast<size_t>(kWidth));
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
    TimePixman(state, PIXMAN_OP_ADD, source, dest);
}

void BM_MemcpyMask(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kWidth) * kHeight * 2);
}

constexpr int32_t kBigWidth = 8000, kBigHeight = 6000;

// A painting of 8000 x 6000 under one level image stencil a little larger
// than it, shown by the stencil manager at the zoom.
struct SBigPainting {
    CCanvas canvas;
    CWidget container;
    CPV3FrisketManager manager;
    bool ready = false;

    explicit SBigPainting(float zoom)
    {
        CProjectInfo project;
        project.m_nWidth = kBigWidth;
        project.m_nHeight = kBigHeight;
        if (canvas.CreateProject(&project) != 0)
            return;
        canvas.SetScale(zoom, 0);
        container.SetSize(kBigWidth, kBigHeight, 0);
        manager.SetupRoot(&container);
        manager.SetCanvas(&canvas);
        constexpr int32_t kSide = 1024;
        auto shape = std::make_unique<CImage8>(kSide, kSide);
        {
            CImNav8 nav(shape.get());
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kSide; ++x)
                    nav.Row(y)[x] = uint8_t((x ^ y) & 0x80 ? 255 : 0);
        }
        auto* stencil = new CFrisketWidget;
        stencil->SetCanvas(&canvas);
        ready = stencil->SetImage(std::move(shape)) == 0 &&
                manager.AddFrisketToUI(stencil, float(kBigWidth) / kSide + 0.1f, 0, gCRPoint{0, 0}) == 0;
    }
};

void Remask(benchmark::State& state, float zoom)
{
    SBigPainting painting(zoom);
    if (!painting.ready) {
        state.SkipWithError("no painting");
        return;
    }
    const gCRect whole{0, 0, kBigWidth, kBigHeight};
    for (auto _ : state) {
        benchmark::DoNotOptimize(painting.manager.MaskArea(whole, whole));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBigWidth) * kBigHeight * 2);
}

void BM_RemaskAtZoom1(benchmark::State& state) { Remask(state, 1.0f); }
void BM_RemaskAtZoom07(benchmark::State& state) { Remask(state, 0.7f); }

void BM_MemcpyBigMask(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kBigWidth) * kBigHeight * 2);
}

} // namespace

BENCHMARK(BM_StencilMaskImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanBilinearA8Disc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StencilMaskRuler)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxLowByteRows)->Arg(0)->Arg(1)->ArgName("vectors")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanAddA8Mask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemaskAtZoom1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemaskAtZoom07)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBigMask)->Unit(benchmark::kMillisecond);
