// What the navigator does to the view: the ring's rotation drag, the knobs'
// pan and zoom drags, the angle buttons and the typed values, each one view
// change told to the backbone before and after.
#include "panels/CPV3CanvasMoverPane.h"
#include "app/CCursorHost.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "ui/CPV3Control.h"
#include "ui/DocumentBus.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// One change of the view, for as long as it lives: announced before
// (0xFF0010A2 with 0) and after (with 1), the transform overlay hidden
// meanwhile, the canvas told that its geometry changed at the end. A drag
// also hides the cursor, marks the canvas as dragged and brings the canvas
// back within reach of the window when it ends.
class CViewChange {
public:
    // A null canvas is allowed: the messages still go out and the steps on the canvas are skipped.
    // The sender is kept by reference and its address is sent again at the end, so it must outlive
    // this object.
    CViewChange(gCCmdTarget& sender, CCanvas* canvas, bool drag) : m_Sender(sender), m_pCanvas(canvas), m_fDrag(drag)
    {
        if (drag && canvas) {
            CCursorHost::Get().Rollover(canvas->CanvasWidget(), nullptr, 1);
            m_HideCursor.emplace();
        }
        (void)gCCmdTarget::SetBackboneData(CPV3CanvasMoverPane::kDataViewChange, &m_Sender, 0);
        (void)gCCmdTarget::SetUIData(CPV3CanvasMoverPane::kDataOverlayShown, nullptr, 0);
    }
    // Runs on every way out of the owning method, early returns included. m_HideCursor is
    // destroyed after this body, so the cursor stays hidden until the closing message has gone
    // out.
    ~CViewChange()
    {
        // Moving the canvas back comes before CanvasGeometryChanged below, so that call already
        // covers the corrected position.
        if (m_pCanvas && m_fDrag)
            m_pCanvas->ConstrainCanvasToBackdrop(0);
        (void)gCCmdTarget::SetUIData(CPV3CanvasMoverPane::kDataOverlayShown, nullptr, 1);
        if (m_pCanvas) {
            if (CWidget* widget = m_pCanvas->CanvasWidget())
                widget->InvalidateClient(1);
            m_pCanvas->CanvasGeometryChanged();
        }
        (void)gCCmdTarget::SetBackboneData(CPV3CanvasMoverPane::kDataViewChange, &m_Sender, 1);
    }
    CViewChange(const CViewChange&) = delete;
    CViewChange& operator=(const CViewChange&) = delete;

    // A value of the view set while the canvas counts as dragged.
    int Set(int id, float value)
    {
        // The dragged mark is up for this one message, and it is cleared before the result is
        // returned, whether or not the backbone took the value.
        if (m_pCanvas)
            m_pCanvas->SetViewDragging(1);
        const int rc = gCCmdTarget::SetBackboneData(id, &value, sizeof value);
        if (m_pCanvas)
            m_pCanvas->SetViewDragging(0);
        return rc;
    }

private:
    gCCmdTarget& m_Sender;
    CCanvas* m_pCanvas;
    bool m_fDrag;
    // Optional, so that a typed value or a button, which is no drag, leaves the cursor alone.
    std::optional<CHideCursor> m_HideCursor;
};

// The widget holds the pointer for the drag (soft-modal), the pane faded.
class CDragHold {
public:
    CDragHold(CPV5Pane& pane, CWidget* widget) : m_Pane(pane)
    {
        m_pBackdrop = widget ? widget->Backdrop() : nullptr;
        // A refused modal state is forgotten here, so the destructor does not end one that was not
        // begun. The drag itself goes on without it.
        if (m_pBackdrop && m_pBackdrop->DoSoftModal(widget) != kErrNone)
            m_pBackdrop = nullptr;
    }
    ~CDragHold()
    {
        if (m_pBackdrop)
            (void)m_pBackdrop->EndModal();
        // A press that did not become a drag has not faded the pane, so its opacity is left
        // untouched.
        if (m_fFaded)
            (void)m_Pane.SetTargetOpacity(1.0f, CPV5Pane::kTagNone, 0, 0);
    }
    CDragHold(const CDragHold&) = delete;
    CDragHold& operator=(const CDragHold&) = delete;
    // The drag loops call this on each movement; the flag lets the first call alone set the
    // opacity.
    void Fade()
    {
        if (!m_fFaded)
            (void)m_Pane.SetTargetOpacity(CPV3CanvasMoverPane::kDragOpacity, CPV5Pane::kTagNone, 0, 0);
        m_fFaded = true;
    }

private:
    CPV5Pane& m_Pane;
    CBackdrop* m_pBackdrop = nullptr;
    bool m_fFaded = false;
};

