/*
 * Runs the modal editor in which a note's text, width and tail are set, and hands the result to
 * the script manager when it closes. LocalSetup builds the widgets and sets the first layout; key
 * presses and drags then change the text height, width or tail place, and Resized or PlaceTail
 * brings the widgets into line. The shared state is the width, text height, tail corner and side,
 * from which sizes and positions are derived. A negative side means that no tail is placed. After
 * hiding, an accepted note is recorded before a paused recording may be resumed.
 */
#include "script/CPV3BubbleAnnotationEditor.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "framework/gCCmdTarget.h"
#include "script/BubbleEditorGeometry.h"
#include "script/CNoteBoxPlacement.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CScriptManager.h"
#include "text/CRichTextWidget.h"
#include "ui/CModalScope.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace geometry = BubbleEditorGeometry;

namespace {

// The layout, in interface units: the box stands kBoxInset in from the
// root's edges (the tail handle runs in that margin), the text kTextInset
// in from the box's sides.
constexpr float kBoxInset = 40, kTextInset = 20, kTextTop = 10, kFontSize = 14, kHintHeight = 18;
constexpr float kGripWidth = 12, kGripHeight = 30, kButtonWidth = 70, kButtonHeight = 24, kButtonGap = 6;
constexpr float kTailImageSide = 20;
constexpr uint32_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
const CPixel kNoteColour{0xFFFFFDE8}, kHandleColour{0xFFFFC832}, kGripColour{0xFFB0B0B0};
constexpr uint32_t kBorderColour = 0xFF8C8C8C;

void Place(CWidget* widget, float x, float y, float w, float h)
{
    // Optional widgets can be passed straight from Find, since a null one is skipped.
    if (!widget)
        return;
    CWidget::SPositioner& at = widget->Positioner();
    at.m_rX = x, at.m_rY = y, at.m_rWidth = w, at.m_rHeight = h;
    widget->RecalcSizePosition(0);
}

} // namespace

CPV3BubbleAnnotationEditor::CPV3BubbleAnnotationEditor()
    : m_nWidth(geometry::kDefaultWidth), m_nTextHeight(geometry::kMinTextHeight)
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fModal = 1;
    m_fCanDock = 0;
    m_fAnimate = 0;
    m_fDestroyOnHide = 1;
}

CPV3BubbleAnnotationEditor::~CPV3BubbleAnnotationEditor() = default;

CWidget* CPV3BubbleAnnotationEditor::Find(uint32_t id) const
{
    return Content() ? Content()->FindByID(id) : nullptr;
}

int CPV3BubbleAnnotationEditor::LocalSetup(int64_t value)
{
    // The value carries a pointer to the setup, which is copied so that the editor does not depend
    // on the caller's object later.
    const auto* setup = reinterpret_cast<const CPV3BubbleEditorSetup*>(intptr_t(value));
    if (!setup)
        return kErrBadParam;
    m_Setup = *setup;
    if (const int rc = BuildWidgets())
        return rc;
    // The order matters: measuring needs the edit widget from BuildWidgets, and the root size used
    // for the tail needs the measured height.
    m_nTextHeight = FittedTextHeight();
    Layout(0);
    const gCPoint root = RootSize();
    // Without its handle the note keeps the default tail.
    if (Find(kTailHandle))
        (void)geometry::SnapTail(geometry::RestingPlace(root), root, m_ptTail, m_nSide);
    PlaceTail();
    PlaceButtons();
    return kErrNone;
}

