/*
 * Shows a caption with one entry of a text list, pops the list up on a click and fades a highlight
 * under the pointer. LocalSetup has to run first: it hangs the list on the label widget, where
 * later calls find it, and registers the click and heartbeat callbacks. The shown index is kept
 * both in m_nCurrentIndex and in the label's user data 0, and UpdateValue writes the two together.
 * Menu choices arrive by two routes, meet in HandlePopupSelection and leave through Notify.
 * Hovering and locking share m_pAnimation and m_nLockState.
 */
#include "ui/CPV3PopupListControl.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/WindowGeometry.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CModalScope.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <cmath>

CPV3PopupListControl::CPV3PopupListControl() : CPV3Control(kTypePopupList) {}

CPV3PopupListControl::~CPV3PopupListControl() = default;

CTxWidget* CPV3PopupListControl::Label() const
{
    return m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kLabelID)) : nullptr;
}

CWidgetEffectGradient* CPV3PopupListControl::Highlight() const
{
    return m_pRoot ? dynamic_cast<CWidgetEffectGradient*>(m_pRoot->EffectOver(1)) : nullptr;
}

int CPV3PopupListControl::LocalSetup(int64_t data)
{
    m_nListID = int32_t(data);
    // A zero id counts as having no list, and set-up fails before any callback is registered.
    CTextList* list = m_nListID ? CTextList::CreateSharedFromRes(m_nListID) : nullptr;
    if (!list)
        return kErrCreateObject;
    m_pRoot->EnableEvent(CWidget::kEventLeftButton, 1);
    m_pRoot->SetButtonDownL(&RootClick, this);
    if (CWidgetEffectGradient* highlight = Highlight()) {
        highlight->SetOpacity(0, 0);
        // The animation is created only when the box has a highlight, so Heartbeat and LockState
        // take a null pointer as "nothing to fade".
        m_pAnimation = std::make_unique<CTimeStep>(0.0f, 0.0f, 1.0f, 1.0f, 1);
        m_pAnimation->m_nCurveType = 0;
        m_pRoot->EnableEvent(CWidget::kEventHeartbeat, 1);
        m_pRoot->SetHeartbeat(&ButtonHeart, this);
    }
    if (CTxWidget* label = Label()) {
        gCString caption = AppString(uint32_t(m_nControlID));
        if (IsMissingText(caption))
            caption = gCString();
        else if (caption.IsEmpty() || caption.Units()[caption.Length() - 1] != u':')
            caption = caption + TextOf(u":");
        m_sCaption = caption;
        label->SetTextList(list);
        CPV5Label::FitTextToWidget(label, -1.0f, kSmallest, 0);
    }
    return RebuildContents(0);
}

// The label holds the list, so without a label there is no list either, even if m_nListID is set.
CTextList* CPV3PopupListControl::List() const
{
    CTxWidget* label = Label();
    return label ? label->TextList() : nullptr;
}

void CPV3PopupListControl::ShowText(const gCString& text, int redraw)
{
    CTxWidget* label = Label();
    if (!label)
        return;
    label->SetText(text, 1, 0);
    CPV5Label::FitTextToWidget(label, kLargest, kSmallest, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
}

int CPV3PopupListControl::UpdateValue(int32_t index, int redraw)
{
    CTextList* list = List();
    // An index outside the list is ignored without an error and the former entry stays shown;
    // SetValueByID relies on this for what its lookup returns.
    if (!m_nListID || !list || index < 0 || index >= list->GetCount())
        return kErrNone;
    m_nCurrentIndex = index;
    ShowText(m_sCaption + TextOf(u" ") + list->Text(index), redraw);
    // Label() needs no test here, since List() has already found the label. HandleClick and the
    // reading branch of ProcessLocalData take the index from this slot.
    Label()->SetUserData(0, uint64_t(index));
    return kErrNone;
}

int CPV3PopupListControl::SetValueByID(int32_t id, int redraw)
{
    if (!Label() || !m_nListID)
        return kErrNone;
    CTextList* list = List();
    if (!list)
        return kErrBadParam;
    UpdateValue(list->Index(id), redraw);
    return kErrNone;
}

// Case is ignored and the first match wins; a name that is not in the list changes nothing and
// still returns kErrNone. Without notify the text changes but no redraw is requested.
int CPV3PopupListControl::SelectItemByName(const gCString& name, int notify)
{
    CTextList* list = m_nListID ? CTextList::CreateSharedFromRes(m_nListID) : nullptr;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        if (gCString::CompareStringsNoCase(list->GetTextByIndex(i), name) != 0)
            continue;
        UpdateValue(i, 0);
        if (notify) {
            float index = float(i);
            // The receiver may destroy this control while it handles the notification, so the
            // token is taken beforehand and m_pRoot is touched only if the control still lives.
            // The index is passed as the address of a local, so it must be read during the call.
            const std::weak_ptr<int> life = LifeToken();
            Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&index)));
            if (!life.expired())
                m_pRoot->InvalidateTotal(1);
        }
        break;
    }
    return kErrNone;
}

