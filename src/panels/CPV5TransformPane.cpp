/*
 * Shows a transform's scale and rotation as numbers beside buttons for mirroring and turning,
 * while the transform itself is held by an overlay reached through Overlay(). Setup builds every
 * field and button; once the pane is shown it attaches the overlay, trims the layout to the object
 * and fills the fields. Typed numbers and buttons go to the overlay, and the fields are then read
 * back from it, so the overlay's parameters are the one source of truth. Input outside the pane is
 * passed on to the overlay. The closing result is stored, and the transform is ended when the hide
 * animation completes.
 */
#include "panels/CPV5TransformPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CXFormOverlay.h"
#include "canvas/XFormOverlaySteps.h"
#include "framework/CShortcutManagerBase.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// The layout, in interface units: three rows of a label, a field and its
// unit; under them the mirror buttons and the turn buttons, each group
// under its caption.
constexpr float kMargin = 12, kTop = 10, kLabelWidth = 70, kFieldWidth = 80, kUnitWidth = 30, kRowHeight = 26,
                kRowStep = 34, kTextSize = 12, kButtonWidth = 76, kButtonGap = 6, kCaptionHeight = 18;
// Wide enough for the larger group of three buttons: 2 * 12 + 3 * 76 + 2 * 6 = 264.
constexpr float kWidth = 2 * kMargin + 3 * kButtonWidth + 2 * kButtonGap;
constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3;

struct SRow {
    uint32_t nLabel, nField, nUnit;
};
// The order here is the order down the page and also the order in which BuildLinearPage links the
// fields.
constexpr SRow kRows[] = {
    {CPV5TransformPane::kScaleXLabel, CPV5TransformPane::kScaleX, CPV5TransformPane::kScaleXUnit},
    {CPV5TransformPane::kScaleYLabel, CPV5TransformPane::kScaleY, CPV5TransformPane::kScaleYUnit},
    {CPV5TransformPane::kRotationLabel, CPV5TransformPane::kRotation, CPV5TransformPane::kRotationUnit},
};

// The step buttons with the overlay's step each sends, by group.
struct SStepButton {
    uint32_t nID;
    int32_t nStep;
    uint32_t nCaption;
};
using P = CPV5TransformPane;
namespace xs = xformsteps;
constexpr SStepButton kGroupAButtons[] = {{P::kFlipX, xs::kFlipX, 156140}, {P::kFlipY, xs::kFlipY, 156141}};
constexpr SStepButton kGroupBButtons[] = {{P::kTurnLeft, xs::kTurnLeft, 156142},
                                          {P::kHalfTurn, xs::kHalfTurn, 156144},
                                          {P::kTurnRight, xs::kTurnRight, 156143}};
// Caption, button row and gap: 18 + 26 + 6 = 50. FitToObject stacks the groups by this height.
constexpr float kGroupHeight = kCaptionHeight + kRowHeight + kButtonGap;

// Null for an id in neither table, which LocalButtonClicked takes to mean that the button is not a
// step.
const SStepButton* StepOf(uint32_t id)
{
    for (const SStepButton& b : kGroupAButtons)
        if (b.nID == id)
            return &b;
    for (const SStepButton& b : kGroupBButtons)
        if (b.nID == id)
            return &b;
    return nullptr;
}

// Changes the top edge only and lays the widget out again at once; an id that is not found is
// ignored.
void MoveTo(CWidget& content, uint32_t id, float y)
{
    if (CWidget* w = content.FindByID(id)) {
        w->Positioner().m_rY = y;
        (void)w->RecalcSizePosition(0);
    }
}

// The keys the overlay acts on while the pane holds the keyboard: mirrors,
// Control+Z, Tab, the nudging arrows and the perspective's Page Up and Down.
constexpr uint32_t kOverlayKeys[] = {'H', 'h', 'V', 'v', 'Z', 'z', CPV3TextEdit::kKeyTab, kKeyLeft, kKeyRight,
                                     kKeyUp, kKeyDown, kKeyPageUp, kKeyPageDown};

// The backbone's overlay, else the one the canvases use.
CXFormOverlayManager* Overlay()
{
    // Starts as null so that a backbone that sets nothing leads to the fallback. The result can
    // still be null, and callers have to test it.
    CXFormOverlayManager* overlay = nullptr;
    (void)gCCmdTarget::GetBackboneData(CPV5TransformPane::kDataOverlay, &overlay, sizeof overlay);
    return overlay ? overlay : CXFormOverlayManager::Current();
}

} // namespace

