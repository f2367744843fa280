#pragma once
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "support/ThreadingSwitches.h"
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace brushstroke {

inline CTabletPoint Pt(float x, float y, float pressure = 1.0f, float tilt = 1.0f)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = pressure;
    pt.tilt = tilt;
    return pt;
}

inline uint32_t Bits(float f)
{
    uint32_t n;
    std::memcpy(&n, &f, sizeof n);
    return n;
}

// Wet paint in diagonal stripes of four colours, one of them translucent,
// with heights that vary along each row.
inline CPaintCell Stripe(int32_t x, int32_t y)
{
    static constexpr uint32_t kColours[] = {0xFF2050C0u, 0x90C03020u, 0xFF30A040u, 0xFFE0D020u};
    return CPaintCell{kColours[((x + y) / 6) % 4], uint16_t(150 + 37 * (x % 9)), 0x41, uint8_t(y & 0x3F)};
}

// 64-bit FNV-1a of the cells' bytes.
inline uint64_t Digest(const std::vector<CPaintCell>& cells)
{
    uint64_t h = 0xCBF29CE484222325u;
    const auto* p = reinterpret_cast<const uint8_t*>(cells.data());
    for (size_t i = 0; i < cells.size() * sizeof(CPaintCell); ++i)
        h = (h ^ p[i]) * 0x100000001B3u;
    return h;
}

// A block of 32-bit little-endian words, read from its start.
inline void Fill(gCMemFile& block, const std::vector<uint32_t>& words)
{
    for (uint32_t w : words)
        block.WriteUint32(w);
    block.SetFilePos(0);
}

// The bytes a tool's local data block holds.
inline std::vector<uint8_t> LocalBytes(CToolBase& tool)
{
    gCMemFile block;
    EXPECT_EQ(tool.SaveLocalToolData(block), kErrNone);
    std::vector<uint8_t> bytes(size_t(block.Length()));
    block.SetFilePos(0);
    block.ReadBlock(bytes.data(), block.Length());
    return bytes;
}

// The side of the pens' canvas and of a bare layer.
constexpr int32_t kPenSide = 96;

// A bare paint layer outside any canvas, for single dabs and stamps.
struct SBareLayer {
    SBareLayer() : layer(kPenSide, kPenSide), nav(&layer.m_Cells, nullptr)
    {
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &nav;
    }
    // The stroke's coverage at a cell; 0 where no transit tile was made.
    uint16_t Transit(int32_t x, int32_t y)
    {
        CTransitTile* tile = layer.m_Cells.GetTransitTile(layer.m_Cells.SlotOf(x, y), 1);
        return tile ? tile->Values()[(y & 127) * 128 + (x & 127)] : 0;
    }
    CLayer layer;
    CPaintCellNav nav;
    CLayerNavs navs;
};