int CPV3BubbleAnnotationEditor::BuildWidgets()
{
    // Root and box get a size of 1 x 1 here; Layout gives them the real one. A failed root makes
    // box and buttons null too, so one check covers all three.
    CWidget* root = Content() ? PlaceWidget<CWidget>(Content(), kRoot, 0, 0, 1, 1) : nullptr;
    CRoRectWidget* box = root ? PlaceRoundedBox(root, kBox, kBoxInset, kBoxInset, 1, 1, 8, kNoteColour, kBorderColour)
                              : nullptr;
    CWidget* buttons = root ? PlaceWidget<CWidget>(root, kButtons, 0, 0, 2 * kButtonWidth + kButtonGap, kButtonHeight)
                            : nullptr;
    if (!box || !buttons)
        return kErrCreateObject;
    const struct {
        uint32_t id;
        uint32_t caption;
        float x;
    } pushes[] = {{kCancel, kStrAltCancel, 0}, {kConfirm, kStrAltOK, kButtonWidth + kButtonGap}};
    for (const auto& push : pushes) {
        // The two push buttons are required, and a failure ends the setup. The results for the
        // grips, tail picture and handle below are not checked.
        CWidget* widget = PlaceButton(buttons, push.id, push.x, 0, kButtonWidth, kButtonHeight, 6, CPixel(0xFFE8E8E8));
        if (!widget || !AddPushButton(widget, int32_t(push.id), int64_t(push.caption), 1, -1))
            return kErrCreateObject;
    }
    for (uint32_t grip : {kLeftGrip, kRightGrip})
        AddBorderlessButton(Pressable(PlaceRoundedBox(root, grip, 0, 0, kGripWidth, kGripHeight, 4, kGripColour)),
                            int32_t(grip), 0, 1, -1);
    if (auto* tail = PlaceWidget<CImWidget>(root, kTailImage, 0, 0, kTailImageSide, kTailImageSide)) {
        tail->SetActive(0);
        if (gCImageList* tails = gCImageList::CreateSharedFromRes(CPV3BubbleAnnotationPane::kTailImages, nullptr,
                                                                  nullptr, tail->UIScale()))
            tail->SetImageList(tails);
    }
    CRoRectWidget* handle = PlaceRoundedBox(root, kTailHandle, 0, 0, geometry::kHandleSide, geometry::kHandleSide,
                                            geometry::kHandleSide / 2.0f, kHandleColour, kBorderColour);
    AddBorderlessButton(Pressable(handle), int32_t(kTailHandle), 0, 1, -1);
    if (m_Setup.m_fWait) {
        CTxWidget* hint = PlaceTextLabel(box, kHint, AppString(kHint), kTextInset, 0, 1, kHintHeight, 11);
        if (hint)
            hint->SetClientColour(CPixel(0xFF707070), 0);
        // The hint is a button too, and a click on it confirms the note just as the OK button
        // does.
        AddBorderlessButton(Pressable(hint), int32_t(kHint), 0, 0, -1);
    }
    return AddEditor(box);
}

int CPV3BubbleAnnotationEditor::AddEditor(CWidget* box)
{
    auto edit = std::make_unique<CRichTextWidget>();
    edit->SetResourceID(kText);
    edit->SetUIScale(box->UIScale(), 0);
    edit->SetVisibility(1, 0);
    edit->SetDefaultFontProperty(CRichTextFont{TextOf(u"PV3_BaseFont")}, 0);
    edit->SetDefaultFontSize(kFontSize, 0);
    edit->SetUseShadow(0, 0);
    edit->SetBorders(gCRRect{4, 4, 4, 4}, 0);
    edit->SetSelectionBackgroundColour(CPixel(0xFFB8D8FF), 0);
    edit->SetDefaultTextColour(CPixel(0xFF000000), 0);
    edit->EnableEvent(CWidget::kEventKey | CWidget::kEventLeftButton, 1);
    // Until AddChild succeeds the unique_ptr owns the widget and frees it on failure; only then is
    // it released and m_pEdit set.
    if (box->AddChild(edit.get(), 0) != kErrNone)
        return kErrCreateObject;
    m_pEdit = edit.release();
    Place(m_pEdit, kTextInset, kTextTop, float(m_nWidth - geometry::kTextMargin), float(m_nTextHeight));
    return kErrNone;
}

int32_t CPV3BubbleAnnotationEditor::FittedTextHeight()
{
    if (!m_pEdit)
        return geometry::kMinTextHeight;
    // The text is measured at the width it is laid out in, so the height follows its line breaks.
    const gCPoint area = m_pEdit->CalcUITextArea(m_nWidth - geometry::kTextMargin);
    return std::clamp(area.y, geometry::kMinTextHeight, geometry::kMaxTextHeight);
}

void CPV3BubbleAnnotationEditor::Layout(int redraw)
{
    // At the default width of 320 the box is 240 wide and the text 200. With a text height of 28
    // and no hint, the root is 128 high and the box 48, which leaves 10 above and below the text.
    const float w = float(m_nWidth), h = float(RootSize().y);
    Place(Find(kRoot), 0, 0, w, h);
    Place(Find(kBox), kBoxInset, kBoxInset, w - 2 * kBoxInset, h - 2 * kBoxInset);
    Place(m_pEdit, kTextInset, kTextTop, w - geometry::kTextMargin, float(m_nTextHeight));
    // For a text height of 28 the hint starts at 40 and ends at 58, inside a box that is 70 high
    // when waiting.
    Place(Find(kHint), kTextInset, kTextTop + float(m_nTextHeight) + 2, w - geometry::kTextMargin, kHintHeight);
    // Each grip is centred on a side edge of the box: the left one spans 34..46 around the edge at
    // 40.
    Place(Find(kLeftGrip), kBoxInset - kGripWidth / 2, h / 2 - kGripHeight / 2, kGripWidth, kGripHeight);
    Place(Find(kRightGrip), w - kBoxInset - kGripWidth / 2, h / 2 - kGripHeight / 2, kGripWidth, kGripHeight);
    (void)SetContentSize(int(w), int(h), redraw, 0);
}

