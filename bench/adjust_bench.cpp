// The blur adjustment's final pass on a 4096 x 4096 paint layer (the layer
// rendered alone, blurred channel by channel and written back as flat
// paint) at radii 4, 20 and 100, beside a memcpy of the same bytes and
// pixman's separable Gaussian convolution of the same image at the same
// radius; and the packing of the blur's working words, plain and vector.
// The noise, colour and unmatte final passes on the same layer, on one core
// and in bands on all cores, beside a memcpy of its cells (8 bytes each),
// and their rows plain and vector (the colour rows by the tables alone and
// with the per-pixel saturation step).
#include <benchmark/benchmark.h>

#include "MemcpyBench.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "filters/BlurPacking.h"
#include "filters/CBlurDlg.h"
#include "filters/CContrastDlg.h"
#include "filters/CSimpleNoiseDialog.h"
#include "filters/CUnMatteDlg.h"
#include "filters/ColourAdjust.h"
#include "filters/NoiseRows.h"
#include "filters/UnMatteRows.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPool.h"
#include "tools/CToolBase.h"

#include <memory>
#include <pixman.h>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSide = 4096;
constexpr int64_t kBytes = int64_t(kSide) * kSide * 4;
constexpr int64_t kCellBytes = int64_t(kSide) * kSide * int64_t(sizeof(CPaintCell));

// The workers of the banded final passes.
CThreadPool& Pool()
{
    static CThreadPool pool(int(std::thread::hardware_concurrency()));
    return pool;
}

// The pane on a painting of its own, its bands on the bench's pool.
template <class TPane>
class BenchPane : public TPane {
public:
    explicit BenchPane(CCanvas& canvas) : m_rCanvas(canvas) {}
    CCanvas* ActiveCanvas() const override { return &m_rCanvas; }
    CThreadPool* BandPool() const override { return &Pool(); }
    using TPane::DoAdjustment;

private:
    CCanvas& m_rCanvas;
};
using BenchBlur = BenchPane<CBlurDlg>;

struct SPainting {
    CPV3Renderer renderer;
    CCanvas canvas;

    SPainting()
    {
        CAppBase::m_fMultiThreadEnabled = 0;
        (void)renderer.SetupRenderer();
        canvas.SetRenderer(&renderer);
        CProjectInfo project;
        project.m_nWidth = kSide;
        project.m_nHeight = kSide;
        (void)canvas.CreateProject(&project);
        Paint();
    }
    // Opaque paint with a clear band: both of the blur's roads.
    void Paint()
    {
        auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
        for (int32_t slot = 0; slot < layer->m_Cells.SlotCount(); ++slot)
            if (CPaintCell* cells = layer->m_Cells.GetTile(slot, 0)->Cells())
                for (int32_t i = 0; i < CPaintCellMap::kTileCells; ++i)
                    cells[i] = CPaintCell{(slot % 7 == 0 ? 0x40000000u : 0xFF000000u) | uint32_t(i * 2654435761u >> 8),
                                          uint16_t(i), 0, 0};
    }
};

SPainting& Painting()
{
    static SPainting painting;
    return painting;
}

