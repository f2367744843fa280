// Stroke latency from the pen to the screen. The whole program starts
// headless with its first painting, made 4096 x 4096 with three paint layers
// and shown at full size; the oil brush, sized so that it paints 20, 100 and
// 400 pixels across (measured across a straight stroke, as the brush
// benchmarks size their tools; rows named by that diameter), then paints the
// brush benchmarks' curved stroke from its 401 pen events with pressure that
// arrive at 200 Hz on the main window, through the desktop's queue, the view,
// the tablet services and the canvas's stroke loop, as a user's pen does.
//
// For each event that changed pixels: the time from its arrival (its time in
// the queue) to the first presentation of the window after the stroke loop read
// it (p50, p99, max; counted as painted), and the part of it from the reading
// to the presentation (work), also in the main thread's processor time
// (work_cpu: what the figures would be on an idle machine when the main thread
// paints alone). Apart from them, reach, for every event whether it painted,
// was held, merged or dropped: the time from its arrival until a presentation
// of the window covers its place on the stroke, which adds the stroke's
// smoothing and the tool's gates (the real desktop script measures the same);
// an event whose place no presentation covers counts from its arrival to the
// stroke's last presentation (reach_late). Events that the tool's own gates on
// time and distance held back change no pixels of their own and are counted as
// held; events that the view replaced with a newer one before the loop read
// them are merged, and events never read are dropped. Also the intervals
// between presentations (frames a stroke), and the resident memory that the
// first stroke and a stroke repeated over the same path add, in MB.
//
// The floor is a memcpy of the cells that one event's travel covers; the peer
// is libmypaint's default brush painting one event's travel of the same path
// at the same painted diameter (when its development package is installed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/CLayerManager.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "documents/CDocumentManager.h"
#include "documents/CDocumentParts.h"
#include "framework/CAppBase.h"
#include "framework/CMacWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "widgets/CWidget.h"

#include "BenchProgram.h"
#include "StrokePath.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"

#ifdef PICTOVA_HAVE_MYPAINT
#include "PeerMyPaint.h"
#endif

namespace {

using brushbench::kFirstX;
using brushbench::kPathEvents;
using brushbench::kPathWidth;
using brushbench::kY;
using brushbench::PathPoint;

constexpr int32_t kSide = 4096;
constexpr int kPaintLayers = 3;
constexpr int64_t kEventMicros = 5000; // 200 Hz
// The pen's travel from one event to the next along x.
constexpr float kStep = kPathWidth / float(kPathEvents - 1);
// The events after the press: the motions, then the release at the last point.
constexpr int kMotions = kPathEvents - 2;
constexpr int kQueued = kPathEvents - 1;
constexpr int kIdStrokePoint = int(0xFF00000F);
// The diameters the rows aim at.
constexpr float kTargetDiameters[] = {20, 100, 400};

int64_t Now() { return platform::PlatformBackend::Get().Clock().MonotonicMicros(); }

// The processor time the calling thread has had.
int64_t ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A window that notes when it presents.
class CTimedWindow : public platform::HeadlessWindow {
public:
    using HeadlessWindow::HeadlessWindow;
    void Present(const uint32_t* pixels, int width, int height, int stride, const platform::PixelRect* rects,
                 int count, float scale) override
    {
        HeadlessWindow::Present(pixels, width, height, stride, rects, count, scale);
        if (m_pOnPresent)
            for (int i = 0; i < count; ++i)
                m_pOnPresent(Now(), rects[i]);
    }
    std::function<void(int64_t, const platform::PixelRect&)> m_pOnPresent;
};

class CTimedDesktop : public platform::HeadlessBackend {
public:
    std::unique_ptr<platform::PlatformWindow> CreateWindow(const platform::WindowOptions& options,
                                                           platform::WindowEvents* events) override
    {
        auto window = std::make_unique<CTimedWindow>(options, events, *this);
        m_aWindows.push_back(window.get());
        return window;
    }
    std::vector<CTimedWindow*> m_aWindows;
};

// The interface's data bus, watched for the stroke loop's readings of the pen.
class CReadingWatch : public gCCmdTarget {
public:
    explicit CReadingWatch(gCCmdTarget* pNext) : m_pNext(pNext) {}
    int Message(uint32_t id, void* data, uint64_t size) override
    {
        return m_pNext ? m_pNext->Message(id, data, size) : kErrNone;
    }
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == kIdStrokePoint && set && m_pOnReading)
            m_pOnReading();
        return m_pNext ? m_pNext->ProcessData(id, data, size, set) : kErrNone;
    }
    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override
    {
        return m_pNext ? m_pNext->ProcessData(id, data, size, extra, set) : kErrNone;
    }
    std::function<void()> m_pOnReading;