void CPV3BubbleAnnotationEditor::PlaceTail()
{
    CWidget* handle = Find(kTailHandle);
    CWidget* tail = Find(kTailImage);
    if (!handle || m_nSide < 0)
        return;
    Place(handle, float(m_ptTail.x), float(m_ptTail.y), geometry::kHandleSide, geometry::kHandleSide);
    // The tail joins the box's edge where the handle stands beside it.
    const float half = kTailImageSide / 2, centreX = float(m_ptTail.x) + geometry::kHandleSide / 2.0f,
                centreY = float(m_ptTail.y) + geometry::kHandleSide / 2.0f;
    const float w = float(m_nWidth), h = float(RootSize().y);
    // The note box's picture for the half of the side the handle stands in.
    const float along = m_nSide == 0 || m_nSide == 2 ? (w > 0 ? centreX / w : 0) : (h > 0 ? centreY / h : 0);
    if (auto* picture = dynamic_cast<CImWidget*>(tail))
        picture->SetImage(NoteBoxPlacement::TailImage(m_nSide, along), 0, 0);
    // The picture is centred on the box's edge, so at the top it spans 30..50 across the edge at
    // 40.
    switch (m_nSide) {
    case 0: Place(tail, centreX - half, kBoxInset - half, kTailImageSide, kTailImageSide); break;
    case 1: Place(tail, kBoxInset - half, centreY - half, kTailImageSide, kTailImageSide); break;
    case 2: Place(tail, centreX - half, h - kBoxInset - half, kTailImageSide, kTailImageSide); break;
    default: Place(tail, w - kBoxInset - half, centreY - half, kTailImageSide, kTailImageSide); break;
    }
}

void CPV3BubbleAnnotationEditor::PlaceButtons()
{
    // In the margin below the box, or above it while the tail stands below.
    const float w = float(m_nWidth), h = float(RootSize().y);
    const float groupWidth = 2 * kButtonWidth + kButtonGap;
    // Both places centre the 24-unit buttons in the 40-unit margin: y is 8 at the top, or h - 32
    // at the bottom, with 8 units free on either side.
    const float y = m_nSide == 2 ? (kBoxInset - kButtonHeight) / 2 : h - (kBoxInset + kButtonHeight) / 2;
    // The group is 146 wide and ends flush with the box's right edge.
    Place(Find(kButtons), w - kBoxInset - groupWidth, y, groupWidth, kButtonHeight);
}

void CPV3BubbleAnnotationEditor::RefitText()
{
    const int32_t height = FittedTextHeight();
    // Most of the layout work is spared while typing leaves the height unchanged.
    if (height == m_nTextHeight)
        return;
    m_nTextHeight = height;
    Resized();
}

gCPoint CPV3BubbleAnnotationEditor::RootSize() const
{
    // The size is derived on each call, so whoever changes the width or text height must call
    // Resized to move the widgets along.
    return {m_nWidth, geometry::HeightForText(m_nTextHeight, m_Setup.m_fWait)};
}

void CPV3BubbleAnnotationEditor::Resized()
{
    // This comes first because it may move the tail to the bottom, and both PlaceTail and
    // PlaceButtons read the side.
    if (m_nSide >= 0)
        (void)geometry::FollowResize(RootSize(), m_ptTail, m_nSide);
    Layout(0);
    PlaceTail();
    PlaceButtons();
    if (Root())
        Root()->InvalidateTotal(1);
}

bool CPV3BubbleAnnotationEditor::MoveTail(gCPoint wanted)
{
    const gCPoint root = RootSize();
    // A refused position leaves the tail where it last stood, so a drag across the box's inside or
    // a corner does not lose it.
    if (m_nSide < 0 || !geometry::SnapTail(wanted, root, m_ptTail, m_nSide))
        return false;
    PlaceTail();
    if (Root())
        Root()->InvalidateTotal(1);
    return true;
}

