// What the layer panel does with the mouse: a press selects a layer and may
// drag its row to a new place in the stack (a ghost of the row follows the
// pointer, a marker shows where it would land, the list scrolls on its own
// at its edges); the eye hides or shows; the gauge drags the opacity; a
// double click renames; the right button drags the list.
#include "panels/CPV3LayerPane.h"
#include "panels/LayerPanelMath.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "ui/CModalScope.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CommandSupport.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Data ids for the UI side: the first is read to learn whether a transform is under way, the
// second is set to 1 when a layer entry is pressed, and the third is sent when an opacity drag
// meets a locked layer.
enum : int {
    kDataTransformActive = int(0xFF001150),
    kDataFinishTransform = int(0xFF00114F),
    kDataLockedNotice = int(0xFF0010DD),
};
// Out of 255, the value the row drag uses for full opacity, so the ghost shows at about 35
// percent.
constexpr uint32_t kGhostOpacity = 90;
// From this interface scale on, GetDropIndex passes a larger least y.
constexpr float kLargeScale = 1.8f;

bool TransformActive() { return commands::GetInt(kDataTransformActive) != 0; }

// The pointer where the handled events put it, in the widget's pixels.
gCPoint PointerIn(CWidget& widget)
{
    // Without an application object the desktop origin stands in, so callers still get a converted
    // point instead of a null access.
    gCPoint at = CAppBase::m_pApp ? CAppBase::m_pApp->EventCursorLoc() : gCPoint{0, 0};
    widget.DesktopToLocal(at);
    return at;
}

// Converts at the scale of the widget passed in, so grab offsets and drag distances of the rows
// compare alike at any interface scale.
int ToUnits(const CWidget& widget, int pixels) { return UIUnits::FromPixels(&widget, pixels); }

// A copy of what the window shows under the widget, or null.
CImage* CopyUnder(CWidget& widget)
{
    // Reads pixels that are already on the back buffer and paints nothing, so the copy has to be
    // taken before the row's thumbnail and indicators are hidden.
    CBackdrop* backdrop = widget.Backdrop();
    CImage* shown = backdrop ? backdrop->BackBufferImage() : nullptr;
    if (!shown)
        return nullptr;
    // The rectangle goes from the widget's own pixels to the desktop and from there to the
    // backdrop, because the back buffer is addressed in backdrop coordinates.
    gCRect rect{0, 0, widget.Width(), widget.Height()};
    widget.LocalToDesktop(rect);
    backdrop->DesktopToLocal(rect);
    // A widget that lies even partly outside the back buffer yields no copy; the blit would
    // otherwise read beyond the image.
    if (rect.left < 0 || rect.top < 0 || rect.right > shown->Width() || rect.bottom > shown->Height())
        return nullptr;
    auto copy = std::unique_ptr<CImage>(new (std::nothrow) CImage(widget.Width(), widget.Height()));
    if (!copy || !copy->IsValid())
        return nullptr;
    // Both images must be locked before the blit. On a failure here the unique_ptr frees the
    // half-made copy.
    CImNav from(shown, &rect);
    CImNav to(copy.get());
    if (!from.m_fLocked || !to.m_fLocked || CStretcher::StretchBlit(&to, &from, 0) != kErrNone)
        return nullptr;
    // From here the caller owns the image.
    return copy.release();
}

// The ghost and the marker of one row drag, taken out again on every way out.
class CRowDrag {
public:
    // The clip area becomes the ghost's parent and the list content the marker's. The row is read
    // only in Start, so Finish still works if the row has been destroyed during the drag.
    CRowDrag(CWidget& row, CWidget& clip, CWidget& content) : m_Row(row), m_Clip(clip), m_Content(content) {}
    ~CRowDrag() { Finish(); }
    // The ghost and the marker gone, before the list is built again.
    void Finish()
    {
        // A widget that reached a parent is taken out through that parent; one that never did,
        // such as a marker left over from a failed Start, is still owned here and deleted
        // directly.
        for (CWidget* widget : {m_pGhost, static_cast<CWidget*>(m_pMarker)})
            if (widget && widget->Parent())
                (void)widget->Parent()->RemoveChild(widget, 0);
            else
                delete widget;
        // Clearing both pointers lets Finish be called by hand and then again by the destructor
        // without touching a removed widget.
        m_pGhost = nullptr;
        m_pMarker = nullptr;
    }
    // Two copies would each try to remove the same ghost and marker.
    CRowDrag(const CRowDrag&) = delete;
    CRowDrag& operator=(const CRowDrag&) = delete;