private:
    gCCmdTarget* m_pNext;
};

// The program, started once, with its painting.
struct SProgram {
    SProgram()
    {
        benchprogram::UseScratchHome("pictova-latency");
        auto desktop = std::make_unique<CTimedDesktop>();
        m_pDesktop = desktop.get();
        platform::PlatformBackend::Select(std::move(desktop));
        CHFMApp::SetPartsMaker(&CDocumentParts::Make);
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        if (m_App.MacMain(gCString()) != kErrNone)
            return;
        m_pManager = dynamic_cast<CDocumentManager*>(&m_App.Backbone()->Documents());
        auto* pMain = dynamic_cast<CMacWindow*>(CAppBase::m_pMainWnd);
        m_pWindow = pMain ? dynamic_cast<CTimedWindow*>(pMain->PlatformWindow()) : nullptr;
        if (!m_pManager || !m_pWindow)
            return;
        // A window wide enough to show the whole stroke at full size.
        m_pWindow->SetContentRect(0, 0, 2560, 1440);
        if (m_pManager->InitialiseUndo(kSide, kSide) != kErrNone)
            return;
        CCanvas& canvas = Canvas();
        CLayerManager& layers = canvas.LayerManager();
        for (int i = 1; i < kPaintLayers; ++i)
            if (layers.AddLayerNoUndo(layers.LayerCount(), CLayerBase::kPaint) != kErrNone)
                return;
        layers.SetActiveLayer(layers.LayerCount() - 1);
        // Full size, the stroke's middle in the middle of the view.
        canvas.SetScale(1.0f, 0);
        const gCRect& widget = canvas.CanvasWidget()->Rect();
        canvas.SetVirtualCanvasPos(widget.left + (widget.right - widget.left) / 2 - int32_t(kFirstX + kPathWidth / 2),
                                   widget.top + (widget.bottom - widget.top) / 2 - int32_t(kY), 1);
        m_pBrush = dynamic_cast<COilPaintNew*>(canvas.CurrentTool());
        m_pWatch = std::make_unique<CReadingWatch>(gCCmdTarget::UIModule());
        gCCmdTarget::SetUIModule(m_pWatch.get());
        m_fReady = m_pBrush != nullptr;
    }
    CCanvas& Canvas() { return m_pManager->ActiveDocument()->Canvas(); }

    // The oil brush at a tool size: full size from the start, fully loaded.
    void SizeBrush(float rSize)
    {
        m_pBrush->SetToolSize(rSize);
        m_pBrush->m_fFullSizeStart = 1;
        m_pBrush->m_rPaintLoad = 1.0f;
    }
    // The diameter the oil brush paints across a straight stroke on a
    // scratch layer of the painting, over a ridged paper.
    int32_t PaintedDiameter()
    {
        CImage8 grain(256, 256);
        CImNav8 paper(&grain);
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x)
                paper.Row(y)[x] = uint8_t(x * 31 + y * 17);
        CLayerNavs navs;
        navs.m_pPaperNav = &paper;
        navs.m_nPaperDepth = 300;
        return brushbench::PaintedDiameter(Canvas(), navs, *m_pBrush, nullptr);
    }

    // The window point that shows the canvas point.
    void WindowPoint(float x, float y, double& wx, double& wy)
    {
        CTabletPoint pt;
        pt.x = x;
        pt.y = y;
        Canvas().UnTranslate(pt);
        const gCPoint offset = Canvas().WidgetSampleOffset();
        wx = double(pt.x) - offset.x;
        wy = double(pt.y) - offset.y;
    }

    CHFMApp m_App;
    CTimedDesktop* m_pDesktop = nullptr;
    CDocumentManager* m_pManager = nullptr;
    CTimedWindow* m_pWindow = nullptr;
    COilPaintNew* m_pBrush = nullptr;
    std::unique_ptr<CReadingWatch> m_pWatch;
    bool m_fReady = false;
};

