// The adjustment panes' face: the preview view over the adjusted source
// area, the column of controls, and the canvas refreshed a tile at a time
// once the parameters have been still for a moment.
#include "filters/CAdjustmentDlgBase.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "cells/CCanvasDirtyRectUpdater.h"
#include "app/AppStrings.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5SampleControl.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The pane's layout in interface units: the preview view above the rows.
constexpr float kMargin = 12, kPreviewWidth = 260, kPreviewHeight = 180, kRowHeight = 24, kRowGap = 10;
constexpr float kContentWidth = kPreviewWidth + 2 * kMargin, kTextSize = 13;

// Scales a canvas rectangle for invalidation, taking in one more canvas pixel at the right and
// bottom so that rounding leaves no stale edge. At scale 2, a tile spanning 200 to 400 becomes 400
// to 802.
gCRect WindowArea(const gCRect& r, float scale)
{
    return gCRect{RoundToInt(float(r.left) * scale), RoundToInt(float(r.top) * scale),
                  RoundToInt(float(r.right + 1) * scale), RoundToInt(float(r.bottom + 1) * scale)};
}

} // namespace

CImage* CAdjustmentDlgBase::PreviewImage() const
{
    return m_pPreviewView ? m_pPreviewView->Image() : nullptr;
}

// Builds the pane from the top down: m_rControlsTop starts below the preview at 12 + 180 + 10 =
// 202, and each row added by SetupAdjustmentControls moves it on by 34. The content height is
// therefore set last: three rows end at 304 and give a height of 316.
int CAdjustmentDlgBase::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    content->SetHeartbeat(&Heart, this);
    content->EnableEvent(CWidget::kEventHeartbeat, 1);
    m_pPreviewView = PlaceWidget<CImWidget>(content, kPreviewView, kMargin, kMargin, kPreviewWidth, kPreviewHeight);
    if (!m_pPreviewView)
        return kErrResourceNotFound;
    // A press on the preview drags the source area over the whole canvas.
    m_pPreviewView->EnableEvent(CWidget::kEventLeftButton, 1);
    m_pPreviewView->SetButtonDownL(&PreviewPress, this);
    const CImage* image = m_pPreviewView->Image();
    // Measured in pixels of the view's image, not in interface units. SetPreviewBlank takes the
    // size of the source area from it, so one canvas pixel fills one preview pixel.
    m_rectPreview = gCRect{0, 0, image ? image->Width() : 0, image ? image->Height() : 0};
    m_rControlsTop = kMargin + kPreviewHeight + kRowGap;
    if (const int rc = SetupAdjustmentControls())
        return rc;
    return SetContentSize(int(kContentWidth), int(m_rControlsTop + kMargin), 0, 0);
}

// The id names both the row widget and the control, so later value changes can be told apart by
// ControlID. The next row's position moves only on success; a failed row takes up no space.
int CAdjustmentDlgBase::AddSlider(int32_t id, CPV4SliderCreator& creator, float value)
{
    CWidget* row = Content() ? PlaceWidget<CWidget>(Content(), uint32_t(id), kMargin, m_rControlsTop,
                                                    kContentWidth - 2 * kMargin, kRowHeight)
                             : nullptr;
    if (!row)
        return kErrResourceNotFound;
    // The qualified call is needed because this class's own AddSlider hides the one in CPV5Pane.
    CPV4Slider* slider = CPV4Slider::BuildWidgets(row) == kErrNone ? CPV5Pane::AddSlider(row, id, &creator, 0) : nullptr;
    if (!slider)
        return kErrCreateObject;
    (void)slider->UpdateValue(value, 0, nullptr);
    m_rControlsTop += kRowHeight + kRowGap;
    return kErrNone;
}

int CAdjustmentDlgBase::AddToggle(int32_t id, int on)
{
    CWidget* row = CPV4ToggleControl::PlaceRow(Content(), uint32_t(id), AppString(uint32_t(id)), kMargin,
                                               m_rControlsTop, kContentWidth - 2 * kMargin, kRowHeight, kTextSize);
    if (!row)
        return kErrResourceNotFound;
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (toggle->SetupRoot(row, this, 0, id) != kErrNone)
        return kErrCreateObject;
    // Ownership moves to the pane here and the local pointer is left empty, so everything after
    // this goes through the returned pointer.
    CPV4ToggleControl* added = Adopt(std::move(toggle));
    if (!added)
        return kErrCreateObject;
    added->SetString(AppString(uint32_t(id)), 0, 0);
    added->SetIndicatorState(on ? 1 : 0, 0);
    m_rControlsTop += kRowHeight + kRowGap;
    return kErrNone;
}

