/*
 * Lets the user place and size a highlight on the painting with the mouse, and records it on
 * confirmation. Open builds a single editor whose root covers the window, and ShowEditor fills it
 * from a record. The centre and radius are kept in canvas coordinates; UpdateHighlight converts
 * them into root units to place the handle, the grip and the buttons, and drags convert the
 * pointer the other way. HideEditor records the result or puts the former highlight back, then
 * settles the pause state. The hidden editor stays in its slot until Open or Remove destroys it.
 */
#include "script/CPV3SpotlightAnnotationEditor.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CScriptManager.h"
#include "ui/CModalScope.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Pane.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>

namespace {

// The layout, in interface units.
constexpr float kHandleSide = 30, kGripSide = 16, kButtonWidth = 76, kButtonHeight = 26, kButtonGap = 6,
                kBarGap = 12;
// Three buttons and the two gaps between them: 3 * 76 + 2 * 6 = 240.
constexpr float kBarWidth = 3 * kButtonWidth + 2 * kButtonGap;
constexpr uint32_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
const CPixel kHandleColour{0xC0FFFFFF}, kGripColour{0xFFFFC832};

// The one owner of the open editor, created on first use. Resetting it runs the destructor, which
// takes the widgets down.
std::unique_ptr<CPV3SpotlightAnnotationEditor>& Slot()
{
    static std::unique_ptr<CPV3SpotlightAnnotationEditor> editor;
    return editor;
}

void Place(CWidget* widget, float x, float y)
{
    if (!widget)
        return;
    widget->Positioner().m_rX = x;
    widget->Positioner().m_rY = y;
    widget->RecalcSizePosition(0);
}

// In the units of the widget's parent: a handle 30 wide at x 85 has its centre at 100.
gCRPoint CentreOf(const CWidget* widget)
{
    const CWidget::SPositioner& at = const_cast<CWidget*>(widget)->Positioner();
    return {at.m_rX + at.m_rWidth / 2, at.m_rY + at.m_rHeight / 2};
}

} // namespace

CPV3SpotlightAnnotationEditor::CPV3SpotlightAnnotationEditor() = default;

// The controls go first, as they are bound to widgets below the root. The root is a raw pointer,
// so its life token has to be checked before it is touched, and its modal state is ended while it
// still exists.
CPV3SpotlightAnnotationEditor::~CPV3SpotlightAnnotationEditor()
{
    m_aControls.clear();
    // The window may have taken the root with it.
    if (!m_pRoot || m_RootLife.expired())
        return;
    CBackdrop::RemoveModal(m_pRoot);
    if (CWidget* parent = m_pRoot->Parent())
        parent->RemoveChild(m_pRoot, 1);
    else
        delete m_pRoot;
}

CPV3SpotlightAnnotationEditor* CPV3SpotlightAnnotationEditor::Current()
{
    return Slot().get();
}

// Destroys the former editor before building the next, so the old root is gone when the new one is
// placed. The new editor enters the slot only after both steps have succeeded; on failure it is
// destroyed on return and the slot stays empty.
int CPV3SpotlightAnnotationEditor::Open(const CPV3SpotlightData& record)
{
    Slot().reset();
    auto editor = std::make_unique<CPV3SpotlightAnnotationEditor>();
    int rc = editor->SetupRoot();
    if (rc == kErrNone)
        rc = editor->ShowEditor(&record);
    if (rc != kErrNone) {
        ShowAppError(kErrCreateObject, CPV5Pane::kStrPaneFailed);
        return rc;
    }
    Slot() = std::move(editor);
    return kErrNone;
}

void CPV3SpotlightAnnotationEditor::Remove()
{
    Slot().reset();
}

// A canvas without a widget counts as none, so callers can use CanvasWidget() on the result
// without a check.
CCanvas* CPV3SpotlightAnnotationEditor::ActiveCanvas()
{
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    return canvas && canvas->CanvasWidget() ? canvas : nullptr;
}

CWidget* CPV3SpotlightAnnotationEditor::Find(uint32_t id) const
{
    return m_pRoot ? m_pRoot->FindByID(id) : nullptr;
}

