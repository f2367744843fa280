#pragma once
#include "base/gCString.h"
#include "ui/CCollabNotifications.h"
#include <cstdint>
#include <memory>
#include <vector>

class CTextList;

// One notification of live painting: its kind (CCollabNotifications), the
// friend it concerns, a value of the kind (an asset's id) and a text.
class CPV6CollabNotification {
public:
    // Item ids of the actions.
    static constexpr int32_t kItemAccept = 160590, kItemDecline = 160591, kItemUseAsset = 160592,
                             kItemShowChat = 160593;
    static constexpr uint32_t kStrAccept = 160590, kStrDecline = 160591, kStrUseAsset = 160592,
                              kStrShowChat = 160593, kStrPaintInvitation = 160594, kStrConnectionLost = 160595,
                              kStrAssetReceived = 160596, kStrNotice = 160597;

    CPV6CollabNotification(uint32_t uid, int kind, uint32_t friendID, uint32_t value, const gCString& text)
        : m_nUID(uid), m_nKind(kind), m_nFriendID(friendID), m_nValue(value), m_sText(text)
    {
    }
    // The text shown for it.
    gCString MessageForNotification() const;
    // Adds its actions to the list: kErrBadParam without a list, else 0.
    int AddOptionsForNotificationType(CTextList* list) const;
    // Carries out the action of the item: 0 or the action's code.
    int HandleActionForNotification(int32_t itemID) const;

    uint32_t m_nUID;
    int m_nKind;
    uint32_t m_nFriendID;
    uint32_t m_nValue;
    gCString m_sText;
    int32_t m_fSeen = 0;
};

// The notifications of live painting in the order they came, as the
// interface's manager keeps them. Each change is announced on the
// interface bus: kDataAdded with the new id, kDataRemoved with the id gone
// (0 after all went).
class CPV6CollabNotificationManager : public CCollabNotifications {
public:
    static constexpr int kDataAdded = int(0xFF001295), kDataRemoved = int(0xFF001296);

    int SetupManager() override { return 0; }
    // A notice of the kind about the friend; one of the same kind, friend
    // and value is not added twice. 0.
    int AddNotification(int kind, uint32_t friendID, int redraw, uint32_t value, const gCString& text) override;
    // Removes the notices of the kind, friend and value. 0.
    int RemoveNotification(int kind, uint32_t friendID, uint32_t value, int redraw) override;

    size_t Count() const { return m_aNotifications.size(); }
    CPV6CollabNotification* Notification(size_t index) const;
    CPV6CollabNotification* NotificationByUID(uint32_t id) const;
    // There is no floating popup: kErrBadParam.
    int DismissNotificationPopup(int redraw);
    int RemoveNotificationByID(uint32_t id, int notify);
    int RemoveAllNotifications(int notify);

    // The running interface's manager, made on first use; null without one.
    static CPV6CollabNotificationManager* Current();
    static std::unique_ptr<CCollabNotifications> Make();

private:
    std::vector<std::unique_ptr<CPV6CollabNotification>> m_aNotifications;
    uint32_t m_nNextUID = 1;
};