void CPV3BubbleAnnotationEditor::DragGrip(int32_t dx)
{
    // The width is set before the text is measured, because a new width can change the line breaks
    // and so the height.
    m_nWidth = geometry::WidthAfterGripDrag(m_nWidth, dx);
    m_nTextHeight = FittedTextHeight();
    Resized();
}

gCPoint CPV3BubbleAnnotationEditor::PointerInRoot() const
{
    CWidget* root = Find(kRoot);
    CAppBase* app = CAppBase::m_pApp;
    if (!root || !app)
        return {0, 0};
    // The pointer goes from desktop to root pixels and is then divided by the scale to give
    // interface units. The floor of 0.01 keeps a zero scale from dividing.
    gCPoint at = app->EventCursorLoc();
    root->DesktopToLocal(at);
    const float scale = std::max(root->UIScale(), 0.01f);
    return {int32_t(std::lround(float(at.x) / scale)), int32_t(std::lround(float(at.y) / scale))};
}

int CPV3BubbleAnnotationEditor::DragTail(CWidget* handle)
{
    const gCPoint pressed = PointerInRoot();
    // Remembers where in the handle it was gripped: pressed at (250, 120) with the corner at (240,
    // 110), the grab is (10, 10). Without it the handle's corner would jump to the pointer.
    const gCPoint grab{pressed.x - m_ptTail.x, pressed.y - m_ptTail.y};
    (void)TrackLeftButton(handle, ETrackPump::kHeartbeat, [&] {
        const gCPoint now = PointerInRoot();
        (void)MoveTail({now.x - grab.x, now.y - grab.y});
    });
    // The buttons change sides only after tracking has returned, not during the drag.
    PlaceButtons();
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrHandled;
}

int CPV3BubbleAnnotationEditor::DragWidth(CWidget* grip, int outwardSign)
{
    // The root moves under the pointer as it widens: the pointer is read on
    // the desktop, where it does not.
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrHandled;
    const float scale = std::max(grip->UIScale(), 0.01f);
    const auto pointerX = [&] { return int32_t(std::lround(float(app->EventCursorLoc().x) / scale)); };
    int32_t last = pointerX();
    (void)TrackLeftButton(grip, ETrackPump::kHeartbeat, [&] {
        const int32_t now = pointerX();
        // The callback can run without any pointer movement; leaving here avoids a needless
        // measure and layout.
        if (now == last)
            return;
        // Only the step since the last change is passed on, as DragGrip adds to the current width.
        // On the left grip a move of -5 times -1 is 5 outwards, which widens the root by 10.
        DragGrip((now - last) * outwardSign);
        last = now;
    });
    if (m_pEdit)
        m_pEdit->SetFocus(1);
    return kErrHandled;
}

int CPV3BubbleAnnotationEditor::PrepareForShow(int, int, int64_t)
{
    if (!m_pEdit)
        return kErrCreateObject;
    (void)m_pEdit->SetText(AppString(kStrDefaultText), 0);
    // The default text has just replaced what LocalSetup measured, so the height is fitted again
    // before the editor shows.
    RefitText();
    return kErrNone;
}

int CPV3BubbleAnnotationEditor::DoPostShowOperations()
{
    if (m_pEdit) {
        m_pEdit->SetFocus(1);
        m_pEdit->SelectText(1);
    }
    return kErrNone;
}

int CPV3BubbleAnnotationEditor::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    // A missing control or widget becomes 0 and takes the default branch. The grips pass the sign
    // that makes their outward direction positive.
    switch (control && widget ? uint32_t(control->ControlID()) : 0u) {
    case kTailHandle: return DragTail(widget);
    case kLeftGrip: return DragWidth(widget, -1);
    case kRightGrip: return DragWidth(widget, 1);
    default: return kErrNone;
    }
}

int CPV3BubbleAnnotationEditor::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kConfirm:
    case kHint: (void)CloseModalPane(kResultOK); return kErrHandled;
    case kCancel: (void)CloseModalPane(kResultCancel); return kErrHandled;
    default: return kErrNone;
    }
}

int CPV3BubbleAnnotationEditor::LocalRootKey(void*, CWidget*, CWidget*& taker, uint32_t key)
{
    if (key == kKeyEnter) {
        (void)CloseModalPane(kResultOK);
        return kErrCompleted;
    }
    // Return and Escape are the pane base's: it closes the editor with Done or Close.
    if (key == kKeyReturn || key == kKeyEscape || !m_pEdit)
        return kErrNone;
    // Keys go to the text even if another widget has the focus, so the focus is brought back
    // first.
    if (CBackdrop* backdrop = m_pEdit->Backdrop(); !backdrop || backdrop->FocusWidget() != m_pEdit)
        m_pEdit->SetFocus(1);
    m_pEdit->KeyDown(taker, key);
    // The key may have added or removed a line, so the height is checked after it is handled.
    RefitText();
    return kErrCompleted;
}

