// The adjustment panes' preview view in the headless program: the overview
// maps a point to the source area kept inside the canvas, the layer shown
// alone lies over the canvas-centred checkerboard, and the canvas takes the
// adjustment a tile at a time once the settings rest.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CLayer.h"
#include "cells/CLitRow.h"
#include "cells/CPV3Renderer.h"
#include "filters/CBlurDlg.h"
#include "filters/CContrastDlg.h"
#include "filters/CUnMatteDlg.h"
#include "filters/CellAccess.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformClock.h"
#include "raster/CImage16.h"
#include "ui/CPV5SampleControl.h"
#include "widgets/CBackdrop.h"
#include "ui/DocumentBus.h"
#include "ui/UiAppTest.h"
#include <vector>

namespace {

class AdjustPreviewTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        m_pCanvas = DocumentBus::ActiveCanvas();
        ASSERT_NE(m_pCanvas, nullptr);
        m_pLayer = dynamic_cast<CLayer*>(m_pCanvas->LayerManager().Layer(0));
        ASSERT_NE(m_pLayer, nullptr);
    }
    // Opaque red over the left half of the canvas; the right half stays clear.
    void PaintLeftHalf()
    {
        for (int32_t y = 0; y < m_pCanvas->Height(); ++y)
            for (int32_t x = 0; x < m_pCanvas->Width() / 2; ++x)
                *cellaccess::At(m_pLayer->m_Cells, x, y, 1) = CPaintCell{0xFFE02010u, 0, 0, 0};
        CPV3Renderer::SRenderArgs whole;
        whole.m_fFull = 1;
        ASSERT_EQ(m_pCanvas->Renderer()->Render(m_pCanvas->CanvasImage(), m_pCanvas->RenderSource(), whole), kErrNone);
    }
    // Red as the lit layer shows it.
    static bool Reddish(uint32_t p) { return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60; }
    static uint32_t Pixel(const CImage& image, gCPoint at)
    {
        void* bits = nullptr;
        (void)const_cast<CImage&>(image).Lock(bits);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits) + int64_t(at.y) * image.SW())[at.x];
    }
    // The preview pixel over a canvas point of the source area.
    static gCPoint ViewPoint(const CAdjustmentDlgBase& pane, gCPoint canvasPoint)
    {
        const CImage& image = *pane.PreviewImage();
        const gCRect& s = pane.SourceArea();
        return gCPoint{(image.Width() >> 1) - ((s.right - s.left) >> 1) + canvasPoint.x - s.left,
                       (image.Height() >> 1) - ((s.bottom - s.top) >> 1) + canvasPoint.y - s.top};
    }

    // A point of the main window's backdrop over the canvas point, found
    // through the view's own mapping.
    bool BackdropPointOver(gCPoint canvasPoint, gCPoint& out) const
    {
        CWidget* widget = m_pCanvas->CanvasWidget();
        if (!widget)
            return false;
        for (int32_t y = 0; y < widget->Height(); ++y)
            for (int32_t x = 0; x < widget->Width(); ++x) {
                CTabletPoint at;
                at.x = float(x), at.y = float(y);
                m_pCanvas->Translate(at);
                if (int32_t(at.x) == canvasPoint.x && int32_t(at.y) == canvasPoint.y) {
                    out = gCPoint{x, y};
                    widget->LocalToBackdrop(out);
                    return true;
                }
            }
        return false;
    }

    CCanvas* m_pCanvas = nullptr;
    CLayer* m_pLayer = nullptr;
};

TEST_F(AdjustPreviewTest, APointOfTheOverviewCentresTheSourceAreaInsideTheCanvas)
{
    PaintLeftHalf();
    CBlurDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    const gCRect overview = pane.OverviewRect();
    ASSERT_FALSE(overview.IsEmpty());
    const int32_t cw = m_pCanvas->Width(), ch = m_pCanvas->Height();
    const gCRect source = pane.SourceArea();
    const int32_t w = source.right - source.left, h = source.bottom - source.top;
    ASSERT_LT(w, cw) << "the painting must be larger than the preview";
    // The overview is the canvas fitted into the preview.
    EXPECT_NEAR(double(overview.right - overview.left) / (overview.bottom - overview.top), double(cw) / ch, 0.05);
    struct SCase {
        gCPoint at;       // in the overview, as a fraction of its size in 1/4s
        gCPoint expected; // the source area's top-left; -1: centred on the canvas centre
    };
    const SCase cases[] = {
        {{0, 0}, {0, 0}},
        {{4, 4}, {cw - w, ch - h}},
        {{4, 0}, {cw - w, 0}},
        {{2, 2}, {-1, -1}},
    };
    const int32_t ow = overview.right - overview.left, oh = overview.bottom - overview.top;
    for (const SCase& c : cases) {
        const gCRect area = pane.SourceAreaAt(gCPoint{overview.left + ow * c.at.x / 4, overview.top + oh * c.at.y / 4});
        EXPECT_EQ(area.right - area.left, w);
        EXPECT_EQ(area.bottom - area.top, h);
        if (c.expected.x < 0) {
            // Within an overview pixel of the canvas centre.
            EXPECT_NEAR((area.left + area.right) / 2, cw / 2, cw / ow + 1) << c.at.x;
            EXPECT_NEAR((area.top + area.bottom) / 2, ch / 2, ch / oh + 1) << c.at.y;
        } else {
            EXPECT_EQ(area.left, c.expected.x) << c.at.x << "," << c.at.y;
            EXPECT_EQ(area.top, c.expected.y) << c.at.x << "," << c.at.y;
        }
    }
    // The overview shows the canvas: red on the left, not on the right.
    EXPECT_TRUE(Reddish(Pixel(pane.Overview(), {1, pane.Overview().Height() / 2})));
    EXPECT_FALSE(Reddish(Pixel(pane.Overview(), {pane.Overview().Width() - 2, pane.Overview().Height() / 2})));
}