    // The ghost at the pointer and the marker in the list: false when the
    // marker cannot be made or the ghost cannot be shown.
    bool Start(int pointerY, int dark)
    {
        // The marker is stored in the member at once, so each failing return below can leave its
        // disposal to Finish. The ghost stays a local until it has a parent and must be deleted by
        // hand until then.
        m_pMarker = CMaskWidget::CreateFromRes(int(CPV3LayerPane::kDropMarker), nullptr, nullptr, m_Content.UIScale());
        auto* ghost = new (std::nothrow) CImWidget;
        if (!m_pMarker || !ghost) {
            delete ghost;
            return false;
        }
        ghost->SetResourceID(0);
        ghost->SetUIScale(m_Clip.UIScale(), 0);
        ghost->SetActive(0);
        // The copy is deleted only if the ghost refuses it. A row that cannot be copied does not
        // stop the drag: the ghost then simply has no image.
        if (CImage* image = CopyUnder(m_Row); image && ghost->SetImage(image, 0, 0) != kErrNone)
            delete image;
        // The marker is turned white for the dark lighting mode, where the rows behind it are
        // dark.
        if (dark)
            m_pMarker->SetClientColour(CPixel(0xFFFFFFFF), 0);
        // m_pGhost is set only after this succeeds, so Finish never sees a ghost that was deleted
        // here.
        if (m_Clip.AddChild(ghost, 0) != kErrNone) {
            delete ghost;
            return false;
        }
        m_pGhost = ghost;
        (void)ghost->SetSize(m_Row.Width(), m_Row.Height(), 0);
        (void)ghost->SetPosition(m_Row.Rect().left, Scaled(m_Clip, pointerY) - m_Row.Height() / 2, 0);
        (void)ghost->SetOpacity(kGhostOpacity, 0);
        (void)ghost->SetVisibility(1, 0);
        // A marker that cannot be added does not fail the drag. The pointer goes back to null,
        // which PositionIndicatorArrow accepts, and the drop place is computed from the rows, not
        // from the marker.
        if (m_Content.AddChild(m_pMarker, 0) != kErrNone) {
            delete m_pMarker;
            m_pMarker = nullptr;
        } else {
            (void)m_pMarker->SetVisibility(1, 0);
        }
        return true;
    }
    CWidget* Ghost() const { return m_pGhost; }
    CMaskWidget* Marker() const { return m_pMarker; }

private:
    CWidget& m_Row;
    CWidget& m_Clip;
    CWidget& m_Content;
    CWidget* m_pGhost = nullptr;
    CMaskWidget* m_pMarker = nullptr;
};

} // namespace

// A click while an on-canvas transform is under way only ends the transform.
bool CPV3LayerPane::EndedTransform()
{
    // Tests first and ends second, so the result is true whenever a transform was active, even if
    // there is no current UI object to end it. Callers stop at true, which keeps the same click
    // from also acting on the list.
    if (!TransformActive())
        return false;
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->EndTransform(-1);
    return true;
}

// Turns the list's child widgets into plain bands for the layout functions in layerpanel. The
// bands are in list content coordinates, either in pixels or in interface units, and the y and
// height passed along with them must use the same measure.
std::vector<layerpanel::SListRow> CPV3LayerPane::RowBands(const CWidget* dragged, bool units) const
{
    std::vector<layerpanel::SListRow> rows;
    for (int i = 0; m_pListContent && i < m_pListContent->ChildCount(); ++i) {
        const CWidget* row = m_pListContent->Child(i);
        const uint32_t id = row ? row->ResourceID() : 0;
        // The drop marker is a child of the same content during a drag; filtering by id keeps it
        // from counting as a row.
        if (id != kEntry && id != kHeader)
            continue;
        const gCRect& r = row->Rect();
        const auto at = [&](int pixels) { return units ? UIUnits::FromPixels(row, pixels) : pixels; };
        // Hidden rows are kept and flagged, not dropped. With a null dragged widget no band is
        // marked as dragged.
        rows.push_back({at(r.top), at(r.bottom), RowIndexOf(row), id == kHeader, row == dragged, row->Visible() != 0});
    }
    return rows;
}

