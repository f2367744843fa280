// A document's perspective guides: snapping to them, drawing them over the
// view, editing them with the perspective tool and their data ids.
#include "guides/CDrawingAids.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "canvas/CStrokeTool.h"
#include "documents/BusValues.h"
#include "documents/CDocument.h"
#include "documents/CUndoRecordLayout.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "platform/PlatformBackend.h"
#include "guides/CPerspectiveSnap.h"
#include "tools/CPerspectiveTool.h"
#include "tools/CStrokeRecorder.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// Snaps points to a document's perspective guides, draws them with the pulsing active wall, and
// applies edits from the pointer, the data ids and script replay. Setting changes work on a copy
// from LivePerspective and write it back with StorePerspective, while pointer edits hand the live
// set to m_PerspectiveEdit between PerspectivePress and PerspectiveRelease or a cancel.
// RenderPerspective keeps its masks until the set or view changes and shares the pulse times with
// PulseActiveWall. While a script records, the state before an edit is compared with the live set
// to produce events.
enum : int {
    kIdFollowView = int(0xFF0011D8),
    kIdActiveWall = int(0xFF0011D9),
    kIdVisible = int(0xFF0011DA),
    kIdDivisions = int(0xFF0011DB),
    kIdOpacity = int(0xFF0011DC),
    kIdColour = int(0xFF0011DD),
    kIdProjection = int(0xFF0011DE),
    kIdSnap = int(0xFF0011DF),
    kIdReset = int(0xFF0011E0),
    kIdDefault = int(0xFF0011E1),
    kIdPointCount = int(0xFF0011E2),
    kIdWallCount = int(0xFF0011E3),
    kIdSave = int(0xFF0011E4),
    kIdLoad = int(0xFF0011E5),
    kIdSketchSnap = int(0xFF0011E6),
    // Page Up (value 1) or Page Down pressed over the painting: the active wall steps.
    kIdAdvanceWall = int(0xFF0011E7),
    kIdCancelDrag = int(0xF000000D),
};
constexpr uint32_t kKeyEscape = 27;
// How long the active wall pulses after it changed: three rounds.
constexpr int64_t kPulseMicros = 3000000;
// Frames come at least this often while something drives the pulse.
constexpr int64_t kDrivenMicros = 100000;

// Told to the interface at a drag's press (0), moves (1), and release or cancel (2).
constexpr int kIdDragPhase = int(0xFF0011F2);
// The position is in widget coordinates. pDragged points into the edit object and is not owned by
// the notice.
struct SPerspectiveDragNotice {
    int32_t x, y, phase;
    const CPerspectiveSet::CHitObject* pDragged;
};

// The canvas sends it; the record's address is the value.
void TellDragPhase(CCanvas& canvas, const CPerspectiveEdit& edit, gCPoint at, int32_t phase)
{
    // The notice lives on this stack frame, so a receiver must read it during the call and must
    // not keep its address.
    const SPerspectiveDragNotice notice{at.x, at.y, phase, &edit.Dragged()};
    (void)gCCmdTarget::SetUIData(kIdDragPhase, &canvas, int64_t(intptr_t(&notice)));
}

// A monotonic clock keeps the pulse intervals right when the system time is changed.
int64_t NowMicros()
{
    return platform::PlatformBackend::Get().Clock().MonotonicMicros();
}

// Whether a script records the painting's changes.
bool Recording()
{
    const CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    return recorder && recorder->Recording();
}

} // namespace

// The result is a snapshot of the view and canvas size; take a new one after the canvas is
// scrolled, zoomed or turned.
CPerspectiveView CDrawingAids::PerspectiveView() const
{
    CCanvas& canvas = m_rDocument.Canvas();
    return CPerspectiveView(canvas.RenderView().View(), {canvas.Width(), canvas.Height()});
}

