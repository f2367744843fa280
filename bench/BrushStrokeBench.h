#pragma once
// What the brush benchmarks share: the headless application, a 4096 x 4096
// painting over a ridged paper, one stroke of 401 pen events at full
// pressure along a 2000-pixel path that swings through two periods of a sine,
// a band of wet paint under it for the tools that move paint, and
// libmypaint's brushes along the same path.
//
// Rows compare like with like. Each tool is sized so that the diameter it
// really paints (measured across a straight stroke) is the row's target, or
// its largest when it paints no wider, and the row is named by that diameter.
// Every row runs on one core and on every core; the peer paints on one
// thread, sized the same way, so its rows stand beside the one-core rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"

#ifdef PICTOVA_HAVE_MYPAINT
#include "PeerMyPaint.h"
#endif
#include "BenchProgram.h"
#include "StrokePath.h"

namespace brushbench {

constexpr int32_t kSide = 4096;
// How far the wet paint band reaches beyond the path on every side.
constexpr int32_t kBand = 220;
// The diameters the rows aim at.
constexpr float kTargetDiameters[] = {20, 100, 400};

// The application, started once.
inline void StartApp()
{
    static const std::unique_ptr<CHFMApp> s_pApp = [] {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        auto pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        InitSinCosLut();
        CAppBase::m_fMultiThreadEnabled = 1;
        return pApp;
    }();
}

inline int32_t AllCores()
{
    return std::max(1, int32_t(std::thread::hardware_concurrency()));
}

// Whether the cell at (x, y) of the band lies on a dark stripe.
inline bool DarkStripeAt(int32_t x, int32_t y) { return ((x / 24 + y / 24) & 1) != 0; }

// The rows and columns a band of kBand pixels around the whole path covers.
inline gCRect PathBand()
{
    return gCRect{int32_t(kFirstX) - kBand, int32_t(kY - kSwing) - kBand, int32_t(kFirstX + kPathWidth) + kBand,
                  int32_t(kY + kSwing) + kBand};
}

// Stripes of wet paint over the path's band, nOffset rows above it.
inline void PaintStripes(CPaintCellNav& nav, int32_t nOffset)
{
    const gCRect band = PathBand();
    for (int32_t y = band.top - nOffset; y < band.bottom - nOffset; ++y)
        for (int32_t x = band.left; x < band.right; ++x) {
            const uint32_t colour = DarkStripeAt(x, y) ? 0xFFD02010u : 0xFF1030C0u;
            const CPaintCell cell{colour, uint16_t(300 + (x & 63)), 0x41, 0x20};
            nav.SetRandomCell(x, y, &cell);
        }
}

// The painting, its paper and the navigators of a fresh layer per stroke.
class CStrokeBench {
public:
    CStrokeBench() : m_Grain(256, 256), m_Paper(&m_Grain)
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
    // Stripes of paint on the painting's own layer, nOffset rows above the
    // path's band, once.
    void PaintCanvasAbove(int32_t nOffset)
    {
        auto* layer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0));
        if (m_fCanvasPainted || !layer)
            return;
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        PaintStripes(nav, nOffset);
        m_fCanvasPainted = true;
    }

    using FPrepare = brushbench::FPrepare;

    // Strokes of the tool along the path while the state runs, each on a
    // fresh layer that prepare paints, made and freed outside the timing;
    // the number painted.
    int64_t Strokes(benchmark::State& state, CToolBase& tool, FPrepare prepare)
    {
        int64_t strokes = 0;
        for (auto _ : state) {
            state.PauseTiming();
            NewLayer(prepare);
            state.ResumeTiming();
            Stroke(m_Canvas, m_Navs, tool, kPathEvents, [](int i) { return PathPoint(i); });
            ++strokes;
        }
        return strokes;
    }

    // The diameter the tool paints on this painting.
    int32_t PaintedDiameter(CToolBase& tool, FPrepare prepare)
    {
        return brushbench::PaintedDiameter(m_Canvas, m_Navs, tool, prepare);
    }

