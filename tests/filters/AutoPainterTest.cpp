// The auto-painter: its run (blocks until the painter is done, errors, the
// five-minute limit, a new run over an old one), the colour given back
// and the whole run as one undo step; the simple painter's seeded walk,
// which paints the same strokes every run, its spacing, its colour test
// around the hue circle and the reference fitted into the canvas.
#include <gtest/gtest.h>

#include "../support/SingleThreaded.h"
#include "app/CColourHi.h"
#include "app/CHFMApp.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/NewPainting.h"
#include "cells/CPV3Renderer.h"
#include "documents/CHFMUndoManager.h"
#include "filters/CSimpleAutoPainter.h"
#include "filters/CVevazOvido2000.h"
#include "text/CTxWidget.h"
#include "widgets/CBackdrop.h"
#include "filters/CellAccess.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "tools/CToolBase.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The backbone's current colour and metallicity, and the interface's
// messages, as the painter reaches them.
class CBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == CAutoPainterBase::kDataPrimaryPoint && data && size == int64_t(sizeof colour))
            set ? void(colour = *static_cast<const CColourHi::CColourPoint*>(data))
                : void(*static_cast<CColourHi::CColourPoint*>(const_cast<void*>(data)) = colour);
        else if (id == CAutoPainterBase::kDataMetallic && data && size == int64_t(sizeof metallic))
            set ? void(metallic = *static_cast<const float*>(data))
                : void(*static_cast<float*>(const_cast<void*>(data)) = metallic);
        else if (id == int(0xFF001196) && data && !set)
            *static_cast<uint32_t*>(const_cast<void*>(data)) = colour.Pixel() | 0xFF000000u;
        else if (id == CVevazOvido2000::kDataActiveCanvas && data && !set)
            *static_cast<CCanvas**>(const_cast<void*>(data)) = canvas;
        else if (set && !data)
            messages.push_back(id);
        return 0;
    }
    using gCCmdTarget::ProcessData;
    CColourHi::CColourPoint colour;
    float metallic = 0.25f;
    std::vector<int> messages;
    CCanvas* canvas = nullptr;
};

// The simple painter prepared alone: its first block reports the end.
class CPreparedPainter : public CSimpleAutoPainter {
public:
    int PaintBlock() override { return kErrCompleted; }
};

// The simple painter whose run paints nothing and goes on.
class CIdlePainter : public CSimpleAutoPainter {
public:
    int PaintBlock() override { return kErrNone; }
};

// A painter whose blocks answer what the test sets.
class CScriptedPainter : public CAutoPainterBase {
public:
    int PaintBlock() override
    {
        ++blocks;
        return answer;
    }
    int answer = 0;
    int blocks = 0;
};

class AutoPainter : public ::testing::Test {
protected:
    static constexpr int32_t kW = 60, kH = 48;

    void SetUp() override
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_pApp = std::make_unique<CHFMApp>();
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        CToolBase::CreateGaussLut();
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        ASSERT_EQ(NewPainting(m_Canvas, kW, kH), kErrNone);
        ASSERT_EQ(m_Undo.Initialise(kW, kH, &m_Canvas), kErrNone);
        m_Canvas.SetUndo(&m_Undo);
        m_Bus.colour.SetPixel(0xFF123456u);
        gCCmdTarget::SetBackboneModule(&m_Bus);
        gCCmdTarget::SetUIModule(&m_Bus);
        // The reference: left half red, right half blue, a clear band at the bottom.
        ASSERT_EQ(m_Reference.Create(100, 80), kErrNone);
        CImNav nav(&m_Reference);
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 100; ++x)
                nav.Row(y)[x] = CPixel(y >= 70 ? 0u : x < 50 ? 0xFFD02020u : 0xFF2040D0u);
    }
    void TearDown() override
    {
        gCCmdTarget::SetBackboneModule(nullptr);
        gCCmdTarget::SetUIModule(nullptr);
        platform::PlatformBackend::Get().UseClock(nullptr);
    }

    CLayer& Layer() { return *dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0)); }
    std::vector<CPaintCell> Cells()
    {
        std::vector<CPaintCell> all;
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                all.push_back(cellaccess::Read(Layer().m_Cells, x, y));
        return all;
    }
    // A run of the painter to its end, a heartbeat at a time.
    int RunToEnd(CSimpleAutoPainter& painter)
    {
        if (const int rc = painter.AutoPaint(&m_Canvas, &m_Reference))
            return rc;
        for (int i = 0; painter.Painting() && i < 10000; ++i)
            if (const int rc = painter.BaseHeartbeat())
                return rc;
        return painter.Painting() ? kErrBusy : kErrNone;
    }

    SingleThreaded m_SingleThreaded;
    platform::ManualClock m_Clock;
    std::unique_ptr<CHFMApp> m_pApp;
    CPV3Renderer m_Renderer;
    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
    CBus m_Bus;
    CImage m_Reference;
};

