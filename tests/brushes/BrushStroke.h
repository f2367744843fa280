#pragma once
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "tools/CToolBase.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>

namespace brushstroke {

inline CTabletPoint Pt(float x, float y, float pressure = 1.0f)
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = pressure;
    return pt;
}

inline uint32_t Bits(float f)
{
    uint32_t n;
    std::memcpy(&n, &f, sizeof n);
    return n;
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

// The multi-threading switch and processor count, restored afterwards.
class CThreadsSwitch {
public:
    CThreadsSwitch(int32_t fMulti, int32_t nProcessors)
        : m_fMulti(CAppBase::m_fMultiThreadEnabled), m_nProcessors(CAppBase::m_nProcessorCount)
    {
        CAppBase::m_fMultiThreadEnabled = fMulti;
        CAppBase::m_nProcessorCount = nProcessors;
    }
    ~CThreadsSwitch()
    {
        CAppBase::m_fMultiThreadEnabled = m_fMulti;
        CAppBase::m_nProcessorCount = m_nProcessors;
    }

private:
    int32_t m_fMulti;
    int32_t m_nProcessors;
};

// A headless application and a canvas with one paint layer for whole
// strokes over a ridged paper.
class BrushStrokeTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 160;

    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
    }

    // Every cell of the layer starts as this one.
    void Prefill(const CPaintCell& cell) { m_Prefill = cell; m_fPrefill = true; }

    // A stroke through the points at one pressure on a fresh layer; its
    // cells, row by row. One point makes a click.
    std::vector<CPaintCell> Stroke(CToolBase& tool, const std::vector<gCRPoint>& points, float pressure = 0.9f)
    {
        CLayer layer(kSide, kSide);
        CPaintCellNav nav(&layer.m_Cells, nullptr);
        if (m_fPrefill)
            nav.Fill(m_Prefill);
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
        CTabletPoint pt = Pt(points[0].x, points[0].y, pressure);
        EXPECT_EQ(tool.ToolDown(&m_Canvas, &navs, pt), kErrNone);
        for (size_t i = 1; i < points.size(); ++i) {
            pt = Pt(points[i].x, points[i].y, pressure);
            EXPECT_EQ(tool.ToolMove(&m_Canvas, &navs, pt, 0), kErrNone);
        }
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

    // A wavy stroke left to right across the middle.
    static std::vector<gCRPoint> Line()
    {
        std::vector<gCRPoint> points;
        for (int x = 20; x <= 140; x += 3)
            points.push_back(gCRPoint{float(x), 80 + float(x % 5)});
        return points;
    }

    static const CPaintCell& At(const std::vector<CPaintCell>& cells, int32_t x, int32_t y)
    {
        return cells[size_t(y * kSide + x)];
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
        const std::vector<CPaintCell> replay = Stroke(tool, Line(), pressure);
        ASSERT_EQ(first.size(), replay.size());
        EXPECT_EQ(std::memcmp(first.data(), replay.data(), first.size() * sizeof(CPaintCell)), 0);
    }

    // The stroke on one thread equals the stroke in bands on four processors.
    template <class TTool> void ExpectBandsEqual(void (*setup)(TTool&))
    {
        std::vector<CPaintCell> single, banded;
        {
            CThreadsSwitch one(0, 1);
            TTool tool;
            setup(tool);
            single = Stroke(tool, Line());
        }
        {
            CThreadsSwitch four(1, 4);
            TTool tool;
            setup(tool);
            banded = Stroke(tool, Line());
        }
        ASSERT_EQ(single.size(), banded.size());
        EXPECT_EQ(std::memcmp(single.data(), banded.data(), single.size() * sizeof(CPaintCell)), 0);
    }

    std::unique_ptr<CHFMApp> m_pApp;
    CCanvas m_Canvas;
    CPaintCell m_Prefill{};
    bool m_fPrefill = false;
};

} // namespace brushstroke