// Builds the widgets hidden; ShowEditor reveals them once there is a record to show. A failure
// part of the way through leaves the cleaning up to the destructor.
int CPV3SpotlightAnnotationEditor::SetupRoot()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->MainBackdrop() : nullptr;
    if (!ActiveCanvas() || !backdrop)
        return kErrBadParam;
    m_pRoot = PlaceWidget<CWidget>(backdrop, kRoot, 0, 0, 1, 1);
    if (!m_pRoot)
        return kErrCreateObject;
    // Taken at once, so that the destructor can tell whether the root was destroyed by someone
    // else.
    m_RootLife = m_pRoot->LifeToken();
    CWidget::SPositioner& whole = m_pRoot->Positioner();
    // The root follows the size of the backdrop; the 1 by 1 it was placed with is only a start.
    whole.m_fWidthFraction = whole.m_fHeightFraction = 1;
    m_pRoot->SetVisibility(0, 0);
    m_pRoot->RecalcSizePosition(0);
    // Presses anywhere over the window end here: the painting takes no strokes meanwhile.
    Pressable(m_pRoot);
    m_pRoot->SetKeyDown(RootKey, this);
    // Keeps a control only if it could be bound to its widget; otherwise the control is destroyed
    // when the lambda returns. The id given here is the one the press and click handlers compare.
    const auto bind = [&](std::unique_ptr<CPV3Control> control, CWidget* widget, int64_t data, uint32_t id) {
        if (!widget || control->SetupRoot(widget, this, data, int32_t(id)) != kErrNone)
            return false;
        m_aControls.push_back(std::move(control));
        return true;
    };
    CWidget* handle = Pressable(PlaceRoundedBox(m_pRoot, kHandle, 0, 0, kHandleSide, kHandleSide, kHandleSide / 2,
                                                kHandleColour, 0xFF404040));
    CWidget* grip = Pressable(
        PlaceRoundedBox(m_pRoot, kGrip, 0, 0, kGripSide, kGripSide, kGripSide / 2, kGripColour, 0xFF404040));
    CWidget* bar = PlaceWidget<CWidget>(m_pRoot, kBar, 0, 0, kBarWidth, kButtonHeight);
    if (!bind(std::make_unique<CPV5BorderlessButton>(), handle, 0, kHandle) ||
        !bind(std::make_unique<CPV5BorderlessButton>(), grip, 0, kGrip) || !bar)
        return kErrCreateObject;
    bar->SetUserData(0, 1); // below the spot
    // The third caption is provisional: ShowOptionsCaption sets it to suit the colour of the
    // record.
    const struct {
        uint32_t id, caption;
    } pushes[] = {{kConfirm, CPV5Pane::kStrAltOK}, {kCancel, CPV5Pane::kStrAltCancel}, {kOptions, kStrLighten}};
    float x = 0;
    for (const auto& push : pushes) {
        CWidget* widget = PlaceButton(bar, push.id, x, 0, kButtonWidth, kButtonHeight, 6, CPixel(0xFFE8E8E8));
        if (!bind(std::make_unique<CPV3PushButton>(), widget, int64_t(push.caption), push.id))
            return kErrCreateObject;
        // The buttons start at 0, 82 and 164, and the last one ends at 240, the width of the bar.
        x += kButtonWidth + kButtonGap;
    }
    return kErrNone;
}

// Measures the zoom by sending two canvas points 100 apart through the canvas's own conversion: if
// they come out 250 apart, the zoom is 2.5. Taking the distance, not the difference in x, keeps
// the result right on a rotated canvas. The fallback of 1 lets callers divide by it.
float CPV3SpotlightAnnotationEditor::Zoom() const
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return 1;
    CTabletPoint a, b;
    b.x = 100;
    canvas->UnTranslate(a);
    canvas->UnTranslate(b);
    const float zoom = std::hypot(b.x - a.x, b.y - a.y) / 100;
    return zoom > 0 ? zoom : 1;
}

