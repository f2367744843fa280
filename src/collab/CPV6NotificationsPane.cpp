/*
 * Fills a scrolling list with the collaboration manager's notifications and lets the user act on
 * one or remove them. LocalSetup makes a clip, the list in it and a scroll bar; PrepareForShow
 * then fills the list, which is rebuilt whole when a message reports an addition or removal. A
 * click on an item keeps the notification's UID in m_nMenuNotification, and the handler of the
 * menu choice takes it from there. The pane holds UIDs, not pointers to notifications, and looks
 * them up again at each step.
 */
#include "collab/CPV6NotificationsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collab/CPV6CollabNotificationManager.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

constexpr float kWidth = 280, kLabelInset = 20, kMarkerSide = 6, kTextSize = 12, kGap = 1, kAboveText = 5,
                kListHeight = 300, kBarWidth = 10;
// The list's ground, which shows between the items.
constexpr uint32_t kListColour = 0xFF969696;
constexpr int kDataLighting = int(0xFF00113C);
// A separator between the actions and Dismiss.
constexpr uint32_t kStrSeparator = 3000000026u;

} // namespace

CPV6NotificationsPane::CPV6NotificationsPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fTitlebarMenu = 1;
}

CPV6NotificationsPane::~CPV6NotificationsPane() = default;

// The clip is the fixed 280 by 300 window and the list is its child, so a longer list can be moved
// behind it. The bar stands to the right, outside the clip, which makes the content 290 wide.
int CPV6NotificationsPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    CWidget* clip = content ? PlaceWidget<CWidget>(content, kClip, 0, 0, kWidth, kListHeight) : nullptr;
    m_pList = clip ? PlaceRoundedBox(clip, kClip + 1, 0, 0, kWidth, kListHeight, 0, CPixel(kListColour)) : nullptr;
    CWidget* bar = content ? PlaceWidget<CWidget>(content, kScrollBar, kWidth, 0, kBarWidth, kListHeight) : nullptr;
    if (!m_pList || !bar || !(m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), clip, m_pList, 0)))
        return kErrCreateObject;
    return SetContentSize(int(kWidth + kBarWidth), int(kListHeight), 0, 0);
}

int CPV6NotificationsPane::PrepareForShow(int, int, int64_t)
{
    // Emptied at each showing, so an item drawn as new last time now takes its colour from the
    // notice's own flag, which listing it has set.
    m_aSeenWhenListed.clear();
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        m_nLighting = ui->LightingMode();
    if (CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current())
        (void)manager->DismissNotificationPopup(1);
    return UpdateNotificationsList(0);
}

// Makes one item at the given top and returns it, or null when a widget could not be made. It is
// placed 20 high and then resized to its text: a text height of 14 gives an item of 14 + 2 * 5 =
// 24, and the next item starts 25 further down.
CWidget* CPV6NotificationsPane::AddNotification(CPV6CollabNotification& notice, float top)
{
    const gCString message = notice.MessageForNotification();
    CRoRectWidget* item = PlaceRoundedBox(m_pList, kItem, 0, top, kWidth, 20, 0, CPixel(kNewLight));
    CTxWidget* label = item ? PlaceTextLabel(item, kMessage, message, kLabelInset, kAboveText, kWidth - kLabelInset - 8,
                                             20, kTextSize, 1)
                            : nullptr;
    CRoRectWidget* marker =
        item ? PlaceRoundedBox(item, kMarker, 8, kAboveText + 5, kMarkerSide, kMarkerSide, kMarkerSide / 2, CPixel(0xFF000000))
             : nullptr;
    if (!item || !label || !marker)
        return nullptr;
    const int height = std::max(label->CalcUITextHeight(message, int(kWidth - kLabelInset - 8)), 14);
    label->Positioner().m_rHeight = float(height);
    item->Positioner().m_rHeight = float(height + 2 * kAboveText);
    // emplace keeps an entry that is already there, so a rebuild in the same showing gets the flag
    // from the first listing. Reading m_fSeen directly would give a new item the seen colour at
    // the next rebuild, since it is set right after this.
    const auto seen = m_aSeenWhenListed.emplace(notice.m_nUID, notice.m_fSeen).first->second;
    notice.m_fSeen = 1;
    (void)AddBorderlessButton(item, int32_t(kItem), 0, 0, -1);
    m_aItems.push_back({item, notice.m_nUID, seen});
    return item;
}