// A headless application and a square canvas for whole strokes, each on a
// fresh paint layer over a ridged paper.
template <int32_t TSide> class TStrokeTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = TSide;

    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
    }

    // Every cell of the layer starts as this one.
    void Prefill(const CPaintCell& cell) { m_Prefill = cell; m_fPrefill = true; }

    // Where the pen lifts: at the point the last down or move left (a tool
    // may smooth or ramp the point it is given), or at the last point afresh.
    enum class ELift { kWhereLeft, kAtLastPoint };

    // A stroke on a fresh layer: down at the first point, moves through the
    // later ones (up to the last only when lifting where left), then the lift.
    // The layer's cells, row by row.
    std::vector<CPaintCell> Stroke(CToolBase& tool, const std::vector<CTabletPoint>& points,
                                   ELift lift = ELift::kAtLastPoint)
    {
        CLayer layer(kSide, kSide);
        CPaintCellNav nav(&layer.m_Cells, nullptr);
        if (m_fPrefill)
            nav.Fill(m_Prefill);
        if (m_PrepareLayer)
            m_PrepareLayer(layer);
        CImage8 grain(16, 16);
        CImNav8 paper(&grain);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                paper.Row(y)[x] = uint8_t((x * 29 + y * 83) & 0xFF);
        CLayerNavs navs;
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &nav;
        navs.m_pPaperNav = &paper;
        navs.m_nPaperDepth = 200;
        if (m_PrepareNavs)
            m_PrepareNavs(navs);
        CTabletPoint pt = points.front();
        EXPECT_EQ(tool.ToolDown(&m_Canvas, &navs, pt), kErrNone);
        const size_t moveEnd = lift == ELift::kWhereLeft ? points.size() : points.size() - 1;
        for (size_t i = 1; i < moveEnd; ++i) {
            pt = points[i];
            EXPECT_EQ(tool.ToolMove(&m_Canvas, &navs, pt, 0), kErrNone);
        }
        if (lift == ELift::kAtLastPoint)
            pt = points.back();
        EXPECT_EQ(tool.ToolUp(&m_Canvas, &navs, pt), kErrNone);
        std::vector<CPaintCell> cells;
        CPaintCellNav read(&layer.m_Cells, nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell* p = read.PeekCell(x, y);
                cells.push_back(p ? *p : CPaintCell{});
            }
        return cells;
    }

    // A stroke through the points at one pressure, lifting where the last
    // move left the pen. One point makes a click.
    std::vector<CPaintCell> Stroke(CToolBase& tool, const std::vector<gCRPoint>& points, float pressure = 0.9f)
    {
        std::vector<CTabletPoint> path;
        for (const gCRPoint& p : points)
            path.push_back(Pt(p.x, p.y, pressure));
        return Stroke(tool, path, ELift::kWhereLeft);
    }

    static void ExpectSameCells(const std::vector<CPaintCell>& a, const std::vector<CPaintCell>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(CPaintCell)), 0);
    }

    // The cells `paint` gives on one thread equal those it gives in bands on
    // four processors; `paint` is told whether it runs banded. Returns the
    // single-thread cells.
    template <class TPaint> static std::vector<CPaintCell> ExpectBandsMatch(TPaint paint)
    {
        std::vector<CPaintCell> single, banded;
        {
            ThreadingSwitches one(1, 0);
            single = paint(false);
        }
        {
            ThreadingSwitches four(4, 1);
            banded = paint(true);
        }
        ExpectSameCells(single, banded);
        return single;
    }

    static int Painted(const std::vector<CPaintCell>& cells)
    {
        int n = 0;
        for (const CPaintCell& c : cells)
            n += c.Alpha() > 0;
        return n;
    }

    static const CPaintCell& At(const std::vector<CPaintCell>& cells, int32_t x, int32_t y)
    {
        return cells[size_t(y * kSide + x)];
    }

    std::unique_ptr<CHFMApp> m_pApp;
    CCanvas m_Canvas;
    CPaintCell m_Prefill{};
    bool m_fPrefill = false;
    // Runs on each fresh layer after the prefill (a lock, a pattern of paint).
    std::function<void(CLayer&)> m_PrepareLayer;
    // Runs on the stroke's navigators before the press (a mask in force).
    std::function<void(CLayerNavs&)> m_PrepareNavs;
};

// Brush strokes along a wavy line on a large canvas.
class BrushStrokeTest : public TStrokeTest<160> {
protected:
    // A wavy stroke left to right across the middle.
    static std::vector<gCRPoint> Line()
    {
        std::vector<gCRPoint> points;
        for (int x = 20; x <= 140; x += 3)
            points.push_back(gCRPoint{float(x), 80 + float(x % 5)});
        return points;
    }

    // The stroke painted twice from the same stroke state gives the same cells.
    void ExpectReplayEqual(CToolBase& tool, float pressure = 0.9f)
    {
        const uint32_t random[2] = {tool.m_aRandom[0], tool.m_aRandom[1]};
        const uint32_t noiseX = tool.m_nSmoothNoiseX;
        const int32_t strokes = tool.m_nStrokeCount;
        const std::vector<CPaintCell> first = Stroke(tool, Line(), pressure);
        std::copy(random, random + 2, tool.m_aRandom);
        tool.m_nSmoothNoiseX = noiseX;
        tool.m_nStrokeCount = strokes;
        tool.m_fCleanHead = 1;
        ExpectSameCells(first, Stroke(tool, Line(), pressure));
    }

    // The stroke on one thread equals the stroke in bands on four processors,
    // each by a tool made and set up under its own thread settings.
    template <class TTool> void ExpectBandsEqual(void (*setup)(TTool&))
    {
        ExpectBandsMatch([&](bool) {
            TTool tool;
            setup(tool);
            return Stroke(tool, Line());
        });
    }
};

// Pen strokes with pressure and tilt along a gentle curve on a small canvas.
class PenStrokeTest : public TStrokeTest<kPenSide> {
protected:
    // A gently curving line from (10, 40) to (80, 50).
    static std::vector<CTabletPoint> Line(float pressure = 0.8f, float tilt = 1.0f)
    {
        std::vector<CTabletPoint> points;
        for (int x = 10; x <= 80; x += 2)
            points.push_back(Pt(float(x), 40 + float(x) / 7, pressure, tilt));
        return points;
    }

    // The same stroke single-threaded by one pen and in bands on four
    // processors by its twin.
    template <class TTool> void ExpectBandedEqualsSingle(TTool& a, TTool& b)
    {
        EXPECT_GT(Painted(ExpectBandsMatch([&](bool banded) { return Stroke(banded ? b : a, Line()); })), 50);
    }
};

} // namespace brushstroke
