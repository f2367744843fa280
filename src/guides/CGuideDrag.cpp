// New guides dragged out of a guide button onto the canvas.
#include "guides/CGuideDrag.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/CAppBase.h"
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Gesture is static, so the drag in progress is kept here between its calls.
CGuideDrag g_Drag;

// The widget point in the canvas's pixels.
bool CanvasPoint(CWidget& widget, gCPoint point, CCanvas& canvas, gCRPoint& out)
{
    CWidget* view = canvas.CanvasWidget();
    if (!view)
        return false;
    // The button and the canvas view are different widgets, so the point passes through desktop
    // coordinates. Translate then turns the view position into canvas pixels in place.
    widget.LocalToDesktop(point);
    view->DesktopToLocal(point);
    CTabletPoint at;
    at.x = float(point.x);
    at.y = float(point.y);
    canvas.Translate(at);
    out = {at.x, at.y};
    // A NaN has to be refused here, since the clamp in Pixel would let it through.
    return std::isfinite(at.x) && std::isfinite(at.y);
}

// A canvas coordinate at its whole pixel, and whether a guide there stays
// on a canvas side of the size (its edges included).
int32_t Pixel(float v) { return RoundHalfAway(std::clamp(v, -1e6f, 1e6f)); }

bool Inside(int32_t at, int32_t size) { return at >= 0 && at <= size; }

bool CancelAsked()
{
    const CAppBase* app = CAppBase::m_pApp;
    return app && (app->IsKeyDown(CGuideDrag::kKeyEscape) || app->RButtonStillDown());
}

} // namespace

// Takes two snapshots: m_aBefore, from which Place rebuilds the lists at every step and ScriptDrag
// finds what was added, and m_PreDrag, which Cancel loads back.
void CGuideDrag::Begin(CDocument& document, uint32_t which)
{
    m_pDocument = &document;
    m_nWhich = which;
    m_fPlaced = false;
    m_nMovedIndex = -1;
    CDrawingAidSet& guides = document.Live(CDrawingAidSet::kGuides);
    // Guides are dragged out to be seen.
    guides.SetVisible(1);
    m_aBefore[0] = guides.Lines(0);
    m_aBefore[1] = guides.Lines(1);
    // The stream is reused from drag to drag, so the previous snapshot is emptied first.
    m_PreDrag.SetLength(0);
    m_PreDrag.Rewind();
    (void)guides.Save(m_PreDrag);
    m_Timer.StartTimer();
}

void CGuideDrag::BeginMove(CDocument& document, int32_t list, int32_t index)
{
    Begin(document, list == 1 ? kAcross : kDown);
    // The index is checked against the lists Begin has just copied. A bad one clears m_pDocument,
    // which turns the later MoveTo and End into no-ops.
    const size_t count = m_aBefore[list == 1].size();
    if (index < 0 || size_t(index) >= count) {
        m_pDocument = nullptr;
        return;
    }
    m_nMovedList = list == 1 ? 1 : 0;
    m_nMovedIndex = index;
}

// Starts from m_aBefore each time, never from the current guides, so successive steps replace the
// dragged guide instead of leaving a trail. With kBoth, a point at (120.4, 80.6) puts 120 in list
// 0 and 81 in list 1.
void CGuideDrag::Place(const gCRPoint& canvasPoint, bool keepOnlyInside)
{
    CDrawingAidSet& guides = m_pDocument->Live(CDrawingAidSet::kGuides);
    const CCanvas& canvas = m_pDocument->Canvas();
    const int32_t at[2] = {Pixel(canvasPoint.x), Pixel(canvasPoint.y)};
    const int32_t size[2] = {canvas.Width(), canvas.Height()};
    for (int32_t list = 0; list < 2; ++list) {
        std::vector<int32_t> lines = m_aBefore[list];
        // The moved guide leaves its old position in the copy; m_aBefore keeps it, as ScriptDrag
        // still needs that position.
        if (m_nMovedIndex >= 0 && list == m_nMovedList)
            lines.erase(lines.begin() + m_nMovedIndex);
        // Across goes with list 1 only; kDown makes both comparisons false for list 0, which
        // selects that list.
        const bool dragged = m_nWhich == kBoth || (list == 1) == (m_nWhich == kAcross);
        if (dragged && (!keepOnlyInside || Inside(at[list], size[list])))
            lines.push_back(at[list]);
        guides.SetLines(list, lines);
    }
    m_pDocument->RedrawAids();
}

void CGuideDrag::MoveTo(const gCRPoint& canvasPoint)
{
    if (!m_pDocument)
        return;
    // The record is taken once, at the first step that shows a guide. If that fails nothing is
    // placed, and the next move tries again.
    if (!m_fPlaced) {
        // The undo record holds the guides as they were before the drag.
        if (m_pDocument->ProtectGuidesChange())
            return;
        m_fPlaced = true;
    }
    Place(canvasPoint, false);
}

