#pragma once
// What the brush benchmarks share: the headless application, a 4096 x 4096
// painting over a ridged paper, one stroke along the shared path at full
// pressure (StrokePath.h) on a fresh layer, wet paint under it for the tools
// that move paint, and libmypaint's brushes along the same path at the same
// diameter on one core.
//
// Rows are named by the diameter the tool paints (its own largest when that
// is below the one asked for) and the cores it paints on: "<tool>/d:<px>/
// cores:1" is set beside the serial peer at that diameter, "cores:8" and
// "cores:<all>" only beside our own one-core row. The "painted" counter is the height of the
// paint laid across the first crest of the path, where it runs level: the
// diameter as measured. With --digests each of our rows also prints, to
// standard error, a digest of the cells one stroke from a fresh stroke state
// paints, so that a faster brush can be shown to paint what it painted.
#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MemcpyBench.h"
#include "StrokePath.h"
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPaintSymmetryManager.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "platform/PlatformClock.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"

#ifdef PICTOVA_HAVE_MYPAINT
#include "PeerMyPaint.h"
#endif

namespace brushbench {

using namespace strokepath;

// How far the wet paint reaches beyond the path's middle line on every side:
// the sine's height, the largest radius and a margin.
constexpr int32_t kBand = int32_t(kAmplitude) + 220;

// The application, started once.
inline void StartApp()
{
    static const std::unique_ptr<CHFMApp> s_pApp = [] {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        auto pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        return pApp;
    }();
}

inline int32_t AllCores() { return int32_t(std::thread::hardware_concurrency()); }

// The cores a tool's rows paint on: one, eight (the machine a stroke is
// judged on) when there are more, and all.
inline std::vector<int32_t> StrokeCores()
{
    std::vector<int32_t> cores{1};
    if (AllCores() > 8)
        cores.push_back(8);
    if (AllCores() > 1)
        cores.push_back(AllCores());
    return cores;
}

// The processors a stroke may use: 1 keeps every band on the calling thread.
inline void UseCores(int32_t n)
{
    CAppBase::m_nProcessorCount = n;
    CAppBase::m_fMultiThreadEnabled = n > 1;
}

// Whether the cell at (x, y) of the band lies on a dark stripe.
inline bool DarkStripeAt(int32_t x, int32_t y) { return ((x / 24 + y / 24) & 1) != 0; }

// Stripes of wet paint under the whole path, so that every blend has work.
inline void PaintWetBand(CLayer&, CPaintCellNav& nav)
{
    for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; ++y) {
        nav.StartAt(int32_t(kFirstX) - kBand, y);
        for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kLength) + kBand; ++x) {
            const uint32_t colour = DarkStripeAt(x, y) ? 0xFFD02010u : 0xFF1030C0u;
            const CPaintCell cell{colour, uint16_t(300 + (x & 63)), 0x41, 0x20};
            nav.SetNext(&cell);
        }
    }
}

// The painting, its paper and the navigators of a fresh layer per stroke.
class CStrokeBench {
public:
    // What a benchmark paints on each fresh layer, through its navigator,
    // before the stroke.
    using FPrepare = void (*)(CLayer& layer, CPaintCellNav& nav);

    explicit CStrokeBench(FPrepare prepare = nullptr) : m_Grain(256, 256), m_Paper(&m_Grain), m_pPrepare(prepare)
    {
        StartApp();
        CProjectInfo project;
        project.m_nWidth = project.m_nHeight = kSide;
        m_nResult = m_Canvas.CreateProject(&project);
        for (int32_t y = 0; y < 256; ++y)
            for (int32_t x = 0; x < 256; ++x)
                m_Paper.Row(y)[x] = uint8_t(x * 31 + y * 17);
        m_Navs.m_pPaperNav = &m_Paper;
        m_Navs.m_nPaperDepth = 300;
    }
    // Whether the painting was made; when not, the state is told so.
    bool Ready(benchmark::State& state) const
    {
        if (m_nResult != kErrNone)
            state.SkipWithError("no canvas");
        return m_nResult == kErrNone;
    }

    // The painting the strokes are made on (the clone brush copies from it).
    CCanvas& Canvas() { return m_Canvas; }
    // The painting's paint symmetry, which drives its copies of the tool
    // before the tool at every event as the canvas does; null for none.
    void SetSymmetry(CPaintSymmetryManager* symmetry) { m_pSymmetry = symmetry; }