CPV5TransformPane::CPV5TransformPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fSoftModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fAltOKCancel = 1;
    m_fCloseButton = 0;
    m_fPanelSolo = 1;
}

CPV5TransformPane::~CPV5TransformPane() = default;

// Null if there is no control with this id or if it is not a text field, so callers can pass ids
// of other controls.
CPV3TextEdit* CPV5TransformPane::Field(uint32_t field) const
{
    return dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(field)));
}

int CPV5TransformPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    if (const int rc = BuildLinearPage(content))
        return rc;
    // The steps start below three rows, at 10 + 3 * 34 = 112. The full layout is built here
    // because the object is not yet attached; FitToObject shortens it later.
    return BuildStepArea(content, kTop + 3 * kRowStep);
}

int CPV5TransformPane::BuildLinearPage(CWidget* content)
{
    CWidget* page = PlaceWidget<CWidget>(content, kLinearPage, 0, kTop, kWidth, 3 * kRowStep);
    if (!page)
        return kErrCreateObject;
    CPV3TextEdit* previous = nullptr;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const SRow& row = kRows[i];
        const float y = float(i) * kRowStep;
        (void)PlaceTextLabel(page, row.nLabel, AppString(row.nLabel), kMargin, y, kLabelWidth, kRowHeight, kTextSize);
        (void)PlaceTextLabel(page, row.nUnit, AppString(row.nUnit), kMargin + kLabelWidth + kFieldWidth + 6, y,
                             kUnitWidth, kRowHeight, kTextSize);
        CWidget* box = PlaceTextField(page, row.nField, kMargin + kLabelWidth, y, kFieldWidth, kRowHeight, kTextSize);
        auto edit = std::make_unique<CPV3TextEdit>();
        // Return in a field applies its number before it can accept the pane.
        edit->m_fSendKeys = 1;
        if (!box || edit->SetupRoot(box, this, 0, int32_t(row.nField)) != kErrNone)
            return kErrCreateObject;
        edit->SetNumeric(1, 0);
        // Adopt empties the unique_ptr, so from here on the field is reached through the pointer
        // that Adopt returns.
        CPV3TextEdit* field = Adopt(std::move(edit));
        if (!field)
            return kErrCreateObject;
        // Links neighbours both ways. The first field keeps no previous one and the last no next
        // one, so the chain is open at both ends.
        if (previous) {
            previous->m_pNextEdit = field;
            field->m_pPrevEdit = previous;
        }
        previous = field;
    }
    return kErrNone;
}

int CPV5TransformPane::BuildStepArea(CWidget* content, float top)
{
    const float groupHeight = kGroupHeight;
    CWidget* area = PlaceWidget<CWidget>(content, kStepArea, 0, top, kWidth, 2 * groupHeight);
    if (!area)
        return kErrCreateObject;
    const auto group = [&](uint32_t id, uint32_t caption, const SStepButton* first, const SStepButton* last, float y) {
        CWidget* holder = PlaceWidget<CWidget>(area, id, 0, y, kWidth, groupHeight);
        if (!holder || !PlaceTextLabel(holder, caption, AppString(caption), kMargin, 0, kWidth, kCaptionHeight, kTextSize))
            return int(kErrCreateObject);
        float x = kMargin;
        // The buttons start at 12, 94 and 176; a third one ends at 252, one margin short of the
        // width of 264.
        for (const SStepButton* b = first; b != last; ++b, x += kButtonWidth + kButtonGap) {
            CWidget* button = PlaceButton(holder, b->nID, x, kCaptionHeight, kButtonWidth, kRowHeight, 6,
                                          CPixel(0xFFEAEAEA));
            if (!button || !AddPushButton(button, int32_t(b->nID), int64_t(b->nCaption), 0, -1))
                return int(kErrCreateObject);
        }
        return int(kErrNone);
    };
    if (const int rc = group(kGroupA, kGroupALabel, std::begin(kGroupAButtons), std::end(kGroupAButtons), 0))
        return rc;
    if (const int rc = group(kGroupB, kGroupBLabel, std::begin(kGroupBButtons), std::end(kGroupBButtons), groupHeight))
        return rc;
    return SetContentSize(int(kWidth), int(top + 2 * groupHeight + kMargin), 0, 0);
}

// The value carries a pointer to the setup. Its contents are copied because they are needed later,
// in DoPostShowOperations; a null pointer leaves the present setup as it is.
int CPV5TransformPane::PrepareForShow(int, int, int64_t value)
{
    const auto* setup = reinterpret_cast<const CPV5TransformPaneSetup*>(intptr_t(value));
    if (setup)
        m_Setup = *setup;
    return kErrNone;
}

