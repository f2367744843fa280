// Stroke latency from the pen to the screen. The whole program starts
// headless with its first painting, made 4096 x 4096 with three paint layers
// and shown at full size; the oil brush then paints the brush benchmarks'
// path (StrokePath.h: two periods of a sine across 2000 pixels) at diameters
// of 20, 100 and 400 pixels from pen events with pressure that arrive at
// 200 Hz on the main window, through the desktop's queue, the view, the
// tablet services and the canvas's stroke loop, as a user's pen does.
//
// For each event that changed pixels: the time from its arrival (its time in
// the queue) to the first presentation of the window after the stroke loop read
// it (p50, p99, max; counted as painted), and the part of it from the reading
// to the presentation (work), also in the main thread's processor time
// (work_cpu: what the figures would be on an idle machine when the main thread
// paints alone). Apart from them, reach, for every event (held, merged and
// dropped ones too): the time from its arrival until the first presentation
// after it that shows paint over its place, which adds the stroke's smoothing
// and the tool's gates (the real desktop script measures the same); events
// whose place no paint ever covers are counted as unreached.
// Events that the tool's own gates on time and distance held back change no
// pixels of their own and are counted as held; events that the view replaced
// with a newer one before the loop read them are merged, and events never read
// are dropped. Also the intervals between presentations (frames a stroke), and
// the resident memory that the first stroke and a stroke repeated over the same
// path add, in MB.
//
// The floor is a memcpy of the cells that one event's travel covers; the peer
// is libmypaint's default brush painting one event's travel at the same
// diameter (when its development package is installed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchProgram.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerManager.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "documents/CDocumentManager.h"
#include "documents/CDocumentParts.h"
#include "framework/CAppBase.h"
#include "framework/CMacWindow.h"
#include "platform/headless/HeadlessBackend.h"
#include "widgets/CWidget.h"

#include "StrokePath.h"

#ifdef PICTOVA_HAVE_MYPAINT
#include "PeerMyPaint.h"
#endif

namespace {

using strokepath::kFirstX;
using strokepath::kSide;
using strokepath::kY;
constexpr int kPaintLayers = 3;
constexpr int64_t kEventMicros = int64_t(strokepath::kEventSeconds * 1e6);
// The pen goes down at the path's first point; a motion event follows for
// each later one, and the pen lifts at the last.
constexpr int kEvents = strokepath::kEvents - 1;
// How far the pen moves between events along x.
constexpr float kStep = strokepath::kLength / float(kEvents);
constexpr int kIdStrokePoint = int(0xFF00000F);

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
        canvas.SetVirtualCanvasPos(widget.left + (widget.right - widget.left) / 2 - int32_t(kFirstX + strokepath::kLength / 2),
                                   widget.top + (widget.bottom - widget.top) / 2 - int32_t(kY), 1);
        m_pBrush = dynamic_cast<COilPaintNew*>(canvas.CurrentTool());
        m_pWatch = std::make_unique<CReadingWatch>(gCCmdTarget::UIModule());
        gCCmdTarget::SetUIModule(m_pWatch.get());
        m_fReady = m_pBrush != nullptr;
    }
    CCanvas& Canvas() { return m_pManager->ActiveDocument()->Canvas(); }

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