gCString CPV3PopupListControl::CurrentValueString() const
{
    CTextList* list = List();
    return list ? list->GetTextByIndex(m_nCurrentIndex) : gCString();
}

int CPV3PopupListControl::RootClick(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    // The callbacks are static, so the control comes back as the user pointer that LocalSetup
    // registered.
    taker = widget;
    return static_cast<CPV3PopupListControl*>(user)->HandleClick();
}

// The menu opens at the box's top right corner once the press ends over it.
int CPV3PopupListControl::HandleClick()
{
    // TrackLeftButton follows the press until it ends, so the pointer is tested afterwards:
    // letting go outside the box cancels the click. The label and the list are looked up after
    // that wait as well.
    if (!m_nListID || !TrackLeftButton(m_pRoot, ETrackPump::kHeartbeat) || !CursorOverWidget())
        return kErrNone;
    CTxWidget* label = Label();
    CTextList* list = List();
    if (!label || !list)
        return kErrNone;
    CPV3MenuInfo menu;
    menu.m_pTextList = list;
    menu.m_nMenuID = uint32_t(m_nListID);
    const int32_t shown = int32_t(label->GetUserData(0));
    // A stored index that no longer fits the list ticks nothing, and the menu still opens.
    if (shown >= 0 && shown < list->GetCount())
        menu.m_aTicked.push_back(list->ID(shown));
    menu.m_ptAt = CPV5Pane::MenuPointAt(m_pRoot, gCPoint{m_pRoot->Width(), -1});
    return CPV3MenuManager::DoPopupMenu(&menu, this);
}

int CPV3PopupListControl::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    CTextList* list = m_nListID ? CTextList::CreateSharedFromRes(m_nListID) : nullptr;
    // A choice from some other menu is ignored, as this method may be handed any menu's id.
    if (!list || menuID != m_nListID)
        return kErrNone;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        if (list->ID(i) != int32_t(itemID))
            continue;
        // With m_fAutoUpdate cleared the box keeps its old entry, and the holder has to set the
        // new one itself after the notification.
        if (m_fAutoUpdate)
            UpdateValue(i, 0);
        float index = float(i);
        // Nothing of the control is used after this call, so unlike in SelectItemByName no life
        // token is needed.
        Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&index)));
        break;
    }
    return kErrNone;
}

int CPV3PopupListControl::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    HandlePopupSelection(int64_t(menuID), int64_t(int32_t(itemID)));
    return kErrHandled;
}

int CPV3PopupListControl::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    if (id == kDataMenuChoice) {
        // For this message data is no address: the pointer's value is itself the menu's id, and
        // value is the item's id.
        HandlePopupSelection(int64_t(intptr_t(data)), value);
        return kErrHandled;
    }
    auto* number = reinterpret_cast<float*>(intptr_t(value));
    if (id != kDataValue || !number || !Label())
        return kErrNone;
    if (!set)
        *number = float(int32_t(Label()->GetUserData(0)));
    else if (std::isfinite(*number) && std::fabs(*number) < 1e9f)
        UpdateValue(RoundHalfAway(*number), 0);
    return kErrNone;
}

