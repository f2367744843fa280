// The selection marquee's edge map of a 2560 x 1600 view (goal: within a
// 16 ms frame) over a 4096 x 4096 painting with an elliptic selection, as
// the view stands still, turns and is mirrored; on all cores and on one.
// The row step alone is timed in its vector and scalar forms, and a copy of
// the view's mask bytes is the bare memory pass the map is measured against.
#include "app/CHFMBackdrop.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "framework/CAppMac.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionEdgeRow.h"
#include "tools/CSelectionUtils.h"
#include "widgets/CWidget.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kViewWidth = 2560, kViewHeight = 1600, kSide = 4096;

struct SScene {
    // The application object brings the worker pool the bands run on.
    CApp app;
    std::unique_ptr<CHFMBackdrop> backdrop = std::make_unique<CHFMBackdrop>();
    CWidget* widget = new CWidget();
    CCanvas canvas;

    SScene()
    {
        backdrop->SetSize(kViewWidth, kViewHeight, 0);
        widget->SetSize(kViewWidth, kViewHeight, 0);
        backdrop->AddChild(widget, 0);
        CProjectInfo project;
        project.m_nWidth = kSide;
        project.m_nHeight = kSide;
        canvas.CreateProject(&project);
        canvas.SetupCanvasWidget(widget);
        canvas.SetScale(1.0f, 0);
        canvas.SetVirtualCanvasPos(-700, -1200, 0);
        CImNav16 nav(canvas.MaskImage());
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x) {
                const double dx = (x - 2048) / 1500.0, dy = (y - 2048) / 1100.0;
                nav.Row(y)[x] = dx * dx + dy * dy < 1.0 ? 0x0000 : 0xFF00;
            }
        canvas.m_fHasSelectionMask = 1;
    }
};

SScene& Scene()
{
    static SScene scene;
    return scene;
}

void Threads(bool all)
{
    CAppBase::m_nProcessorCount = all ? int32_t(std::max(1u, std::thread::hardware_concurrency())) : 1;
    CAppBase::m_fMultiThreadEnabled = all ? 1 : 0;
}

// state.range(0): 0 still, 1 turned by 0.1 and zoomed 1.5, 2 mirrored;
// state.range(1): all cores (1) or one (0).
void BM_EdgeMap(benchmark::State& state)
{
    SScene& scene = Scene();
    Threads(state.range(1) != 0);
    const int64_t view = state.range(0);
    scene.canvas.SetRotation(view == 1 ? 0.1f : 0.0f, 0);
    scene.canvas.SetScale(view == 1 ? 1.5f : 1.0f, 0);
    scene.canvas.SetMirrors(view == 2 ? 1 : 0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CSelectionUtils::UpdateBackdropSelectionEdgeMap(&scene.canvas, scene.backdrop.get()));
    state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}
BENCHMARK(BM_EdgeMap)->ArgsProduct({{0, 1, 2}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

template <void (*Row)(const uint16_t*, int32_t, uint32_t*, int32_t&, int32_t&)>
void BM_EdgeRows(benchmark::State& state)
{
    CImNav16 nav(Scene().canvas.MaskImage());
    std::vector<uint32_t> words((kViewWidth + 31) / 32);
    for (auto _ : state)
        for (int32_t y = 0; y < kViewHeight; ++y) {
            int32_t first = 0, last = 0;
            Row(nav.Row(y + 1200) + 700, kViewWidth, words.data(), first, last);
            benchmark::DoNotOptimize(words.data());
        }
    state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}
BENCHMARK_TEMPLATE(BM_EdgeRows, SelectionEdgeRow)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_EdgeRows, SelectionEdgeRowScalar)->Unit(benchmark::kMillisecond);

// The bare memory pass: the view's mask values copied row by row.
void BM_MaskCopy(benchmark::State& state)
{
    CImNav16 nav(Scene().canvas.MaskImage());
    std::vector<uint16_t> out(size_t(kViewWidth) * kViewHeight);
    for (auto _ : state) {
        for (int32_t y = 0; y < kViewHeight; ++y)
            std::memcpy(out.data() + size_t(y) * kViewWidth, nav.Row(y + 1200) + 700, kViewWidth * 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}
BENCHMARK(BM_MaskCopy)->Unit(benchmark::kMillisecond);

} // namespace
