// The layer panel rebuilt for a painting of 200 painted layers, each row
// with its thumbnail drawn, its indicators and its opacity gauge, as every
// change of the layer list rebuilds it (goal: within 1.5 times a bare
// rebuild of 200 rows). Beside it the bare rebuild, the same 200 row
// widgets made from their resource and laid out with nothing in them, and
// one memcpy of the thumbnails' bytes, the floor of any copy of them.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchProgram.h"
#include "MemcpyBench.h"
#include "VariedImage.h"
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "canvas/LayerMessageIDs.h"
#include "documents/CDocumentParts.h"
#include "panels/CPV3LayerPane.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"

namespace {

constexpr int32_t kLayers = 200, kSide = 160;

// The program started headless; its painting made small and given 200
// layers, each painted with a varied picture; the panel shown over it.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-layer-panel-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        if (m_App.MacMain(gCString()) != kErrNone || !ZER3AVAzoride::Current())
            return;
        CProjectInfo painting;
        painting.m_nWidth = kSide;
        painting.m_nHeight = kSide * 3 / 4;
        if (gCCmdTarget::SetBackboneData(int(0xFF000002), &painting, sizeof painting) != kErrNone)
            return;
        CImage& picture = benchimage::VariedImage(kSide);
        for (int32_t i = 0; i < kLayers; ++i) {
            if (i > 0 && gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, 0) != kErrNone)
                return;
            (void)gCCmdTarget::SetBackboneData(int(kLayerMsgLoadImage), &picture, 0);
        }
        m_pPane = std::make_unique<CPV3LayerPane>();
        m_fReady = m_pPane->SetupRoot(nullptr, nullptr, 0) == kErrNone && m_pPane->Show(0, 0, 0, nullptr) == kErrNone &&
                   m_pPane->EntryCount() == kLayers;
    }
    CHFMApp m_App;
    std::unique_ptr<CPV3LayerPane> m_pPane;
    bool m_fReady = false;
};

SProgram& Program()
{
    static SProgram program;
    return program;
}

void BM_LayerPanelRebuild200(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.m_fReady) {
        state.SkipWithError("the program did not start with its layers");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(program.m_pPane->ConstructThumbnails(0, 1));
}
BENCHMARK(BM_LayerPanelRebuild200)->Unit(benchmark::kMillisecond);

void BM_BareRowRebuild200(benchmark::State& state)
{
    SProgram& program = Program();
    CWidget* list = program.m_fReady ? program.m_pPane->ListContent() : nullptr;
    if (!list) {
        state.SkipWithError("the program did not start with its panel");
        return;
    }
    for (auto _ : state) {
        (void)list->RemoveChildren(0);
        int y = 1;
        for (int32_t i = 0; i < kLayers; ++i) {
            std::unique_ptr<CWidget> row(CCoWidget::CreateFromRes(int(CPV3LayerPane::kEntry), nullptr, nullptr,
                                                                list->UIScale()));
            if (!row || list->AddChild(row.get(), 0) != kErrNone)
                break;
            row->Positioner().m_rY = float(y);
            row->RecalcSizePosition(0);
            y += 35;
            (void)row.release();
        }
        list->Positioner().m_rHeight = float(y);
        list->RecalcSizePosition(0);
        benchmark::ClobberMemory();
    }
    (void)program.m_pPane->ConstructThumbnails(0, 1);
}
BENCHMARK(BM_BareRowRebuild200)->Unit(benchmark::kMillisecond);

void BM_LayerPanelThumbnailsMemcpy(benchmark::State& state)
{
    const gCPoint size = Program().m_pPane ? Program().m_pPane->ThumbnailSize() : gCPoint{50, 30};
    benchlimit::MemcpyBytes(state, int64_t(kLayers) * size.x * size.y * 4);
}
BENCHMARK(BM_LayerPanelThumbnailsMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace
