/*
 * Builds, places and closes one note box. LocalSetup copies the record whose address it gets and
 * lays the box out from the measured height of its text. PrepareForShow then picks the tail's
 * picture and works out where the pane must stand for the tail to meet its canvas point, and
 * LocalGetDefaultPositionForPane hands that place to the positioner. A dismissal, a click and a
 * key all close through Hide, after which DoPostHideOperations lets a waiting script go on.
 */
#include "script/CPV3BubbleAnnotationPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CTabletPoint.h"
#include "framework/DesktopRects.h"
#include "framework/gCCmdTarget.h"
#include "script/CNoteBoxPlacement.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The layout, in interface units.
constexpr float kMargin = 15, kTextInset = 10, kTextSize = 14, kHintHeight = 18, kTailSide = 20;
constexpr float kDefaultWidth = 240, kMaxHeight = 2000;
constexpr uint32_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr int kDataAllPanesDeleted = int(0xFF0010FD);

} // namespace

CPV3BubbleAnnotationPane::CPV3BubbleAnnotationPane()
{
    m_nPanelID = kPanelID;
    m_fHasTitlebar = 0;
    m_fCloseButton = 0;
    m_fTitlebarDrag = 0;
    m_fAnimate = 0;
    m_fCanDock = 0;
    // One pane serves one note: m_fResumed is never cleared again, so a pane shown a second time
    // would not resume its script.
    m_fDestroyOnHide = 1;
}

CPV3BubbleAnnotationPane::~CPV3BubbleAnnotationPane() = default;

int CPV3BubbleAnnotationPane::LocalSetup(int64_t value)
{
    const auto* record = reinterpret_cast<const CPV3BubbleAnnotationData*>(intptr_t(value));
    if (!record || !Content())
        return kErrCreateObject;
    // Copied by value, so the caller's record need not outlive this call. The manager in it stays
    // a bare pointer, which DoPostHideOperations compares with the active script before using.
    m_Data = *record;
    // A width below 1 counts as not given. The default of 240 leaves 220 for the text and makes
    // the pane 270 wide with its margins.
    const float width = m_Data.m_rWidth >= 1 ? std::round(m_Data.m_rWidth) : kDefaultWidth;
    const float textWidth = width - 2 * kTextInset;
    // The height of 40 only stands in until the text has been measured; the real one is set
    // further down.
    CRoRectWidget* box = PlaceRoundedBox(Content(), kBox, kMargin, kMargin, width, 40, 8, CPixel(0xFFFFFDE8), 0xFF8C8C8C);
    if (!box)
        return kErrCreateObject;
    m_pText = PlaceTextLabel(box, kText, m_Data.m_sText, kTextInset, kTextInset, textWidth, kTextSize + 6, kTextSize, 1);
    if (!m_pText)
        return kErrCreateObject;
    // Presses on the text are presses on the box.
    m_pText->SetActive(0);
    // The text is measured in scaled pixels and the result brought back to interface units: at
    // scale 2, a text width of 220 is measured as 440, and a height of 120 comes back as 60. The
    // lower limit keeps the division away from zero.
    const float scale = std::max(m_pText->UIScale(), 0.01f);
    float textHeight = float(m_pText->CalcUITextHeight(m_Data.m_sText, int(textWidth * scale))) / scale;
    textHeight = std::clamp(textHeight, kTextSize + 6, kMaxHeight);
    // The recorded height includes both insets and can only enlarge the text area: 100 asks for at
    // least 80, and longer text still gets the room it needs.
    if (m_Data.m_rHeight >= 1)
        textHeight = std::max(textHeight, std::round(m_Data.m_rHeight) - 2 * kTextInset);
    m_pText->Positioner().m_rHeight = textHeight;
    m_pText->RecalcSizePosition(0);
    float boxHeight = textHeight + 2 * kTextInset;
    if (m_Data.m_fWait) {
        // The hint starts 4 units up in the bottom inset. With a text height of 60 the box is 80
        // high, the hint runs from 76 to 94, and the box grows to 98.
        CTxWidget* hint = PlaceTextLabel(box, kHint, AppString(kHint), kTextInset, boxHeight - 4, textWidth, kHintHeight, 11);
        if (hint) {
            hint->SetActive(0);
            hint->SetClientColour(CPixel(0xFF707070), 0);
        }
        boxHeight += kHintHeight;
    }
    // The control takes the box's own ID, which LocalButtonClicked tests for. A box that neither
    // waits nor has a close button gets no control, so it closes through Dismiss.
    if (m_Data.m_fWait || m_Data.m_fCloseButton)
        if (!AddBorderlessButton(Pressable(box), int32_t(kBox), 0, 0, -1))
            return kErrCreateObject;
    box->Positioner().m_rHeight = boxHeight;
    box->RecalcSizePosition(0);
    // The tail over the box's edge, its picture chosen by where it stands.
    CWidget* tail = PlaceWidget<CWidget>(Content(), kTail, 0, 0, kTailSide, kTailSide);
    auto* picture = tail ? PlaceWidget<CImWidget>(tail, kTailImage, 0, 0, kTailSide, kTailSide) : nullptr;
    if (!picture)
        return kErrCreateObject;
    picture->SetActive(0);
    if (gCImageList* tails = gCImageList::CreateSharedFromRes(kTailImages, nullptr, nullptr, picture->UIScale()))
        picture->SetImageList(tails);
    return SetContentSize(int(width + 2 * kMargin), int(boxHeight + 2 * kMargin), 0, 0);
}