int CPV3PopupListControl::ButtonHeart(void* user, CWidget*)
{
    return static_cast<CPV3PopupListControl*>(user)->Heartbeat();
}

int CPV3PopupListControl::Heartbeat()
{
    CWidgetEffectGradient* highlight = Highlight();
    if (!m_pAnimation || !highlight)
        return kErrNone;
    // Both lock states, held on and held off, stop the highlight from following the pointer.
    const bool locked = m_nLockState == 1 || m_nLockState == 2;
    if (!locked) {
        const float target = CursorOverWidget() ? kHighlight : 0.0f;
        // Aiming again on each heartbeat would keep restarting the fade, so it is done when the
        // target changes. Starting from Now() lets a half-finished fade turn round without a jump.
        if (m_pAnimation->m_rEnd != target)
            m_pAnimation->Aim(m_pAnimation->Now(), target);
    }
    const int value = RoundHalfAway(m_pAnimation->Now());
    // Comparing rounded values spares the widget an update on heartbeats where the opacity has not
    // moved by a whole step.
    if (int(highlight->Opacity()) != value)
        highlight->SetOpacity(uint32_t(value), locked ? 0 : 1);
    return kErrNone;
}

int CPV3PopupListControl::LockState(int lock, int apply, int redraw)
{
    if (!m_pAnimation)
        return kErrNone;
    // A lock of 0 is not an unlock: it stores 2 and holds the highlight dark. UnlockState is what
    // lets the pointer take over again.
    m_nLockState = lock ? 1 : 2;
    m_pAnimation->Jump(lock ? 255.0f : 0.0f);
    if (apply && Highlight())
        Highlight()->SetOpacity(lock ? 255 : 0, redraw);
    return kErrNone;
}

int CPV3PopupListControl::UnlockState()
{
    // The opacity is left alone; the next heartbeat fades it from the locked value, such as 255,
    // to 180 or 0 depending on the pointer.
    m_nLockState = 0;
    return kErrNone;
}

int CPV3PopupListControl::ResetAnimations()
{
    m_nLockState = 0;
    if (m_pAnimation)
        m_pAnimation->Jump(0.0f);
    if (Highlight())
        Highlight()->SetOpacity(0, 0);
    return kErrNone;
}

// The inactive text replaces what is shown but not the index, so activating the box again can
// rebuild the caption and entry from m_nCurrentIndex.
int CPV3PopupListControl::SetActive(int active, int apply, int redraw)
{
    if (!m_pRoot || Active() == (active ? 1 : 0))
        return kErrNone;
    ApplyActive(active, apply, 0, kLookDimmed | kLookLocked);
    CTextList* list = List();
    if (!active && !m_sInactiveText.IsEmpty())
        ShowText(m_sInactiveText, 0);
    else if (active && list)
        ShowText(m_sCaption + TextOf(u" ") + list->GetTextByIndex(m_nCurrentIndex), 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PopupListControl::UpdateCustomColourItems(CPixel colour, int)
{
    if (CWidgetEffectGradient* highlight = Highlight()) {
        // Both ends of the gradient get the same colour, which makes the highlight a flat tint.
        // The widget has to be told, since the gradient is changed behind its back.
        highlight->Gradient().SetColourAtIndex(0, colour);
        highlight->Gradient().SetColourAtIndex(1, colour);
        if (CWidget* widget = highlight->Widget())
            widget->EffectChanged(highlight, 0);
    }
    return kErrNone;
}

int CPV3PopupListControl::LocalUpdateControlForLightingStyle(int style)
{
    const bool light = style == 0;
    if (auto* box = dynamic_cast<CRoRectWidget*>(m_pRoot)) {
        box->SetClientColour(CPixel(light ? 0xFFFFFFFFu : 0xFF000000u), 1, 0);
        box->SetBorderColour(CPixel(light ? 0xFF787878u : 0xFF202020u), 1, 0);
    }
    if (CWidgetEffectBase* between = m_pRoot->EffectBetween(0))
        between->SetOpacity(light ? 128 : 80, 0);
    for (int i = 0; i < m_pRoot->ChildCount(); ++i)
        TintForStyle(m_pRoot->Child(i), style);
    return kErrNone;
}