int CAdjustmentDlgBase::AddColourSampler(int32_t id)
{
    CWidget* row = Content() ? PlaceWidget<CWidget>(Content(), uint32_t(id), kMargin, m_rControlsTop,
                                                    kContentWidth - 2 * kMargin, kRowHeight)
                             : nullptr;
    if (!row || CPV5SampleControl::BuildWidgets(row, 1) != kErrNone)
        return kErrCreateObject;
    auto sampler = std::make_unique<CPV5SampleControl>();
    if (sampler->SetupRoot(row, this, 0, id) != kErrNone || !Adopt(std::move(sampler)))
        return kErrCreateObject;
    m_rControlsTop += kRowHeight + kRowGap;
    return kErrNone;
}

void CAdjustmentDlgBase::ShowSamplerColour(int32_t id, CPixel colour)
{
    // The top byte is alpha: 0x00336699 is shown as 0xFF336699.
    CPixel opaque(colour.m_nValue | 0xFF000000u);
    // The colour travels as the address of a local variable, which is valid only during this call.
    // An id that belongs to no sampler is ignored.
    if (auto* sampler = dynamic_cast<CPV5SampleControl*>(GetControl(id)))
        (void)sampler->ProcessData(CPV5SampleControl::kDataSampleColour, nullptr, int64_t(intptr_t(&opaque)), 1);
}

// Undoes the centring done by CopyCanvasToPreview, so both must compute the same offsets. With an
// image 260 wide and a source area 200 wide, left is 130 - 100 = 30: view x 30 is the area's first
// column, and 29 lies outside. The canvas point is written even when the answer is false.
bool CAdjustmentDlgBase::PreviewToCanvas(gCPoint viewPoint, gCPoint& canvasPoint) const
{
    const CImage* image = PreviewImage();
    if (!image)
        return false;
    const int32_t w = m_rectSource.right - m_rectSource.left, h = m_rectSource.bottom - m_rectSource.top;
    const int32_t left = (image->Width() >> 1) - (w >> 1), top = (image->Height() >> 1) - (h >> 1);
    canvasPoint = gCPoint{m_rectSource.left + viewPoint.x - left, m_rectSource.top + viewPoint.y - top};
    return canvasPoint.x >= m_rectSource.left && canvasPoint.x < m_rectSource.right &&
           canvasPoint.y >= m_rectSource.top && canvasPoint.y < m_rectSource.bottom;
}

int CAdjustmentDlgBase::PrepareSlidersForShow()
{
    for (const auto& control : m_aControls) {
        float value = 0;
        // The base GetControlValue returns 2, so a control the pane gives no value for keeps what
        // it shows.
        if (!control || GetControlValue(control->ControlID(), value) != kErrNone)
            continue;
        if (auto* slider = dynamic_cast<CPV4Slider*>(control.get()))
            (void)slider->UpdateValue(value, 1, nullptr);
        else if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(control.get()))
            toggle->SetIndicatorState(value != 0 ? 1 : 0, 1);
    }
    return kErrNone;
}

// The final flag is ignored: values during a drag and at its release take the same path. The
// pane's result is dropped and the event is always reported as handled.
int CAdjustmentDlgBase::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    if (control)
        (void)HandleControlValueChange(control->ControlID(), value);
    return kErrHandled;
}

// Called for each parameter change. The source area is adjusted at once, while the canvas waits
// for the heartbeat. Without an open paint layer nothing is adjusted and the refresh state stays
// as it was.
int CAdjustmentDlgBase::StartAdjustment()
{
    if (!m_pPreviewView)
        return kErrResourceNotFound;
    CCanvas* canvas = ActiveCanvas();
    CLayerBase* layer = canvas ? canvas->LayerManager().Layer(m_nLayerIndex) : nullptr;
    if (!layer || layer->LayerType() != CLayerBase::kPaint)
        return kErrNone;
    if (!LayerOpenForShow(layer))
        return kErrNone;
    if (const int rc = UpdatePreviewArea())
        return rc;
    // Going back to waiting abandons a pass that is under way, since its finished tiles show old
    // values. Restarting the timer with each change holds the canvas back until kStillMs have gone
    // by without another.
    m_nPreviewState = kWaiting;
    m_timPreview.StartTimer();
    return kErrNone;
}

// Starts at the first tile without the pause for stillness. A pass that is waiting or already
// rendering is left alone and keeps its place.
void CAdjustmentDlgBase::RestartCanvasRefresh()
{
    if (m_nPreviewState != kFinished)
        return;
    m_nTileColumn = m_nTileRow = 0;
    m_nPreviewState = kRendering;
}