    // Strokes of the tool along the path while the state runs, each on a
    // fresh prepared layer made and freed outside the timing; the number
    // painted.
    int64_t Strokes(benchmark::State& state, CToolBase& tool)
    {
        int64_t strokes = 0;
        for (auto _ : state) {
            state.PauseTiming();
            NewLayer();
            state.ResumeTiming();
            TimedStroke(tool);
            ++strokes;
        }
        return strokes;
    }
    // The same, each stroke run along every one of the paths in turn.
    int64_t StrokesAlong(benchmark::State& state, CToolBase& tool, const std::vector<std::vector<gCRPoint>>& paths)
    {
        int64_t strokes = 0;
        for (auto _ : state) {
            state.PauseTiming();
            NewLayer();
            state.ResumeTiming();
            for (const std::vector<gCRPoint>& path : paths)
                Stroke(tool, path);
            strokes += int64_t(paths.size());
        }
        return strokes;
    }
    // The path every stroke follows.
    static const std::vector<gCRPoint>& Path()
    {
        static const std::vector<gCRPoint> s_aPath = [] {
            std::vector<gCRPoint> path;
            for (int i = 0; i < kEvents; ++i)
                path.push_back(Point(i));
            return path;
        }();
        return s_aPath;
    }

    // The height of the paint that a stroke along the path lays across its
    // first crest.
    int32_t PaintedHeight(CToolBase& tool) { return PaintedHeight(tool, Path(), gCPoint{int32_t(kCrestX), int32_t(kCrestY)}); }

    // The height of the paint that a short level stroke lays across its
    // middle: what the tool paints at its size.
    int32_t LevelHeight(CToolBase& tool)
    {
        std::vector<gCRPoint> level;
        for (int i = 0; i <= 40; ++i)
            level.push_back(gCRPoint{kFirstX + 5 * float(i), kY});
        return PaintedHeight(tool, level, gCPoint{int32_t(kFirstX) + 100, int32_t(kY)});
    }

    // 64-bit FNV-1a of the band's cells after one stroke along the path on
    // a fresh layer, the tool's stroke count and random state set to zero
    // first (they would otherwise differ with the strokes timed before).
    uint64_t StrokeDigest(CToolBase& tool)
    {
        tool.m_nStrokeCount = 0;
        tool.m_aRandom[0] = tool.m_aRandom[1] = 0;
        NewLayer();
        Stroke(tool, Path());
        CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
        uint64_t h = 0xCBF29CE484222325u;
        for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; ++y)
            for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kLength) + kBand; ++x) {
                const CPaintCell* pCell = nav.PeekCell(x, y);
                const CPaintCell cell = pCell ? *pCell : CPaintCell{};
                const auto* p = reinterpret_cast<const uint8_t*>(&cell);
                for (size_t i = 0; i < sizeof cell; ++i)
                    h = (h ^ p[i]) * 0x100000001B3u;
            }
        return h;
    }