// Takes y in pixels of the list content and therefore asks for pixel bands, unlike
// PositionIndicatorArrow, which works in units. The dragged row is flagged in its band so that
// DropIndex can tell it from the others.
int CPV3LayerPane::GetDropIndex(int y, CWidget* dragged, CWidget** out)
{
    if (!m_pListContent)
        return 0;
    // The least y is in pixels too, so it grows from 1 to 3 on a large interface scale.
    const int32_t minY = m_pListContent->UIScale() >= kLargeScale ? 3 : 1;
    const int32_t drop = layerpanel::DropIndex(RowBands(dragged, false), y, m_pListContent->Height(), minY);
    if (out)
        *out = GetBaseWidgetForLayerIndex(drop);
    return drop;
}

int CPV3LayerPane::PositionIndicatorArrow(CWidget* marker, int y, int redraw)
{
    if (!marker || !m_pListContent)
        return kErrNone;
    // Takes y in interface units of the list content. The centre comes back in units as well and
    // is scaled to pixels before half the marker's height is taken off: a centre that scales to 80
    // pixels puts a marker 10 pixels high at 75.
    const auto centre = layerpanel::MarkerCentre(RowBands(nullptr, true), y, UIUnits::Height(m_pListContent));
    // Where no landing place exists the marker is hidden; the next call that finds one shows it
    // again.
    if (!centre) {
        (void)marker->SetVisibility(0, redraw);
        return kErrNone;
    }
    (void)marker->SetVisibility(1, 0);
    (void)marker->SetYPos(Scaled(*m_pListContent, *centre) - marker->Height() / 2, redraw);
    return kErrNone;
}

bool CPV3LayerPane::ScrollContentBy(int dy)
{
    if (!m_pListContent || !m_pClipArea)
        return false;
    // The content's top runs from this negative limit to 0. With a clip area of 300 pixels and
    // content of 500 the limit is -200, so a top of -190 moved by -20 stops at -200. Content
    // shorter than the clip area gives 0 and cannot scroll.
    const int least = std::min(0, m_pClipArea->Height() - m_pListContent->Height());
    const int y = std::clamp(m_pListContent->Rect().top + Scaled(*m_pListContent, dy), least, 0);
    // False tells the caller that the list is already at its end, so nothing has to be repainted
    // or placed again.
    if (y == m_pListContent->Rect().top)
        return false;
    (void)m_pListContent->SetYPos(y, 0);
    if (m_pScrollBar)
        m_pScrollBar->SetGripPos(0);
    return true;
}

// One pass of a row drag: the list scrolls under a ghost held beyond its
// top or bottom edge, one step per tick; elsewhere the marker follows.
int CPV3LayerPane::AutoScroll(CWidget* ghost, CWidget* marker, int32_t& tick, uint32_t& lastTick)
{
    // Measured in the content, not in the clip area, because the marker is a child of the content
    // and scrolls with it.
    const int pointerY = ToUnits(*m_pListContent, PointerIn(*m_pListContent).y);
    const bool taller = m_pListContent->Height() > m_pClipArea->Height();
    // A ghost above the top edge gives 1, which moves the content down and brings earlier rows
    // into view; one below the bottom edge gives -1. A list that fits entirely never scrolls.
    const int dir = !taller ? 0 : ghost->Rect().top < 0 ? 1 : ghost->Rect().bottom > m_pClipArea->Height() ? -1 : 0;
    if (dir == 0) {
        // Leaving the edge restarts the step count, so the next scroll begins again with the step
        // for tick 0.
        tick = 0;
        return PositionIndicatorArrow(marker, pointerY, 0);
    }
    const uint32_t now = uint32_t(CTimer::MilliSeconds());
    // The unsigned difference stays right when the millisecond counter wraps. The pump may call
    // far more often than once per tick, and this keeps the scroll speed independent of that.
    if (now - lastTick <= uint32_t(layerpanel::kScrollTickMs))
        return kErrNone;
    lastTick = now;
    // The pointer is converted afresh because the content has just moved beneath it; the pointerY
    // from above would put the marker at the old place.
    if (ScrollContentBy(dir * layerpanel::AutoScrollStep(tick++)))
        (void)PositionIndicatorArrow(marker, ToUnits(*m_pListContent, PointerIn(*m_pListContent).y), 0);
    return kErrNone;
}