// Folds the two needs of a drag, a canvas and its widget, into one null check for the callers.
CCanvas* CanvasWithWidget()
{
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    return canvas && canvas->CanvasWidget() ? canvas : nullptr;
}

// In radians from -pi to pi, growing clockwise because y runs downwards. With the centre at (50,
// 50), the point (80, 50) gives 0 and (50, 80) gives pi/2.
float Angle(gCPoint centre, gCPoint at) { return std::atan2(float(at.y - centre.y), float(at.x - centre.x)); }

// The pointer in the widget's pixels.
gCPoint PointerIn(CWidget& widget)
{
    // Needs the application object, which RotateByRing has checked. DesktopToLocal converts the
    // point in place.
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    widget.DesktopToLocal(at);
    return at;
}

} // namespace

// Bridge from the widget's plain callback to the pane: user is the pane that SetupRing registered
// along with this function.
int CPV3CanvasMoverPane::RingProc(void* user, CWidget* ring, CWidget*& taker, gCPoint& point)
{
    taker = ring;
    return static_cast<CPV3CanvasMoverPane*>(user)->RotateByRing(ring, point);
}

// Each new rotation is worked out from the rotation and pointer angle at the press, not from the
// previous step, so rounding does not add up during a long drag.
int CPV3CanvasMoverPane::RotateByRing(CWidget* ring, gCPoint press)
{
    float start = 0;
    (void)GetBackboneData(kDataRotation, &start, sizeof start);
    // Lights the ring before the canvas is looked for, so a press shows even with no canvas to
    // turn. A failure here leaves before the view change is announced.
    if (const int rc = RedrawRing(start, RingColour(m_pxTint, 256), 1))
        return rc;
    CCanvas* canvas = CanvasWithWidget();
    CAppBase* app = CAppBase::m_pApp;
    if (!canvas || !app || !ring)
        return kErrNone;
    CViewChange change(*this, canvas, true);
    // Pixel centres count from 0, hence the minus one: a ring 101 wide has its centre at 50, one
    // 100 wide at 49.5.
    const float cx = float(ring->Width() - 1) / 2, cy = float(ring->Height() - 1) / 2;
    const float startAngle = std::atan2(float(press.y) - cy, float(press.x) - cx);
    const gCPoint centre{RoundToInt(cx), RoundToInt(cy)};
    // Declared after the view change and so destroyed first: the pointer is released and the pane
    // restored before the change is announced as over.
    CDragHold hold(*this, ring);
    hold.Fade();
    gCPoint last = press;
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const gCPoint at = PointerIn(*ring);
        // A still pointer sends nothing, so pressing or letting go of Shift shows at the next
        // movement.
        if (at.x == last.x && at.y == last.y)
            continue;
        last = at;
        (void)change.Set(kDataRotation, RingRotation(start, startAngle, Angle(centre, at), app->IsShiftKeyDown() != 0));
    }
    return kErrNone;
}