// Goes from canvas to canvas widget, desktop, root pixels and at last root units. The point is
// rounded to whole pixels on the way, so a trip there and back through ToCanvas can shift it
// slightly. Without a canvas or a root the point comes back unchanged.
gCRPoint CPV3SpotlightAnnotationEditor::ToRoot(gCRPoint canvasPoint) const
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas || !m_pRoot)
        return canvasPoint;
    CTabletPoint point;
    point.x = canvasPoint.x;
    point.y = canvasPoint.y;
    canvas->UnTranslate(point);
    gCPoint at{int32_t(std::lround(point.x)), int32_t(std::lround(point.y))};
    canvas->CanvasWidget()->LocalToDesktop(at);
    m_pRoot->DesktopToLocal(at);
    const float scale = std::max(m_pRoot->UIScale(), 0.01f);
    return {float(at.x) / scale, float(at.y) / scale};
}

// Takes the steps of ToRoot in reverse order, so the scale is applied first here and last there.
gCRPoint CPV3SpotlightAnnotationEditor::ToCanvas(gCRPoint rootPoint) const
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas || !m_pRoot)
        return rootPoint;
    const float scale = m_pRoot->UIScale();
    gCPoint at{int32_t(std::lround(rootPoint.x * scale)), int32_t(std::lround(rootPoint.y * scale))};
    m_pRoot->LocalToDesktop(at);
    canvas->CanvasWidget()->DesktopToLocal(at);
    CTabletPoint point;
    point.x = float(at.x);
    point.y = float(at.y);
    canvas->Translate(point);
    return {point.x, point.y};
}

int CPV3SpotlightAnnotationEditor::ShowEditor(const CPV3SpotlightData* record)
{
    if (!record)
        return kErrCreateObject;
    if (!ActiveCanvas() || !m_pRoot)
        return kErrBadParam;
    // The whole record is kept, because a cancelled edit restores the highlight from it and
    // HideEditor needs the recording state it carries.
    m_Record = *record;
    m_Colour = record->m_Colour;
    if (record->m_fNew) {
        // A new spot starts in the middle of the window, wherever that falls on the painting.
        m_ptCentre = ToCanvas({float(m_pRoot->UIWidth()) / 2, float(m_pRoot->UIHeight()) / 2});
        m_rRadius = kNewRadius;
    } else {
        m_ptCentre = {record->m_rX, record->m_rY};
        m_rRadius = record->m_rRadius;
    }
    ShowOptionsCaption(0);
    m_pRoot->SetVisibility(1, 0);
    (void)UpdateHighlight(0);
    if (CBackdrop* backdrop = m_pRoot->Backdrop())
        (void)backdrop->DoSoftModal(m_pRoot);
    m_pRoot->InvalidateTotal(1);
    // Set last: until then HideEditor does nothing.
    m_fShown = true;
    return kErrNone;
}

// Draws the highlight on the canvas only. Nothing reaches the script before HideEditor confirms
// it.
void CPV3SpotlightAnnotationEditor::Show(int redraw)
{
    if (CCanvas* canvas = ActiveCanvas())
        canvas->Highlight().DoCanvasHighlight(m_ptCentre, m_rRadius, m_Colour, redraw);
}

// Has to run after each change of the centre or radius, and needs a root. The handle is placed
// before PlaceButtonBar is called, since that reads the centre back from the handle.
int CPV3SpotlightAnnotationEditor::UpdateHighlight(int redraw)
{
    if (!ActiveCanvas())
        return kErrBadParam;
    const gCRPoint centre = ToRoot(m_ptCentre);
    // From canvas pixels to interface units: a radius of 50 at a zoom of 3 covers 150 pixels,
    // which is 75 units at a scale of 2.
    const float reach = m_rRadius * Zoom() / std::max(m_pRoot->UIScale(), 0.01f);
    Place(Find(kHandle), centre.x - kHandleSide / 2, centre.y - kHandleSide / 2);
    Place(Find(kGrip), centre.x + reach - kGripSide / 2, centre.y - kGripSide / 2);
    PlaceButtonBar();
    Show(redraw);
    m_pRoot->InvalidateTotal(redraw);
    return kErrNone;
}

