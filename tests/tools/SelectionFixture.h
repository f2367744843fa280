#pragma once
// A painting's canvas on the canvas widget of a headless main window whose
// backdrop keeps the marquee's edge map, an undo recorder and a clock the
// test moves.
#include "app/CHFMBackdrop.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "canvas/NewPainting.h"
#include "formats/gCImageIO.h"
#include "framework/CAppMac.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionUtils.h"
#include "widgets/CWidget.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The undo steps opened and closed, as the document's undo manager sees them.
class CSelectionUndoLog : public CCanvasUndo {
public:
    int StartProtect(int kind) override
    {
        m_nLastKind = kind;
        return Note("start " + std::to_string(kind));
    }
    int EndProtect() override { return Note("end"); }
    int ProtectArea(CLayerNavs* navs, const gCRect& area) override
    {
        return Note(navs ? "layer area" : "mask " + std::to_string(area.right) + "x" + std::to_string(area.bottom));
    }
    int ProtectLayer(int32_t, int) override { return kErrNone; }
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs*, CRegion&) override { return kErrNone; }
    int32_t LastRecordKind() const override { return m_nLastKind; }
    std::vector<std::string> m_aLog;
    int32_t m_nLastKind = -1;

private:
    int Note(const std::string& what)
    {
        m_aLog.push_back(what);
        return kErrNone;
    }
};

// Answers the backbone's question whether moves snap to whole pixels.
class CSnapAnswer : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        if (uint32_t(id) == 0xFF001156u && data && size >= 4)
            *static_cast<int32_t*>(const_cast<void*>(data)) = m_fSnap;
        return kErrNone;
    }
    int32_t m_fSnap = 1;
};

class SelectionFixture : public ::testing::Test {
protected:
    static constexpr int32_t kBackdropWidth = 96, kBackdropHeight = 64;

    void SetUp() override
    {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_pDesktop->UseClock(&m_Clock);
        m_pApp = std::make_unique<CApp>();
        ASSERT_EQ(m_pApp->InitServices(), 0);
        // The backdrop alone: its resources (and so its window) are not needed here.
        m_pOwnedBackdrop = std::make_unique<CHFMBackdrop>();
        m_pBackdrop = m_pOwnedBackdrop.get();
        ASSERT_EQ(m_pBackdrop->SetSize(kBackdropWidth, kBackdropHeight, 0), 0);
        m_pWidget = new CWidget();
        m_pWidget->SetResourceID(5);
        m_pWidget->SetSize(kBackdropWidth, kBackdropHeight, 0);
        ASSERT_EQ(m_pBackdrop->AddChild(m_pWidget, 0), 0);
        gCImageCodec::Install(&gCImageIO::Codec());
        gCCmdTarget::SetBackboneModule(&m_Snap);
        CSelectionUtils::m_ptPanSelection = gCPoint{0, 0};
        CSelectionUtils::m_timKeyboardTimer.StartTimer();
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(nullptr);
        m_pOwnedBackdrop.reset();
        m_pApp.reset();
        m_pDesktop->UseClock(nullptr);
    }

    // A painting of the size on the widget, seen at zoom 1 with its top-left
    // at (left, top) of the widget.
    void Paint(CCanvas& canvas, int32_t width, int32_t height, int32_t left = 8, int32_t top = 4)
    {
        ASSERT_EQ(NewPainting(canvas, width, height), 0);
        ASSERT_EQ(canvas.SetupCanvasWidget(m_pWidget), 0);
        canvas.SetScale(1.0f, 0);
        canvas.SetVirtualCanvasPos(left, top, 0);
        canvas.SetUndo(&m_Undo);
    }
    // Sets every mask value from rows of masking bytes (the stencil byte is
    // the pixel's index, so that a change to it shows).
    static void SetMasking(CCanvas& canvas, const std::vector<std::vector<int>>& rows)
    {
        CImNav16 nav(canvas.MaskImage());
        ASSERT_EQ(size_t(nav.m_nHeight), rows.size());
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint16_t((rows[size_t(y)][size_t(x)] << 8) | Stencil(x, y));
    }
    static void FillMasking(CCanvas& canvas, int m)
    {
        CImNav16 nav(canvas.MaskImage());
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint16_t((m << 8) | Stencil(x, y));
    }
    static uint8_t Stencil(int32_t x, int32_t y) { return uint8_t(x * 7 + y * 13 + 1); }
    static std::vector<std::vector<int>> Masking(CCanvas& canvas)
    {
        CImNav16 nav(canvas.MaskImage());
        std::vector<std::vector<int>> rows(size_t(nav.m_nHeight));
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                rows[size_t(y)].push_back(nav.Row(y)[x] >> 8);
        return rows;
    }
    static bool StencilKept(CCanvas& canvas)
    {
        CImNav16 nav(canvas.MaskImage());
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                if ((nav.Row(y)[x] & 0xFF) != Stencil(x, y))
                    return false;
        return true;
    }
    // Bit (x, y) of the backdrop's edge map.
    bool EdgeBit(int32_t x, int32_t y) const
    {
        CImNav nav(m_pBackdrop->SelectionEdgeMap());
        return (nav.Row(y)[x >> 5].m_nValue >> (x & 31)) & 1u;
    }
    std::vector<std::string> EdgeRows(int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        std::vector<std::string> rows;
        for (int32_t y = top; y < bottom; ++y) {
            std::string row;
            for (int32_t x = left; x < right; ++x)
                row += EdgeBit(x, y) ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    platform::ManualClock m_Clock;
    std::unique_ptr<CApp> m_pApp;
    std::unique_ptr<CHFMBackdrop> m_pOwnedBackdrop;
    CHFMBackdrop* m_pBackdrop = nullptr;
    CWidget* m_pWidget = nullptr;        // owned by the backdrop
    CSelectionUndoLog m_Undo;
    CSnapAnswer m_Snap;
};