void CGuideDrag::Follow(const gCRPoint& canvasPoint)
{
    if (CancelAsked())
        Cancel();
    else
        MoveTo(canvasPoint);
}

int CGuideDrag::End(const gCRPoint& canvasPoint)
{
    // A press released before any guide appeared ends here, with nothing changed or recorded.
    if (!m_pDocument || !m_fPlaced) {
        m_pDocument = nullptr;
        return kErrNone;
    }
    // Earlier steps may have shown a guide off the canvas; this last one drops it there.
    Place(canvasPoint, true);
    // The painting is changed, and its title says so.
    gCCmdTarget::SetBackboneData(kDataChanged, nullptr, 0);
    // Must run before m_pDocument is cleared, as it reads the document.
    ScriptDrag(canvasPoint);
    m_pDocument = nullptr;
    return kErrNone;
}

void CGuideDrag::ScriptDrag(const gCRPoint& canvasPoint) const
{
    const CDrawingAidSet& guides = m_pDocument->Live(CDrawingAidSet::kGuides);
    if (m_nMovedIndex >= 0) {
        // A moved guide is found by its index from before the drag; one let go off the canvas is taken away.
        const int32_t list = m_nMovedList;
        const int32_t at = Pixel(list ? canvasPoint.y : canvasPoint.x);
        const CCanvas& canvas = m_pDocument->Canvas();
        // The same test Place used, so the recorded step agrees with the guide set. A kept guide
        // is sent with its new position and code 1, a removed one with its old position and code
        // 2.
        const bool kept = Inside(at, list ? canvas.Height() : canvas.Width());
        (void)m_pDocument->ScriptGuideChange(list, kept ? at : m_aBefore[list][size_t(m_nMovedIndex)], kept ? 1 : 2,
                                             m_nMovedIndex);
        return;
    }
    // Each new guide that stayed is recorded as added.
    for (int32_t list = 0; list < 2; ++list) {
        const std::vector<int32_t> lines = guides.Lines(list);
        std::vector<int32_t> added;
        // Both lists must be in ascending order for this. With {10, 50} before and {10, 30, 50}
        // now, only 30 is recorded.
        std::set_difference(lines.begin(), lines.end(), m_aBefore[list].begin(), m_aBefore[list].end(),
                            std::back_inserter(added));
        for (int32_t at : added)
            (void)m_pDocument->ScriptGuideChange(list, at, 0);
    }
}

void CGuideDrag::Cancel()
{
    if (m_pDocument && m_fPlaced) {
        // Loading has to start at the beginning of what Begin saved.
        m_PreDrag.Rewind();
        (void)m_pDocument->Live(CDrawingAidSet::kGuides).Load(m_PreDrag);
        m_pDocument->RedrawAids();
    }
    // Cleared even when nothing was placed, so that Gesture ignores the rest of this press.
    m_pDocument = nullptr;
    m_fPlaced = false;
}

int CGuideDrag::Gesture(void*, CWidget* widget, CWidget*& taker, gCPoint& point, CWidget::EGestureState state)
{
    taker = widget;
    CDocument* document = CDocumentManager::RegisteredActive();
    if (!widget || !document || document->Canvas().Width() <= 0)
        return kErrNone;
    if (state == CWidget::kGestureBegan) {
        // The button's resource ID doubles as the choice of directions.
        g_Drag.Begin(*document, widget->ResourceID());
        g_Drag.m_ptDown = point;
        return kErrNone;
    }
    // Holds after a cancel, after a finished drag or when another document has become active;
    // events are then ignored until a new press.
    if (g_Drag.m_pDocument != document)
        return kErrNone;
    if (CancelAsked()) {
        g_Drag.Cancel();
        return kErrNone;
    }
    gCRPoint at;
    if (!CanvasPoint(*widget, point, document->Canvas(), at))
        return kErrNone;
    if (state == CWidget::kGestureEnded)
        return g_Drag.End(at);
    const int32_t dx = point.x - g_Drag.m_ptDown.x, dy = point.y - g_Drag.m_ptDown.y;
    // Squared distances avoid a root, and the comparison is strict: 4 pixels straight along one
    // axis give 16 and do not start the drag, while 3 by 3 gives 18 and does. Once placed, the
    // guide follows even back near the press point. The time is tested only when a gesture event
    // arrives.
    if (g_Drag.m_fPlaced || dx * dx + dy * dy > kStartDistance * kStartDistance ||
        g_Drag.m_Timer.ElapsedMilliSeconds() >= kStartMs)
        g_Drag.MoveTo(at);
    return kErrNone;
}