int CAdjustmentDlgBase::Heart(void* user, CWidget*)
{
    (void)static_cast<CAdjustmentDlgBase*>(user)->PreviewHeartbeat();
    return kErrNone;
}

// Maps the tile's corners as the view does: mirror, scale, turn about the view's centre, then
// shift to the view's position. The test uses the upright box around the four corners, so a turned
// tile just outside the window may still count as shown, which costs only some work.
bool CAdjustmentDlgBase::TileShown(CCanvas& canvas, const gCRect& tile) const
{
    CWidget* widget = canvas.CanvasWidget();
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    // With no window to compare against, the tile counts as shown, so it is refreshed rather than
    // skipped.
    if (!backdrop)
        return true;
    const gCRect& view = canvas.ViewRect();
    // Rotation is held in whole turns: 0.25 becomes a quarter turn, pi / 2 radians.
    const float s = canvas.Scale(), turn = canvas.Rotation() * 2 * std::numbers::pi_v<float>;
    const float cx = float(view.right - view.left) / 2, cy = float(view.bottom - view.top) / 2;
    const float c = std::cos(turn), sn = std::sin(turn);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const gCPoint p : {gCPoint{tile.left, tile.top}, gCPoint{tile.right, tile.top}, gCPoint{tile.right, tile.bottom},
                            gCPoint{tile.left, tile.bottom}}) {
        const float mx = float(canvas.MirrorH() ? canvas.Width() - p.x : p.x) * s - cx;
        const float my = float(canvas.MirrorV() ? canvas.Height() - p.y : p.y) * s - cy;
        const float wx = mx * c - my * sn + cx + float(view.left), wy = mx * sn + my * c + cy + float(view.top);
        x0 = std::min(x0, wx), y0 = std::min(y0, wy), x1 = std::max(x1, wx), y1 = std::max(y1, wy);
    }
    const gCRect box{int32_t(x0), int32_t(y0), RoundToInt(x1) + 1, RoundToInt(y1) + 1};
    const gCRect& window = backdrop->Rect();
    // Strict comparisons: a box that merely touches the window's edge does not count as shown.
    return std::max(box.left, window.left) < std::min(box.right, window.right) &&
           std::max(box.top, window.top) < std::min(box.bottom, window.bottom);
}

int CAdjustmentDlgBase::PreviewHeartbeat()
{
    CCanvas* canvas = ActiveCanvas();
    if (m_nPreviewState == kFinished || !canvas)
        return kErrNone;
    if (m_nPreviewState == kWaiting) {
        // The timer was last started by StartAdjustment, so this measures the time since the
        // latest parameter change.
        if (m_timPreview.ElapsedMilliSeconds() < kStillMs)
            return kErrNone;
        m_nTileColumn = m_nTileRow = 0;
        m_nPreviewState = kRendering;
    }
    // While rendering, the same timer measures the gap since the last finished tile, leaving the
    // interface time between tiles.
    if (m_timPreview.ElapsedMilliSeconds() <= kTileGapMs)
        return kErrNone;
    // These are inclusive indexes. A canvas 900 wide has last column 4, covering 800 to 1000; one
    // 1000 wide gets column 5, starting right at its edge. Clipping to the adjust area below trims
    // or drops such tiles.
    const int32_t lastColumn = canvas->Width() / kTileSize, lastRow = canvas->Height() / kTileSize;
    while (m_nTileRow <= lastRow) {
        const gCRect tile{m_nTileColumn * kTileSize, m_nTileRow * kTileSize, (m_nTileColumn + 1) * kTileSize,
                          (m_nTileRow + 1) * kTileSize};
        // The position moves on before the tile is worked on, so a skipped or failed tile is not
        // tried again in this pass and cannot hold it up.
        if (++m_nTileColumn > lastColumn)
            m_nTileColumn = 0, ++m_nTileRow;
        const gCRect inside{std::max(tile.left, m_rectAdjust.left), std::max(tile.top, m_rectAdjust.top),
                            std::min(tile.right, m_rectAdjust.right), std::min(tile.bottom, m_rectAdjust.bottom)};
        // Skipped tiles do not end the beat: the loop runs on until it finds one worth adjusting,
        // so a large hidden part of the canvas causes no delay.
        if (inside.IsEmpty() || !TileShown(*canvas, tile))
            continue;
        const int rc = AdjustLayerRect(inside, 1, 0);
        if (rc == kErrNone) {
            canvas->RenderView().Updater().InvalidateVCanvasArea(WindowArea(inside, canvas->Scale()), 1);
            m_timPreview.StartTimer();
        }
        return rc;
    }
    // Reached only when no tile is left. Later beats return at once until StartAdjustment or
    // RestartCanvasRefresh sets the state again.
    m_nPreviewState = kFinished;
    return kErrNone;
}