void BM_BlurFinalPass(benchmark::State& state)
{
    SPainting& painting = Painting();
    BenchBlur blur(painting.canvas);
    blur.SetRadius(float(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        painting.Paint();
        (void)blur.PrepareCommonShow(0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(blur.DoFinalAdjustment());
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_BlurFinalPass)->Arg(4)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MemcpyLayer(benchmark::State& state) { benchlimit::MemcpyBytes(state, kBytes); }
BENCHMARK(BM_MemcpyLayer)->Unit(benchmark::kMillisecond);

// A final pass of the pane set up by `set`, on freshly painted cells, on
// one core or in bands on all of them.
template <class TPane, class FSet>
void FinalPass(benchmark::State& state, bool allCores, FSet set)
{
    SPainting& painting = Painting();
    BenchPane<TPane> pane(painting.canvas);
    set(pane);
    CAppBase::m_fMultiThreadEnabled = allCores;
    CAppBase::m_nProcessorCount = allCores ? int32_t(std::thread::hardware_concurrency()) : 1;
    for (auto _ : state) {
        state.PauseTiming();
        painting.Paint();
        (void)pane.PrepareCommonShow(0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(pane.DoFinalAdjustment());
    }
    CAppBase::m_fMultiThreadEnabled = 0;
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}

void BM_NoiseFinalPass(benchmark::State& state)
{
    FinalPass<CSimpleNoiseDialog>(state, state.range(1) != 0, [&](CSimpleNoiseDialog& pane) {
        pane.SetInfo(1.0f, int(state.range(0)), 0);
        pane.SetSeed(12345);
    });
}
BENCHMARK(BM_NoiseFinalPass)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// Brightness and contrast alone (tables), then with saturation (per pixel).
void BM_ColourFinalPass(benchmark::State& state)
{
    FinalPass<CContrastDlg>(state, state.range(1) != 0, [&](CContrastDlg& pane) {
        pane.SetParams(ColourAdjust::SParams{0.3f, -0.2f, state.range(0) ? 0.4f : 0.0f, 0, 0, 0});
    });
}
BENCHMARK(BM_ColourFinalPass)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_UnMatteFinalPass(benchmark::State& state)
{
    FinalPass<CUnMatteDlg>(state, state.range(0) != 0, [](CUnMatteDlg&) {});
}
BENCHMARK(BM_UnMatteFinalPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One 200 x 200 preview tile of noise (0) or contrast and colour (1), as
// the canvas preview adjusts it into a layer of its own.
void BM_PreviewTile(benchmark::State& state)
{
    SPainting& painting = Painting();
    auto* layer = dynamic_cast<CLayer*>(painting.canvas.LayerManager().Layer(0));
    CLayer preview;
    (void)preview.SetSize(kSide, kSide);
    BenchPane<CSimpleNoiseDialog> noise(painting.canvas);
    BenchPane<CContrastDlg> colour(painting.canvas);
    noise.SetInfo(1.0f, 0, 0);
    colour.SetParams(ColourAdjust::SParams{0.3f, -0.2f, 0, 0, 0, 0});
    const gCRect tile{1000, 1000, 1200, 1200};
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0) ? colour.DoAdjustment(&preview, layer, tile, 1)
                                                : noise.DoAdjustment(&preview, layer, tile, 1));
    state.SetBytesProcessed(state.iterations() * 200 * 200 * int64_t(sizeof(CPaintCell)));
}
BENCHMARK(BM_PreviewTile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MemcpyCells(benchmark::State& state) { benchlimit::MemcpyBytes(state, kCellBytes); }
BENCHMARK(BM_MemcpyCells)->Unit(benchmark::kMillisecond);

// One 4096-cell row of each, plain and vector, over a whole layer's rows.
template <bool kVector>
void BM_NoiseRows(benchmark::State& state)
{
    std::vector<CPaintCell> cells(kSide, CPaintCell{0xFF808080u, 0, 0, 0});
    const NoiseRows::SNoise noise = NoiseRows::MakeNoise(1.0f, 7, int(state.range(0)), 0);
    for (auto _ : state) {
        for (int32_t row = 0; row < kSide; ++row)
            kVector ? NoiseRows::NoiseRow(cells.data(), cells.data(), kSide, 0, row, noise)
                    : NoiseRows::NoiseRowScalar(cells.data(), cells.data(), kSide, 0, row, noise);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}
BENCHMARK(BM_NoiseRows<false>)->Name("BM_NoiseRowsPlain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoiseRows<true>)->Name("BM_NoiseRowsVector")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

template <bool kVector>
void BM_ColourRows(benchmark::State& state)
{
    std::vector<CPaintCell> cells(kSide);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = CPaintCell{0xFF000000u | uint32_t(i * 2654435761u >> 8), 0, 0, 0};
    const ColourAdjust::STables tables =
        ColourAdjust::MakeTables(ColourAdjust::SParams{0.3f, -0.2f, state.range(0) ? 0.4f : 0.0f, 0, 0, 0});
    std::vector<CPaintCell> out(cells.size());
    for (auto _ : state) {
        for (int32_t row = 0; row < kSide; ++row)
            kVector ? ColourAdjust::AdjustRow(cells.data(), out.data(), kSide, tables)
                    : ColourAdjust::AdjustRowScalar(cells.data(), out.data(), kSide, tables);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}
BENCHMARK(BM_ColourRows<false>)->Name("BM_ColourRowsPlain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourRows<true>)->Name("BM_ColourRowsVector")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

template <bool kVector>
void BM_UnMatteRows(benchmark::State& state)
{
    std::vector<CPaintCell> cells(kSide);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = CPaintCell{0xFF000000u | uint32_t(i * 2654435761u >> 8), 0, 0, 0};
    const auto tables = std::make_unique<UnMatteRows::STables>();
    UnMatteRows::MakeTables(CUnMatteDlg().Separation(), CToolBase::m_gtGammaTable, *tables);
    std::vector<CPaintCell> out(cells.size());
    for (auto _ : state) {
        for (int32_t row = 0; row < kSide; ++row)
            kVector ? UnMatteRows::UnMatteRow(cells.data(), out.data(), kSide, *tables)
                    : UnMatteRows::UnMatteRowScalar(cells.data(), out.data(), kSide, *tables);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCellBytes);
}
BENCHMARK(BM_UnMatteRows<false>)->Name("BM_UnMatteRowsPlain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnMatteRows<true>)->Name("BM_UnMatteRowsVector")->Unit(benchmark::kMillisecond);

// pixman: a Gaussian sampling kernel scaled to the radius, applied as a
// separable convolution while the image is copied.
void BM_PixmanGaussian(benchmark::State& state)
{
    std::vector<uint32_t> from(size_t(kSide) * kSide), to(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, from.data(), kSide * 4);
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, to.data(), kSide * 4);
    int n = 0;
    const pixman_fixed_t scale = pixman_double_to_fixed(double(state.range(0)));
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, scale, scale, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_GAUSSIAN, PIXMAN_KERNEL_GAUSSIAN,
        0, 0);
    pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kSide, kSide);
        benchmark::ClobberMemory();
    }
    free(params);
    pixman_image_unref(source);
    pixman_image_unref(dest);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PixmanGaussian)->Arg(4)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// The packing of one 4096-pixel row, plain and vector.
template <bool kVector>
void BM_PackRows(benchmark::State& state)
{
    std::vector<uint32_t> pixels(kSide), words(kSide);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u);
    for (auto _ : state) {
        for (int32_t row = 0; row < kSide; ++row)
            benchmark::DoNotOptimize(kVector ? BlurPacking::PackRow(pixels.data(), words.data(), kSide,
                                                                    BlurPacking::EPack::kAlphaRed)
                                             : BlurPacking::PackRowScalar(pixels.data(), words.data(), kSide,
                                                                          BlurPacking::EPack::kAlphaRed));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_PackRows<false>)->Name("BM_PackRowsPlain")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackRows<true>)->Name("BM_PackRowsVector")->Unit(benchmark::kMillisecond);

} // namespace