// The title-bar menu's item shows the layer alone: its clear cells over
// the checker squares of the canvas, its paint as it is; unmatte starts so.
TEST_F(AdjustPreviewTest, TheLayerAloneShowsOverTheCheckerboard)
{
    PaintLeftHalf();
    CContrastDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    EXPECT_EQ(pane.SingleLayerPreview(), 0);
    ASSERT_EQ(pane.PopupMenuItemSelected(uint32_t(CAdjustmentDlgBase::kPreviewMenu),
                                         uint32_t(CAdjustmentDlgBase::kItemLayerAlone)),
              kErrHandled);
    ASSERT_EQ(pane.SingleLayerPreview(), 1);
    const gCRect& s = pane.SourceArea();
    const int32_t cw = m_pCanvas->Width(), ch = m_pCanvas->Height();
    ASSERT_TRUE(s.left < cw / 2 && s.right > cw / 2 + 16) << "the source area must hold both halves";
    // Two clear points a square apart show the two checker colours, as the
    // canvas shows them behind transparency.
    for (const int32_t x : {cw / 2 + 3, cw / 2 + 11}) {
        std::vector<CPixel> clear(size_t(x + 1), CPixel(0u));
        CLitRow::CheckerboardScalar(clear.data(), x, x, s.top + 4, cw, ch);
        EXPECT_EQ(Pixel(*pane.PreviewImage(), ViewPoint(pane, {x, s.top + 4})), clear[size_t(x)].m_nValue) << x;
    }
    EXPECT_TRUE(Reddish(Pixel(*pane.PreviewImage(), ViewPoint(pane, {cw / 2 - 3, s.top + 4}))));
    // Switched off, the preview shows the painting again, paper and all.
    ASSERT_EQ(pane.PopupMenuItemSelected(uint32_t(CAdjustmentDlgBase::kPreviewMenu),
                                         uint32_t(CAdjustmentDlgBase::kItemLayerAlone)),
              kErrHandled);
    EXPECT_EQ(pane.SingleLayerPreview(), 0);
    const uint32_t paper = Pixel(*m_pCanvas->CanvasImage(), {cw / 2 + 3, s.top + 4});
    EXPECT_EQ(Pixel(*pane.PreviewImage(), ViewPoint(pane, {cw / 2 + 3, s.top + 4})), paper);
    EXPECT_EQ(CUnMatteDlg().SingleLayerPreview(), 1);
}

// The program's clock, in the test's hands for its length.
struct SOwnClock : platform::ManualClock {
    SOwnClock() { platform::PlatformBackend::Get().UseClock(this); }
    ~SOwnClock() { platform::PlatformBackend::Get().UseClock(nullptr); }
};