// Runs the whole press of a layer entry and returns only after the button is up. A press without a
// drag returns kErrNone, as does a drop that moves nothing; once a move was tried the result is
// kErrHandled, even if the command failed.
int CPV3LayerPane::LayerEntryClick(CPV3Control* control, gCPoint press)
{
    (void)commands::SetNumber(kDataFinishTransform, 1);
    CWidget* row = control ? control->Widget() : nullptr;
    CWidget* thumbnail = row ? row->FindByID(kThumbnail) : nullptr;
    CWidget* holder = row ? row->FindByID(kIndicators) : nullptr;
    int32_t count = 0;
    if (!thumbnail || !m_pClipArea || !m_pListContent || !CAppBase::m_pApp ||
        commands::GetRecord(int(kLayerMsgCount), count) != kErrNone)
        return kErrNone;
    CAppBase& app = *CAppBase::m_pApp;
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // How far below the row's top the press landed, in units. Subtracting it from the pointer
    // keeps the grabbed spot under the pointer: pointer at 120, grab 15, ghost top at 105.
    const int grab = ToUnits(*row, press.y);
    const int y0 = ToUnits(*m_pClipArea, PointerIn(*m_pClipArea).y);
    CRowDrag drag(*row, *m_pClipArea, *m_pListContent);
    // A Start that fails sets abandoned, so it is not tried again on each heartbeat while the
    // button stays down.
    bool dragging = false, abandoned = false;
    int32_t tick = 0;
    uint32_t lastTick = 0;
    const auto step = [&] {
        const int y = ToUnits(*m_pClipArea, PointerIn(*m_pClipArea).y);
        // With a single layer there is nowhere to move it, so no drag starts and the press remains
        // a plain click.
        if (!dragging && !abandoned && count >= 2 && layerpanel::DragBegun(y0, y)) {
            dragging = drag.Start(y, ui && ui->LightingMode());
            abandoned = !dragging;
            if (dragging) {
                (void)thumbnail->SetVisibility(0, 0);
                if (holder)
                    (void)holder->SetOpacity(0, 0);
            }
        }
        if (!dragging)
            return;
        const int top = Scaled(*m_pClipArea, y - grab);
        if (drag.Ghost()->Rect().top != top)
            (void)drag.Ghost()->SetYPos(top, 0);
        (void)AutoScroll(drag.Ghost(), drag.Marker(), tick, lastTick);
        // The position changes before this ask for no redraw; this one call repaints them
        // together.
        m_pClipArea->InvalidateTotal(1);
    };
    // Events are handled while the button is held, and the row can be destroyed by them. The token
    // shows this without touching the row; thumbnail and holder are its children and go with it.
    const std::weak_ptr<int> life = row->LifeToken();
    if (!TrackLeftButton(row, ETrackPump::kHeartbeat, step) || life.expired())
        return kErrNone;
    // Without a drag, a press with Ctrl held selects the layer's contents; the layer itself was
    // already selected in LocalButtonMouseLDown.
    if (!dragging) {
        if (app.IsCtrlKeyDown())
            (void)RunCommand(kCmdSelectLayerContents, 0, nullptr);
        return kErrNone;
    }
    const int32_t from = RowIndexOf(row);
    // The drop place is worked out from the rows as they stand, so it has to be read before any
    // command changes the stack.
    const int32_t drop = GetDropIndex(PointerIn(*m_pListContent).y, row, nullptr);
    drag.Finish();
    const auto move = layerpanel::EntryMove(from, drop);
    const auto restore = [&] {
        if (holder)
            (void)holder->SetOpacity(255, 0);
        (void)thumbnail->SetVisibility(1, 1);
    };
    // The drop would leave the layer where it is, so no command is recorded and the row's hidden
    // parts come back.
    if (!move) {
        restore();
        return kErrNone;
    }
    // The command receives the address of this local record, which must therefore live until
    // RunCommand returns.
    SLayerProp record(move->x, move->y);
    // Even a failing command may have rebuilt the rows, hence the second look at the token before
    // the old row is restored. After a success no restore is needed, since the list is built anew.
    if (RunCommand(kCmdMoveLayer, commands::AddressOf(record), this) != kErrNone) {
        if (!life.expired())
            restore();
        return kErrHandled;
    }
    (void)RunCommand(kCmdSelectLayer, move->y, this);
    (void)ConstructThumbnails(0, 0);
    (void)EnsureLayerVisible(move->y, 0, 0);
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrHandled;
}

