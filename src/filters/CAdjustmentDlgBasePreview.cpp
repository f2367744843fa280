// The adjustment panes' preview view beyond the adjusted area: the layer
// shown alone over a checkerboard, and the overview of the whole canvas
// over which the user drags the source area.
#include "filters/CAdjustmentDlgBase.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "cells/CLitRow.h"
#include "framework/CAppBase.h"
#include "raster/CStretcher.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The source area's outline: rounded, white, over a soft shadow.
constexpr float kBoundsRadius = 3.0f, kBoundsBorder = 2.0f;
constexpr uint32_t kBoundsShadowOpacity = 190;

uint32_t* PixelRow(CImage& image, void* bits, int32_t y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + int64_t(y) * image.SW());
}

} // namespace

int CAdjustmentDlgBase::SetSingleLayerPreview(int on)
{
    on = on ? 1 : 0;
    if (on == m_fSingleLayerPreview)
        return kErrNone;
    m_fSingleLayerPreview = on;
    return UpdatePreviewArea();
}

// The copied source area, centred in the preview image, laid over the
// checkerboard that the canvas shows behind transparency, its squares
// aligned to the canvas centre.
void CAdjustmentDlgBase::CheckerPreview(CCanvas& canvas)
{
    CImage* shown = PreviewImage();
    void* bits = nullptr;
    if (!shown || !shown->IsValid() || ((void)shown->Lock(bits), !bits))
        return;
    const gCRect area{m_rectSource.left, m_rectSource.top, std::min(m_rectSource.right, canvas.Width()),
                      std::min(m_rectSource.bottom, canvas.Height())};
    const int32_t w = std::min(area.right - area.left, shown->Width()), h = std::min(area.bottom - area.top, shown->Height());
    if (w <= 0 || h <= 0)
        return;
    const int32_t left = (shown->Width() >> 1) - (w >> 1), top = (shown->Height() >> 1) - (h >> 1);
    // The checkerboard takes a row by canvas columns.
    std::vector<CPixel> row(size_t(area.left + w));
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* pixels = PixelRow(*shown, bits, top + y) + left;
        std::memcpy(row.data() + area.left, pixels, size_t(w) * 4);
        CLitRow::Checkerboard(row.data(), area.left, area.left + w - 1, area.top + y, canvas.Width(), canvas.Height());
        std::memcpy(pixels, row.data() + area.left, size_t(w) * 4);
    }
}

int CAdjustmentDlgBase::MakeOverview(CCanvas& canvas)
{
    CImage* image = canvas.CanvasImage();
    if (!image || !image->IsValid())
        return kErrNone;
    const gCRect fitted = gCRect::FitInside(gCRect{0, 0, canvas.Width(), canvas.Height()}, m_rectPreview);
    if (fitted.IsEmpty())
        return kErrNone;
    if (m_imBlank.SetSize(fitted.right - fitted.left, fitted.bottom - fitted.top) != kErrNone || !m_imBlank.IsValid())
        return kErrOutOfMemory;
    return CStretcher::StretchBlit(&m_imBlank, image, 1);
}

gCRect CAdjustmentDlgBase::OverviewRect() const
{
    const CImage* shown = PreviewImage();
    if (!shown || !m_imBlank.IsValid())
        return gCRect{};
    const int32_t left = shown->Width() / 2 - m_imBlank.Width() / 2, top = shown->Height() / 2 - m_imBlank.Height() / 2;
    return gCRect{left, top, left + m_imBlank.Width(), top + m_imBlank.Height()};
}

gCRect CAdjustmentDlgBase::SourceAreaAt(gCPoint viewPoint) const
{
    CCanvas* canvas = ActiveCanvas();
    const gCRect overview = OverviewRect();
    if (!canvas || overview.IsEmpty())
        return m_rectSource;
    const int32_t cw = canvas->Width(), ch = canvas->Height();
    const int32_t w = std::min(m_rectPreview.right - m_rectPreview.left, cw);
    const int32_t h = std::min(m_rectPreview.bottom - m_rectPreview.top, ch);
    const int32_t cx = RoundToInt(float(double(cw) * (viewPoint.x - overview.left) / (overview.right - overview.left)));
    const int32_t cy = RoundToInt(float(double(ch) * (viewPoint.y - overview.top) / (overview.bottom - overview.top)));
    const int32_t left = std::clamp(cx - w / 2, 0, cw - w), top = std::clamp(cy - h / 2, 0, ch - h);
    return gCRect{left, top, left + w, top + h};
}

// The preview shows the whole canvas, the rest of the view clear.
void CAdjustmentDlgBase::ShowOverview()
{
    CImage* shown = PreviewImage();
    const gCRect overview = OverviewRect();
    void* to = nullptr;
    void* from = nullptr;
    if (!shown || overview.IsEmpty() || ((void)shown->Lock(to), !to) || ((void)m_imBlank.Lock(from), !from))
        return;
    shown->Zero();
    for (int32_t y = 0; y < m_imBlank.Height(); ++y)
        std::memcpy(PixelRow(*shown, to, overview.top + y) + overview.left, PixelRow(m_imBlank, from, y),
                    size_t(m_imBlank.Width()) * 4);
    m_pPreviewView->InvalidateTotal(0);
}