// Once the settings have rested for 200 ms, the canvas takes the adjustment
// one tile of the adjust area a heartbeat, at least 5 ms apart, and nothing
// after the last; the layer itself never changes. A new change waits again.
// (The preview view's source area is adjusted at once: the points looked at
// lie outside it.)
TEST_F(AdjustPreviewTest, TheCanvasTakesTheAdjustmentATileAHeartbeatOnceTheSettingsRest)
{
    SOwnClock clock;
    PaintLeftHalf();
    // The selection crosses the first three tiles of the top row.
    const int32_t t = CAdjustmentDlgBase::kTileSize;
    ASSERT_GT(m_pCanvas->Width() / 2, 5 * t / 2) << "the red half must hold the selection";
    CImage16* mask = m_pCanvas->MaskImage();
    ASSERT_NE(mask, nullptr);
    void* bits = nullptr;
    (void)mask->Lock(bits);
    for (int32_t y = 0; y < mask->Height(); ++y)
        for (int32_t x = 0; x < mask->Width(); ++x)
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + int64_t(y) * mask->SW())[x] =
                x >= t / 2 && x < 5 * t / 2 && y >= 20 && y < 60 ? 0 : 0xFFFF;
    m_pCanvas->m_fHasSelectionMask = 1;
    const auto cells = [&] {
        std::vector<CPaintCell> all;
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 3 * t; ++x)
                all.push_back(cellaccess::Read(m_pLayer->m_Cells, x, y));
        return all;
    };
    const std::vector<CPaintCell> before = cells();
    // Brightness 1 shows the red lit as near white.
    const auto bright = [&](gCPoint at) {
        const uint32_t p = Pixel(*m_pCanvas->CanvasImage(), at);
        return (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) > 200;
    };
    const gCPoint first{t / 2 + 20, 40}, third{5 * t / 2 - 20, 40};

    CContrastDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    const auto slide = [&](float value) {
        (void)pane.ProcessData(CPV2Control::kDataValueChanged, pane.GetControl(CContrastDlg::kBrightnessSlider),
                               int64_t(intptr_t(&value)), 1);
    };
    const auto heartbeat = [&](int64_t millis) {
        clock.Advance(millis * 1000);
        ASSERT_EQ(pane.PreviewHeartbeat(), kErrNone);
    };
    slide(1.0f);
    ASSERT_EQ(pane.PreviewState(), CAdjustmentDlgBase::kWaiting);
    const gCRect& source = pane.SourceArea();
    for (const gCPoint p : {first, third})
        ASSERT_FALSE(p.x >= source.left && p.x < source.right && p.y >= source.top && p.y < source.bottom) << p.x;
    heartbeat(199);
    EXPECT_FALSE(bright(first)) << "the settings have not rested yet";
    heartbeat(1);
    EXPECT_TRUE(bright(first));
    EXPECT_FALSE(bright(third)) << "one tile a heartbeat";
    EXPECT_FALSE(bright({t / 2 + 20, 70})) << "only the adjust area";
    heartbeat(4); // too soon: nothing
    heartbeat(1); // the second tile
    EXPECT_FALSE(bright(third));
    heartbeat(5);
    EXPECT_TRUE(bright(third));
    EXPECT_EQ(pane.PreviewState(), CAdjustmentDlgBase::kRendering);
    heartbeat(5);
    EXPECT_EQ(pane.PreviewState(), CAdjustmentDlgBase::kFinished);
    EXPECT_EQ(cells(), before);

    slide(0.5f);
    EXPECT_EQ(pane.PreviewState(), CAdjustmentDlgBase::kWaiting);
    heartbeat(100);
    EXPECT_TRUE(bright(first)) << "the change waits for the settings to rest";
    ASSERT_EQ(pane.Hide(0, 0, CAdjustmentDlgBase::kResultCancel), kErrNone);
    EXPECT_EQ(cells(), before);
    EXPECT_FALSE(bright(first)) << "cancelling shows the painting as it is";
}

// The sampler that reads the painting, opened up for the test.
class CExposedSampler : public CPV5SampleControl {
public:
    using CPV5SampleControl::SampleAt;
};

// Unmatte's colour rows carry eyedroppers that switch sampling on and off;
// an eyedropper takes the painting's colour opaque and nothing where the
// painting is clear.
TEST_F(AdjustPreviewTest, EyedroppersTakeThePaintingsColoursOpaque)
{
    CUnMatteDlg pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    for (const int32_t id : {CUnMatteDlg::kMatteSampler, CUnMatteDlg::kForeSampler}) {
        auto* sampler = dynamic_cast<CPV5SampleControl*>(pane.GetControl(id));
        ASSERT_NE(sampler, nullptr) << id;
        ASSERT_NE(sampler->SamplerButton(), nullptr) << id;
        sampler->ProcessData(CPV2Control::kDataClick, sampler->SamplerButton(), 0, 1);
        EXPECT_EQ(sampler->Sampling(), 1) << id;
        sampler->ProcessData(CPV2Control::kDataClick, sampler->SamplerButton(), 0, 1);
        EXPECT_EQ(sampler->Sampling(), 0) << id;
    }
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            *cellaccess::At(m_pLayer->m_Cells, x, y, 1) = CPaintCell{0x80E02010u, 0, 0, 0};
    m_pCanvas->m_fHasSelectionMask = 0;
    struct SCase {
        gCPoint at;
        bool taken;
    };
    for (const SCase& c : {SCase{{1, 1}, true}, SCase{{m_pCanvas->Width() - 2, m_pCanvas->Height() - 2}, false}}) {
        CExposedSampler sampler;
        CPixel colour(0u);
        gCPoint window;
        ASSERT_TRUE(BackdropPointOver(c.at, window)) << c.at.x;
        EXPECT_EQ(sampler.SampleAt(*m_pCanvas, window, colour), c.taken) << c.at.x;
        if (c.taken) {
            EXPECT_EQ(colour.Alpha(), 255u);
        }
    }
}

} // namespace