void CPV3SpotlightAnnotationEditor::PlaceButtonBar()
{
    CWidget* bar = Find(kBar);
    CWidget* handle = Find(kHandle);
    if (!bar || !handle)
        return;
    const gCRPoint centre = CentreOf(handle);
    const float reach = m_rRadius * Zoom() / std::max(m_pRoot->UIScale(), 0.01f);
    // In a window 600 high, a spot centred at 500 with a reach of 80 has its lower place at 592,
    // ending at 618 and so outside; the upper place at 382 is taken.
    const float below = centre.y + reach + kBarGap, above = centre.y - reach - kBarGap - kButtonHeight;
    // Below the spot unless that leaves the window and above does not.
    const bool down = below + kButtonHeight <= float(m_pRoot->UIHeight()) || above < 0;
    bar->SetUserData(0, down ? 1 : 0);
    // The inner maximum keeps the upper limit from going below 0 in a window narrower than the
    // bar, as std::clamp needs its limits in order.
    const float x = std::clamp(centre.x - kBarWidth / 2, 0.0f, std::max(0.0f, float(m_pRoot->UIWidth()) - kBarWidth));
    Place(bar, x, down ? below : above);
}

bool CPV3SpotlightAnnotationEditor::SetRadius(float radius)
{
    // Written as a negation so that a radius that is not a number is refused too. A refused radius
    // leaves the spot as it was, so a drag towards the centre stops near the minimum.
    if (!(radius >= kMinRadius))
        return false;
    m_rRadius = radius;
    (void)UpdateHighlight(1);
    return true;
}

void CPV3SpotlightAnnotationEditor::MoveTo(gCRPoint centre)
{
    m_ptCentre = centre;
    (void)UpdateHighlight(1);
}

// The caption names what a click will switch to, not the present colour: a darkening spot offers
// to lighten.
void CPV3SpotlightAnnotationEditor::ShowOptionsCaption(int redraw)
{
    for (const auto& control : m_aControls)
        if (control->ControlID() == int32_t(kOptions))
            if (auto* options = dynamic_cast<CPV3PushButton*>(control.get()))
                options->SetText(AppString(m_Colour.m_nValue == kDarken ? kStrLighten : kStrDarken), redraw);
}

// Any colour other than kDarken turns into kDarken. The geometry is unchanged, so redrawing the
// highlight is enough.
void CPV3SpotlightAnnotationEditor::ToggleColour()
{
    m_Colour = CPixel(m_Colour.m_nValue == kDarken ? kLighten : kDarken);
    ShowOptionsCaption(1);
    Show(1);
}

// Moves the spot by the distance the pointer has gone since the press, so it does not jump when
// the handle is caught off its centre. Pressed at 105 with the centre at 100, a pointer at 125
// puts the centre at 120.
int CPV3SpotlightAnnotationEditor::DragHandle(CWidget* handle)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrHandled;
    const float scale = std::max(m_pRoot->UIScale(), 0.01f);
    const auto pointer = [&] {
        gCPoint at = app->EventCursorLoc();
        m_pRoot->DesktopToLocal(at);
        return gCRPoint{float(at.x) / scale, float(at.y) / scale};
    };
    // Both are taken before tracking starts. MoveTo moves the handle itself, so reading its centre
    // again during the drag would add the distance twice.
    const gCRPoint pressed = pointer(), start = CentreOf(handle);
    (void)TrackLeftButton(handle, ETrackPump::kHeartbeat, [&] {
        const gCRPoint now = pointer();
        const gCRPoint centre{start.x + now.x - pressed.x, start.y + now.y - pressed.y};
        // A centre outside the window is skipped and the spot stays at its last place, which keeps
        // the handle within reach.
        if (centre.x < 0 || centre.y < 0 || centre.x > float(m_pRoot->UIWidth()) ||
            centre.y > float(m_pRoot->UIHeight()))
            return;
        MoveTo(ToCanvas(centre));
    });
    return kErrHandled;
}

// The radius is the distance from pointer to centre in any direction, though UpdateHighlight puts
// the grip back on the right edge. A distance of 60 units at a scale of 2 is 120 pixels, and at a
// zoom of 3 that makes a radius of 40.
int CPV3SpotlightAnnotationEditor::DragGrip(CWidget* grip)
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* handle = Find(kHandle);
    if (!app || !handle)
        return kErrHandled;
    const float scale = std::max(m_pRoot->UIScale(), 0.01f);
    (void)TrackLeftButton(grip, ETrackPump::kHeartbeat, [&] {
        gCPoint at = app->EventCursorLoc();
        m_pRoot->DesktopToLocal(at);
        const gCRPoint centre = CentreOf(handle);
        const float units = std::hypot(float(at.x) / scale - centre.x, float(at.y) / scale - centre.y);
        (void)SetRadius(units * scale / Zoom());
    });
    return kErrHandled;
}

