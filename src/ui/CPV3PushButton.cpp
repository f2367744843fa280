/*
 * Runs a push button on its root widget: set-up hooks up the mouse and heartbeat callbacks and
 * fills in the caption and icon. The static callbacks get the object back through the user pointer
 * and pass control to its members. A left press is announced, followed until the release, and
 * becomes a click or command only if the release is over the button. Each heartbeat steers one
 * time step towards lit or unlit and copies its value to the highlight's opacity, unless a lock
 * state holds it. A button without a highlight has no time step, and the locking methods then do
 * nothing.
 */
#include "ui/CPV3PushButton.h"
#include "app/AppStrings.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/WindowGeometry.h"
#include "raster/CImage8.h"
#include "raster/CLayerMix.h"
#include "raster/gCImageList.h"
#include "text/CTxWidget.h"
#include "ui/CModalScope.h"
#include "ui/CPV5Label.h"
#include "ui/DialogSupport.h"
#include "widgets/CBackdrop.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>
#include <memory>

namespace {

constexpr float kCaptionSize = 14.0f, kCaptionMinimum = 9.0f;
// Below this saturation or lightness a colour counts as grey for the highlight.
constexpr float kGreyLimit = 0.2f;
constexpr CPixel kGreyHighlight{0xFFD0D0D0};

} // namespace

CPV3PushButton::CPV3PushButton() : CPV3Control(kTypePushButton) {}

CPV3PushButton::CPV3PushButton(int32_t type) : CPV3Control(type) {}

CPV3PushButton::~CPV3PushButton() = default;

// Looked up afresh on each call and null when the root, the child or the expected type is missing,
// so callers test the result.
CTxWidget* CPV3PushButton::Caption() const
{
    return m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kCaptionID)) : nullptr;
}

CMaskWidget* CPV3PushButton::Icon() const
{
    return m_pRoot ? dynamic_cast<CMaskWidget*>(m_pRoot->FindByID(kIconID)) : nullptr;
}

int CPV3PushButton::LocalSetup(int64_t data)
{
    m_pRoot->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventHeartbeat, 1);
    m_pRoot->SetButtonDownL(&PressLeft, this);
    // The right button is hooked only when the widget already handles its events; it is not
    // switched on here.
    if (m_pRoot->EventsHandled() & CWidget::kEventRightButton)
        m_pRoot->SetButtonDownR(&PressRight, this);
    // The resource's highlight lies over the widget; a kind of button may
    // have put its own between the widget and its children instead.
    m_pHighlight = dynamic_cast<CWidgetEffectGradient*>(m_pRoot->EffectOver(1));
    if (!m_pHighlight)
        m_pHighlight = dynamic_cast<CWidgetEffectGradient*>(m_pRoot->EffectBetween(1));
    if (m_pHighlight) {
        m_pHighlight->SetOpacity(0, 0);
        // Created only together with a highlight, so a null m_pAnimation tells the other methods
        // that there is nothing to animate.
        m_pAnimation = std::make_unique<CTimeStep>(0.0f, 0.0f, 1.0f, 1.0f, 1);
        // One unit a millisecond, evenly.
        m_pAnimation->m_nCurveType = 0;
        m_pRoot->SetHeartbeat(&Heart, this);
    } else {
        // Without a highlight the heartbeat is still needed for the tooltip.
        m_pRoot->SetHeartbeat(&DefaultTooltipHeart, this);
    }
    SetupCaption(data);
    SetupIcon(data);
    RebuildContents(0);
    return kErrNone;
}

void CPV3PushButton::SetupCaption(int64_t data)
{
    CTxWidget* caption = Caption();
    if (!caption)
        return;
    // A data value of 0 falls back on the widget's own resource number as the string number.
    const gCString text = AppString(uint32_t(data ? data : int64_t(m_pRoot->ResourceID())));
    // When no text is found, the caption keeps the one it has, which is still fitted to the widget
    // below.
    if (!IsMissingText(text))
        caption->SetText(text, 0, 0);
    CPV5Label::FitTextToWidget(caption, kCaptionSize, kCaptionMinimum, 0);
}