// Works like LayerEntryClick but drags the header for the whole group. Nothing in the header is
// hidden meanwhile, so there is nothing to restore when the drag ends without a move.
int CPV3LayerPane::GroupClick(CPV3Control* control, gCPoint press)
{
    CWidget* header = control ? control->Widget() : nullptr;
    if (!header || !m_pClipArea || !m_pListContent || !CAppBase::m_pApp)
        return kErrNone;
    const int32_t g = RowIndexOf(header);
    // Stays -1 for a group without an end marker. Such a group cannot be dragged, because
    // GroupMove needs both ends of the range.
    int32_t e = -1;
    if (const int rc = GroupEndOf(g, e))
        return rc;
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const int grab = ToUnits(*header, press.y);
    const int y0 = ToUnits(*m_pClipArea, PointerIn(*m_pClipArea).y);
    CRowDrag drag(*header, *m_pClipArea, *m_pListContent);
    bool dragging = false, abandoned = false;
    int32_t tick = 0;
    uint32_t lastTick = 0;
    const auto step = [&] {
        const int y = ToUnits(*m_pClipArea, PointerIn(*m_pClipArea).y);
        if (!dragging && !abandoned && e >= 0 && layerpanel::DragBegun(y0, y)) {
            dragging = drag.Start(y, ui && ui->LightingMode());
            abandoned = !dragging;
        }
        if (!dragging)
            return;
        (void)drag.Ghost()->SetYPos(Scaled(*m_pClipArea, y - grab), 0);
        (void)AutoScroll(drag.Ghost(), drag.Marker(), tick, lastTick);
        m_pClipArea->InvalidateTotal(1);
    };
    const std::weak_ptr<int> life = header->LifeToken();
    // A press without a drag returns kErrNone and changes nothing here; opening and closing the
    // group belongs to LocalButtonClicked.
    if (!TrackLeftButton(header, ETrackPump::kHeartbeat, step) || life.expired() || !dragging)
        return kErrNone;
    const auto move = layerpanel::GroupMove(g, e, GetDropIndex(PointerIn(*m_pListContent).y, header, nullptr));
    drag.Finish();
    if (!move)
        return kErrHandled;
    SLayerProp record(move->x, move->y);
    if (RunCommand(kCmdMoveLayer, commands::AddressOf(record), this) == kErrNone)
        (void)EnsureLayerVisible(move->y, 0, 1);
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrHandled;
}