private:
    void NewLayer(FPrepare prepare)
    {
        m_pNav.reset();
        m_pLayer = std::make_unique<CLayer>(kSide, kSide);
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        m_Navs.m_pLayer = m_pLayer.get();
        m_Navs.m_pCellNav = m_pNav.get();
        if (prepare)
            prepare(*m_pLayer, *m_pNav);
    }

    CCanvas m_Canvas;
    CImage8 m_Grain;
    CImNav8 m_Paper;
    CLayerNavs m_Navs;
    std::unique_ptr<CLayer> m_pLayer;
    std::unique_ptr<CPaintCellNav> m_pNav;
    int m_nResult = 0;
    bool m_fCanvasPainted = false;
};

// Stripes of wet paint under the whole path, so that every blend has work.
inline void PaintWetBand(CLayer&, CPaintCellNav& nav)
{
    PaintStripes(nav, 0);
}

// A tool of the rows: made at a size of its own range for a painting, and
// what its fresh layers are prepared with.
struct STool {
    std::string name;
    std::function<std::unique_ptr<CToolBase>(float rSize, CStrokeBench& bench)> make;
    CStrokeBench::FPrepare prepare = nullptr;
    // The range of the size make takes: the tool size by default.
    float rLow = 0.01f, rHigh = 10.0f;
};

inline std::string RowName(const std::string& name, int32_t nDiameter)
{
    return name + "/d:" + std::to_string(nDiameter);
}

// The tool's rows: for each target the tool sized to paint it (its largest
// when it paints no wider; a diameter reached twice is timed once), on one
// core and on every core. The diameters painted go into the set.
inline void RegisterTool(const STool& tool, std::set<int32_t>& diameters)
{
    CStrokeBench calibration;
    std::set<int32_t> own;
    for (const float target : kTargetDiameters) {
        const SSized sized = SizeForDiameter(target, tool.rLow, tool.rHigh, [&](float rSize) {
            const std::unique_ptr<CToolBase> pTool = tool.make(rSize, calibration);
            return calibration.PaintedDiameter(*pTool, tool.prepare);
        });
        if (!own.insert(sized.nDiameter).second)
            continue;
        diameters.insert(sized.nDiameter);
        for (const int32_t cores : {1, AllCores()}) {
            const std::string name = RowName(tool.name, sized.nDiameter) + "/cores:" + std::to_string(cores);
            benchmark::RegisterBenchmark(name.c_str(), [tool, sized, cores](benchmark::State& state) {
                CAppBase::m_nProcessorCount = cores;
                CStrokeBench bench;
                if (!bench.Ready(state))
                    return;
                const std::unique_ptr<CToolBase> pTool = tool.make(sized.rSize, bench);
                const int64_t strokes = bench.Strokes(state, *pTool, tool.prepare);
                state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
                state.counters["diameter"] = double(sized.nDiameter);
            })->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
}

// Starts the application, registers the rows and runs the benchmarks.
inline int Main(int argc, char** argv, const std::function<void()>& registerRows)
{
    StartApp();
    return benchprogram::Main(argc, argv, registerRows);
}

#ifdef PICTOVA_HAVE_MYPAINT
// The peer's stroke along the path while the state runs; the number of
// strokes painted.
inline int64_t PeerStrokesWith(benchmark::State& state, const CPeerMyPaint& peer)
{
    int64_t strokes = 0;
    for (auto _ : state) {
        peer.Stroke(kPathEvents, [](int i) { return PathPoint(i); });
        ++strokes;
    }
    return strokes;
}

// The peer's rows at each of the diameters, on one thread, named by the
// diameter it paints (a diameter reached twice is timed once); prepare
// readies its brush and surface (smudge settings and the paint they move).
inline void RegisterPeer(const char* pName, const std::set<int32_t>& diameters,
                         void (*prepare)(const CPeerMyPaint& peer) = nullptr)
{
    std::set<int32_t> painted;
    for (const int32_t nDiameter : diameters) {
        const SSized sized = PeerSizeFor(nDiameter, kSide);
        if (!painted.insert(sized.nDiameter).second)
            continue;
        benchmark::RegisterBenchmark(RowName(pName, sized.nDiameter).c_str(), [=](benchmark::State& state) {
            const CPeerMyPaint peer(sized.rSize, kSide);
            if (prepare)
                prepare(peer);
            const int64_t strokes = PeerStrokesWith(state, peer);
            state.counters["strokes"] = benchmark::Counter(double(strokes), benchmark::Counter::kIsRate);
            state.counters["diameter"] = double(sized.nDiameter);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}
#endif

} // namespace brushbench