// Returns a copy: changes to it reach the document only through StorePerspective.
CPerspectiveSet CDrawingAids::LivePerspective(const CPerspectiveView& view) const
{
    CPerspectiveSet set;
    set.Read(m_rDocument.Live(CDrawingAidSet::kPerspective));
    // The mappings depend on the view as well as on the stored content, so they are worked out
    // after each read.
    view.CalculateProjectionMatix(set);
    return set;
}

// Writes without redrawing; callers ask for the redraw once their whole change is in place.
void CDrawingAids::StorePerspective(const CPerspectiveSet& set)
{
    set.Write(m_rDocument.Live(CDrawingAidSet::kPerspective));
}

float CDrawingAids::InterfaceScale() const
{
    const CWidget* widget = m_rDocument.Canvas().CanvasWidget();
    return widget && widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
}

bool CDrawingAids::PerspectiveToolCurrent() const
{
    const CStrokeTool* tool = m_rDocument.Canvas().CurrentTool();
    return tool && tool->Type() == CPerspectiveTool::kType;
}

// --- Snapping -----------------------------------------------------------------------

gCRPoint CDrawingAids::PerspectiveSnap(const gCRPoint& point, const CDrawingAidSet& guides, int32_t& count)
{
    const CPerspectiveView view = PerspectiveView();
    const CPerspectiveSet set = LivePerspective(view);
    const int32_t* pixels = m_rDocument.PixelSnap();
    // Without a pixel setting the perspective still snaps within 6 pixels, unlike Tolerance, which
    // then gives 0.
    const CPerspectiveSnap snap(set, view, pixels ? float(*pixels) : 6.0f);
    // The ordinary guides join in only while they are both shown and set to snap; otherwise a null
    // pointer leaves them out.
    const CDrawingAidSet* shownGuides = guides.Visible() && guides.Snap() ? &guides : nullptr;
    const CPerspectiveSet::CHitObject dragged =
        m_PerspectiveEdit.Dragging() ? m_PerspectiveEdit.Dragged() : CPerspectiveSet::CHitObject{};
    return snap.SnapToGrid(point, shownGuides, SnapState(), count, dragged);
}

int32_t CDrawingAids::SketchSnapOn() const
{
    if (CSnapAids::SketchSnapOn())
        return 1;
    const CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    // A set without the sketch snap record counts as off, and a hidden perspective never turns it
    // on.
    return live.Visible() && live.RecordOr<int32_t>(CPerspectiveSet::kTagSketchSnap, 0) != 0;
}

void CDrawingAids::SetSketchSnapDirection(const gCRPoint& vector, const gCRPoint& point)
{
    const CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    // The same test as in SketchSnapOn decides who keeps the direction: the base class when the
    // perspective's own sketch snap is off, otherwise the SnapState() that PerspectiveSnap also
    // uses.
    if (!live.Visible() || !live.RecordOr<int32_t>(CPerspectiveSet::kTagSketchSnap, 0)) {
        CSnapAids::SetSketchSnapDirection(vector, point);
        return;
    }
    const CPerspectiveView view = PerspectiveView();
    const CPerspectiveSet set = LivePerspective(view);
    CPerspectiveSnap(set, view, 0).SetSketchSnapDirection(vector, point, SnapState());
}

// --- Drawing ------------------------------------------------------------------------