TEST(AutoPainterWalk, BothGeneratorsStartFromTheSameSeed)
{
    uint32_t a = 0, b = 0;
    (void)CSimpleAutoPainter::Step(a, b);
    EXPECT_EQ((a ^ b) & 0xFFFFu, 0x3A44u);
    EXPECT_EQ(a, 214013u);
    EXPECT_EQ(b, 0x9E3779B9u);
}

TEST(AutoPainterWalk, TheColourTestGoesRoundTheHueCircleAndOneSwitchesItOff)
{
    const struct {
        float tolerance, value, stroke;
        bool hue, within;
    } cases[] = {{0.3f, 0.1f, 0.95f, true, true},   {0.3f, 0.1f, 0.95f, false, false},
                 {0.3f, 0.5f, 0.95f, true, false},  {1.0f, 0.0f, 0.9f, false, true},
                 {0.999f, 0.0f, 0.9999f, false, false}, {0.0f, 0.4f, 0.4f, false, true}};
    for (const auto& c : cases)
        EXPECT_EQ(CSimpleAutoPainter::Within(c.tolerance, c.value, c.stroke, c.hue), c.within)
            << c.tolerance << " " << c.value << " " << c.stroke;
}

TEST_F(AutoPainter, TheSeededWalkPaintsTheSameStrokesAsOneUndoStepAndGivesTheColourBack)
{
    const std::vector<CPaintCell> before = Cells();
    const CColourHi::CColourPoint colour = m_Bus.colour;
    CSimpleAutoPainter painter;
    painter.m_rStepScaleX = painter.m_rStepScaleY = 0.4f;
    painter.m_rStrokeLength = 0.1f;
    ASSERT_EQ(RunToEnd(painter), kErrNone);
    EXPECT_FLOAT_EQ(painter.m_rStepX, 0.16f * 60 * 0.5f);
    EXPECT_GT(painter.m_nStrokesPainted, 20);
    const std::vector<CPaintCell> painted = Cells();
    ASSERT_NE(painted, before);
    // Red strokes on the left, blue on the right, nothing from the clear band.
    const CPaintCell left = cellaccess::Read(Layer().m_Cells, 10, 20), right = cellaccess::Read(Layer().m_Cells, 50, 20);
    EXPECT_GT((left.m_nColour >> 16) & 0xFF, left.m_nColour & 0xFF);
    EXPECT_GT(right.m_nColour & 0xFF, (right.m_nColour >> 16) & 0xFF);
    // The user's colour and metallicity are back, and the painting is marked changed.
    EXPECT_EQ(m_Bus.colour, colour);
    EXPECT_FLOAT_EQ(m_Bus.metallic, 0.25f);
    EXPECT_NE(std::find(m_Bus.messages.begin(), m_Bus.messages.end(), CAutoPainterBase::kDataDocumentModified),
              m_Bus.messages.end());
    // One undo step takes the whole run away.
    ASSERT_TRUE(m_Undo.CanUndo());
    ASSERT_EQ(m_Undo.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(m_Undo.CanUndo());
    // Another painter with the same settings draws the same random
    // sequence and paints the same strokes.
    CSimpleAutoPainter again;
    again.m_rStepScaleX = again.m_rStepScaleY = 0.4f;
    again.m_rStrokeLength = 0.1f;
    ASSERT_EQ(RunToEnd(again), kErrNone);
    EXPECT_EQ(again.m_nStrokesPainted, painter.m_nStrokesPainted);
    EXPECT_TRUE(Cells() == painted);
}

TEST_F(AutoPainter, DefaultStartsLieOnTheirGridAsSingleDabs)
{
    // A 1000 by 800 canvas: starts 1.8 pixels apart along rows 7.2 apart.
    CCanvas large;
    ASSERT_EQ(NewPainting(large, 1000, 800), kErrNone);
    CPreparedPainter painter;
    ASSERT_EQ(painter.AutoPaint(&large, &m_Reference), kErrNone);
    EXPECT_FLOAT_EQ(painter.m_rStepX, 1.8f);
    EXPECT_FLOAT_EQ(painter.m_rStepY, 7.2f);
    EXPECT_NEAR(painter.m_nStrokesExpected, 61728, 1);
    // No weight varies the length: every stroke is a single dab.
    float v[4];
    painter.GetVariation(v);
    EXPECT_EQ(v[CSimpleAutoPainter::kLength], 0.0f);
    EXPECT_EQ(painter.m_rStrokeLength, 0.0f);
}

TEST_F(AutoPainter, TheReferenceFitsTheCanvasCentredAndClearOutside)
{
    CIdlePainter painter;
    ASSERT_EQ(painter.AutoPaint(&m_Canvas, &m_Reference), kErrNone);
    // The working reference is 5:4 like the canvas: it covers it all.
    ASSERT_NE(painter.WorkReference(), nullptr);
    CImNav work(const_cast<CImage*>(painter.WorkReference()));
    EXPECT_EQ(painter.GetReferenceColourAtPoint(work, gCRPoint{5, 5}).m_nValue, 0xFFD02020u);
    EXPECT_EQ(painter.GetReferenceColourAtPoint(work, gCRPoint{55, 5}).m_nValue, 0xFF2040D0u);
    EXPECT_EQ(painter.GetReferenceColourAtPoint(work, gCRPoint{30, 46}).m_nValue, 0u);
    EXPECT_EQ(painter.GetReferenceColourAtPoint(work, gCRPoint{-3, 5}).m_nValue, 0u);
    work.Unlock();
    (void)painter.CancelPainting();
}

TEST_F(AutoPainter, BlocksEndTheRunByTheirAnswerAndTheLimitByTime)
{
    struct SCase {
        int answer, heartbeat;
        bool running;
    } cases[] = {{0, 0, true}, {2, 0, false}, {3, 0, false}, {4, 0, false}, {5, 5, false}};
    for (const SCase& c : cases) {
        CScriptedPainter painter;
        ASSERT_EQ(painter.AutoPaint(&m_Canvas, &m_Reference), kErrNone) << c.answer;
        painter.answer = c.answer;
        m_Bus.colour.SetPixel(0xFF00FF00u);
        EXPECT_EQ(painter.BaseHeartbeat(), c.heartbeat) << c.answer;
        EXPECT_EQ(painter.Painting() != 0, c.running) << c.answer;
        if (!c.running) {
            EXPECT_EQ(m_Bus.colour.Pixel(), 0xFF123456u) << c.answer;
        }
        (void)painter.CancelPainting();
        m_Bus.colour.SetPixel(0xFF123456u);
    }
    // Outside a run nothing happens; a run older than five minutes ends
    // at the next heartbeat without another block.
    CScriptedPainter painter;
    EXPECT_EQ(painter.BaseHeartbeat(), kErrNone);
    EXPECT_EQ(painter.blocks, 0);
    ASSERT_EQ(painter.AutoPaint(&m_Canvas, &m_Reference), kErrNone);
    const int blocks = painter.blocks;
    m_Clock.Advance(int64_t(CAutoPainterBase::kTimeLimitMs) * 1000);
    EXPECT_EQ(painter.BaseHeartbeat(), kErrNone);
    EXPECT_EQ(painter.blocks, blocks);
    EXPECT_EQ(painter.Painting(), 0);
}

TEST_F(AutoPainter, AHiddenLayerEndsTheRunWithItsMessage)
{
    Layer().m_fEffectivelyVisible = 0;
    CSimpleAutoPainter painter;
    painter.m_rStepScaleX = painter.m_rStepScaleY = 0.4f;
    (void)painter.AutoPaint(&m_Canvas, &m_Reference);
    EXPECT_EQ(painter.Painting(), 0);
    ASSERT_FALSE(m_Bus.messages.empty());
    EXPECT_EQ(m_Bus.messages.front(), CAutoPainterBase::kDataLayerHidden);
    EXPECT_EQ(m_Bus.colour.Pixel(), 0xFF123456u);
}

using AutoPainterPanel = AutoPainter;

TEST_F(AutoPainterPanel, ControlsKeepTheirValuesAndTheTabsEditThePaintersWeights)
{
    CVevazOvido2000 panel;
    // Without its widgets every control reads 0 and refuses to be set.
    EXPECT_EQ(panel.GetSliderVal(CVevazOvido2000::kStepScaleX), 0.0f);
    EXPECT_EQ(panel.SetSliderVal(CVevazOvido2000::kStepScaleX, 0.5f), kErrBadParam);
    EXPECT_EQ(panel.SetCheckboxVal(CVevazOvido2000::kRandomPlacement, 1), kErrBadParam);
    EXPECT_EQ(panel.SelectTab(2), kErrNone);

    CBackdrop backdrop;
    ASSERT_EQ(backdrop.SetSize(800, 600, 0), kErrNone);
    ASSERT_EQ(panel.CreateTestUI(&backdrop), kErrNone);
    ASSERT_NE(panel.Root(), nullptr);
    // The controls start at the painter's settings.
    EXPECT_NEAR(panel.GetSliderVal(CVevazOvido2000::kStepScaleY), 0.12f, 1e-6f);
    // A bipolar slider at its left end stores -2097151 and shows "-100%";
    // at its middle 0 and "0%".
    const uint32_t weight = CVevazOvido2000::kFirstWeight + 2;
    const struct {
        float value;
        int64_t stored;
        const char* shown;
    } stops[] = {{-1, -2097151, "-100%"}, {0, 0, "0%"}, {0.5f, 1048576, "50%"}};
    CWidget* container = panel.Root()->FindByID(weight);
    ASSERT_NE(container, nullptr);
    for (const auto& stop : stops) {
        ASSERT_EQ(panel.SetSliderVal(weight, stop.value), kErrNone);
        EXPECT_EQ(int64_t(container->GetUserData(0)), stop.stored);
        EXPECT_EQ(dynamic_cast<CTxWidget*>(container->FindByID(CVevazOvido2000::kReadout))->String().Utf8(),
                  stop.shown);
        EXPECT_FLOAT_EQ(panel.GetSliderVal(weight), float(double(stop.stored) / 2097151.0));
    }
    // Tab 2 shows the width weights; a weight moved on tab 3 is a direction weight at once.
    ASSERT_EQ(panel.SelectTab(2), kErrNone);
    EXPECT_TRUE(panel.Root()->FindByID(CVevazOvido2000::kWeightsPage)->Visible());
    EXPECT_FALSE(panel.Root()->FindByID(CVevazOvido2000::kBasicPage)->Visible());
    EXPECT_NEAR(panel.GetSliderVal(CVevazOvido2000::kFirstWeight + CSimpleAutoPainter::kRandom), 0.02f, 1e-6f);
    ASSERT_EQ(panel.SelectTab(3), kErrNone);
    ASSERT_EQ(panel.SetSliderVal(CVevazOvido2000::kFirstWeight + 1, -0.5f), kErrNone);
    EXPECT_EQ(panel.Painter()->m_aVariationWeights[CSimpleAutoPainter::kDirection][1], -0.5f);
    // The switch's halves stand clear of its label.
    CWidget* box = panel.Root()->FindByID(CVevazOvido2000::kRandomPlacement);
    ASSERT_NE(box, nullptr);
    const CWidget* label = nullptr;
    for (int i = 0; i < box->ChildCount(); ++i)
        if (dynamic_cast<const CTxWidget*>(box->Child(i)))
            label = box->Child(i);
    ASSERT_NE(label, nullptr);
    for (const uint32_t half : {CVevazOvido2000::kNo, CVevazOvido2000::kYes})
        EXPECT_LE(label->Rect().right, box->FindByID(half)->Rect().left) << std::hex << half;
    // The switch keeps its state.
    ASSERT_EQ(panel.SetCheckboxVal(CVevazOvido2000::kRandomPlacement, 1), kErrNone);
    EXPECT_EQ(panel.GetCheckboxVal(CVevazOvido2000::kRandomPlacement), 1);
    ASSERT_EQ(panel.SetCheckboxVal(CVevazOvido2000::kRandomPlacement, 0), kErrNone);
    EXPECT_EQ(panel.GetCheckboxVal(CVevazOvido2000::kRandomPlacement), 0);
}

TEST_F(AutoPainterPanel, PaintImageTakesTheControlsSettingsAndPaintsTheActiveCanvas)
{
    CVevazOvido2000 panel;
    CBackdrop backdrop;
    ASSERT_EQ(backdrop.SetSize(800, 600, 0), kErrNone);
    ASSERT_EQ(panel.CreateTestUI(&backdrop), kErrNone);
    // Without an active canvas, or without an image, nothing is painted.
    EXPECT_EQ(panel.PaintImage(&m_Reference), kErrOutOfMemory);
    EXPECT_EQ(panel.PaintImage(nullptr), kErrOutOfMemory);
    m_Bus.canvas = &m_Canvas;
    ASSERT_EQ(panel.SetSliderVal(CVevazOvido2000::kStepScaleX, 0.4f), kErrNone);
    ASSERT_EQ(panel.SetSliderVal(CVevazOvido2000::kStepScaleY, 0.4f), kErrNone);
    const std::vector<CPaintCell> before = Cells();
    ASSERT_EQ(panel.PaintImage(&m_Reference), kErrNone);
    EXPECT_NEAR(panel.Painter()->m_rStepScaleX, 0.4f, 1e-6f);
    EXPECT_NEAR(panel.Painter()->m_rHueTolerance, 0.3f, 1e-6f);
    for (int i = 0; panel.Painter()->Painting() && i < 1000; ++i)
        ASSERT_EQ(panel.Heartbeat(), kErrNone);
    EXPECT_NE(Cells(), before);
    // Stop ends a run at once.
    ASSERT_EQ(panel.PaintImage(&m_Reference), kErrNone);
    ASSERT_EQ(panel.ButtonAction(CVevazOvido2000::kCancelButton), kErrNone);
    EXPECT_EQ(panel.Painter()->Painting(), 0);
}

} // namespace
