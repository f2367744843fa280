#pragma once
// A canvas with one paint layer that the smudge tests paint, smudge and read
// back cell by cell, and a processor setting that each test restores.
#include "canvas/NewPainting.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "brushes/CPaletteKnifeNew.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "platform/PlatformClock.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

class SmudgeCanvas : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 64;

    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        CToolBase::CreateGaussLut();
        m_nProcessors = CAppBase::m_nProcessorCount;
        m_fMulti = CAppBase::m_fMultiThreadEnabled;
        ASSERT_EQ(NewPainting(m_Canvas, kSide, kSide), kErrNone);
        m_pLayer = std::make_unique<CLayer>(kSide, kSide);
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                m_Paper.Row(y)[x] = 128;
        m_Navs.m_pLayer = m_pLayer.get();
        m_Navs.m_pCellNav = m_pNav.get();
        m_Navs.m_pPaperNav = &m_Paper;
    }
    void TearDown() override
    {
        CAppBase::m_nProcessorCount = m_nProcessors;
        CAppBase::m_fMultiThreadEnabled = m_fMulti;
    }

    // Every band on the calling thread (1), or bands on eight processors.
    static void Processors(int32_t n)
    {
        CAppBase::m_nProcessorCount = n;
        CAppBase::m_fMultiThreadEnabled = n > 1;
    }

    // Removes every tile, with a fresh navigator over the layer.
    void ClearLayer()
    {
        m_pNav.reset();
        m_pLayer->m_Cells.Zero();
        m_pNav = std::make_unique<CPaintCellNav>(&m_pLayer->m_Cells, nullptr);
        m_Navs.m_pCellNav = m_pNav.get();
    }
    void Set(int32_t x, int32_t y, CPaintCell cell) { m_pNav->SetRandomCell(x, y, &cell); }
    // Read through a fresh navigator: one kept over a stroke may remember
    // a tile as missing that the stroke made.
    CPaintCell At(int32_t x, int32_t y)
    {
        CPaintCellNav nav(&m_pLayer->m_Cells, nullptr);
        const CPaintCell* p = nav.PeekCell(x, y);
        return p ? *p : CPaintCell{};
    }
    // Wet paint: red on the left of x = split, blue from it on, in rows
    // that vary a little so that blurs and particles have work.
    void PaintHalves(int32_t split)
    {
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const uint32_t shade = uint32_t((x * 7 + y * 13) & 0x1F);
                const uint32_t colour = x < split ? 0xFFE00000u | (shade << 8) : 0xFF0000E0u | (shade << 16);
                Set(x, y, CPaintCell{colour, uint16_t(200 + shade), 0x41, 0x10});
            }
    }
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> cells;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                cells.push_back(At(x, y));
        return cells;
    }
    // A mask over the canvas: the high byte 255 in columns x0..x1 - 1.
    void MaskColumns(int32_t x0, int32_t x1)
    {
        ASSERT_EQ(m_Mask.SetSize(kSide, kSide), kErrNone);
        m_pMaskNav = std::make_unique<CImNav16>(&m_Mask);
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                m_pMaskNav->Row(y)[x] = x >= x0 && x < x1 ? 0xFF00 : 0;
        m_Navs.m_pMaskNav = m_pMaskNav.get();
    }
    // One segment of the knife from q to p, as the framework drives it.
    int Segment(CPaletteKnifeNew& knife, gCRPoint q, gCRPoint p)
    {
        knife.m_pCanvas = &m_Canvas;
        knife.m_ptSmudgePrevious.x = q.x;
        knife.m_ptSmudgePrevious.y = q.y;
        knife.m_ptSegStart = knife.m_ptSmudgePrevious;
        knife.m_ptSegEnd.x = p.x;
        knife.m_ptSegEnd.y = p.y;
        knife.m_nSegmentIndex = 1;
        knife.CalcInputEffectsBeforeStrokeSegment();
        gCRect rect;
        return knife.StrokeMain(&m_Navs, rect);
    }
    // A whole stroke along y = 30 from x = 8 to 52 through the tool's input;
    // with a clock, it moves on by nMicros before every move.
    void Stroke(CPaletteKnifeNew& knife, platform::ManualClock* pClock = nullptr, int64_t nMicros = 0)
    {
        CTabletPoint pt;
        pt.x = 8;
        pt.y = 30;
        pt.pressure = 0.8f;
        EXPECT_EQ(knife.ToolDown(&m_Canvas, &m_Navs, pt), kErrNone);
        for (int x = 10; x <= 52; x += 3) {
            if (pClock)
                pClock->Advance(nMicros);
            pt.x = float(x);
            pt.y = 30 + float(x % 4);
            EXPECT_EQ(knife.ToolMove(&m_Canvas, &m_Navs, pt, 0), kErrNone);
        }
        EXPECT_EQ(knife.ToolUp(&m_Canvas, &m_Navs, pt), kErrNone);
    }
    static CPaletteKnifeNew::EBlendType Type(int32_t t) { return CPaletteKnifeNew::EBlendType(t); }

    std::unique_ptr<CHFMApp> m_pApp;
    CCanvas m_Canvas;
    std::unique_ptr<CLayer> m_pLayer;
    std::unique_ptr<CPaintCellNav> m_pNav;
    CImage8 m_Grain{16, 16};
    CImNav8 m_Paper{&m_Grain};
    CImage16 m_Mask;
    std::unique_ptr<CImNav16> m_pMaskNav;
    CLayerNavs m_Navs;
    int32_t m_nProcessors = 1;
    int32_t m_fMulti = 0;
};