void CDrawingAids::RenderPerspective(const SCanvasView& view, const gCRect& rc, CImNav& nav)
{
    const CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    if (!live.Visible() || view.m_nCanvasType != 0)
        return;
    const float s = InterfaceScale();
    // The mask is drawn again only when the set or the view changed.
    gCMemFile bytes;
    // A nonzero result means the set could not be saved; without its bytes there is no key to
    // compare, so nothing is drawn.
    if (live.Save(bytes))
        return;
    std::vector<uint8_t> key(bytes.Data(), bytes.Data() + bytes.Length());
    // Appends the raw bytes of a value, so it suits only plain values without pointers to their
    // content.
    const auto add = [&key](const auto& value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        key.insert(key.end(), p, p + sizeof value);
    };
    CCanvas& canvas = m_rDocument.Canvas();
    // Whatever changes the shape of the mask must be part of the key. A new input to Update that
    // is left out here would leave an outdated mask on screen.
    add(view.m_rScale), add(view.m_rRotation), add(view.m_rcCanvas), add(view.m_fFlipH), add(view.m_fFlipV);
    add(view.m_ptWidgetSize), add(s), add(canvas.Width()), add(canvas.Height());
    const CPerspectiveView perspective(view, {canvas.Width(), canvas.Height()});
    // Held to the end of the function, since the lock guards the active wall's overlay as well as
    // the guides' one.
    std::lock_guard<std::mutex> hold(m_PerspectiveOverlay.Lock());
    if (!m_PerspectiveOverlay.Current(key) &&
        !m_PerspectiveOverlay.Update(key, LivePerspective(perspective), perspective, view.m_ptWidgetSize, s))
        return;
    // A drag shows the guides at full strength.
    const int32_t opacity = m_PerspectiveEdit.Dragging() ? 255
                                                        : std::clamp(int32_t(std::lround(live.Opacity() * 255.0f)), 0, 255);
    // Colour and strength are applied to the finished mask, so a drag can go to 255 without
    // drawing it again. Outside a drag, an opacity of 0.8 gives 204.
    m_PerspectiveOverlay.Tint(rc, nav, live.Colour(), opacity);
    if (!PerspectiveToolCurrent())
        return;
    // The active wall pulses over the guides; a press holds its colour.
    const CPerspectiveSet model = LivePerspective(perspective);
    if (!m_ActiveWallOverlay.Current(key) &&
        !m_ActiveWallOverlay.Update(key, model, perspective, view.m_ptWidgetSize, s))
        return;
    const int64_t now = NowMicros();
    // Comparing the pair at each drawing restarts the pulse however the active wall was changed,
    // be it a press, a data id or a replay.
    if (model.m_nActiveVP != m_ptPulsedWall.x || model.m_nActiveWall != m_ptPulsedWall.y)
        m_ptPulsedWall = {model.m_nActiveVP, model.m_nActiveWall}, m_nPulseStart = now;
    // During a drag m_rHeldPulse is left alone, which freezes the colour shown at the press. Once
    // the pulse has run out it becomes 0, the resting colour.
    if (!m_PerspectiveEdit.Dragging())
        m_rHeldPulse = Pulsing(now) ? CPerspectiveOverlay::PulseValue(now - m_nPulseStart) : 0.0f;
    m_ActiveWallOverlay.Tint(rc, nav, CPerspectiveOverlay::PulseColour(m_rHeldPulse), 255);
}

bool CDrawingAids::Pulsing(int64_t now) const
{
    // Both limits must hold: less than 3 seconds since the start and less than 0.1 seconds since
    // the last frame. With the start at 0 and a frame at 2900000, 2950000 still pulses, but
    // 3000000 does not. Before the first frame m_nLastPulseFrame is INT64_MIN / 2, far enough back
    // to fail the test without overflowing the subtraction.
    return now - m_nPulseStart < kPulseMicros && now - m_nLastPulseFrame < kDrivenMicros;
}

void CDrawingAids::PulseActiveWall()
{
    CWidget* widget = m_rDocument.Canvas().CanvasWidget();
    const int64_t now = NowMicros();
    // A frame just past the end draws the colour the pulse rests at.
    const bool pulsed = Pulsing(now) || now - m_nPulseStart < kPulseMicros + kDrivenMicros;
    // Noted even when nothing is redrawn below, because Pulsing takes a recent frame as the sign
    // that something still drives the animation.
    m_nLastPulseFrame = now;
    // Frames go on for 0.1 seconds past the end: at 3050000 after the start the area is drawn once
    // more, and RenderPerspective, finding the pulse over, paints the resting colour.
    if (!widget || !m_rDocument.Live(CDrawingAidSet::kPerspective).Visible() || !PerspectiveToolCurrent() || !pulsed)
        return;
    const CPerspectiveView view = PerspectiveView();
    // Only the active wall's area is invalidated, which keeps the frequent frames from repainting
    // the whole canvas; an empty area asks for nothing.
    const gCRect area = CPerspectiveOverlay::ActiveWallArea(LivePerspective(view), view, InterfaceScale());
    if (area.right > area.left && area.bottom > area.top)
        widget->InvalidateArea(area, 1);
}

