/*
 * Builds the notice popup and the list button as widgets on one layer of the backdrop and fills
 * them on demand. Setup has to come first: it makes the layer and the hidden list button, while
 * the popup waits for the first Show, which has MakePopup build it; later calls refill the same
 * widgets. Pressable widgets have a control in m_aControls that reports to the owner, and ActionOf
 * turns such a control back into the notice's action through the number Show left in the button's
 * user data. Positions are in interface units, so pixel measures are divided by the scale first.
 */
#include "collab/CCollabNotificationPopup.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>

namespace {

// In interface units: the popup's height, its margins and the text; the
// action buttons; the list button below the popup's place.
constexpr float kHeight = 40, kInset = 10, kGap = 6, kTextSize = 13, kMaxText = 360, kActionWidth = 84,
                kActionHeight = 26, kListWidth = 90, kListHeight = 24, kRadius = 8;
// SetDark leaves the buttons alone, so this fill serves the light and the dark popup alike.
constexpr uint32_t kButtonFill = 0xFFF0F0F0;

// A control of the kind bound to the widget, its presses told to the owner.
template <class TControl>
TControl* Bind(std::vector<std::unique_ptr<CPV3Control>>& controls, CWidget* widget, gCCmdTarget* owner,
               int64_t setup, uint32_t id)
{
    auto control = std::make_unique<TControl>();
    // A null widget or a failed setup drops the new control here, so m_aControls holds only
    // controls bound to a widget.
    if (!widget || control->SetupRoot(widget, owner, setup, int32_t(id)) != kErrNone)
        return nullptr;
    controls.push_back(std::move(control));
    return static_cast<TControl*>(controls.back().get());
}

// The widget's right edge kInset from its parent's, at the height.
void KeepRight(CWidget& widget, float y)
{
    CWidget::SPositioner& at = widget.Positioner();
    at.m_fXFromRight = 1, at.m_fXPlacesRight = 1;
    at.m_rX = kInset, at.m_rY = y;
}

} // namespace

CCollabNotificationPopup::CCollabNotificationPopup() = default;

CCollabNotificationPopup::~CCollabNotificationPopup()
{
    // The widgets call back the controls: they go first, while the backdrop lives.
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // The stored pointer can't tell whether the backdrop still exists, so it is only compared with
    // the current main backdrop and used when the two match.
    if (m_pLayer && ui && static_cast<CWidget*>(ui->MainBackdrop()) == m_pBackdrop)
        (void)m_pBackdrop->RemoveChild(m_pLayer, 0);
}

void CCollabNotificationPopup::Redraw(int redraw)
{
    if (redraw && m_pLayer)
        m_pLayer->InvalidateTotal(1);
}

int CCollabNotificationPopup::Setup(gCCmdTarget* owner, CWidget* backdrop, const gCRect& area)
{
    // Once the layer exists a further call changes nothing and succeeds, keeping the first owner
    // and area; Place is the way to move the layer.
    if (!backdrop || m_pLayer)
        return m_pLayer ? int(kErrNone) : int(kErrCreateObject);
    m_pOwner = owner;
    m_pBackdrop = backdrop;
    // The size of one by one is provisional: Place sets the real one at the end of Setup.
    m_pLayer = PlaceWidget<CWidget>(backdrop, kLayer, 0, 0, 1, 1);
    if (!m_pLayer)
        return kErrCreateObject;
    m_pListButton = PlaceButton(m_pLayer, kListButton, 0, 0, kListWidth, kListHeight, 6, CPixel(kButtonFill));
    if (!Bind<CPV3PushButton>(m_aControls, m_pListButton, owner, int64_t(kStrList), kListButton))
        return kErrCreateObject;
    m_pListButton->SetVisibility(0, 0);
    // Leaves room for the popup above, shown or not: 10 + 40 + 6 puts the button 56 units down.
    KeepRight(*m_pListButton, kInset + kHeight + kGap);
    Place(area);
    return kErrNone;
}

// The layer keeps the margins of the area to the backdrop's edges, so
// that it follows the window's size; the popup and the list button keep to
// its right edge.
void CCollabNotificationPopup::Place(const gCRect& area)
{
    if (!m_pLayer)
        return;
    // The area comes in pixels and the positioner takes interface units; the lower bound keeps a
    // zero scale from dividing.
    const float scale = std::max(m_pLayer->UIScale(), 0.01f);
    CWidget::SPositioner& at = m_pLayer->Positioner();
    at.m_rX = float(area.left) / scale, at.m_rY = float(area.top) / scale;
    // With these flags the width and height say how much smaller than the backdrop the layer is.
    // For a backdrop 1000 pixels wide, an area from 100 to 900 and a scale of 2, m_rX is 50 and
    // m_rWidth is (1000 - 800) / 2 = 100.
    at.m_fWidthLess = 1, at.m_fHeightLess = 1;
    at.m_rWidth = float(m_pBackdrop->Width() - (area.right - area.left)) / scale;
    at.m_rHeight = float(m_pBackdrop->Height() - (area.bottom - area.top)) / scale;
    (void)m_pLayer->RecalcSizePosition(1);
}