// Registered with the pane as user data, as it is static. The taker is set before any check, so
// the widget claims the press even when there is nothing to scroll.
int CPV3LayerPane::ScrollPaneRClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    auto* pane = static_cast<CPV3LayerPane*>(user);
    CAppBase* app = CAppBase::m_pApp;
    if (!pane || !app || !pane->m_pClipArea || !pane->m_pListContent)
        return kErrNone;
    if (EndedTransform())
        return kErrNone;
    CWidget& content = *pane->m_pListContent;
    if (content.Height() <= pane->m_pClipArea->Height())
        return kErrNone;
    const std::weak_ptr<int> life = content.LifeToken();
    CModalScope modal(&content);
    const int startY = content.Rect().top;
    const int startPointer = app->EventCursorLoc().y;
    int last = startPointer;
    // A loop of its own that pumps the application until the button is released, the application
    // closes or the content widget is gone.
    while (!app->IsAppClosing() && app->RButtonStillDown() && !life.expired()) {
        (void)app->LoopHeart(1);
        const int y = app->EventCursorLoc().y;
        // LoopHeart may have destroyed the content, so the token is checked again before the
        // content is used.
        if (life.expired() || y == last)
            continue;
        last = y;
        // Computed on each pass, since heights can change while events are handled.
        const int least = std::min(0, pane->m_pClipArea->Height() - content.Height());
        // The target comes from the starting point, not from the last step, so rounding or
        // clamping never adds up. With a start top of -50 and a pointer that went from 200 to 170
        // the content goes to -80.
        const int to = std::min(0, std::max(least, startY + (y - startPointer)));
        if (to != content.Rect().top) {
            (void)content.SetYPos(to, 0);
            if (pane->m_pScrollBar)
                pane->m_pScrollBar->SetGripPos(1);
            pane->m_pClipArea->InvalidateTotal(1);
        }
    }
    return kErrNone;
}

int CPV3LayerPane::ToggleVisibility(int32_t index, int solo)
{
    SLayerProp prop(index, 0);
    if (const int rc = commands::GetRecord(int(kLayerMsgVisible), prop))
        return rc;
    // Anything but exactly 1 counts as hidden and is turned to 1.
    float shown = prop.m_rValue == 1.0f ? 0.0f : 1.0f;
    // The solo form exists only for a layer that is visible now: 1 becomes 0 and then -1. A hidden
    // layer gets 1 with or without the key.
    if (solo && shown == 0.0f)
        shown = -1.0f;
    SLayerProp record(index, 0);
    record.m_rValue = shown;
    return RunCommand(kCmdToggleVisible, commands::AddressOf(record), this);
}

// Follows the pointer while only the gauge shows the new value; the layer receives it once, after
// the button is up. This keeps one drag from becoming a long run of layer changes.
int CPV3LayerPane::OpacityDrag(CPV3Control* control)
{
    CWidget* gauge = control ? control->Widget() : nullptr;
    CAppBase* app = CAppBase::m_pApp;
    if (!gauge || !app)
        return kErrNone;
    const int32_t index = control->ControlID();
    // Either lock refuses the drag. The value is preset to 0, so a lock that cannot be read counts
    // as not set.
    for (int id : {int(kLayerMsgLockAll), int(kLayerMsgPreservePixels)}) {
        SLayerProp lock(index, 0);
        lock.m_rValue = 0;
        (void)commands::GetRecord(id, lock);
        if (lock.m_rValue != 0.0f) {
            (void)gCCmdTarget::SetUIData(kDataLockedNotice, nullptr, 0);
            return kErrHandled;
        }
    }
    SLayerProp ask(index, 0);
    ask.m_rValue = 1.0f;
    (void)commands::GetRecord(int(kLayerMsgOpacity), ask);
    // The gauge is already the top modal widget, so a drag on it is running and a second one must
    // not start inside it.
    if (CBackdrop::TopModal() == gauge)
        return kErrHandled;
    float opacity = ask.m_rValue;
    CWidget* row = gauge->Parent() ? gauge->Parent()->Parent() : nullptr;
    (void)control->LockState(1, 1, 0);
    const std::weak_ptr<int> life = control->LifeToken();
    int y0 = app->EventCursorLoc().y;
    bool dragged = false;
    const auto step = [&] {
        const int y = app->EventCursorLoc().y;
        if (!dragged) {
            // The move that leaves the dead band only starts the drag. The reference point is then
            // reset to the pointer, so the opacity does not jump by the width of the band.
            dragged = std::abs(y - y0) > layerpanel::kDragBand;
            if (dragged)
                y0 = y;
            return;
        }
        if (y == y0)
            return;
        // Each step applies only the distance since the previous one, so y0 has to follow the
        // pointer.
        opacity = layerpanel::DraggedOpacity(opacity, y - y0);
        y0 = y;
        m_rDraggedOpacity = opacity;
        (void)UpdateLayerOpacityIndicator(index, opacity, 1, row);
    };
    (void)TrackLeftButton(gauge, ETrackPump::kHeartbeat, step);
    // Cleared before the layer is set, so DraggedOpacity reports a value only while the button is
    // held.
    m_rDraggedOpacity.reset();
    if (dragged) {
        SLayerProp set(index, 0);
        set.m_rValue = opacity;
        (void)commands::SetRecord(int(kLayerMsgOpacity), set);
    }
    // Control and gauge are touched only if the control outlived the tracking; the layer index is
    // a plain copy and stays usable either way.
    if (CBackdrop* backdrop = life.expired() ? nullptr : gauge->Backdrop())
        backdrop->InvalidateTotal(1);
    if (!life.expired())
        (void)control->UnlockState();
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->ScriptLayerProp(kCmdSetOpacity, uint32_t(index), opacity);
    return dragged ? kErrHandled : kErrNone;
}