SProgram& Program()
{
    static SProgram* s_pProgram = new SProgram;
    return *s_pProgram;
}

platform::PenReading Pen(double pressure)
{
    platform::PenReading pen;
    pen.fromPen = true;
    pen.pressure = pressure;
    return pen;
}

// What one stroke's events went through; queued event k is the stroke's
// pen event k + 1 (the press is event 0).
struct SStrokeLog {
    std::vector<int64_t> aDue;      // by event
    std::vector<int64_t> aLatency;  // by motion; -1 while it has changed no pixels
    std::vector<int64_t> aWork;     // by motion: from its reading to the presentation
    std::vector<int64_t> aWorkCpu;  // the same, in the main thread's processor time
    int64_t nReadAt = 0;            // the latest reading's time
    int64_t nReadCpu = 0;
    std::vector<int64_t> aPresents; // times
    std::vector<double> aX, aY;     // by event: its window position
    std::vector<int64_t> aReach;    // by event: until a presentation covered its position
    int nRead = 0;                  // motions delivered by the latest reading
    int nMerged = 0;
};

double Percentile(std::vector<int64_t> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - (p > 0 ? 1 : 0));
    return double(v[k]) / 1000.0;
}

// The counters <prefix>p50_ms, <prefix>p99_ms and, with fMax, <prefix>max_ms.
void Percentiles(benchmark::State& state, const std::string& prefix, const std::vector<int64_t>& values, bool fMax)
{
    state.counters[prefix + "p50_ms"] = Percentile(values, 0.5);
    state.counters[prefix + "p99_ms"] = Percentile(values, 0.99);
    if (fMax)
        state.counters[prefix + "max_ms"] = Percentile(values, 1.0);
}