// Attaching comes first, because FitToObject and UpdateLinearValues both read the parameters of
// the attached overlay.
int CPV5TransformPane::DoPostShowOperations()
{
    (void)AttachOverlay();
    FitToObject();
    (void)UpdateLinearValues(nullptr, 0);
    if (Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// The setup's own object with its procedure, else the layer (or, without
// one, every layer) through the layer manager.
int CPV5TransformPane::AttachOverlay()
{
    CXFormOverlayManager* overlay = Overlay();
    // With an object of its own, the setup must also bring the procedure; if that or the overlay
    // is absent, nothing is attached and kErrNone is returned.
    if (m_Setup.m_fAttachHere)
        return overlay && m_Setup.m_pProcedure
                   ? overlay->AttachToObject(m_Setup.m_Params, m_Setup.m_pProcedure, m_Setup.m_pData,
                                             m_Setup.m_nObjectIndex)
                   : int(kErrNone);
    // Neither a layer nor an object was named, so modes are not allowed. The negative layer index
    // is passed on below as it stands.
    if (m_Setup.m_nLayerIndex < 0 && m_Setup.m_nObjectIndex < 0)
        m_Setup.m_fModesAllowed = 0;
    return gCCmdTarget::SetBackboneData(kDataAttachToLayer, nullptr, m_Setup.m_nLayerIndex);
}

// An object that scales alike both ways shows one scale; the step groups
// the setup leaves out go, and the pane shrinks by what they took.
void CPV5TransformPane::FitToObject()
{
    CWidget* content = Content();
    if (!content)
        return;
    CXFormOverlayManager* overlay = Overlay();
    // Without an attached overlay this is false and the three rows stay.
    const bool single = overlay && overlay->IsAttached() &&
                        !(overlay->Params().m_nFlags & xformsteps::kFlagSeparateScales);
    if (single) {
        for (uint32_t id : {uint32_t(kScaleY), uint32_t(kScaleYLabel), uint32_t(kScaleYUnit)})
            if (CWidget* w = content->FindByID(id))
                (void)w->SetVisibility(0, 0);
        if (auto* label = dynamic_cast<CTxWidget*>(content->FindByID(kScaleXLabel)))
            label->SetText(AppString(kStrSingleScale), 0, 0);
        // Rotation moves up into the second row, 34 units down the page, where the hidden Y scale
        // was.
        for (uint32_t id : {uint32_t(kRotation), uint32_t(kRotationLabel), uint32_t(kRotationUnit)})
            MoveTo(*content, id, kRowStep);
        CPV3TextEdit* scale = Field(kScaleX);
        CPV3TextEdit* rotation = Field(kRotation);
        // The links must skip the hidden Y field, or moving from scale to rotation would lead to a
        // field that cannot be seen.
        if (scale && rotation) {
            scale->m_pNextEdit = rotation;
            rotation->m_pPrevEdit = scale;
        }
    }
    // One row fewer puts the step area at 10 + 2 * 34 = 78 in place of 112.
    const float areaTop = kTop + (single ? 2 : 3) * kRowStep;
    MoveTo(*content, kStepArea, areaTop);
    float groupTop = 0;
    const std::pair<int32_t, uint32_t> groups[] = {{m_Setup.m_fGroupA, kGroupA}, {m_Setup.m_fGroupB, kGroupB}};
    for (const auto& [shown, id] : groups) {
        if (CWidget* w = content->FindByID(id); w && !shown)
            (void)w->SetVisibility(0, 0);
        if (!shown)
            continue;
        // Shown groups are stacked from the top of the area, so a group left out leaves no gap.
        // With three rows and group B alone, B moves to 0 and the pane's height becomes 112 + 50 +
        // 12 = 174.
        MoveTo(*content, id, groupTop);
        groupTop += kGroupHeight;
    }
    (void)SetContentSize(int(kWidth), int(areaTop + groupTop + kMargin), 1, 0);
}

// Rounds to a whole number, so 99.6 is shown as 100. The text can therefore differ from the
// overlay's exact value, which is why FieldKey compares texts and not numbers.
gCString CPV5TransformPane::FieldText(float value)
{
    gCString text;
    text.CopyStringUtf8(std::to_string(RoundToInt(value)));
    return text;
}

// Reads the number at the start and ignores what follows, so "50%" gives 50. Text that does not
// start with a number, empty text included, gives 0.
float CPV5TransformPane::NumberOf(const gCString& text)
{
    const std::string utf8 = text.Utf8();
    const char* at = utf8.c_str();
    char* end = nullptr;
    const float value = std::strtof(at, &end);
    return end == at ? 0.0f : value;
}

// Shows the given parameters, or the attached overlay's own when params is null; with neither, the
// fields keep their text. It replaces whatever is being typed, which FieldKey has to allow for.
int CPV5TransformPane::UpdateLinearValues(const CXFormParams* params, int redraw)
{
    CXFormOverlayManager* overlay = Overlay();
    if (!params && overlay && overlay->IsAttached())
        params = &overlay->Params();
    if (!params)
        return kErrNone;
    // Rotation is kept in turns: 0.25 gives 90 degrees. Rounding can reach a full turn, as 0.999 *
    // 360 = 359.64 becomes 360, and that is shown as 0.
    const int32_t degrees = RoundToInt(params->m_rRotation * 360.0f);
    const std::pair<uint32_t, float> shown[] = {{kScaleX, params->m_rScaleX * 100.0f},
                                                {kScaleY, params->m_rScaleY * 100.0f},
                                                {kRotation, float(degrees == 360 ? 0 : degrees)}};
    for (const auto& [id, value] : shown)
        if (CPV3TextEdit* field = Field(id); field && field->TextEdit())
            (void)field->TextEdit()->SetText(FieldText(value), 0, redraw);
    return kErrNone;
}

// Turns the field's text into the overlay's units: 150 percent becomes a scale of 1.5, and 90
// degrees a rotation of 0.25 turns. The fields are then filled again from the overlay, so they
// show the value it holds and not simply what was typed.
int CPV5TransformPane::ApplyField(uint32_t field)
{
    CXFormOverlayManager* overlay = Overlay();
    CPV3TextEdit* edit = Field(field);
    if (!overlay || !overlay->IsAttached() || !edit)
        return kErrNone;
    const float value = NumberOf(edit->String());
    const CXFormParams& p = overlay->Params();
    int rc = kErrNone;
    switch (field) {
    // A scale step sets both axes, so the axis that was not edited is passed with its present
    // value.
    case kScaleX: rc = xformsteps::Scale(*overlay, gCRPoint{value / 100.0f, p.m_rScaleY}, 0); break;
    case kScaleY: rc = xformsteps::Scale(*overlay, gCRPoint{p.m_rScaleX, value / 100.0f}, 0); break;
    case kRotation: rc = xformsteps::Rotate(*overlay, value / 360.0f, 0); break;
    default: break;
    }
    (void)UpdateLinearValues(nullptr, 1);
    return rc;
}

// Return applies what was typed; with nothing new typed it goes on to the
// pane, which takes it for OK. Tab applies before the next field opens.
int CPV5TransformPane::FieldKey(CPV3Control* field, uint32_t key)
{
    const auto id = field ? uint32_t(field->ControlID()) : 0;
    CPV3TextEdit* edit = Field(id);
    CXFormOverlayManager* overlay = Overlay();
    if (!edit || !overlay || !overlay->IsAttached())
        return kErrNone;
    // The number is applied but the key is reported as not handled, so that Tab still goes on to
    // change fields.
    if (key == CPV3TextEdit::kKeyTab) {
        (void)ApplyField(id);
        return kErrNone;
    }
    if (key != kKeyReturn && key != kKeyEnter)
        return kErrNone;
    // To learn whether the text is new, the fields are refilled from the overlay and the result is
    // compared with what was typed. With the overlay at 100 percent, a typed "150" differs from
    // the refilled "100" and is applied; a "100" matches, and Return goes on to the pane.
    const gCString typed = edit->String();
    (void)UpdateLinearValues(nullptr, 0);
    if (typed == edit->String())
        return kErrNone;
    // The refill has wiped the typed text, and ApplyField reads the number from the field, so the
    // text must be put back first.
    if (edit->TextEdit())
        (void)edit->TextEdit()->SetText(typed, 0, 0);
    (void)ApplyField(id);
    return kErrHandled;
}

// The size argument carries a value that depends on the id: a flag that is 1 for OK, a pointer to
// the overlay's parameters, or a key code with its field in data.
int CPV5TransformPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case kDataOverlayEnded:
        (void)CloseModalPane(size == 1 ? kResultOK : kResultCancel);
        return kErrHandled;
    case kDataOverlayChanged:
        return UpdateLinearValues(reinterpret_cast<const CXFormParams*>(intptr_t(size)), 1);
    case CPV2Control::kDataKey:
        return FieldKey(static_cast<CPV3Control*>(const_cast<void*>(data)), uint32_t(size));
    default:
        return kErrNone;
    }
}