// --- Editing ------------------------------------------------------------------------

bool CDrawingAids::PerspectivePress(const gCPoint& point)
{
    // Cleared before any early return, so a press that is refused cannot inherit the flag of an
    // earlier one.
    m_fPerspectivePress = false;
    CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    if (!live.Visible() || !PerspectiveToolCurrent())
        return false;
    const CAppBase* app = CAppBase::m_pApp;
    const bool ctrl = app && app->IsCtrlKeyDown();
    const bool alt = app && app->IsKeyDown(CCanvas::m_nSampleKey);
    const int32_t mode = CPerspectiveEdit::PressMode(m_rDocument.Perspective().EditMode(), ctrl,
                                                     CTabletPoint::m_fInverted != 0, alt);
    // Stays empty while the document's snapping is inactive, which tells the edit to use points as
    // they come.
    CPerspectiveEdit::Snapper snap;
    if (m_rDocument.SnapActive())
        snap = [this](gCRPoint canvasPt, int32_t& snapped) {
            // Each end snaps on its own, not to the line the other end found.
            m_rDocument.ResetCurrentSnapPoint();
            int count = 0;
            // This goes through the document's snapping, while the horizon's snapper below calls
            // this class's own GridSnap and so sees the canvas grid alone.
            const gCRPoint at = m_rDocument.GridSnap(canvasPt, count);
            snapped = count;
            return at;
        };
    // The horizon keeps to the canvas grid's rows while the grid is shown and snaps.
    CPerspectiveEdit::Snapper gridSnap = [this](gCRPoint canvasPt, int32_t& snapped) {
        // Only y is taken from the grid; x passes through unchanged, and the snapped count
        // reflects the y axis alone.
        const SAxisSnap at = GridSnap(canvasPt);
        snapped = at.fY;
        return at.fY ? gCRPoint{canvasPt.x, at.pt.y} : canvasPt;
    };
    const bool dragging = m_PerspectiveEdit.Press(live, PerspectiveView(), InterfaceScale(),
                                                  {float(point.x), float(point.y)}, mode, std::move(snap),
                                                  std::move(gridSnap));
    if (!dragging) {
        // A deletion takes no drag but is kept for undo.
        PerspectiveRelease();
        return false;
    }
    m_fPerspectivePress = true;
    m_ptLastDrag = point;
    TellDragPhase(m_rDocument.Canvas(), m_PerspectiveEdit, point, 0);
    m_rDocument.RedrawAids();
    return true;
}

void CDrawingAids::PerspectiveDrag(const gCPoint& point)
{
    if (!m_PerspectiveEdit.Dragging())
        return;
    const CAppBase* app = CAppBase::m_pApp;
    // Escape is polled at each move, so it takes effect with the next movement of the pointer. The
    // cancel leaves m_fPerspectivePress set, which keeps the remaining moves and the release of
    // this gesture away from the symmetry handles.
    if (app && app->IsKeyDown(kKeyEscape)) {
        (void)CancelPerspectiveDrag();
        return;
    }
    m_PerspectiveEdit.Drag({float(point.x), float(point.y)}, app && app->IsShiftKeyDown());
    m_ptLastDrag = point;
    TellDragPhase(m_rDocument.Canvas(), m_PerspectiveEdit, point, 1);
    m_rDocument.RedrawAids();
}

int CDrawingAids::CancelPerspectiveDrag()
{
    // Sent before the cancel because the notice points at the edit's dragged object. Callers check
    // Dragging() first, so a phase 2 always answers a drag.
    TellDragPhase(m_rDocument.Canvas(), m_PerspectiveEdit, m_ptLastDrag, 2);
    const int rc = m_PerspectiveEdit.Cancel();
    m_rDocument.ResetCurrentSnapPoint();
    m_rDocument.RedrawAids();
    return rc;
}