// Pans by steps, each the distance since the last one sent. The caller's moved is not cleared
// here; if it comes in non-zero, the first movement counts without the test for a begun drag.
int CPV3CanvasMoverPane::HandleCanvasMoveDrag(CPV3Control* control, int& moved)
{
    CCanvas* canvas = CanvasWithWidget();
    CAppBase* app = CAppBase::m_pApp;
    if (!canvas || !app || !control)
        return kErrNone;
    CViewChange change(*this, canvas, true);
    // Stopped only after the early returns, so each stop meets the start below; the control's lock
    // and unlock pair up the same way.
    app->StopCursorHeart();
    (void)control->LockState(1, 1, 0);
    {
        // The inner block ends the hold before the cursor's heartbeat restarts and the control is
        // unlocked.
        CDragHold hold(*this, control->Widget());
        const gCPoint start = app->CursorLoc();
        gCPoint last = start;
        while (app->LButtonStillDown()) {
            const gCPoint at = app->CursorLoc();
            (void)app->LoopHeart(1);
            // Until the drag has begun, last stays at the press, so the first step carries the
            // whole distance. Pressed at x 100 and begun at 106, it sends 6; moving on to 109 then
            // sends 3.
            if ((!moved && !KnobDragBegun(start, at)) || (at.x == last.x && at.y == last.y))
                continue;
            hold.Fade();
            moved = 1;
            gCPoint by{at.x - last.x, at.y - last.y};
            (void)SetBackboneData(kDataMoveView, &by, sizeof by);
            last = at;
        }
    }
    app->StartCursorHeart();
    app->CursorHeartbeat();
    (void)control->UnlockState();
    return kErrNone;
}

// Unlike the pan, this sends absolute values: the zoom follows from the starting zoom and the
// whole horizontal distance since the press.
int CPV3CanvasMoverPane::HandleCanvasZoomDrag(CPV3Control* control, int& moved)
{
    float start = 1.0f;
    (void)GetBackboneData(kDataZoom, &start, sizeof start);
    // Cleared before the early return, so the caller reads "not moved" when there is nothing to
    // zoom.
    moved = 0;
    CCanvas* canvas = CanvasWithWidget();
    CAppBase* app = CAppBase::m_pApp;
    if (!canvas || !app || !control)
        return kErrNone;
    CViewChange change(*this, canvas, true);
    (void)control->LockState(1, 1, 0);
    {
        CDragHold hold(*this, control->Widget());
        const gCPoint first = app->CursorLoc();
        gCPoint last = first;
        float sent = start;
        while (app->LButtonStillDown()) {
            (void)app->LoopHeart(1);
            const gCPoint at = app->CursorLoc();
            if ((!moved && !KnobDragBegun(first, at)) || (at.x == last.x && at.y == last.y))
                continue;
            hold.Fade();
            moved = 1;
            last = at;
            // Movement that gives the same zoom, such as a purely vertical one, is not sent again.
            if (const float zoom = KnobZoom(start, at.x - first.x); zoom != sent) {
                sent = zoom;
                (void)SetBackboneData(kDataZoom, &zoom, sizeof zoom);
            }
        }
    }
    (void)control->UnlockState();
    return kErrNone;
}

// With drag false the cursor stays visible and the canvas is not pulled back to the window. The
// result is the backbone's own.
int CPV3CanvasMoverPane::SetViewValue(int id, float value)
{
    CViewChange change(*this, DocumentBus::ActiveCanvas(), false);
    return change.Set(id, value);
}

int CPV3CanvasMoverPane::TakeTypedValue(const gCString& text, gCCmdTarget* prompt)
{
    // The prompt carries the field it was opened for as custom data. A null prompt, one that is no
    // pane or one without that data ends here, before a view change is announced.
    auto* pane = dynamic_cast<CPV5Pane*>(prompt);
    const CPV4DialogCustomData* field = pane ? pane->GetCustomData(kKeyField) : nullptr;
    if (!field)
        return kErrNone;
    CCanvas* canvas = DocumentBus::ActiveCanvas();
    CViewChange change(*this, canvas, false);
    // A typed rotation needs a canvas; a typed zoom is sent without one.
    if (field->m_nValue == kRotationText && canvas)
        return change.Set(kDataRotation, TypedRotation(text));
    if (field->m_nValue == kZoomKnob) {
        float zoom = TypedZoom(text);
        return SetBackboneData(kDataZoom, &zoom, sizeof zoom);
    }
    return kErrNone;
}