int CPV5TransformPane::LocalCloseModalPane(int result)
{
    // Kept for HideAnimationComplete, which runs later and needs to know how the pane was closed.
    m_nClosing = result;
    return kErrNone;
}

// Ends the transform after the pane has gone from view. Any result other than OK is sent as 0; the
// notice that the layers changed follows in both cases, after the end so that listeners see the
// finished state.
int CPV5TransformPane::HideAnimationComplete()
{
    (void)gCCmdTarget::SetBackboneData(kDataEndTransform, this, m_nClosing == kResultOK ? 1 : 0);
    (void)gCCmdTarget::SetUIData(kDataLayersChanged, nullptr, 1);
    return kErrNone;
}

// Sends the overlay's step number, not the button's id, and then reads the fields back, since a
// turn changes the rotation they show.
int CPV5TransformPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    const SStepButton* step = StepOf(control ? uint32_t(control->ControlID()) : 0);
    if (!step)
        return kErrNone;
    (void)gCCmdTarget::SetBackboneData(kDataStep, nullptr, step->nStep);
    return UpdateLinearValues(nullptr, 1);
}

// The pane holds the window's input while it is up; a press outside it that
// lands on the overlay's handles or outline drags them (the right button:
// opens the overlay's menu), and a pinch over the view transforms the
// object, as they would without the pane. Other presses stay the pane's,
// which ignores them.
int CPV5TransformPane::LocalRootMessage(void*, CWidget*, uint32_t id, void* data, uint64_t value)
{
    // Presses and gestures are taken by CXFormOverlay itself, so another kind of manager gives
    // null here and the message stays with the pane.
    auto* overlay = dynamic_cast<CXFormOverlay*>(Overlay());
    const bool press = id == kMsgPressOutsideLeft || id == kMsgPressOutsideRight;
    if ((!press && id != CBackdrop::kMsgGestureOutside) || !overlay || !data || !value || !m_pRoot)
        return kErrNone;
    // The same value argument points to a plain point for a press and to a gesture record for a
    // pinch, so the message id must be settled before the pointer is read.
    const auto* gesture = press ? nullptr : reinterpret_cast<const CBackdrop::SGestureOutside*>(uintptr_t(value));
    // The point comes in the pixels of the pane's frame.
    gCPoint desktop = gesture ? gesture->point : *reinterpret_cast<const gCPoint*>(uintptr_t(value));
    (m_pRoot->Parent() ? m_pRoot->Parent() : m_pRoot)->LocalToDesktop(desktop);
    CWidget* taker = nullptr;
    const auto* window = static_cast<const CBackdrop*>(data);
    int rc = kErrNone;
    if (gesture)
        rc = overlay->PassedGesture(window, desktop, gesture->data, gesture->state, taker);
    else if (id == kMsgPressOutsideLeft)
        rc = overlay->PassedPress(window, desktop, taker);
    else
        rc = overlay->PassedRightPress(window, desktop, taker);
    // A code from the overlay goes first. Otherwise a widget set in taker means that the overlay
    // took the input, reported as kErrCompleted; with none set, kErrNone leaves the press to the
    // pane.
    return rc ? rc : taker ? int(kErrCompleted) : int(kErrNone);
}

// The pane holds the keyboard while it is up; the overlay's own keys go on
// to it as they would from the canvas. Return and Escape stay the pane's
// (OK and Cancel), and a field being edited has its keys first.
int CPV5TransformPane::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    // Keys outside the table return kErrNone and so stay with the pane. A listed key counts as
    // handled even when the overlay returns no code for it.
    auto* overlay = dynamic_cast<CXFormOverlay*>(Overlay());
    if (!overlay || std::find(std::begin(kOverlayKeys), std::end(kOverlayKeys), key) == std::end(kOverlayKeys))
        return kErrNone;
    CWidget* taker = nullptr;
    const int rc = overlay->KeyDown(key, taker);
    return rc ? rc : int(kErrHandled);
}

// Hands the pane's new colour on to the overlay, so that a change of style reaches the handles
// drawn outside the pane too.
int CPV5TransformPane::LocalUpdatePanelStyle(CPixel colour)
{
    if (auto* overlay = dynamic_cast<CXFormOverlay*>(Overlay()))
        overlay->SetInterfaceColour(colour);
    return kErrNone;
}