int CPV6NotificationsPane::UpdateNotificationsList(int redraw)
{
    if (!m_pList)
        return kErrNone;
    // The items' buttons go with their widgets.
    std::erase_if(m_aControls, [&](const std::unique_ptr<CPV3Control>& control) {
        // Matched by widget, as the items' buttons share the id kItem. This has to run before
        // m_aItems is cleared, or nothing would match and the buttons would outlive their widgets.
        return control && std::any_of(m_aItems.begin(), m_aItems.end(),
                                      [&](const SItem& item) { return item.pWidget == control->Widget(); });
    });
    m_aItems.clear();
    (void)m_pList->RemoveChildren(0);
    // The top of the next item, so it ends one gap too far and that gap is taken off below. With
    // no items the resulting -1 loses to kListHeight and the list is 300 high.
    float height = 0;
    if (CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current())
        for (size_t i = 0; i < manager->Count(); ++i)
            if (CWidget* item = AddNotification(*manager->Notification(i), height))
                height += item->Positioner().m_rHeight + kGap;
    AdjustNotificationForLightingMode(m_nLighting);
    // The list is as long as its items, and never shorter than its window.
    m_pList->Positioner().m_rHeight = std::max(height - kGap, kListHeight);
    (void)m_pList->RecalcSizePosition(0);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

void CPV6NotificationsPane::AdjustNotificationForLightingMode(int mode)
{
    m_nLighting = mode;
    const bool dark = mode != 0;
    for (const SItem& item : m_aItems) {
        auto* box = dynamic_cast<CRoRectWidget*>(item.pWidget);
        if (!box)
            continue;
        // The flag kept at listing decides here, not the notice's own, which AddNotification has
        // already set to 1.
        const uint32_t fill = item.fSeen ? (dark ? kSeenDark : kSeenLight) : (dark ? kNewDark : kNewLight);
        (void)box->SetClientColour(CPixel(fill), 1, 0);
        if (auto* marker = dynamic_cast<CRoRectWidget*>(box->FindByID(kMarker)))
            (void)marker->SetClientColour(CPixel(dark ? 0xFFFFFFFF : 0xFF000000), 1, 0);
        if (auto* label = dynamic_cast<CTxWidget*>(box->FindByID(kMessage)))
            label->SetClientColour(CPixel(dark ? 0xFFFFFFFF : 0xFF000000), 0);
    }
}

int CPV6NotificationsPane::ProcessLocalData(int id, const void*, int64_t size, int)
{
    if (id == kDataLighting) {
        AdjustNotificationForLightingMode(int(size));
        if (m_pRoot)
            m_pRoot->InvalidateTotal(1);
    } else if (id == CPV6CollabNotificationManager::kDataAdded || id == CPV6CollabNotificationManager::kDataRemoved) {
        (void)UpdateNotificationsList(1);
    }
    return kErrNone;
}

// The control's widget tells which item was clicked. When its notification is gone, or reports an
// error while adding its options, the click ends as kErrHandled without a menu.
int CPV6NotificationsPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kItem))
        return kErrNone;
    CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current();
    const auto found = std::find_if(m_aItems.begin(), m_aItems.end(),
                                    [&](const SItem& item) { return item.pWidget == control->Widget(); });
    CPV6CollabNotification* notice = manager && found != m_aItems.end() ? manager->NotificationByUID(found->nID) : nullptr;
    if (!notice)
        return kErrHandled;
    if (!m_pItemMenuList)
        m_pItemMenuList = std::make_unique<CTextList>(int(kItem));
    (void)m_pItemMenuList->Clear();
    if (notice->AddOptionsForNotificationType(m_pItemMenuList.get()) != kErrNone)
        return kErrHandled;
    if (m_pItemMenuList->GetCount() > 0)
        (void)m_pItemMenuList->Add(TextOf(u"-"), int32_t(kStrSeparator));
    (void)m_pItemMenuList->Add(AppString(kStrDismiss), kItemDismiss);
    // The UID is kept rather than the pointer, since the notification may be removed before a
    // choice is made.
    m_nMenuNotification = notice->m_nUID;
    CPV3MenuInfo info;
    info.m_pTextList = m_pItemMenuList.get();
    info.m_nMenuID = kItem;
    info.m_ptAt = MenuPointAt(control->Widget(), gCPoint{control->Widget()->Width(), -1});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrNone;
}

int CPV6NotificationsPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    const CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current();
    std::vector<int32_t> disabled;
    if (!manager || manager->Count() == 0)
        disabled.push_back(kItemRemoveAll);
    (void)PopTitlebarMenu(control, kTitlebarMenu, disabled);
    return kErrNone;
}

// An action and Dismiss both end with the notification removed, whatever the action returned. The
// list is not touched here; it is rebuilt when kDataRemoved reaches ProcessLocalData.
int CPV6NotificationsPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    CPV6CollabNotificationManager* manager = CPV6CollabNotificationManager::Current();
    if (uint32_t(menuID) == kTitlebarMenu && itemID == kItemRemoveAll)
        return manager ? manager->RemoveAllNotifications(1), int(kErrHandled) : int(kErrHandled);
    if (uint32_t(menuID) != kItem)
        return kErrNone;
    if (!manager || m_nMenuNotification == 0)
        return kErrHandled;
    const uint32_t id = m_nMenuNotification;
    // Cleared before acting, so one click on an item serves one choice; a further one finds 0 and
    // does nothing.
    m_nMenuNotification = 0;
    if (itemID != kItemDismiss && itemID != int32_t(kStrSeparator))
        if (const CPV6CollabNotification* notice = manager->NotificationByUID(id))
            (void)notice->HandleActionForNotification(itemID);
    (void)manager->RemoveNotificationByID(id, 1);
    return kErrHandled;
}