void CDrawingAids::PerspectiveRelease()
{
    // The flag and Dragging() together keep the closing phase from being sent for a press that
    // took no drag or for a drag already ended.
    if (m_fPerspectivePress && m_PerspectiveEdit.Dragging())
        TellDragPhase(m_rDocument.Canvas(), m_PerspectiveEdit, m_ptLastDrag, 2);
    m_fPerspectivePress = false;
    // Starting the time anew makes the active wall pulse again after each release, even if the
    // wall itself stayed the same.
    m_nPulseStart = NowMicros();
    std::vector<uint8_t> before;
    if (m_PerspectiveEdit.Release(before)) {
        gCMemFile bytes;
        // The bytes hold the set as it was before the edit. A nonzero result is a failure, and
        // then neither undo nor script gets a record.
        if (!bytes.WriteBlock(before.data(), (long long)before.size())) {
            const CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
            (void)m_rDocument.Undo().ProtectSettingsBytes(kUndoPerspective, -1, int32_t(live.ID()), bytes);
            if (Recording()) {
                CDrawingAidSet was(CDrawingAidSet::kPerspective);
                // The stream stands at its end after writing, so it is rewound before the earlier
                // state is loaded into a temporary set for comparison.
                if (!bytes.Rewind() && !was.Load(bytes)) {
                    CPerspectiveSet set;
                    set.Read(was);
                    ScriptPerspectiveChanges(set);
                }
            }
        }
    }
    m_rDocument.ResetCurrentSnapPoint();
    m_rDocument.RedrawAids();
}

// --- Data ids -----------------------------------------------------------------------

void CDrawingAids::SetPerspectiveVisible(int32_t visible)
{
    CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    if (m_fDefaultPerspectivePending) {
        // Cleared before the check, so the default room is considered once; later calls only
        // change the visibility, even if the guides have been emptied since.
        m_fDefaultPerspectivePending = false;
        const CPerspectiveView view = PerspectiveView();
        CPerspectiveSet set = LivePerspective(view);
        if (set.m_aPoints.empty() || set.m_aPoints[0].aWalls.empty()) {
            const CPerspectiveSet before = set;
            (void)set.CreateDefaultPerspective(0, view.CanvasSize());
            // Stored before scripting, because ScriptPerspectiveChanges reads the new state from
            // the live set.
            StorePerspective(set);
            ScriptPerspectiveChanges(before);
        }
    }
    live.SetVisible(visible);
}

bool CDrawingAids::AnswerPerspective(int id, const void* data, int64_t size, int set, int& rc)
{
    rc = kErrNone;
    if (id == kIdFollowView) {
        m_rDocument.RedrawAids();
        return false;
    }
    if (id == kIdCancelDrag) {
        if (m_PerspectiveEdit.Dragging())
            rc = CancelPerspectiveDrag();
        return false;
    }
    if (id == kIdAdvanceWall) {
        // The value, or with no record the size itself, is 1 for Page Up.
        int64_t backwards = 0;
        // With no readable record the size stands in for the value: a size of 1 steps backwards, 0
        // forwards.
        if (!ReadBusInteger(data, size, backwards))
            backwards = size;
        // kErrHandled is reported only when a wall was really stepped to; a query, a hidden
        // perspective or a running drag gives kErrNone.
        rc = set && AdvanceActiveWall(backwards != 0) ? int(kErrHandled) : int(kErrNone);
        return true;
    }
    // Relies on the ids from kIdActiveWall to kIdSketchSnap being consecutive; an id added outside
    // that range needs its own test above.
    if (id < kIdActiveWall || id > kIdSketchSnap)
        return false;
    // The settings the interface's commands record themselves are left out.
    const bool recorded = set && Recording() && id != kIdVisible && id != kIdOpacity && id != kIdColour && id != kIdSnap &&
                          id != kIdSketchSnap && id != kIdProjection;
    // Must be read before the setting is applied, since it is the state the script events are
    // worked out from.
    const CPerspectiveSet before = recorded ? LivePerspective(PerspectiveView()) : CPerspectiveSet();
    if (AnswerPerspectiveSetting(id, data, size, set) && set)
        m_rDocument.RedrawAids();
    if (recorded)
        ScriptPerspectiveChanges(before);
    if (set && id == kIdVisible) {
        // Carries the visibility the live set has now rather than the value asked for, so
        // listeners see the real outcome.
        const SDocumentNotice notice{&m_rDocument, m_rDocument.Live(CDrawingAidSet::kPerspective).Visible()};
        (void)gCCmdTarget::SetUIData(kIdVisible, &notice, sizeof notice);
    }
    return id != kIdActiveWall;
}

