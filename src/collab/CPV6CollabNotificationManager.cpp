#include "collab/CPV6CollabNotificationManager.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "framework/gCCmdTarget.h"
#include "text/CTextList.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

constexpr int kDataAddAssetToDocument = int(0xFF00128B);

gCString FriendName(uint32_t friendID)
{
    const CCollabContact* contact = ZER3AVAzoride::FindContact(int32_t(friendID));
    return contact && !contact->m_sName.IsEmpty() ? contact->m_sName : AppString(ZER3AVAzoride::kStrUnnamedFriend);
}

CCollabAsset* AssetOf(const CPV6CollabNotification& notice)
{
    const CCollabContact* contact = ZER3AVAzoride::FindContact(int32_t(notice.m_nFriendID));
    return contact ? contact->FindChatAssetID(notice.m_nValue) : nullptr;
}

} // namespace

gCString CPV6CollabNotification::MessageForNotification() const
{
    uint32_t text = kStrNotice;
    switch (m_nKind) {
    case CCollabNotifications::kKindPaintSession: text = kStrPaintInvitation; break;
    case CCollabNotifications::kKindConnectionLost: text = kStrConnectionLost; break;
    case CCollabNotifications::kKindAsset: text = kStrAssetReceived; break;
    default:
        if (!m_sText.IsEmpty())
            return m_sText;
        break;
    }
    gCString message = AppString(text);
    // Here "@" stands for the friend's name.
    (void)message.Replace(TextOf(u"@"), FriendName(m_nFriendID));
    return message;
}

int CPV6CollabNotification::AddOptionsForNotificationType(CTextList* list) const
{
    if (!list)
        return kErrBadParam;
    switch (m_nKind) {
    case CCollabNotifications::kKindPaintSession:
        (void)list->Add(AppString(kStrAccept), kItemAccept);
        (void)list->Add(AppString(kStrDecline), kItemDecline);
        break;
    case CCollabNotifications::kKindAsset:
        if (AssetOf(*this))
            (void)list->Add(AppString(kStrUseAsset), kItemUseAsset);
        (void)list->Add(AppString(kStrShowChat), kItemShowChat);
        break;
    default:
        break;
    }
    return kErrNone;
}

int CPV6CollabNotification::HandleActionForNotification(int32_t itemID) const
{
    switch (itemID) {
    case kItemAccept:
        return commands::SetNumber(int(kDataInviteFriend), int64_t(m_nFriendID));
    case kItemDecline:
        return commands::SetNumber(CCollabManager::kDataEndSession, 0);
    case kItemUseAsset:
        if (CCollabAsset* asset = AssetOf(*this))
            return gCCmdTarget::SetBackboneData(kDataAddAssetToDocument, asset, int64_t(sizeof *asset));
        return kErrNone;
    case kItemShowChat:
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            return ui->ExecuteCommand(ZER3AVAzoride::kCmdShowChatForFriend, int64_t(m_nFriendID), ui,
                                      ECommandOrigin::kUser);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV6CollabNotificationManager::AddNotification(int kind, uint32_t friendID, int, uint32_t value,
                                                   const gCString& text)
{
    const bool known = std::any_of(m_aNotifications.begin(), m_aNotifications.end(), [&](const auto& notice) {
        return notice->m_nKind == kind && notice->m_nFriendID == friendID && notice->m_nValue == value;
    });
    if (known)
        return kErrNone;
    const uint32_t id = m_nNextUID++;
    m_aNotifications.push_back(std::make_unique<CPV6CollabNotification>(id, kind, friendID, value, text));
    (void)SetUIData(kDataAdded, nullptr, int64_t(id));
    return kErrNone;
}

int CPV6CollabNotificationManager::RemoveNotification(int kind, uint32_t friendID, uint32_t value, int)
{
    std::vector<uint32_t> gone;
    for (const auto& notice : m_aNotifications)
        if (notice->m_nKind == kind && notice->m_nFriendID == friendID && notice->m_nValue == value)
            gone.push_back(notice->m_nUID);
    for (uint32_t id : gone)
        (void)RemoveNotificationByID(id, 1);
    return kErrNone;
}

CPV6CollabNotification* CPV6CollabNotificationManager::Notification(size_t index) const
{
    return index < m_aNotifications.size() ? m_aNotifications[index].get() : nullptr;
}

CPV6CollabNotification* CPV6CollabNotificationManager::NotificationByUID(uint32_t id) const
{
    for (const auto& notice : m_aNotifications)
        if (notice->m_nUID == id)
            return notice.get();
    return nullptr;
}

int CPV6CollabNotificationManager::DismissNotificationPopup(int)
{
    return kErrBadParam;
}

int CPV6CollabNotificationManager::RemoveNotificationByID(uint32_t id, int notify)
{
    const size_t before = m_aNotifications.size();
    std::erase_if(m_aNotifications, [&](const auto& notice) { return notice->m_nUID == id; });
    if (notify && m_aNotifications.size() != before)
        (void)SetUIData(kDataRemoved, nullptr, int64_t(id));
    return kErrNone;
}

int CPV6CollabNotificationManager::RemoveAllNotifications(int notify)
{
    m_aNotifications.clear();
    if (notify)
        (void)SetUIData(kDataRemoved, nullptr, 0);
    return kErrNone;
}

CPV6CollabNotificationManager* CPV6CollabNotificationManager::Current()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? dynamic_cast<CPV6CollabNotificationManager*>(ui->CollabNotifications()) : nullptr;
}

std::unique_ptr<CCollabNotifications> CPV6CollabNotificationManager::Make()
{
    return std::make_unique<CPV6CollabNotificationManager>();
}