private:
    void NewLayer()
    {
        m_pNav.reset();
        m_pLayer = std::make_unique<CLayer>(kSide, kSide);
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        m_Navs.m_pLayer = m_pLayer.get();
        m_Navs.m_pCellNav = m_pNav.get();
        if (m_pPrepare)
            m_pPrepare(*m_pLayer, *m_pNav);
    }

    CPaintCell CellAt(int32_t x, int32_t y) const
    {
        CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
        const CPaintCell* p = nav.PeekCell(x, y);
        return p ? *p : CPaintCell{};
    }

    // One stroke on a fresh layer: the rows of the column through `at` within
    // the band's reach that it changed, from the first to the last.
    int32_t PaintedHeight(CToolBase& tool, const std::vector<gCRPoint>& path, gCPoint at)
    {
        NewLayer();
        const int32_t y0 = at.y - kBand, y1 = at.y + kBand;
        std::vector<CPaintCell> before;
        for (int32_t y = y0; y < y1; ++y)
            before.push_back(CellAt(at.x, y));
        Stroke(tool, path);
        int32_t first = y1, last = y0 - 1;
        for (int32_t y = y0; y < y1; ++y) {
            const CPaintCell cell = CellAt(at.x, y), old = before[size_t(y - y0)];
            if (cell.m_nColour != old.m_nColour || cell.SecondWord() != old.SecondWord()) {
                first = std::min(first, y);
                last = y;
            }
        }
        return last >= first ? last - first + 1 : 0;
    }

    // A timed stroke along the path, kept out of line so that a profiler can
    // count the timed strokes' work alone (callgrind
    // --toggle-collect='*CStrokeBench::TimedStroke*').
    [[gnu::noinline]] void TimedStroke(CToolBase& tool) { Stroke(tool, Path()); }

    // Time stands still while a stroke is painted, as in the stroke tests:
    // the tools' rules on time (the render budget; the resting points that
    // continuous flow lays when more than a few milliseconds pass between
    // points, which a busy machine would add at random) never change what
    // a stroke paints or the work it takes.
    class CStillClock {
    public:
        CStillClock() { platform::PlatformBackend::Get().UseClock(&m_Clock); }
        ~CStillClock() { platform::PlatformBackend::Get().UseClock(nullptr); }
        CStillClock(const CStillClock&) = delete;
        CStillClock& operator=(const CStillClock&) = delete;

    private:
        platform::ManualClock m_Clock;
    };

    void Stroke(CToolBase& tool, const std::vector<gCRPoint>& path)
    {
        const CStillClock still;
        CTabletPoint pt = Pen(path.front());
        if (m_pSymmetry)
            m_pSymmetry->ToolDown(&m_Canvas, &m_Navs, pt, 0);
        tool.ToolDown(&m_Canvas, &m_Navs, pt);
        for (size_t i = 1; i + 1 < path.size(); ++i) {
            pt = Pen(path[i]);
            if (m_pSymmetry)
                m_pSymmetry->ToolMove(&m_Canvas, &m_Navs, pt);
            tool.ToolMove(&m_Canvas, &m_Navs, pt, 0);
        }
        pt = Pen(path.back());
        if (m_pSymmetry)
            m_pSymmetry->ToolUp(&m_Canvas, &m_Navs, pt);
        tool.ToolUp(&m_Canvas, &m_Navs, pt);
    }

    CCanvas m_Canvas;
    CImage8 m_Grain;
    CImNav8 m_Paper;
    CLayerNavs m_Navs;
    FPrepare m_pPrepare;
    CPaintSymmetryManager* m_pSymmetry = nullptr;
    std::unique_ptr<CLayer> m_pLayer;
    std::unique_ptr<CPaintCellNav> m_pNav;
    int m_nResult = 0;
};

// A tool made for a bench (the clone brush copies from its painting).
using FMakeTool = std::function<std::unique_ptr<CToolBase>(CStrokeBench& bench)>;

// The tools whose rows are registered: all, or those that --tools=a,b,...
// names (taken off the command line; a profiler's run then sizes no other).
inline std::string& ToolList()
{
    static std::string s_List;
    return s_List;
}

// Whether --digests asked each row for the digest of its stroke.
inline bool& DigestsAsked()
{
    static bool s_fAsked = false;
    return s_fAsked;
}

inline bool ToolListed(const std::string& name)
{
    const std::string list = "," + ToolList() + ",";
    return ToolList().empty() || list.find("," + name + ",") != std::string::npos;
}

// How a tool's size is found: by the diameter it paints across a level
// stroke on a bare layer, or by the diameter it changes across one over the
// prepared layer (tools that move paint already there, such as the smudge
// engine's discs, whose pixel size is larger than what they smear).
enum class ESizing { kPainted, kOverPrepared };

// Sets the tool's size so that it paints the diameter, or its largest when
// that is smaller; the diameter it paints.
inline float SizeToPainted(CStrokeBench& bench, CToolBase& tool, float diameter)
{
    tool.SetToolSize(10.0f);
    const int32_t largest = bench.LevelHeight(tool);
    if (largest == 0) // nothing shows on a bare layer: the tool's own size
        return SizeTo(tool, diameter);
    if (float(largest) <= diameter)
        return float(largest);
    float low = 0.01f, high = 10.0f;
    for (int i = 0; i < 16; ++i) {
        const float mid = std::sqrt(low * high);
        tool.SetToolSize(mid);
        (float(bench.LevelHeight(tool)) < diameter ? low : high) = mid;
    }
    tool.SetToolSize(high);
    return float(bench.LevelHeight(tool));
}