// Cases that change the model break to the common store at the end; those that write the live set
// directly return on their own. The result tells the caller whether a set calls for a redraw.
bool CDrawingAids::AnswerPerspectiveSetting(int id, const void* data, int64_t size, int set)
{
    CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    const CPerspectiveView view = PerspectiveView();
    CPerspectiveSet model = LivePerspective(view);
    int64_t value = 0;
    switch (id) {
    case kIdActiveWall: {
        gCPoint pair{model.m_nActiveVP, model.m_nActiveWall};
        // On a query the exchange hands out the current pair and the case ends. A set naming a
        // wall that does not exist changes nothing.
        if (!ExchangeBusValue(data, size, set, pair) || !set || !model.ValidWall(pair.x, pair.y))
            return false;
        model.m_nActiveVP = pair.x;
        model.m_nActiveWall = pair.y;
        break;
    }
    case kIdVisible: {
        int32_t visible = live.Visible();
        if (ExchangeBusValue(data, size, set, visible) && set)
            SetPerspectiveVisible(visible);
        return true;
    }
    case kIdDivisions: {
        gCPoint divisions = model.m_ptDivisions;
        if (!ExchangeBusValue(data, size, set, divisions) || !set)
            return false;
        // Each count is clamped on its own: (-3, 5) becomes (0, 5) as long as 5 is within
        // kMaxDivisions.
        model.m_ptDivisions = {std::clamp(divisions.x, 0, CPerspectiveSet::kMaxDivisions),
                               std::clamp(divisions.y, 0, CPerspectiveSet::kMaxDivisions)};
        break;
    }
    case kIdOpacity: {
        // Kept to 0..1: beyond, the guides' coverage would wrap.
        float opacity = live.Opacity();
        if (ExchangeBusValue(data, size, set, opacity) && set)
            live.SetOpacity(opacity);
        return true;
    }
    case kIdColour: {
        uint32_t colour = live.Colour();
        if (ExchangeBusValue(data, size, set, colour) && set)
            live.SetColour(colour);
        return true;
    }
    case kIdProjection: {
        // Points into the local model and is null without an active wall; a query then answers 0
        // and a set is ignored.
        CPerspectiveSet::CPerspWall* wall = model.ActiveWall();
        float projection = wall ? std::clamp(wall->rProjection, 0.0f, 1.0f) : 0.0f;
        if (!ExchangeBusValue(data, size, set, projection) || !set || !wall)
            return false;
        wall->rProjection = projection;
        break;
    }
    case kIdSnap: {
        int32_t snap = live.Snap();
        if (ExchangeBusValue(data, size, set, snap) && set)
            live.SetSnap(snap);
        // Snapping does not alter what is drawn, so the caller is told that no redraw is needed.
        return false;
    }
    case kIdReset:
        // Only a set resets: a query must not wipe the guides.
        if (!set)
            return false;
        // The model's part of the reset is stored after the switch, the live set's part at once.
        // m_fDefaultPerspectivePending is left as it is, so a perspective emptied after its first
        // showing stays empty when shown again.
        model.Clear();
        model.m_ptDivisions = {4, 4};
        model.m_fSketchSnap = 0;
        live.SetVisible(0);
        live.SetSnap(0);
        live.SetOpacity(0.8f);
        live.SetName(gCString());
        break;
    case kIdDefault:
        if (!set)
            return false;
        // An unreadable value selects default 0, and others are clamped to 0..3, so 7 selects 3.
        if (!ReadBusInteger(data, size, value))
            value = 0;
        (void)model.CreateDefaultPerspective(int32_t(std::clamp<int64_t>(value, 0, 3)), view.CanvasSize());
        StorePerspective(model);
        // Cleared first, so that SetPerspectiveVisible only shows the perspective just stored and
        // does not check for a default room.
        m_fDefaultPerspectivePending = false;
        SetPerspectiveVisible(1);
        return true;
    case kIdPointCount:
    case kIdWallCount:
        if (int32_t* count = BusRecord<int32_t>(data, size))
            *count = id == kIdPointCount ? int32_t(model.m_aPoints.size()) : model.WallCount();
        return false;
    case kIdSave:
        // The data must point to a gCStream; its type cannot be checked here. Saving answers only
        // a query and loading only a set.
        if (!set && data)
            (void)live.Save(*static_cast<gCStream*>(const_cast<void*>(data)));
        return false;
    case kIdLoad:
        if (!set || !data || live.Load(*static_cast<gCStream*>(const_cast<void*>(data))))
            return false;
        // Even an empty loaded perspective is kept rather than replaced by the default room.
        // Returning here skips the final store, which would overwrite the loaded content with the
        // model read before it.
        m_fDefaultPerspectivePending = false;
        return true;
    case kIdSketchSnap: {
        int32_t on = model.m_fSketchSnap;
        if (!ExchangeBusValue(data, size, set, on) || !set)
            return false;
        model.m_fSketchSnap = on != 0;
        break;
    }
    default:
        return false;
    }
    StorePerspective(model);
    return true;
}

