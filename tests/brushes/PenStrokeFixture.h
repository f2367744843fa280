/*
 * Shared support for pen tests, which work at two levels. Single dabs and stamps go straight to a
 * bare layer that has no canvas, while whole strokes pass through the tool's down, move and up
 * calls on a new layer and come back as a flat vector of cells. Because the layer and grain are
 * rebuilt for each stroke, two results can differ only through the tool's own state or the global
 * processor settings.
 */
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
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace pens {

// Smaller than the 128-cell tile side used in Transit, so the & 127 there leaves every coordinate
// on the layer unchanged.
constexpr int32_t kSide = 96;

inline CTabletPoint Pt(float x, float y, float pressure = 1.0f, float tilt = 1.0f)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = pressure;
    pt.tilt = tilt;
    return pt;
}

// Copies the bit pattern instead of converting the value, so even a NaN can be put into a block as
// a word.
inline uint32_t Bits(float v)
{
    uint32_t n = 0;
    std::memcpy(&n, &v, sizeof n);
    return n;
}

// A block of little-endian 32-bit words.
inline void Fill(gCMemFile& file, std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words)
        file.WriteUint32(w);
    // Rewinds, since the loader under test reads from the current position.
    file.SetFilePos(0);
}

// A bare paint layer outside any canvas, for single dabs and stamps.
struct SBareLayer {
    SBareLayer() : layer(kSide, kSide), nav(&layer.m_Cells, nullptr)
    {
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &nav;
    }
    // The stroke's coverage at a cell; 0 where no transit tile was made.
    uint16_t Transit(int32_t x, int32_t y)
    {
        CTransitTile* tile = layer.m_Cells.GetTransitTile(layer.m_Cells.SlotOf(x, y), 1);
        // Tiles are stored row by row, 128 values to a row: cell (40, 40) is value 40 * 128 + 40 =
        // 5160.
        return tile ? tile->Values()[(y & 127) * 128 + (x & 127)] : 0;
    }
    // Must stay declared before nav, which is constructed from this layer's cells.
    CLayer layer;
    CPaintCellNav nav;
    CLayerNavs navs;
};

// A canvas with a paint layer and a paper grain, for whole strokes.
class PenStrokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
    }

    // A stroke through the points on a fresh layer: the layer's cells.
    std::vector<CPaintCell> Stroke(CToolBase& tool, const std::vector<CTabletPoint>& points)
    {
        CLayer layer(kSide, kSide);
        CPaintCellNav nav(&layer.m_Cells, nullptr);
        CImage8 grain(16, 16);
        CImNav8 paper(&grain);
        // A fixed pattern that wraps at 256, so every stroke meets the same grain: (3, 2) gives 87
        // + 166 = 253, and (4, 2) gives 282 - 256 = 26.
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                paper.Row(y)[x] = uint8_t((x * 29 + y * 83) & 0xFF);
        CLayerNavs navs;
        navs.m_pLayer = &layer;
        navs.m_pCellNav = &nav;
        navs.m_pPaperNav = &paper;
        navs.m_nPaperDepth = 200;
        // The list must not be empty. A single point goes down and up in the same place without a
        // move.
        CTabletPoint pt = points.front();
        EXPECT_EQ(tool.ToolDown(&m_Canvas, &navs, pt), kErrNone);
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            pt = points[i];
            EXPECT_EQ(tool.ToolMove(&m_Canvas, &navs, pt, 0), kErrNone);
        }
        pt = points.back();
        EXPECT_EQ(tool.ToolUp(&m_Canvas, &navs, pt), kErrNone);
        std::vector<CPaintCell> cells;
        CPaintCellNav read(&layer.m_Cells, nullptr);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell* p = read.PeekCell(x, y);
                // A missing cell becomes a default one, so the vector always holds kSide * kSide
                // cells in row order, as At expects.
                cells.push_back(p ? *p : CPaintCell{});
            }
        return cells;
    }

    // A gently curving line from (10, 40) to (80, 50).
    static std::vector<CTabletPoint> Line(float pressure = 0.8f, float tilt = 1.0f)
    {
        std::vector<CTabletPoint> points;
        // Gives 36 points, with y rising from about 41.4 to 51.4.
        for (int x = 10; x <= 80; x += 2)
            points.push_back(Pt(float(x), 40 + float(x) / 7, pressure, tilt));
        return points;
    }

    // The same stroke single-threaded and in bands on four processors.
    template <class TTool> void ExpectBandedEqualsSingle(TTool& a, TTool& b)
    {
        // These settings are static and would leak into later tests if they were not put back
        // below.
        const int32_t processors = CAppBase::m_nProcessorCount, multi = CAppBase::m_fMultiThreadEnabled;
        CAppBase::m_nProcessorCount = 1;
        CAppBase::m_fMultiThreadEnabled = 0;
        // The tools must be set up alike but be separate objects, because a stroke can change its
        // tool's state.
        const std::vector<CPaintCell> single = Stroke(a, Line());
        CAppBase::m_nProcessorCount = 4;
        CAppBase::m_fMultiThreadEnabled = 1;
        const std::vector<CPaintCell> banded = Stroke(b, Line());
        CAppBase::m_nProcessorCount = processors;
        CAppBase::m_fMultiThreadEnabled = multi;
        // Without this, two blank layers would pass as equal.
        EXPECT_GT(Painted(single), 50);
        EXPECT_EQ(std::memcmp(single.data(), banded.data(), single.size() * sizeof(CPaintCell)), 0);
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

    // Declared before the canvas, so the canvas is destroyed first.
    std::unique_ptr<CHFMApp> m_pApp;
    CCanvas m_Canvas;
};

} // namespace pens
