#pragma once
// A small painting for the adjustment panes: one paint layer, the flat look
// (a cell renders as its colour), an undo manager, and the accept road
// routed back to the pane as the interface would.
#include <gtest/gtest.h>

#include "../support/SingleThreaded.h"
#include "app/CHFMApp.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/NewPainting.h"
#include "cells/CPV3Renderer.h"
#include "documents/CHFMUndoManager.h"
#include "filters/CellAccess.h"
#include "framework/CTabletServices.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage16.h"
#include <memory>
#include <vector>

// The pane of the type on the test's painting.
template <class TPane>
class CTestPane : public TPane {
public:
    explicit CTestPane(CCanvas& canvas) : m_rCanvas(canvas) {}
    CCanvas* ActiveCanvas() const override { return &m_rCanvas; }
    int Deliver(int id, const void* data, int64_t value, int set) { return this->ProcessLocalData(id, data, value, set); }
    int Hidden(int64_t result) { return this->DoPostHideOperations(result); }

private:
    CCanvas& m_rCanvas;
};

template <class TTestPane, int32_t W = 40, int32_t H = 30>
class AdjustFixture : public ::testing::Test {
protected:
    static constexpr int32_t kW = W, kH = H;

    class CRouter : public gCCmdTarget {
    public:
        int ProcessData(int id, const void* data, int64_t value, int set) override
        {
            // The interface offers the id to its panes and answers 0.
            if (m_pPane && uint32_t(id) == TTestPane::kApplyID)
                (void)m_pPane->Deliver(id, data, value, set);
            return 0;
        }
        using gCCmdTarget::ProcessData;
        TTestPane* m_pPane = nullptr;
    };

    void SetUp() override
    {
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        ASSERT_EQ(NewPainting(m_Canvas, kW, kH), kErrNone);
        m_Canvas.m_fLighting = 0;
        ASSERT_EQ(m_Undo.Initialise(kW, kH, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
        m_Router.m_pPane = &m_Pane;
        gCCmdTarget::SetBackboneModule(&m_Router);
    }
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }

    CLayer& Layer() { return *dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0)); }
    CPaintCell Cell(int32_t x, int32_t y) { return cellaccess::Read(Layer().m_Cells, x, y); }
    void Paint(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CPaintCell cell)
    {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                *cellaccess::At(Layer().m_Cells, x, y, 1) = cell;
    }
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> all;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                all.push_back(Cell(x, y));
        return all;
    }
    // Opens the pane on the layer without a preview, then accepts.
    int Accept()
    {
        if (const int rc = m_Pane.PrepareCommonShow(0, 0))
            return rc;
        return m_Pane.ProcessOK();
    }
    // Mask values: 0 selects, 0xFFFF leaves out.
    void Select(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t value)
    {
        CImage16* mask = m_Canvas.MaskImage();
        void* bits = nullptr;
        mask->Lock(bits);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + int64_t(y) * mask->SW())[x] = value;
        m_Canvas.m_fHasSelectionMask = 1;
    }

    SingleThreaded m_SingleThreaded;
    CPV3Renderer m_Renderer;
    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
    TTestPane m_Pane{m_Canvas};
    CRouter m_Router;
};

// A pane's fixture in a program with tablet services and a clock of the
// test's own, and the pen on its tablet.
template <class TFixture>
class WithPen : public TFixture {
protected:
    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        ASSERT_EQ(m_pApp->InitServices(), kErrNone);
        TFixture::SetUp();
        m_Clock.Advance(1000000);
    }
    void TearDown() override
    {
        TFixture::TearDown();
        CTabletPoint::m_fInverted = 0;
        m_pApp.reset();
        platform::PlatformBackend::Get().UseClock(nullptr);
    }
    // The pen on the tablet at the pressure, its eraser end down or not.
    void Pen(float pressure, int eraser)
    {
        CTabletPoint point;
        point.pressure = pressure;
        m_pApp->TabletServices()->SetMacData(point, 1);
        CTabletPoint::m_fInverted = eraser;
    }

    platform::ManualClock m_Clock;
    std::unique_ptr<CHFMApp> m_pApp;
};