// The drags start on the press and run until tracking ends. The push buttons get kErrNone here and
// act on the click.
int CPV3SpotlightAnnotationEditor::HandleButtonDown(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    if (control->ControlID() == int32_t(kHandle))
        return DragHandle(widget);
    if (control->ControlID() == int32_t(kGrip))
        return DragGrip(widget);
    return kErrNone;
}

// HideEditor only hides, so the control whose click is being handled is not destroyed under its
// caller.
int CPV3SpotlightAnnotationEditor::HandleButton(CPV3Control* control)
{
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kConfirm: HideEditor(1); return kErrHandled;
    case kCancel: HideEditor(0); return kErrHandled;
    case kOptions: ToggleColour(); return kErrHandled;
    default: return kErrNone;
    }
}

int CPV3SpotlightAnnotationEditor::ProcessData(int id, const void* data, int64_t, int)
{
    auto* control = static_cast<CPV3Control*>(const_cast<void*>(data));
    switch (id) {
    case CPV2Control::kDataPress: return HandleButtonDown(control);
    case CPV2Control::kDataClick: return HandleButton(control);
    default: return kErrNone;
    }
}

// The user pointer is the editor that SetupRoot registered. Enter and Return confirm and Escape
// cancels; setting the taker claims the key for the root, and other keys are left unclaimed.
int CPV3SpotlightAnnotationEditor::RootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key)
{
    auto* editor = static_cast<CPV3SpotlightAnnotationEditor*>(user);
    if (key != kKeyEnter && key != kKeyReturn && key != kKeyEscape)
        return kErrNone;
    taker = widget;
    editor->HideEditor(key != kKeyEscape);
    return kErrNone;
}

void CPV3SpotlightAnnotationEditor::HideEditor(int confirm)
{
    if (!m_fShown || !m_pRoot)
        return;
    // Cleared before anything else, so a second call finds the editor closed and cannot record the
    // highlight twice.
    m_fShown = false;
    CBackdrop::EndModalOf(m_pRoot);
    m_pRoot->SetVisibility(0, 0);
    m_pRoot->InvalidateTotal(1);
    CScriptManager* manager = CScriptManager::Active();
    CCanvas* canvas = ActiveCanvas();
    if (confirm && manager) {
        // Recorded as part of the running recording, which stays paused for now.
        const bool paused = manager->State() == CScriptManager::eScriptRecordPaused;
        // The recording is resumed just for this one entry and then paused again, so that the test
        // further down still finds the state it had on entry.
        if (paused)
            (void)manager->Pause(0);
        (void)manager->ScriptCanvasHighlight(m_ptCentre, m_rRadius, m_Colour);
        if (paused)
            (void)manager->Pause(1);
    } else if (canvas && m_Record.m_fNew) {
        // A cancelled new spot had no predecessor, so the highlight is removed. For an edited one
        // the branch below draws the former spot from the record. A confirmation without a script
        // manager ends in one of these two as well.
        canvas->Highlight().DismissCanvasHighlight();
    } else if (canvas) {
        canvas->Highlight().DoCanvasHighlight({m_Record.m_rX, m_Record.m_rY}, m_Record.m_rRadius, m_Record.m_Colour,
                                              1);
    }
    // Resumes only if the record says that the recording was not paused beforehand; a pause that
    // was already there is kept.
    if (manager && m_Record.m_nState != CScriptManager::eScriptRecordPaused &&
        manager->State() == CScriptManager::eScriptRecordPaused)
        (void)manager->Pause(0);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (auto* strip = ui ? dynamic_cast<CPV3ScriptRecordControls*>(
                               ui->GetPanel(CPV3ScriptRecordControls::kPanelID, nullptr, 0, nullptr))
                         : nullptr)
        strip->UpdateCloseHighlight(-1, 1);
}