CWidget* CDrawingAids::PerspectiveOverlay() const
{
    const bool editing = m_rDocument.Live(CDrawingAidSet::kPerspective).Visible() && PerspectiveToolCurrent();
    return editing ? m_rDocument.Canvas().CanvasWidget() : nullptr;
}

int32_t CDrawingAids::PerspectiveCursorID() const
{
    CWidget* widget = PerspectiveOverlay();
    const CAppBase* app = CAppBase::m_pApp;
    if (!widget || !app)
        return 0;
    // The cursor's place is in desktop coordinates and is converted in place to the widget's,
    // which a press uses too.
    gCPoint at = app->CursorLoc();
    widget->DesktopToLocal(at);
    // Uses the same inputs as PerspectivePress, so the cursor shows what a press would do; a
    // change to one must be made in the other.
    const int32_t mode = CPerspectiveEdit::PressMode(m_rDocument.Perspective().EditMode(), app->IsCtrlKeyDown(),
                                                     CTabletPoint::m_fInverted != 0, app->IsKeyDown(CCanvas::m_nSampleKey));
    const CPerspectiveView view = PerspectiveView();
    return CPerspectiveEdit::CursorID(LivePerspective(view), view, InterfaceScale(), {float(at.x), float(at.y)}, mode,
                                      m_rDocument.Canvas().Rotation());
}

bool CDrawingAids::AcceptsPerspective(const CDrawingAidSet& set) const
{
    return CPerspectiveSet::Acceptable(set);
}

bool CDrawingAids::AdvanceActiveWall(bool backwards)
{
    // Refused during a drag, so the active wall cannot change under the edit in progress.
    if (!m_rDocument.Live(CDrawingAidSet::kPerspective).Visible() || m_PerspectiveEdit.Dragging())
        return false;
    CPerspectiveSet model = LivePerspective(PerspectiveView());
    if (!model.AdvanceActiveWall(backwards))
        return false;
    StorePerspective(model);
    m_rDocument.RedrawAids();
    // The tool panel's projection follows the active wall.
    const gCPoint pair{model.m_nActiveVP, model.m_nActiveWall};
    (void)gCCmdTarget::SetUIData(kIdActiveWall, &pair, sizeof pair);
    return true;
}

