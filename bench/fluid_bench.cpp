// One step of the fluid-flow solver on a 1025 x 1025 grid (the grid of a
// 4096 x 4096 layer) while a stroke stirs it, on every core and on one,
// next to a memcpy of ten sweeps of the grid's 8-byte nodes: a step is a
// flow pass, six pressure half-sweeps and the projection with advection,
// about ten passes over the nodes. The goal is a step within the pane's
// 26 ms. No library solves this flow to set beside it.
#include <benchmark/benchmark.h>
#include "MemcpyBench.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "app/CHFMApp.h"
#include "filters/CNavierStokesDlg.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr int32_t kNodes = 1025;
constexpr int64_t kSweepBytes = int64_t(kNodes) * kNodes * 8 * 10;

struct SApp {
    SApp()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
    }
    std::unique_ptr<CHFMApp> m_pApp;
};

void FluidSteps(benchmark::State& state, int32_t nProcessors)
{
    static SApp s_App;
    CAppBase::m_nProcessorCount = nProcessors;
    CAppBase::m_fMultiThreadEnabled = nProcessors > 1;
    CNavierStokesDlg solver;
    if (solver.SetSize(gCPoint{kNodes, kNodes}, 0) != kErrNone) {
        state.SkipWithError("no memory for the grids");
        return;
    }
    float x = 400;
    for (auto _ : state) {
        x = x + 13 > 3600 ? 400 : x + 13;
        solver.AddDab(gCRPoint{x, 2048}, gCRPoint{13, 2}, 120);
        solver.ProcessIteration(0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kSweepBytes);
}

void BM_FluidStepAllCores(benchmark::State& state)
{
    FluidSteps(state, int32_t(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_FluidStepAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FluidStepOneCore(benchmark::State& state) { FluidSteps(state, 1); }
BENCHMARK(BM_FluidStepOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyTenGridSweeps(benchmark::State& state) { benchlimit::MemcpyBytes(state, kSweepBytes); }
BENCHMARK(BM_MemcpyTenGridSweeps)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