// The rows of one tool: for each diameter asked, its stroke on one core and
// on all, named by the diameter the tool paints, which joins `painted`.
inline void RegisterTool(const std::string& name, FMakeTool make, CStrokeBench::FPrepare prepare,
                         const std::vector<float>& diameters, std::set<int>& painted,
                         ESizing sizing = ESizing::kPainted)
{
    if (!ToolListed(name))
        return;
    std::set<int> named;
    CStrokeBench probe(sizing == ESizing::kOverPrepared ? prepare : nullptr);
    for (const float asked : diameters) {
        const std::unique_ptr<CToolBase> tool = make(probe);
        const int d = int(std::lround(SizeToPainted(probe, *tool, asked)));
        const float size = tool->ToolSize();
        if (!named.insert(d).second)
            continue;
        painted.insert(d);
        for (const int32_t cores : StrokeCores()) {
            const std::string row = name + "/d:" + std::to_string(d) + "/cores:" + std::to_string(cores);
            benchmark::RegisterBenchmark(row.c_str(), [=](benchmark::State& state) {
                CStrokeBench bench(prepare);
                if (!bench.Ready(state))
                    return;
                std::unique_ptr<CToolBase> tool = make(bench);
                tool->SetToolSize(size);
                UseCores(cores);
                const int64_t strokes = bench.Strokes(state, *tool);
                state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
                state.counters["size"] = size;
                state.counters["pixel_size"] = tool->ToolPixelSize(Pen(Point(0)));
                state.counters["painted"] = double(bench.PaintedHeight(*tool));
                if (DigestsAsked())
                    std::fprintf(stderr, "digest %s 0x%016" PRIX64 "\n", row.c_str(), bench.StrokeDigest(*tool));
            })->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
}

#ifdef PICTOVA_HAVE_MYPAINT
// libmypaint's brush on one core along the path at the diameter, over the
// wet band's stripes: its default brush, or with fSmudge its smudge setting
// raised to full.
inline void RegisterPeer(int diameter, bool fSmudge)
{
    const std::string row = std::string(fSmudge ? "PeerMyPaintSmudge" : "PeerMyPaint") + "/d:" + std::to_string(diameter);
    benchmark::RegisterBenchmark(row.c_str(), [=](benchmark::State& state) {
        const CPeerMyPaint peer(float(diameter), kSide);
        MyPaintSurface* s = peer.Surface();
        for (int32_t y = int32_t(kY) - kBand; y < int32_t(kY) + kBand; y += 24)
            for (int32_t x = int32_t(kFirstX) - kBand; x < int32_t(kFirstX + kLength) + kBand; x += 24)
                mypaint_surface_draw_dab(s, float(x), float(y), 16, DarkStripeAt(x, y) ? 0.8f : 0.1f, 0.2f, 0.5f, 1,
                                         1, 1, 1, 0, 0, 0);
        MyPaintBrush* brush = peer.Brush();
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_H, 0.05f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_S, 0.8f);
        mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_COLOR_V, 0.6f);
        if (fSmudge)
            mypaint_brush_set_base_value(brush, MYPAINT_BRUSH_SETTING_SMUDGE, 1.0f);
        int64_t strokes = 0;
        for (auto _ : state) {
            mypaint_brush_reset(brush);
            mypaint_brush_new_stroke(brush);
            mypaint_surface_begin_atomic(s);
            for (int i = 0; i < kEvents; ++i) {
                const gCRPoint p = Point(i);
                mypaint_brush_stroke_to(brush, s, p.x, p.y, 1.0f, 0, 0, kEventSeconds);
            }
            MyPaintRectangle roi;
            mypaint_surface_end_atomic(s, &roi);
            ++strokes;
        }
        state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
        state.counters["diameter"] = float(diameter);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}
#endif

// The limit of a stroke at the diameter: a memcpy of the cells it sweeps,
// the path's length times the diameter.
inline void RegisterStrokeMemcpy(int diameter)
{
    double length = 0;
    for (int i = 1; i < kEvents; ++i)
        length += std::hypot(Point(i).x - Point(i - 1).x, Point(i).y - Point(i - 1).y);
    const int64_t bytes = int64_t(length * diameter) * int64_t(sizeof(CPaintCell));
    const std::string row = "StrokeMemcpy/d:" + std::to_string(diameter);
    benchmark::RegisterBenchmark(row.c_str(), [=](benchmark::State& state) {
        benchlimit::MemcpyBytes(state, bytes);
    })->Unit(benchmark::kMillisecond);
}

// The peer's rows at every diameter our rows paint: its default brush, and
// with fSmudge its smudging brush too; and the memcpy of the stroke's cells.
inline void RegisterPeers(const std::set<int>& diameters, bool fSmudge)
{
    for (const int d : diameters) {
#ifdef PICTOVA_HAVE_MYPAINT
        RegisterPeer(d, false);
        if (fSmudge)
            RegisterPeer(d, true);
#endif
        RegisterStrokeMemcpy(d);
    }
}

// Starts the application and takes --tools=... and --digests off the
// command line.
inline void Begin(int& argc, char** argv)
{
    StartApp();
    const std::string flag = "--tools=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).rfind(flag, 0) == 0)
            ToolList() = argv[i] + flag.size();
        else if (std::string(argv[i]) == "--digests")
            DigestsAsked() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

// Runs the registered rows as the benchmark library's own main would.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace brushbench
