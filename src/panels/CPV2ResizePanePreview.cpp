// The crop and expand previews: their sizes, the painting preview's picture
// and place, its glide to an anchor, and the drags and clicks on them.
#include "panels/CPV2ResizePane.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/CTimeTrack.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "raster/CStretcher.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// Works in interface units, so callers convert pixels first. The new place counts only once the
// widget recalculates its position.
void PlaceAt(CWidget& widget, gCPoint at, int redraw)
{
    CWidget::SPositioner& p = widget.Positioner();
    p.m_rX = float(at.x), p.m_rY = float(at.y);
    (void)widget.RecalcSizePosition(redraw);
}

gCPoint UIPlace(const CWidget& widget)
{
    return gCPoint{RoundToInt(widget.Positioner().m_rX), RoundToInt(widget.Positioner().m_rY)};
}

gCPoint UISize(const CWidget& widget) { return gCPoint{widget.UIWidth(), widget.UIHeight()}; }

void SizeTo(CWidget& widget, gCPoint size)
{
    CWidget::SPositioner& p = widget.Positioner();
    p.m_rWidth = float(size.x), p.m_rHeight = float(size.y);
    (void)widget.RecalcSizePosition(0);
}

// The pointer in the widget's interface units.
gCPoint PointerIn(CWidget& widget)
{
    // The cursor comes in desktop pixels, is made local to the widget, then divided by its scale:
    // a local x of 300 at scale 2 gives 150. A scale of zero or less counts as 1, which keeps the
    // division valid.
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    widget.DesktopToLocal(at);
    const float scale = widget.UIScale() > 0 ? widget.UIScale() : 1.0f;
    return gCPoint{RoundToInt(float(at.x) / scale), RoundToInt(float(at.y) / scale)};
}

} // namespace

// Does nothing without an open document or before the widgets exist. Otherwise it resizes both
// previews for the entered size and keeps the painting's relative place, so a drag or anchor
// choice survives a change of size.
int CPV2ResizePane::SetCanvasPreviewSizes(int redraw)
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    if (!m_pSizeEntry || !m_pCanvasPreview || !m_pPaintingPreview || !m_pCropArea || !info)
        return kErrNone;
    const gCPoint oldSize{info->m_nWidth, info->m_nHeight};
    const gCPoint newSize{m_pSizeEntry->Width(), m_pSizeEntry->Height()};
    const int32_t width = kContentWidth;
    const SPreviewSizes sizes = PreviewSizes(oldSize, newSize, width);
    CWidget* note = m_pCanvasPreview->FindByID(kTooWideNote);
    // The anchor goes back to the centre only on the change from fitting to too wide. The note's
    // visibility records the previous state, so this test must run before the note is switched
    // below; later calls with the note already up leave the anchor alone.
    if (!sizes.fPaintingShown && note && !note->Visible())
        m_ptAnchor = gCRPoint{0.5f, 0.5f};
    if (note)
        note->SetVisibility(!sizes.fPaintingShown, 0);
    m_pPaintingPreview->SetVisibility(sizes.fPaintingShown, 0);
    if (CWidget* ground = m_pCropArea->FindByID(kCropGround))
        ground->SetVisibility(!sizes.fPaintingShown, 0);
    // Read before the canvas is resized, because the fractions below are measured against the old
    // canvas.
    const gCPoint oldCanvas = UISize(*m_pCanvasPreview);
    // With the painting hidden the canvas takes a fixed size, 420 - 100 = 320 wide and 134 high.
    SizeTo(*m_pCanvasPreview, sizes.fPaintingShown ? sizes.canvas : gCPoint{width - kPreviewFreeWidth, kPreviewMaxHeight});
    if (CWidget* button = m_pCropArea->FindByID(kAnchorButton))
        PlaceAt(*button, gCPoint{UISize(*m_pCanvasPreview).x + 10, UIPlace(*button).y}, 0);
    if (sizes.fPaintingShown) {
        // The painting keeps its centre at the same fraction of the canvas.
        const gCPoint place = UIPlace(*m_pPaintingPreview), had = UISize(*m_pPaintingPreview);
        // Example: a painting 100 wide at x 50 in a canvas 200 wide has its centre at 100,
        // fraction 0.5. If the canvas becomes 300 wide and the painting stays 100, it lands at 150
        // - 50 = 100. An empty old canvas gives the centre.
        const float fx = oldCanvas.x > 0 ? (float(place.x) + float(had.x / 2)) / float(oldCanvas.x) : 0.5f;
        const float fy = oldCanvas.y > 0 ? (float(place.y) + float(had.y / 2)) / float(oldCanvas.y) : 0.5f;
        SizeTo(*m_pPaintingPreview, sizes.painting);
        // Drawn from the stored picture each time and not from what was shown before, so repeated
        // size changes don't add up their losses.
        if (CImage* shown = m_pPaintingPreview->Image(); shown && m_pPicture && shown->IsValid())
            (void)CStretcher::StretchBlit(shown, m_pPicture.get(), 1);
        m_pPaintingPreview->InvalidateTotal(0);
        PlaceAt(*m_pPaintingPreview,
                gCPoint{RoundToInt(fx * float(sizes.canvas.x)) - sizes.painting.x / 2,
                        RoundToInt(fy * float(sizes.canvas.y)) - sizes.painting.y / 2},
                0);
    }
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