void CPV3PushButton::SetupIcon(int64_t data)
{
    CMaskWidget* icon = Icon();
    if (!icon)
        return;
    const float scale = m_pRoot->UIScale();
    // No data means no icon, although SetupCaption still finds a text for the same value.
    if (data == 0) {
        icon->SetVisibility(0, 0);
        return;
    }
    // The number is tried as an image list first, and only then as a single image.
    if (gCImageList8* list = gCImageList8::CreateSharedFromRes(int(data), nullptr, nullptr, scale)) {
        icon->SetImageList(list);
        icon->SetUISizeForImage(list->GetImage(0), 0);
        icon->SetImage(0, 0, 0);
        return;
    }
    CImage8* image = CImage8::CreateSharedFromRes(int(data), nullptr, nullptr, scale);
    if (image) {
        // Pixels become interface units, limited to the button's own size: 48 pixels at scale 2
        // give 24, or 20 in a button 20 wide.
        const int width = std::min(RoundHalfAway(double(image->Width()) / scale), m_pRoot->UIWidth());
        const int height = std::min(RoundHalfAway(double(image->Height()) / scale), m_pRoot->UIHeight());
        icon->SetSize(width, height, 0);
    }
    // An icon whose image cannot be loaded or set is hidden rather than left empty.
    if (!image || icon->SetImage(image, 0, 0) != kErrNone)
        icon->SetVisibility(0, 0);
}