void CAdjustmentDlgBase::ShowSourceBounds(int redraw)
{
    CCanvas* canvas = ActiveCanvas();
    const gCRect overview = OverviewRect();
    if (!canvas || !Content() || !m_pPreviewView || overview.IsEmpty() || canvas->Width() <= 0 || canvas->Height() <= 0)
        return;
    if (!m_pBoundsWidget) {
        m_pBoundsWidget = PlaceRoundedBox(Content(), kSourceBounds, 0, 0, 1, 1, kBoundsRadius, CPixel(0u));
        if (!m_pBoundsWidget)
            return;
        (void)m_pBoundsWidget->SetBorderWidth(kBoundsBorder, 0, 0);
        (void)m_pBoundsWidget->SetBorderColour(CPixel(0xFFFFFFFFu), 0, 0);
        if (auto* shadow = new (std::nothrow) CWidgetEffectShadow) {
            shadow->ShadowOffset(gCPoint{0, 0}, 0);
            shadow->Opacity(kBoundsShadowOpacity, 0);
            if (m_pBoundsWidget->AddEffectU(shadow, 0, 0) != kErrNone)
                delete shadow;
        }
    }
    const int64_t ow = overview.right - overview.left, oh = overview.bottom - overview.top;
    const gCRect& s = m_rectSource;
    const gCRect scaled{int32_t(s.left * ow / canvas->Width()), int32_t(s.top * oh / canvas->Height()),
                        int32_t(s.right * ow / canvas->Width()), int32_t(s.bottom * oh / canvas->Height())};
    // The view's own place in the pane, and its pixels in interface units.
    const float scale = std::max(m_pPreviewView->UIScale(), 0.01f);
    const CWidget::SPositioner& view = m_pPreviewView->Positioner();
    CWidget::SPositioner& at = m_pBoundsWidget->Positioner();
    at.m_rX = view.m_rX + float(overview.left + scaled.left - 1) / scale;
    at.m_rY = view.m_rY + float(overview.top + scaled.top - 1) / scale;
    at.m_rWidth = float(scaled.right - scaled.left + 1) / scale;
    at.m_rHeight = float(scaled.bottom - scaled.top + 1) / scale;
    (void)m_pBoundsWidget->RecalcSizePosition(0);
    m_pBoundsWidget->SetVisibility(1, 0);
    if (redraw)
        Content()->PassRedraw();
}

void CAdjustmentDlgBase::HideSourceBounds(int redraw)
{
    if (!m_pBoundsWidget)
        return;
    m_pBoundsWidget->SetVisibility(0, 0);
    if (redraw && Content())
        Content()->PassRedraw();
}

int CAdjustmentDlgBase::DragSourceArea(gCPoint start)
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas || !m_pPreviewView)
        return kErrNone;
    ShowOverview();
    ShowSourceBounds(1);
    const float scale = std::max(m_pPreviewView->UIScale(), 0.01f);
    bool moving = false;
    CBackdrop* backdrop = m_pPreviewView->Backdrop();
    const bool modal = backdrop && backdrop->DoModal(m_pPreviewView) == kErrNone;
    (void)CPaletteWindow::FollowHeldPointer([&](int dx, int dy) {
        moving = moving || float(std::abs(dx)) / scale > kDragSlop || float(std::abs(dy)) / scale > kDragSlop;
        if (moving) {
            m_rectSource = SourceAreaAt(gCPoint{start.x + dx, start.y + dy});
            ShowSourceBounds(1);
        }
        return kErrNone;
    });
    if (modal)
        (void)backdrop->EndModal();
    HideSourceBounds(0);
    return UpdatePreviewArea();
}

int CAdjustmentDlgBase::PreviewPress(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    auto* pane = static_cast<CAdjustmentDlgBase*>(user);
    const CAppBase* app = CAppBase::m_pApp;
    // The window reports any answer but 0 from a widget's handler as an error.
    if (!(app && app->IsShiftKeyDown()) && pane->StrokeOnPreview(point) != kErrNotImplemented)
        return kErrNone;
    (void)pane->DragSourceArea(point);
    return kErrNone;
}

int CAdjustmentDlgBase::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    std::vector<int32_t> ticked;
    if (m_fSingleLayerPreview)
        ticked.push_back(kItemLayerAlone);
    return PopTitlebarMenu(control, uint32_t(kPreviewMenu), {}, ticked);
}

int CAdjustmentDlgBase::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kPreviewMenu || itemID != kItemLayerAlone)
        return kErrNone;
    (void)SetSingleLayerPreview(!m_fSingleLayerPreview);
    return kErrHandled;
}