int CCollabNotificationPopup::MakePopup()
{
    if (m_pPopup)
        return kErrNone;
    if (!m_pLayer)
        return kErrCreateObject;
    CRoRectWidget* popup = PlaceRoundedBox(m_pLayer, kPopup, 0, kInset, kMaxText, kHeight, kRadius,
                                           CPixel(kLightFill), 0xFF808080);
    CTxWidget* label = popup ? PlaceTextLabel(popup, kMessage, gCString(), kInset, 0, kMaxText, kHeight, kTextSize)
                             : nullptr;
    // When the label or the popup's own control can't be made, the box is taken out again and
    // m_pPopup stays null, so a later Show starts afresh.
    if (!label || !Bind<CPV5BorderlessButton>(m_aControls, Pressable(popup), m_pOwner, 0, kPopup)) {
        if (popup)
            (void)m_pLayer->RemoveChild(popup, 0);
        return kErrCreateObject;
    }
    label->SetActive(0);
    KeepRight(*popup, kInset);
    m_pPopup = popup;
    const uint32_t ids[kMaxActions] = {kFirstAction, kSecondAction};
    for (size_t i = 0; i < kMaxActions; ++i) {
        // Centred in the popup's height, (40 - 26) / 2 = 7 units down; the left edge stays 0 until
        // Show knows the text's width.
        m_apActions[i] = PlaceButton(popup, ids[i], 0, (kHeight - kActionHeight) / 2, kActionWidth, kActionHeight, 6,
                                     CPixel(kButtonFill));
        if (!Bind<CPV3PushButton>(m_aControls, m_apActions[i], m_pOwner, 0, ids[i]))
            return kErrCreateObject;
    }
    return kErrNone;
}

int CCollabNotificationPopup::Show(uint32_t uid, const gCString& message, const std::vector<SAction>& actions,
                                   int dark, int redraw)
{
    if (const int rc = MakePopup())
        return rc;
    auto* label = dynamic_cast<CTxWidget*>(m_pPopup->FindByID(kMessage));
    if (!label)
        return kErrCreateObject;
    (void)label->SetText(message, 0, 0);
    const float scale = std::max(label->UIScale(), 0.01f);
    // The measured pixels become units, rounded with 2 to spare and capped at kMaxText: 300 pixels
    // at a scale of 2 give 152.
    const float textWidth =
        std::min(std::round(float(label->TextRenderer().CalcTextWidth(message)) / scale) + 2, kMaxText);
    label->Positioner().m_rWidth = textWidth;
    float right = kInset + textWidth + kGap;
    for (size_t i = 0; i < kMaxActions; ++i) {
        CWidget* button = m_apActions[i];
        // Actions past the second are ignored, and a button left over from an earlier notice is
        // hidden.
        button->SetVisibility(i < actions.size() ? 1 : 0, 0);
        if (i >= actions.size())
            continue;
        // ActionOf reads this number back; the step through uint32_t keeps the upper half zero for
        // a negative item.
        button->SetUserData(0, uint64_t(uint32_t(actions[i].nItem)));
        for (const auto& control : m_aControls)
            if (control->Widget() == button)
                if (auto* push = dynamic_cast<CPV3PushButton*>(control.get()))
                    push->SetText(actions[i].sCaption, 0);
        button->Positioner().m_rX = right;
        right += kActionWidth + kGap;
    }
    CWidget::SPositioner& at = m_pPopup->Positioner();
    // Swaps the last gap for the right margin. With a text of 152 the buttons start at 168 and
    // 258, right ends at 348 and the popup is 352 wide.
    at.m_rWidth = right + kInset - kGap;
    m_nShownUID = uid;
    // Colours and visibility change without a redraw; the layer's recalculation at the end passes
    // on the caller's redraw once for all of it.
    SetDark(dark, 0);
    m_pPopup->SetVisibility(1, 0);
    (void)m_pPopup->RecalcSizePosition(0);
    (void)m_pLayer->RecalcSizePosition(redraw);
    return kErrNone;
}

void CCollabNotificationPopup::Hide(int redraw)
{
    // Cleared even when no popup is visible, so ShownUID never names a notice after Hide.
    m_nShownUID = 0;
    if (!m_pPopup || !m_pPopup->Visible())
        return;
    m_pPopup->SetVisibility(0, 0);
    Redraw(redraw);
}

bool CCollabNotificationPopup::Showing() const
{
    return m_pPopup && m_pPopup->Visible();
}

int32_t CCollabNotificationPopup::ActionOf(const CPV3Control* control) const
{
    const CWidget* widget = control ? control->Widget() : nullptr;
    // The null test comes first because the action slots are null until the popup is made, and a
    // control without a widget would match them.
    return widget && (widget == m_apActions[0] || widget == m_apActions[1]) ? int32_t(widget->GetUserData(0)) : 0;
}

CPV3Control* CCollabNotificationPopup::Control(uint32_t id) const
{
    for (const auto& control : m_aControls)
        if (uint32_t(control->ControlID()) == id)
            return control.get();
    return nullptr;
}

void CCollabNotificationPopup::ShowListButton(int show, int redraw)
{
    // Returns early when the state is already right, which also spares the redraw.
    if (!m_pListButton || (m_pListButton->Visible() != 0) == (show != 0))
        return;
    m_pListButton->SetVisibility(show, 0);
    Redraw(redraw);
}

void CCollabNotificationPopup::SetDark(int dark, int redraw)
{
    auto* popup = dynamic_cast<CRoRectWidget*>(m_pPopup);
    auto* label = popup ? dynamic_cast<CTxWidget*>(popup->FindByID(kMessage)) : nullptr;
    // Before the first Show there is nothing to colour and the choice isn't kept; Show passes its
    // own.
    if (!label)
        return;
    popup->SetClientColour(CPixel(dark ? kDarkFill : kLightFill), 1, 0);
    label->SetClientColour(CPixel(dark ? kLightFill : kDarkFill), 0);
    Redraw(redraw);
}