gCPoint CPV2ResizePane::PaintingPlace() const
{
    return m_pPaintingPreview ? UIPlace(*m_pPaintingPreview) : gCPoint{0, 0};
}

int CPV2ResizePane::MovePaintingPreviewInCanvasPreview(gCPoint place, int immediate, int redraw)
{
    if (!m_pPaintingPreview)
        return kErrNone;
    CAppBase* app = CAppBase::m_pApp;
    // Both tracks run for the same time, so x alone decides when the glide ends. The separate
    // timer caps the loop should the track keep running, and LoopHeart keeps the application alive
    // meanwhile.
    if (!immediate && app) {
        const gCPoint from = PaintingPlace();
        CTimeTrack x(float(from.x), float(place.x), float(kGlideMillis), 0, CTimeTrack::kOnce, 1);
        CTimeTrack y(float(from.y), float(place.y), float(kGlideMillis), 0, CTimeTrack::kOnce, 1);
        const CTimer limit;
        while (x.m_fRunning && limit.ElapsedMilliSeconds() < kGlideLimitMillis) {
            (void)app->LoopHeart(1);
            PlaceAt(*m_pPaintingPreview, gCPoint{RoundToInt(x.CalcVal()), RoundToInt(y.CalcVal())}, 1);
        }
    }
    // Sets the exact target after a glide too, whatever the last frame showed; with immediate set
    // this is the whole move.
    PlaceAt(*m_pPaintingPreview, place, redraw);
    return kErrNone;
}

// The grip is the pointer's place inside the painting preview, in interface units; subtracting it
// from the pointer's place in the canvas gives the corner. Runs its own loop and returns only
// after the button is released.
int CPV2ResizePane::DragPaintingPreview(gCPoint grip)
{
    const CProjectInfo* info = DocumentBus::ActiveInfo();
    CAppBase* app = CAppBase::m_pApp;
    if (!m_pSizeEntry || !m_pCanvasPreview || !m_pPaintingPreview || !info || !app)
        return kErrNone;
    const gCPoint canvas = UISize(*m_pCanvasPreview), painting = UISize(*m_pPaintingPreview);
    // Expanding, the painting stays inside the canvas; cropping, it leaves no gap.
    auto range = [](bool shrinking, int32_t c, int32_t p) {
        // Canvas 100 and painting 60 when expanding give 0 to 40; canvas 60 and painting 100 when
        // cropping give -40 to 0. Each axis chooses for itself, as one may grow while the other
        // shrinks.
        return shrinking ? std::pair{c - p, 0} : std::pair{0, c - p};
    };
    const auto [x0, x1] = range(m_pSizeEntry->Width() < info->m_nWidth, canvas.x, painting.x);
    const auto [y0, y1] = range(m_pSizeEntry->Height() < info->m_nHeight, canvas.y, painting.y);
    CBackdrop* backdrop = m_pPaintingPreview->Backdrop();
    const bool modal = backdrop && backdrop->DoModal(m_pPaintingPreview) == kErrNone;
    gCPoint last = PointerIn(*m_pCanvasPreview);
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const gCPoint at = PointerIn(*m_pCanvasPreview);
        if (at.x == last.x && at.y == last.y)
            continue;
        last = at;
        // The previews are rounded, so their order can differ from that of the real sizes; min and
        // max keep the bounds in the order std::clamp requires.
        PlaceAt(*m_pPaintingPreview,
                gCPoint{std::clamp(at.x - grip.x, std::min(x0, x1), std::max(x0, x1)),
                        std::clamp(at.y - grip.y, std::min(y0, y1), std::max(y0, y1))},
                1);
    }
    if (modal)
        (void)backdrop->EndModal();
    const gCPoint place = PaintingPlace();
    // The inverse of placing by anchor: at -30 with painting 100 and canvas 60 it gives 30 / 40 =
    // 0.75. Equal sides leave no room to move and would divide by zero, so they give 0.
    auto fraction = [](int32_t at, int32_t p, int32_t c) { return p == c ? 0.0f : std::fabs(float(at) / float(p - c)); };
    m_ptAnchor = gCRPoint{fraction(place.x, painting.x, canvas.x), fraction(place.y, painting.y, canvas.y)};
    return kErrNone;
}

int CPV2ResizePane::PreviewClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    const float scale = widget && widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
    return static_cast<CPV2ResizePane*>(user)->DragPaintingPreview(
        gCPoint{RoundToInt(float(point.x) / scale), RoundToInt(float(point.y) / scale)});
}

int CPV2ResizePane::PreviewRClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    CAppBase* app = CAppBase::m_pApp;
    if (!app || !widget)
        return kErrNone;
    CBackdrop* backdrop = widget->Backdrop();
    const bool modal = backdrop && backdrop->DoModal(widget) == kErrNone;
    // Waits for the release, so the menu opens only if the pointer is still over the preview then.
    while (app->RButtonStillDown())
        (void)app->LoopHeart(1);
    if (modal)
        (void)backdrop->EndModal();
    gCPoint at = app->CursorLoc();
    widget->DesktopToLocal(at);
    // Compared in pixels, as the point has not been divided by the scale.
    if (at.x < 0 || at.y < 0 || at.x >= widget->Width() || at.y >= widget->Height())
        return kErrNone;
    return static_cast<CPV2ResizePane*>(user)->ShowAnchorMenu(MenuPointAt(widget, at), 0);
}