void CPV3PushButton::SetText(const gCString& text, int redraw)
{
    CTxWidget* caption = Caption();
    if (!caption)
        return;
    // Back to full height first, so a height reduced for a longer earlier text does not carry
    // over.
    caption->SetFontPointHeight(kCaptionSize, 0, 0);
    caption->SetText(text, 0, 0);
    CPV5Label::FitTextToWidget(caption, kCaptionSize, kCaptionMinimum, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
}

gCString CPV3PushButton::Text() const
{
    CTxWidget* caption = Caption();
    return caption ? caption->String() : gCString();
}

void CPV3PushButton::SetIcon(int32_t index, int redraw)
{
    CMaskWidget* icon = Icon();
    gCImageList8* list = icon ? icon->ImageList() : nullptr;
    // An index outside the list leaves the present image: a list of three takes 0 to 2.
    if (list && index >= 0 && index < list->GetCount())
        icon->SetImage(index, 0, redraw);
}

// --- Pressing ---

int CPV3PushButton::PressLeft(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    // The window reports any answer but 0 from a widget's handler as an error.
    static_cast<CPV3PushButton*>(user)->HandlePress(point);
    return kErrNone;
}

int CPV3PushButton::PressRight(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    static_cast<CPV3PushButton*>(user)->RightPressed(point, ETrackPump::kHeartbeat);
    return kErrNone;
}

int CPV3PushButton::HandlePress(gCPoint point)
{
    // The order matters: a button that is itself the top modal widget ignores the press, and the
    // release is awaited only if the announcement answers other than 0.
    if (CBackdrop::TopModal() == m_pRoot || !AnnouncePress(kDataPress, point) ||
        !ReleasedOver(ETrackPump::kHeartbeat))
        return kErrNone;
    // The click may run code that destroys the button, so nothing after it touches a member; the
    // result waits in a local.
    const int rc = ClickOrCommand();
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->Timer().StartTimer();
    return rc;
}

// --- The highlight ---

int CPV3PushButton::Heart(void* user, CWidget*)
{
    static_cast<CPV3PushButton*>(user)->DoHeartbeat();
    return kErrNone;
}

int CPV3PushButton::DoHeartbeat()
{
    // Taken before the tip check and the notification, since either may end with the button
    // destroyed. The token is tested before any member is read again.
    const std::weak_ptr<int> life = LifeToken();
    DoTipCheck();
    if (life.expired() || !m_pAnimation || !m_pHighlight)
        return kErrNone;
    // While locked, the cursor is not looked at and no rollover is reported; the highlight just
    // shows the value LockState jumped to.
    if (m_nLockState == 1 || m_nLockState == 2) {
        m_pAnimation->Now();
        ShowHighlight(0);
        return kErrNone;
    }
    const int over = CursorOverWidget();
    const float target = over ? kHighlightOn : 0.0f;
    // The end value remembers the last target, so a rollover is reported once per crossing and not
    // at every heartbeat.
    if (m_pAnimation->m_rEnd != target) {
        m_pAnimation->Aim(m_pAnimation->Now(), target);
        Notify(over ? kDataRolloverIn : kDataRolloverOut, 0);
        if (life.expired())
            return kErrNone;
    }
    m_pAnimation->Now();
    ShowHighlight(1);
    return kErrNone;
}

void CPV3PushButton::ShowHighlight(int redraw)
{
    const int32_t value = RoundHalfAway(double(m_pAnimation->m_rCurrent));
    // Opacity is set only when the rounded value changes, so a button at rest causes no redraw:
    // 41.2 and 41.4 both show as 41.
    if (m_pHighlight->Opacity() != value)
        m_pHighlight->SetOpacity(value, redraw);
}

int CPV3PushButton::LockState(int lock, int apply, int redraw)
{
    if (!m_pAnimation)
        return kErrNone;
    // A lock of 0 does not unlock: it holds the button at its rest value (state 2), while 1 holds
    // it lit. UnlockState returns it to the cursor.
    m_nLockState = lock ? 1 : 2;
    m_pAnimation->Jump(lock ? m_rLitHighlight : m_rRestHighlight);
    // Without apply, the new value shows at the next heartbeat.
    if (apply && m_pHighlight)
        m_pHighlight->SetOpacity(RoundHalfAway(double(m_pAnimation->m_rCurrent)), redraw);
    return kErrNone;
}

int CPV3PushButton::UnlockState()
{
    if (m_pAnimation)
        m_nLockState = 0;
    return kErrNone;
}

int CPV3PushButton::ResetAnimations()
{
    if (!m_pAnimation)
        return kErrNone;
    m_nLockState = 0;
    m_pAnimation->Jump(m_rRestHighlight);
    if (m_pHighlight)
        m_pHighlight->SetOpacity(0, 0);
    return kErrNone;
}

int CPV3PushButton::SetActive(int active, int apply, int redraw)
{
    return ApplyActive(active, apply, redraw, kLookDimmed | kLookLocked);
}

int CPV3PushButton::Active()
{
    return WidgetActive();
}

// --- Colours ---

int CPV3PushButton::UpdateCustomColourItems(CPixel colour, int)
{
    UpdateButtonHighlightForColour(m_pHighlight, colour);
    return kErrNone;
}

void CPV3PushButton::UpdateButtonHighlightForColour(CWidgetEffectGradient* gradient, CPixel colour)
{
    if (!gradient)
        return;
    float h = 0, l = 0, s = 0;
    dialogs::ColourHLS(colour, h, l, s);
    // Either value is enough: saturation 0.15 with lightness 0.6 is grey, while 0.2 for both is
    // not. The hue plays no part.
    ColourHighlight(gradient, colour, s < kGreyLimit || l < kGreyLimit);
}

int CPV3PushButton::AddHighlight(CWidget* widget)
{
    auto highlight = std::make_unique<CWidgetEffectGradient>();
    highlight->SetOpacity(0, 0);
    // Until the widget accepts the effect, the unique_ptr owns it and frees it on this early
    // return.
    if (!widget || widget->AddEffectB(highlight.get(), 1, 0) != kErrNone)
        return kErrCreateObject;
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // release() gives up ownership to the widget, which now holds the effect, and passes the same
    // pointer on for colouring.
    UpdateButtonHighlightForColour(highlight.release(), ui ? ui->StyleColour() : CPixel(0xFFD3FF4C));
    return kErrNone;
}

void CPV3PushButton::ColourHighlight(CWidgetEffectGradient* gradient, CPixel colour, bool grey)
{
    if (!gradient)
        return;
    const CPixel shown = grey ? kGreyHighlight : colour;
    // Both ends get the same colour, so the gradient is flat.
    gradient->Gradient().SetColourAtIndex(0, shown);
    gradient->Gradient().SetColourAtIndex(1, shown);
    gradient->SetBlendMode(grey ? CLayerMix::eMultiply : CLayerMix::eColour, 0);
    // A gradient not yet attached has no widget to tell.
    if (CWidget* widget = gradient->Widget()) {
        widget->EffectChanged(gradient, 0);
        widget->EffectChanged(gradient, 0);
    }
}

void CPV3PushButton::LocalSetCommandID(int32_t commandID, int redraw)
{
    CTxWidget* caption = Caption();
    // A text already in the caption wins; the command's name only fills an empty one.
    if (!caption || !caption->String().IsEmpty())
        return;
    const gCString name = AppString(uint32_t(commandID));
    if (!IsMissingText(name))
        SetText(name, redraw);
}

int CPV3PushButton::LocalUpdateControlForLightingStyle(int style)
{
    if (!m_fStyled)
        return kErrNone;
    // Style 0 is the light one; every other value gets the dark colours.
    const bool light = style == 0;
    if (auto* shape = dynamic_cast<CRoRectWidget*>(m_pRoot)) {
        shape->SetClientColour(CPixel(light ? 0xFFFFFFFFu : 0xFF000000u), 0, 0);
        shape->SetBorderColour(CPixel(light ? 0xFF787878u : 0xFF202020u), 1, 0);
    }
    if (CWidgetEffectBase* between = m_pRoot->EffectBetween(0))
        between->SetOpacity(light ? 128 : 80, 0);
    // The count is checked first, as a button may have no children to tint.
    if (m_fTintFirstChild && m_pRoot->ChildCount() > 0)
        TintForStyle(m_pRoot->Child(0), style);
    return kErrNone;
}