// --- Script recording and replay ----------------------------------------------------

void CDrawingAids::ScriptPerspectiveChanges(const CPerspectiveSet& before) const
{
    // Besides skipping needless work, this guarantees that the recorder used below is not null.
    if (!Recording())
        return;
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    const CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    CPerspectiveSet after;
    after.Read(live);
    std::vector<SPerspectiveEvent> events;
    CPerspectiveSet::ScriptChanges(before, after, events);
    for (SPerspectiveEvent& event : events) {
        // The comparison covers the perspective's content; identity, opacity, colour and
        // visibility are filled in here from the live set for each event.
        event.nSetID = live.ID();
        event.rOpacity = live.Opacity();
        event.nColour = live.Colour();
        event.fVisible = live.Visible();
        // A nonzero result is a failure, and the remaining events are dropped.
        if (recorder->ScriptPerspective(event))
            return;
    }
}

int CDrawingAids::ReplayPerspective(const SPerspectiveEvent& event)
{
    // A replayed perspective is never replaced by the default room.
    m_fDefaultPerspectivePending = false;
    CDrawingAidSet& live = m_rDocument.Live(CDrawingAidSet::kPerspective);
    const CPerspectiveView view = PerspectiveView();
    CPerspectiveSet model = LivePerspective(view);
    switch (event.eKind) {
    case SPerspectiveEvent::kHorizon: model.UnscriptHorizon(event.ptA); break;
    case SPerspectiveEvent::kVanishingPoint: model.UnscriptVanishingPoint(event.nVP, event.ptA); break;
    case SPerspectiveEvent::kWall:
        model.UnscriptWall(event.nVP, event.nWall, event.ptA, event.ptB, event.rStretch, event.nPerpVP,
                           view.CanvasSize());
        break;
    case SPerspectiveEvent::kConstructionLine:
        model.UnscriptConstructionLine(event.nVP, event.nWall, event.nLine, event.fLong, event.rPosition);
        break;
    case SPerspectiveEvent::kDeleteObject: model.UnscriptDeleteObject(event.nVP, event.nWall, event.nLine, event.fLong); break;
    case SPerspectiveEvent::kResetSet: model.Clear(); break;
    case SPerspectiveEvent::kParams: {
        // An event without a usable opacity carries NaN, which is replaced by full opacity.
        live.SetOpacity(std::isnan(event.rOpacity) ? 1.0f : event.rOpacity);
        live.SetColour(event.nColour);
        // Counts below 0: an event without them keeps the set's.
        if (event.ptGrid.x >= 0 && event.ptGrid.y >= 0)
            model.m_ptDivisions = {std::min(event.ptGrid.x, CPerspectiveSet::kMaxDivisions),
                                   std::min(event.ptGrid.y, CPerspectiveSet::kMaxDivisions)};
        const bool wall = model.ValidWall(event.nVP, event.nWall);
        // A valid wall sets both numbers. A wall of -1 with an existing point selects the point
        // alone, so (1, -1) stays (1, -1); anything else gives (-1, -1).
        model.m_nActiveVP = wall || (event.nWall == -1 && model.ValidPoint(event.nVP)) ? event.nVP : -1;
        model.m_nActiveWall = wall ? event.nWall : -1;
        // The interface is told only when the visibility really changes, so replaying repeated
        // parameters sends no needless notices.
        if (live.Visible() != (event.fVisible != 0)) {
            live.SetVisible(event.fVisible);
            const SDocumentNotice notice{&m_rDocument, live.Visible()};
            (void)gCCmdTarget::SetUIData(kIdVisible, &notice, sizeof notice);
        }
        break;
    }
    // An unknown kind is passed over without an error and without storing the model.
    default: return kErrNone;
    }
    // A deletion or reset may have removed the active wall, so the active pair is validated before
    // the model is stored.
    model.ValidateActive();
    StorePerspective(model);
    m_rDocument.RedrawAids();
    return kErrNone;
}
