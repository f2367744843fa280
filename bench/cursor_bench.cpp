// The mouse cursor's costs per pointer move.
//
// An oval outline of radii 300 and 100 view pixels on a canvas widget at
// user-interface scale 2 (the wide ring), moved by a few pixels each time as
// at one 60 Hz pointer event: the old and new band invalidated and the ring
// drawn over its box (goal: far under 1 ms, one frame being 16.7 ms), beside
// a memset of the same box; the counter `invalidated` is the area the move
// invalidated over the ring's box.
//
// One rollover of the pointer over the real program's canvas, with 300
// user-interface objects registered that hear the cursor question (goal:
// under 1 ms), beside the same rollover with none of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "app/CHFMApp.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "documents/CDocumentParts.h"
#include "app/CHFMBackbone.h"
#include "framework/CTabletPoint.h"
#include "menus/CPV2CursorManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidget.h"

namespace {

// The oval: radii 300 and 100, drawn 0.9 of the corners' half sides.
constexpr float kRadius = 300, kRadius2 = 100;
constexpr float kCentre = 320;
// The ring's box at scale 2: the centre +- (0.9 x 300 + 2.7), and the image it is drawn into.
constexpr int32_t kBoxSide = 2 * 273 + 2;
constexpr int32_t kImageSide = 640;

// The program started headless with its painting and its cursor manager.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-cursor-bench");
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        CPV2CursorManager::InstallLayer();
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        if (m_App.MacMain(gCString()) != kErrNone || !ZER3AVAzoride::Current())
            return;
        m_pCursors = dynamic_cast<CPV2CursorManager*>(
            ZER3AVAzoride::Current()->SubManager(ZER3AVAzoride::kCursorManager));
        auto* documents = dynamic_cast<CDocumentManager*>(&m_App.Backbone()->Documents());
        m_pCanvas = documents && documents->ActiveDocument() ? &documents->ActiveDocument()->Canvas() : nullptr;
    }
    bool Ready() const { return m_pCursors && m_pCanvas && m_pCanvas->CanvasWidget(); }

    CHFMApp m_App;
    CPV2CursorManager* m_pCursors = nullptr;
    CCanvas* m_pCanvas = nullptr;
};

SProgram& Program()
{
    static SProgram* s_pProgram = new SProgram;
    return *s_pProgram;
}

// A canvas widget that adds up the area invalidated on it.
class CCountingWidget : public CWidget {
public:
    void InvalidateArea(const gCRect& rect, int) override
    {
        m_nArea += int64_t(rect.right - rect.left) * int64_t(rect.bottom - rect.top);
    }
    void PassRedraw() override {}
    int64_t m_nArea = 0;
};

void BM_OvalOutlineMove(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.Ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    CCountingWidget widget;
    widget.SetSize(kImageSide, kImageSide, 0);
    widget.SetUIScale(2.0f, 0);
    CCanvas canvas;
    canvas.SetupCanvasWidget(&widget);
    CPV2CursorManager& cursors = *program.m_pCursors;
    cursors.AttachToCanvas(&canvas);
    CImage image(kImageSide, kImageSide);
    CImNav nav(&image);
    for (int32_t y = 0; y < kImageSide; ++y)
        std::fill(nav.Row(y), nav.Row(y) + kImageSide, CPixel(0xFF808080));
    const gCRect area{0, 0, kImageSide, kImageSide};
    const float hx = kRadius * 0.9f, hy = kRadius2 * 0.9f;
    int step = 0;
    for (auto _ : state) {
        const float shift = float(step++ & 7);
        const gCRPoint c1{kCentre - hx + shift, kCentre - hy + shift};
        const gCRPoint c2{kCentre + hx + shift, kCentre + hy + shift};
        cursors.RenderCircleProxy(c1, c2, 0);
        benchmark::DoNotOptimize(cursors.RenderArea(area, &image));
        benchmark::ClobberMemory();
    }
    cursors.RemoveCircleProxy(gCRPoint{kCentre - hx, kCentre - hy}, gCRPoint{kCentre + hx, kCentre + hy}, 0);
    cursors.AttachToCanvas(program.m_pCanvas);
    state.counters["invalidated"] = double(widget.m_nArea) / double(state.iterations()) /
                                    (double(kBoxSide) * double(kBoxSide));
    state.SetBytesProcessed(state.iterations() * int64_t(kBoxSide) * kBoxSide * 4);
}

// The limit: one memset of the ring's box.
void BM_OvalBoxMemset(benchmark::State& state)
{
    std::vector<uint32_t> box(size_t(kBoxSide) * kBoxSide);
    int value = 0;
    for (auto _ : state) {
        std::memset(box.data(), ++value & 0xFF, box.size() * sizeof box[0]);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(box.size() * sizeof box[0]));
}

// A user-interface object that hears the bus without answering, as a pane
// away from the pointer does.
class CListener : public CPV3UIBaseObject {
public:
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (id == CCursorHost::kDataCursorQuestion && data && size > 0)
            ++m_nHeard;
        return kErrNone;
    }
    using CPV3UIBaseObject::ProcessData;
    int64_t m_nHeard = 0;
};

void BM_RolloverOverCanvas(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.Ready()) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::vector<std::unique_ptr<CListener>> listeners;
    for (int64_t i = 0; i < state.range(0); ++i)
        listeners.push_back(std::make_unique<CListener>());
    CWidget* widget = program.m_pCanvas->CanvasWidget();
    CTabletPoint point;
    point.pressure = 1.0f;
    int step = 0;
    for (auto _ : state) {
        point.x = 200.0f + float(step & 15);
        point.y = 150.0f + float((step++ >> 4) & 15);
        program.m_pCursors->Rollover(widget, &point, 0);
    }
    program.m_pCursors->Rollover(nullptr, nullptr, 0);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_OvalOutlineMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OvalBoxMemset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RolloverOverCanvas)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);