int CPV3BubbleAnnotationEditor::LocalUpdatePanelStyle(CPixel colour)
{
    for (uint32_t grip : {kLeftGrip, kRightGrip})
        if (auto* widget = dynamic_cast<CRoRectWidget*>(Find(grip)))
            widget->SetClientColour(colour, 1, 0);
    return kErrNone;
}

gCRPoint CPV3BubbleAnnotationEditor::TipOnCanvas() const
{
    // Stays null if no canvas is delivered, which leads to the (0, 0) return below.
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    CWidget* view = canvas ? canvas->CanvasWidget() : nullptr;
    CWidget* root = Find(kRoot);
    if (!view || !root)
        return {0, 0};
    gCPoint at;
    if (m_nSide >= 0) {
        // The handle's middle, in the root's pixels, then on the desktop.
        const float scale = root->UIScale();
        const float half = geometry::kHandleSide / 2.0f;
        // The handle's corner is kept in interface units, so its middle is scaled to pixels before
        // the conversion: a corner x of 240 at scale 2 gives (240 + 15) * 2 = 510.
        at = {int32_t(std::lround((float(m_ptTail.x) + half) * scale)),
              int32_t(std::lround((float(m_ptTail.y) + half) * scale))};
        root->LocalToDesktop(at);
        view->DesktopToLocal(at);
    } else {
        // Without a tail the note points at the middle of the canvas view.
        at = {view->Width() / 2, view->Height() / 2};
    }
    CTabletPoint point;
    point.x = float(at.x);
    point.y = float(at.y);
    // Translate rewrites the point in place, from view to canvas coordinates.
    canvas->Translate(point);
    return {point.x, point.y};
}

void CPV3BubbleAnnotationEditor::Record(CScriptManager& manager)
{
    const gCString text = m_pEdit ? m_pEdit->GetSelectedText(1) : gCString();
    const std::u16string units(reinterpret_cast<const char16_t*>(text.Units()), size_t(text.Length()));
    // A note without a placed tail is recorded with the default side and position, so the script
    // gets a valid pair.
    const int32_t side = m_nSide >= 0 ? m_nSide : geometry::kDefaultSide;
    const gCPoint root = RootSize();
    const float position =
        m_nSide >= 0 ? geometry::TailPosition(m_ptTail, m_nSide, root) : geometry::kDefaultTailPosition;
    const gCRPoint tip = TipOnCanvas();
    const CWidget* box = Find(kBox);
    // Stands in for the size if the box cannot be found.
    const gCPoint size = box ? gCPoint{box->UIWidth(), box->UIHeight()} : gCPoint{200, 100};
    if (m_Setup.m_fWait) {
        // A waiting note is shown by the replay only: the recording goes on at once.
        (void)manager.ScriptNoteBox(units, size, tip, side, position, -1);
        return;
    }
    // A new note ID is taken only here; a waiting note is recorded with -1 instead.
    CPV3BubbleAnnotationData note(manager.NextNoteID(), 0, text);
    note.m_fCloseButton = 1;
    note.m_rX = tip.x;
    note.m_rY = tip.y;
    note.m_rWidth = float(size.x);
    note.m_rHeight = float(size.y);
    note.m_nSide = side;
    note.m_rTailPosition = position;
    note.m_pManager = &manager;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // The note is a local object passed by address, so the pointer is valid only until Record
    // returns. The script entry is written only if the panel was shown, and it carries the same ID
    // as that note.
    if (ui && ui->ShowAdditionalPanel(CPV3BubbleAnnotationPane::kPanelID, int64_t(intptr_t(&note))) == kErrNone)
        (void)manager.ScriptNoteBox(units, size, tip, side, position, note.m_nID);
}

int CPV3BubbleAnnotationEditor::DoPostHideOperations(int64_t value)
{
    CScriptManager* manager = CScriptManager::Active();
    if (!manager)
        return kErrNone;
    if (value == kResultOK)
        Record(*manager);
    // Only a pause that was not yet there at setup is lifted; a recording already paused then
    // stays paused. This runs for a cancelled note as well.
    if (m_Setup.m_nState != CScriptManager::eScriptRecordPaused &&
        manager->State() == CScriptManager::eScriptRecordPaused)
        (void)manager->Pause(0);
    return kErrNone;
}