bool CPV3BubbleAnnotationPane::TipOnDesktop(gCPoint& tip) const
{
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    CWidget* view = canvas ? canvas->CanvasWidget() : nullptr;
    if (!view)
        return false;
    CTabletPoint point;
    point.x = m_Data.m_rX;
    point.y = m_Data.m_rY;
    // Takes the canvas point into the view's own coordinates, which LocalToDesktop then needs as
    // its input.
    canvas->UnTranslate(point);
    tip = {int32_t(std::lround(point.x)), int32_t(std::lround(point.y))};
    view->LocalToDesktop(tip);
    return true;
}

int CPV3BubbleAnnotationPane::PrepareForShow(int, int, int64_t)
{
    CWidget* box = Content() ? Content()->FindByID(kBox) : nullptr;
    CWidget* tail = Content() ? Content()->FindByID(kTail) : nullptr;
    if (!box || !tail || !Root())
        return kErrCreateObject;
    // Side and position are limited here because they come straight from the record and choose
    // both the picture and the geometry below.
    const int32_t side = std::clamp(m_Data.m_nSide, 0, 3);
    const float t = std::clamp(m_Data.m_rTailPosition, 0.0f, 1.0f);
    const gCRect boxRect{int32_t(box->Positioner().m_rX), int32_t(box->Positioner().m_rY),
                         int32_t(box->Positioner().m_rX) + box->UIWidth(), int32_t(box->Positioner().m_rY) + box->UIHeight()};
    const gCPoint pane{Content()->UIWidth(), Content()->UIHeight()};
    const gCPoint tailSize{tail->UIWidth(), tail->UIHeight()};
    const int32_t image = NoteBoxPlacement::TailImage(side, t);
    if (auto* picture = dynamic_cast<CImWidget*>(tail->FindByID(kTailImage)))
        picture->SetImage(image, 0, 0);
    // The tail stands inside the pane's margin, by its side of the box.
    gCPoint at = NoteBoxPlacement::TailPosition(side, t, image, boxRect, tailSize, pane);
    // Half the margin is 7 by whole-number division. The clamp keeps the whole tail within the
    // pane's content.
    at.x = std::clamp(at.x + int32_t(kMargin) / 2, 0, pane.x - tailSize.x);
    at.y = std::clamp(at.y + int32_t(kMargin) / 2, 0, pane.y - tailSize.y);
    tail->Positioner().m_rX = float(at.x);
    tail->Positioner().m_rY = float(at.y);
    tail->RecalcSizePosition(0);
    // Cleared before the tip is looked up, so that a failed lookup leaves no earlier place for
    // LocalGetDefaultPositionForPane to use.
    m_fPlaced = 0;
    gCPoint tip;
    if (!TipOnDesktop(tip))
        return kErrNone; // no painting: the pane keeps its default place
    const gCPoint origin = NoteBoxPlacement::PaneOrigin(tip, side, t, boxRect, pane);
    gCRect desktop;
    gDesktopRectForPoint(desktop, tip, 0);
    const gCPoint kept = NoteBoxPlacement::KeepOnDesktop(origin, {Root()->UIWidth(), Root()->UIHeight()}, desktop);
    m_ptPlace = kept;
    m_fPlaced = 1;
    return kErrNone;
}

int CPV3BubbleAnnotationPane::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    if (!m_fPlaced)
        return kErrNone;
    positioner->m_fCentre = 0;
    positioner->m_nX = m_ptPlace.x;
    positioner->m_nY = m_ptPlace.y;
    positioner->m_nArea = CPV5PanePositioner::kAreaDesktop;
    positioner->m_nAlign = 0;
    return kErrHandled;
}

bool CPV3BubbleAnnotationPane::Dismiss(int32_t id)
{
    if (id != -1 && id != m_Data.m_nID)
        return false;
    Hide(0, 1, 0);
    return true;
}

int CPV3BubbleAnnotationPane::ProcessLocalData(int id, const void*, int64_t size, int)
{
    // The note's ID travels in the size argument; the data pointer is not used.
    if (id == kDataDismiss)
        Dismiss(int32_t(size));
    else if (id == kDataAllPanesDeleted)
        static_cast<CUIPanel&>(*this).DeleteContents();
    return kErrNone;
}

int CPV3BubbleAnnotationPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kBox))
        return kErrNone;
    Hide(0, 1, 0);
    return kErrHandled;
}

int CPV3BubbleAnnotationPane::LocalRootKey(void*, CWidget* widget, CWidget*& taker, uint32_t key)
{
    // A box that does not wait leaves these keys alone, so they can still serve the rest of the
    // interface.
    if (!m_Data.m_fWait || (key != kKeyEnter && key != kKeyReturn && key != kKeyEscape))
        return kErrNone;
    taker = widget;
    Hide(0, 1, 0);
    return kErrCompleted;
}

int CPV3BubbleAnnotationPane::DoPostHideOperations(int64_t)
{
    // A waiting box lets its script go on once, whichever way it closed.
    CScriptManager* manager = m_Data.m_pManager;
    // The stored pointer is only compared until it proves to be the active script, so a script
    // that has since been replaced is neither touched nor resumed.
    if (m_Data.m_fWait && !m_fResumed && manager && manager == CScriptManager::Active())
        manager->ReturnFromInput(1);
    m_fResumed = 1;
    return kErrNone;
}