int CPV3LayerPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint* point)
{
    // The press only tests for the transform and leaves it running; it is the click handler that
    // ends it.
    if (TransformActive())
        return 3;
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    switch (widget->ResourceID()) {
    // The selection comes before the tracking, so the pressed layer is already the selected one
    // while its row is dragged.
    case kEntry:
        (void)RunCommand(kCmdSelectLayer, control->ControlID(), this);
        if (m_pRoot)
            m_pRoot->InvalidateTotal(1);
        return LayerEntryClick(control, point ? *point : gCPoint{0, 0});
    case kHeader:
        return GroupClick(control, point ? *point : gCPoint{0, 0});
    case kOpacity:
        return OpacityDrag(control);
    default:
        return kErrNone;
    }
}

int CPV3LayerPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    // Comes before any look at the widget: the click that ends a transform must not also toggle or
    // open something.
    if (EndedTransform())
        return kErrHandled;
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    const int32_t index = control->ControlID();
    switch (widget->ResourceID()) {
    case kHeader: {
        // The open state is read first and then inverted: closed becomes open, and any other state
        // becomes closed. If it cannot be read, the group stays as it is.
        SLayerProp state(index, 0);
        if (commands::GetRecord(int(kLayerMsgGroupOpen), state) == kErrNone)
            (void)commands::SetRecord(
                int(kLayerMsgGroupOpen),
                SLayerProp(index, state.m_nValue == CLayerBase::kGroupClosed ? CLayerBase::kGroupOpen
                                                                             : CLayerBase::kGroupClosed));
        return kErrHandled;
    }
    case kVisibility:
        (void)ToggleVisibility(index, CAppBase::m_pApp && CAppBase::m_pApp->IsKeyDown(m_nSoloKey));
        return kErrHandled;
    // A group's eye ignores the solo key and only toggles.
    case kHeaderVisibility:
        (void)ToggleVisibility(index, 0);
        return kErrHandled;
    case kOpacity:
        (void)RunCommand(kCmdSetOpacity, index, this);
        return kErrHandled;
    // The two badges take the layer index from the row they sit in, while the other widgets use
    // their control id.
    case kEffectsBadge:
        (void)RunCommand(kCmdEditEffects, RowIndexOf(widget->Parent()), nullptr);
        return kErrHandled;
    case kLayerMenu:
        (void)ShowLayerMenu(index, widget);
        return kErrHandled;
    case kHeaderMenu:
        (void)ShowGroupMenu(index, widget);
        return kErrHandled;
    case kLock:
        (void)ShowLockMenu(index, widget);
        return kErrHandled;
    case kBlendBadge:
        (void)ShowMenuFor(kBlendMenu, RowIndexOf(widget->Parent()), widget, {});
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV3LayerPane::LocalButtonDoubleClicked(CPV3Control* control, gCPoint*)
{
    if (EndedTransform())
        return kErrHandled;
    CWidget* widget = control ? control->Widget() : nullptr;
    // Only layer entries are renamed by a double click; a header falls through with kErrNone.
    if (!widget || widget->ResourceID() != kEntry)
        return kErrNone;
    (void)RunCommand(kCmdRename, control->ControlID(), this);
    return kErrHandled;
}
