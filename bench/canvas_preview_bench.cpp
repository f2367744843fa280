// The canvas settings panel's live preview: one slider report of the grain
// scale during a drag renders the crayon sample on the panel's own preview
// canvas (goal: within a 16.7 ms frame), timed through the panel at its
// 72 x 72 preview and on a preview canvas of the size that interface scale
// 2 gives (144 x 144), beside a memcpy of the preview's bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchProgram.h"
#include "MemcpyBench.h"
#include "app/CHFMApp.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CProxyCanvas.h"
#include "documents/CDocumentManager.h"
#include "documents/CDocumentParts.h"
#include "panels/CPV4CanvasControls.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include "ui/CPV4Slider.h"
#include "ui/ZER3AVAzoride.h"

namespace {

constexpr int32_t kScale2Side = 2 * int32_t(72);

// The program started headless with the panel on its painting, and a
// preview canvas of the scale 2 size.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-canvas-preview-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        CDocumentManager* documents = nullptr;
        if (m_App.MacMain(gCString()) != kErrNone || !(documents = CDocumentManager::Registered()))
            return;
        auto panel = std::make_unique<CPV4CanvasControls>();
        if (panel->SetupRoot(nullptr, nullptr, 0) == kErrNone)
            m_pPanel = std::move(panel);
        auto canvas = std::make_unique<CProxyCanvas>();
        canvas->SetRenderer(&documents->Renderer());
        canvas->SetType(CCanvas::kPreviewFixed);
        if (canvas->SetupPreview(kScale2Side, kScale2Side, nullptr) == kErrNone &&
            m_Preview.SetSize(kScale2Side, kScale2Side) == kErrNone)
            m_pCanvas = std::move(canvas);
    }

    CHFMApp m_App;
    std::unique_ptr<CPV4CanvasControls> m_pPanel;
    std::unique_ptr<CProxyCanvas> m_pCanvas;
    CImage m_Preview;
};

SProgram& Program()
{
    static SProgram* s_pProgram = new SProgram;
    return *s_pProgram;
}

// A drag step of the grain scale slider as the panel hears it.
void BM_PanelSliderReport(benchmark::State& state)
{
    SProgram& program = Program();
    CPV4Slider* slider = program.m_pPanel ? program.m_pPanel->Slider(CPV4CanvasControls::kGrainScale) : nullptr;
    if (!slider) {
        state.SkipWithError("the program or its canvas settings panel did not start");
        return;
    }
    float position = 0;
    for (auto _ : state) {
        position = position >= 1 ? 0 : position + 0.05f;
        benchmark::DoNotOptimize(program.m_pPanel->ProcessData(CPV2Control::kDataValueChanging, slider,
                                                               int64_t(intptr_t(&position)), 1));
    }
}
BENCHMARK(BM_PanelSliderReport)->Unit(benchmark::kMillisecond);

// The same preview on a canvas of the size interface scale 2 gives.
void BM_CrayonPreviewScale2(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.m_pCanvas) {
        state.SkipWithError("the program or its preview canvas did not start");
        return;
    }
    CCanvasInfo info;
    const gCRPoint start{float(kScale2Side) * CPV4CanvasControls::kStrokeAt, 0};
    for (auto _ : state) {
        info.m_rGrainScale = info.m_rGrainScale >= 1 ? 0 : info.m_rGrainScale + 0.05f;
        program.m_pCanvas->HandleCanvasInfoRequest(&info, 1);
        benchmark::DoNotOptimize(
            program.m_pCanvas->RenderCrayonProxy(start, &program.m_Preview, CPixel(CPV4CanvasControls::kStrokeColour)));
    }
}
BENCHMARK(BM_CrayonPreviewScale2)->Unit(benchmark::kMillisecond);

void BM_CrayonPreviewScale2Memcpy(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, int64_t(kScale2Side) * kScale2Side * 4);
}
BENCHMARK(BM_CrayonPreviewScale2Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