// One stroke through the desktop's queue; the press returns at the release.
void PaintStroke(SProgram& program, SStrokeLog& log)
{
    CTimedDesktop& desktop = *program.m_pDesktop;
    log.aDue.assign(size_t(kQueued), 0);
    log.aLatency.assign(size_t(kMotions), -1);
    log.aReach.assign(size_t(kQueued), -1);
    log.aX.assign(size_t(kQueued), 0);
    log.aY.assign(size_t(kQueued), 0);
    const size_t nQueuedBefore = desktop.QueuedPointerCount();
    const auto delivered = [&] { return int(nQueuedBefore + size_t(kQueued) - desktop.QueuedPointerCount()); };
    program.m_pWatch->m_pOnReading = [&] {
        const int n = std::min(delivered(), kMotions);
        log.nMerged += std::max(0, n - log.nRead - 1);
        if (n > log.nRead) {
            log.nReadAt = Now();
            log.nReadCpu = ThreadMicros();
        }
        log.nRead = std::max(log.nRead, n);
    };
    // The pixels presented are those that the newest reading changed; a
    // presentation that covers an event's place (the event arrived) shows
    // the paint reaching it.
    program.m_pWindow->m_pOnPresent = [&](int64_t t, const platform::PixelRect& rect) {
        if (log.aPresents.empty() || log.aPresents.back() != t)
            log.aPresents.push_back(t);
        if (log.nRead > 0 && log.aLatency[size_t(log.nRead - 1)] < 0) {
            log.aLatency[size_t(log.nRead - 1)] = t - log.aDue[size_t(log.nRead - 1)];
            log.aWork.push_back(t - log.nReadAt);
            log.aWorkCpu.push_back(ThreadMicros() - log.nReadCpu);
        }
        for (size_t k = 0; k < log.aReach.size() && log.aDue[k] <= t; ++k)
            if (log.aReach[k] < 0 && log.aX[k] >= rect.left && log.aX[k] < rect.right && log.aY[k] >= rect.top &&
                log.aY[k] < rect.bottom)
                log.aReach[k] = t - log.aDue[k];
    };
    const int64_t t0 = Now() + kEventMicros;
    for (int k = 0; k < kQueued; ++k) {
        const CTabletPoint pt = PathPoint(k + 1);
        program.WindowPoint(pt.x, pt.y, log.aX[size_t(k)], log.aY[size_t(k)]);
        log.aDue[size_t(k)] = t0 + int64_t(k + 1) * kEventMicros;
        const platform::PenReading pen = Pen(0.9 + 0.1 * std::sin(double(k) / 60.0));
        if (k < kMotions) {
            platform::MotionEvent e;
            e.x = log.aX[size_t(k)];
            e.y = log.aY[size_t(k)];
            e.buttons = 1;
            desktop.QueueMotion(program.m_pWindow, log.aDue[size_t(k)], e, pen);
        } else {
            platform::ButtonEvent up;
            up.down = false;
            up.x = log.aX[size_t(k)];
            up.y = log.aY[size_t(k)];
            desktop.QueueButton(program.m_pWindow, log.aDue[size_t(k)], up, pen);
        }
    }
    const CTabletPoint first = PathPoint(0);
    platform::ButtonEvent down;
    program.WindowPoint(first.x, first.y, down.x, down.y);
    while (Now() < t0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    program.m_pWindow->InjectButton(down, Pen(0.9));
    program.m_pWatch->m_pOnReading = nullptr;
    program.m_pWindow->m_pOnPresent = nullptr;
}

bool CellPainted(SProgram& program, int32_t x, int32_t y)
{
    auto* layer = dynamic_cast<CLayer*>(program.Canvas().LayerManager().ActiveLayer());
    if (!layer)
        return false;
    CPaintCellNav nav(&layer->m_Cells, nullptr);
    nav.StartAt(x, y);
    const CPaintCell* cell = nav.StepForWrite(false);
    return cell && cell->Alpha() != 0;
}

// The reach of every event: where no presentation covered an event's
// place, the time from its arrival to the stroke's last presentation (the
// count of them in nLate).
void AddReach(const SStrokeLog& log, std::vector<int64_t>& reach, int64_t& nLate)
{
    const int64_t nLast = log.aPresents.empty() ? 0 : log.aPresents.back();
    for (size_t k = 0; k < log.aReach.size(); ++k) {
        nLate += log.aReach[k] < 0;
        reach.push_back(log.aReach[k] >= 0 ? log.aReach[k] : std::max<int64_t>(nLast - log.aDue[k], 0));
    }
}

// Strokes of the oil brush at the size that paints the diameter.
void StrokeLatency(benchmark::State& state, brushbench::SSized sized)
{
    SProgram& program = Program();
    if (!program.m_fReady) {
        state.SkipWithError("the program did not start with its painting");
        return;
    }
    CAppBase::m_nProcessorCount = int32_t(std::thread::hardware_concurrency());
    CAppBase::m_fMultiThreadEnabled = 1;
    program.SizeBrush(sized.rSize);
    std::vector<int64_t> latencies, work, workCpu, reach, frames;
    int64_t nMerged = 0, nHeld = 0, nDropped = 0, nEvents = 0, nLate = 0;
    double rssFirst = 0, rssRepeat = 0;
    int strokes = 0;
    for (auto _ : state) {
        SStrokeLog log;
        const double before = ResidentMB();
        PaintStroke(program, log);
        double& rss = strokes == 0 ? rssFirst : rssRepeat;
        rss = std::max(rss, ResidentMB() - before);
        ++strokes;
        nEvents += kPathEvents;
        nMerged += log.nMerged;
        nDropped += kMotions - log.nRead;
        for (int i = 0; i < log.nRead; ++i) {
            if (log.aLatency[size_t(i)] >= 0)
                latencies.push_back(log.aLatency[size_t(i)]);
        }
        nHeld += log.nRead - log.nMerged - int64_t(std::count_if(log.aLatency.begin(), log.aLatency.end(),
                                                                 [](int64_t l) { return l >= 0; }));
        work.insert(work.end(), log.aWork.begin(), log.aWork.end());
        AddReach(log, reach, nLate);
        workCpu.insert(workCpu.end(), log.aWorkCpu.begin(), log.aWorkCpu.end());
        for (size_t i = 1; i < log.aPresents.size(); ++i)
            frames.push_back(log.aPresents[i] - log.aPresents[i - 1]);
    }
    const CTabletPoint middle = PathPoint(kPathEvents / 2);
    if (!CellPainted(program, int32_t(middle.x), int32_t(middle.y))) {
        state.SkipWithError("the stroke painted nothing where it passed");
        return;
    }
    Percentiles(state, "", latencies, true);
    Percentiles(state, "reach_", reach, true);
    Percentiles(state, "work_", work, false);
    Percentiles(state, "work_cpu_", workCpu, false);
    Percentiles(state, "frame_", frames, true);
    state.counters["diameter"] = double(sized.nDiameter);
    state.counters["frames"] = double(frames.size() + size_t(strokes)) / std::max(strokes, 1);
    state.counters["events"] = double(nEvents);
    state.counters["painted"] = double(latencies.size());
    state.counters["held"] = double(nHeld);
    state.counters["merged"] = double(nMerged);
    state.counters["dropped"] = double(nDropped);
    state.counters["reach_late"] = double(nLate);
    state.counters["rss_first_MB"] = rssFirst;
    state.counters["rss_repeat_MB"] = rssRepeat;
}

// The floor: the cells that one event's travel covers, copied.
void MemcpyEventCells(benchmark::State& state, int32_t nDiameter)
{
    const size_t bytes = size_t(kStep * float(nDiameter)) * sizeof(CPaintCell);
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(bytes);
}

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush, one event's travel of the same path per
// iteration at 200 Hz, at the nominal diameter that paints as wide.
void PeerMyPaintEvent(benchmark::State& state, brushbench::SSized sized)
{
    const CPeerMyPaint peer(sized.rSize, kSide);
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
    mypaint_brush_new_stroke(brush);
    int i = 0;
    for (auto _ : state) {
        const CTabletPoint pt = PathPoint(i);
        mypaint_surface_begin_atomic(s);
        mypaint_brush_stroke_to(brush, s, pt.x, pt.y, 1.0f, 0, 0, double(kEventMicros) / 1e6);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
        if (++i == kPathEvents) {
            i = 0;
            mypaint_brush_reset(brush);
            mypaint_brush_new_stroke(brush);
        }
    }
    state.counters["diameter"] = double(sized.nDiameter);
}
#endif

// The rows, for each target the oil brush sized to paint it on the program's
// painting, named by the diameter it paints; the floor and the peer at the
// same diameters.
void RegisterRows()
{
    SProgram& program = Program();
    if (!program.m_fReady)
        return;
    std::set<int32_t> diameters;
    for (const float target : kTargetDiameters) {
        const brushbench::SSized sized = brushbench::SizeForDiameter(target, 0.01f, 10.0f, [&](float rSize) {
            program.SizeBrush(rSize);
            return program.PaintedDiameter();
        });
        if (!diameters.insert(sized.nDiameter).second)
            continue;
        const std::string d = "/d:" + std::to_string(sized.nDiameter);
        benchmark::RegisterBenchmark(("StrokeLatency" + d).c_str(), StrokeLatency, sized)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("MemcpyEventCells" + d).c_str(), MemcpyEventCells, sized.nDiameter)
            ->Unit(benchmark::kMicrosecond);
#ifdef PICTOVA_HAVE_MYPAINT
        const brushbench::SSized peer = brushbench::PeerSizeFor(sized.nDiameter, kSide);
        benchmark::RegisterBenchmark(("PeerMyPaintEvent/d:" + std::to_string(peer.nDiameter)).c_str(),
                                     PeerMyPaintEvent, peer)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
}

} // namespace

int main(int argc, char** argv)
{
    return benchprogram::Main(argc, argv, &RegisterRows);
}