// Copies the source area from the canvas image pixel for pixel, without scaling, to the middle of
// the preview image. It shows whatever the canvas image holds at that moment, so the adjustment
// has to be rendered there first.
int CAdjustmentDlgBase::CopyCanvasToPreview(CCanvas& canvas)
{
    CImage* shown = PreviewImage();
    CImage* source = canvas.CanvasImage();
    if (!shown || !source || !shown->IsValid() || !source->IsValid())
        return kErrNone;
    void* to = nullptr;
    void* from = nullptr;
    (void)shown->Lock(to);
    (void)source->Lock(from);
    if (!to || !from)
        return kErrOutOfMemory;
    // An area smaller than the preview leaves a border, which would otherwise keep pixels of the
    // previous picture.
    shown->Zero();
    const gCRect area{m_rectSource.left, m_rectSource.top, std::min(m_rectSource.right, source->Width()),
                      std::min(m_rectSource.bottom, source->Height())};
    const int32_t w = std::min(area.right - area.left, shown->Width()), h = std::min(area.bottom - area.top, shown->Height());
    const int32_t left = (shown->Width() >> 1) - (w >> 1), top = (shown->Height() >> 1) - (h >> 1);
    // Copied row by row because the two images have different row strides; a pixel takes 4 bytes.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(to) + int64_t(top + y) * shown->SW() + int64_t(left) * 4,
                    static_cast<const uint8_t*>(from) + int64_t(area.top + y) * source->SW() + int64_t(area.left) * 4,
                    size_t(w) * 4);
    m_pPreviewView->InvalidateTotal(1);
    return kErrNone;
}

// Shown alone, the layer is rendered by itself for the preview; the canvas
// image then goes back to showing every layer with the adjusted area.
int CAdjustmentDlgBase::UpdatePreviewArea()
{
    // The canvas image serves as the work surface: the adjusted area is rendered into it and then
    // copied to the preview view. For a layer shown alone, the last call puts the full picture
    // back, so it has to follow the copy.
    if (const int rc = AdjustLayerRect(m_rectSource, 1, m_fSingleLayerPreview))
        return rc;
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrNone;
    if (const int rc = CopyCanvasToPreview(*canvas))
        return rc;
    if (!m_fSingleLayerPreview)
        return kErrNone;
    CheckerPreview(*canvas);
    m_pPreviewView->InvalidateTotal(1);
    return AdjustLayerRect(m_rectSource, 1, 0);
}

// The source area is the preview's size centred on the adjust area, kept
// inside the canvas.
int CAdjustmentDlgBase::SetPreviewBlank()
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas || !m_pPreviewView)
        return kErrNone;
    const int32_t w = m_rectPreview.right - m_rectPreview.left, h = m_rectPreview.bottom - m_rectPreview.top;
    // Centres a span on a point, then pushes it back inside the limit. With size 260 and limit
    // 1000, centre 950 gives 820, which would end at 1080, so the start becomes 740. With limit
    // 200 the start would be negative and is raised to 0; the right and bottom edges are then cut
    // to the canvas below.
    auto place = [](int32_t centre, int32_t size, int32_t limit) {
        int32_t start = centre < (size >> 1) ? 0 : centre - (size >> 1);
        if (start + size > limit)
            start = limit - size;
        return std::max(start, 0);
    };
    const int32_t left = place((m_rectAdjust.left + m_rectAdjust.right) >> 1, w, canvas->Width());
    const int32_t top = place((m_rectAdjust.top + m_rectAdjust.bottom) >> 1, h, canvas->Height());
    m_rectSource = gCRect{left, top, std::min(left + w, canvas->Width()), std::min(top + h, canvas->Height())};
    if (const int rc = MakeOverview(*canvas))
        return rc;
    return CopyCanvasToPreview(*canvas);
}

int CAdjustmentDlgBase::RefreshWholeCanvas(CCanvas& canvas)
{
    const CImage* image = canvas.CanvasImage();
    if (!image)
        return kErrNone;
    const float s = canvas.Scale();
    // The area is given in scaled view pixels, so the image size is multiplied by the canvas
    // scale: 1000 pixels at scale 0.5 invalidate 500.
    canvas.RenderView().Updater().InvalidateVCanvasArea(
        gCRect{0, 0, RoundToInt(float(image->Width()) * s), RoundToInt(float(image->Height()) * s)}, 1);
    return kErrNone;
}