// What one stroke's events went through.
struct SStrokeLog {
    std::vector<int64_t> aDue;      // by event
    std::vector<int64_t> aLatency;  // by event; -1 while it has changed no pixels
    std::vector<int64_t> aWork;     // by event: from its reading to the presentation
    std::vector<int64_t> aWorkCpu;  // the same, in the main thread's processor time
    int64_t nReadAt = 0;            // the latest reading's time
    int64_t nReadCpu = 0;
    std::vector<int64_t> aPresents; // times
    std::vector<double> aX, aY;     // by event: its window position
    std::vector<int64_t> aReach;    // by event: until paint reached its position
    int nRead = 0;                  // events delivered by the latest reading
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
    log.aDue.assign(size_t(kEvents), 0);
    log.aLatency.assign(size_t(kEvents), -1);
    log.aReach.assign(size_t(kEvents), -1);
    log.aX.assign(size_t(kEvents), 0);
    log.aY.assign(size_t(kEvents), 0);
    const size_t nQueuedBefore = desktop.QueuedPointerCount();
    const auto delivered = [&] { return int(nQueuedBefore + size_t(kEvents) + 1 - desktop.QueuedPointerCount()); };
    program.m_pWatch->m_pOnReading = [&] {
        const int n = std::min(delivered(), kEvents);
        log.nMerged += std::max(0, n - log.nRead - 1);
        if (n > log.nRead) {
            log.nReadAt = Now();
            log.nReadCpu = ThreadMicros();
        }
        log.nRead = std::max(log.nRead, n);
    };
    // The pixels presented are those that the newest reading changed.
    program.m_pWindow->m_pOnPresent = [&](int64_t t, const platform::PixelRect& rect) {
        if (log.aPresents.empty() || log.aPresents.back() != t)
            log.aPresents.push_back(t);
        if (log.nRead > 0 && log.aLatency[size_t(log.nRead - 1)] < 0) {
            log.aLatency[size_t(log.nRead - 1)] = t - log.aDue[size_t(log.nRead - 1)];
            log.aWork.push_back(t - log.nReadAt);
            log.aWorkCpu.push_back(ThreadMicros() - log.nReadCpu);
        }
        // Paint shown over an event's place after it arrived has reached it.
        for (int i = 0; i < kEvents && log.aDue[size_t(i)] <= t; ++i) {
            if (log.aReach[size_t(i)] < 0 && rect.left <= log.aX[size_t(i)] && log.aX[size_t(i)] < rect.right &&
                rect.top <= log.aY[size_t(i)] && log.aY[size_t(i)] < rect.bottom)
                log.aReach[size_t(i)] = t - log.aDue[size_t(i)];
        }
    };
    double x = 0, y = 0;
    const int64_t t0 = Now() + kEventMicros;
    for (int i = 0; i < kEvents; ++i) {
        const float d = kStep * float(i + 1);
        const gCRPoint p = strokepath::Point(i + 1);
        program.WindowPoint(p.x, p.y, x, y);
        platform::MotionEvent e;
        e.x = x;
        e.y = y;
        e.buttons = 1;
        log.aDue[size_t(i)] = t0 + int64_t(i + 1) * kEventMicros;
        log.aX[size_t(i)] = x;
        log.aY[size_t(i)] = y;
        desktop.QueueMotion(program.m_pWindow, log.aDue[size_t(i)], e, Pen(0.9 + 0.1 * std::sin(d / 300.0)));
    }
    platform::ButtonEvent up;
    up.down = false;
    up.x = x;
    up.y = y;
    desktop.QueueButton(program.m_pWindow, t0 + int64_t(kEvents + 1) * kEventMicros, up, Pen(0.9));
    program.WindowPoint(strokepath::Point(0).x, strokepath::Point(0).y, x, y);
    platform::ButtonEvent down;
    down.x = x;
    down.y = y;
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

void StrokeLatency(benchmark::State& state)
{
    SProgram& program = Program();
    if (!program.m_fReady) {
        state.SkipWithError("the program did not start with its painting");
        return;
    }
    CAppBase::m_nProcessorCount = int32_t(std::thread::hardware_concurrency());
    CAppBase::m_fMultiThreadEnabled = 1;
    const float diameter = float(state.range(0));
    COilPaintNew& brush = *program.m_pBrush;
    // Full pressure: 1.6 + 94.72 x size pixels; full size from the start.
    brush.m_fFullSizeStart = 1;
    strokepath::SizeTo(brush, diameter);
    brush.m_rPaintLoad = 1.0f;
    std::vector<int64_t> latencies, work, workCpu, reach, frames;
    int64_t nMerged = 0, nHeld = 0, nDropped = 0, nEvents = 0, nUnreached = 0;
    double rssFirst = 0, rssRepeat = 0;
    int strokes = 0;
    for (auto _ : state) {
        SStrokeLog log;
        const double before = ResidentMB();
        PaintStroke(program, log);
        double& rss = strokes == 0 ? rssFirst : rssRepeat;
        rss = std::max(rss, ResidentMB() - before);
        ++strokes;
        nEvents += kEvents;
        nMerged += log.nMerged;
        nDropped += kEvents - log.nRead;
        for (int i = 0; i < log.nRead; ++i) {
            if (log.aLatency[size_t(i)] >= 0)
                latencies.push_back(log.aLatency[size_t(i)]);
        }
        nHeld += log.nRead - log.nMerged - int64_t(std::count_if(log.aLatency.begin(), log.aLatency.end(),
                                                                 [](int64_t l) { return l >= 0; }));
        work.insert(work.end(), log.aWork.begin(), log.aWork.end());
        std::copy_if(log.aReach.begin(), log.aReach.end(), std::back_inserter(reach), [](int64_t r) { return r >= 0; });
        nUnreached += std::count(log.aReach.begin(), log.aReach.end(), -1);
        workCpu.insert(workCpu.end(), log.aWorkCpu.begin(), log.aWorkCpu.end());
        for (size_t i = 1; i < log.aPresents.size(); ++i)
            frames.push_back(log.aPresents[i] - log.aPresents[i - 1]);
    }
    const gCRPoint middle = strokepath::Point(kEvents / 2);
    if (!CellPainted(program, int32_t(middle.x), int32_t(middle.y))) {
        state.SkipWithError("the stroke painted nothing where it passed");
        return;
    }
    Percentiles(state, "", latencies, true);
    Percentiles(state, "reach_", reach, true);
    Percentiles(state, "work_", work, false);
    Percentiles(state, "work_cpu_", workCpu, false);
    Percentiles(state, "frame_", frames, true);
    state.counters["frames"] = double(frames.size() + size_t(strokes)) / std::max(strokes, 1);
    state.counters["events"] = double(nEvents);
    state.counters["painted"] = double(latencies.size());
    state.counters["held"] = double(nHeld);
    state.counters["merged"] = double(nMerged);
    state.counters["dropped"] = double(nDropped);
    state.counters["unreached"] = double(nUnreached);
    state.counters["rss_first_MB"] = rssFirst;
    state.counters["rss_repeat_MB"] = rssRepeat;
}
BENCHMARK(StrokeLatency)->Arg(20)->Arg(100)->Arg(400)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the cells that one event's travel covers, copied.
void MemcpyEventCells(benchmark::State& state)
{
    const size_t bytes = size_t(kStep * float(state.range(0))) * sizeof(CPaintCell);
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(MemcpyEventCells)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's default brush, one event's travel per iteration at 200 Hz,
// along the same path at the same diameter.
void PeerMyPaintEvent(benchmark::State& state)
{
    const float diameter = float(state.range(0));
    const CPeerMyPaint peer(diameter, kSide);
    MyPaintBrush* brush = peer.Brush();
    MyPaintSurface* s = peer.Surface();
    mypaint_brush_new_stroke(brush);
    int i = 0;
    for (auto _ : state) {
        mypaint_surface_begin_atomic(s);
        const gCRPoint p = strokepath::Point(i);
        mypaint_brush_stroke_to(brush, s, p.x, p.y, 1.0f, 0, 0, strokepath::kEventSeconds);
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
        if (++i == strokepath::kEvents) {
            i = 0;
            mypaint_brush_reset(brush);
            mypaint_brush_new_stroke(brush);
        }
    }
}
BENCHMARK(PeerMyPaintEvent)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
