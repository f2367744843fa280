#pragma once
#include "base/gCString.h"
#include "collab/CCollabNotificationPopup.h"
#include "ui/CCollabNotifications.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3Control;
class CTextList;

// One notification of live painting: its kind (CCollabNotifications), the
// friend it concerns, a value of the kind (an asset's id, a layer's UID,
// looked up when the notice shows or acts, as the layer may have moved) and
// a text.
class CPV6CollabNotification {
public:
    // The kinds: a chat line, a friend's request, a paint invitation, the
    // lost connection, a file offered and received, a layer asked for and
    // one handed over.
    enum EKind : int {
        kChat = 0, kFriendRequest = 1, kPaintInvitation = 2, kConnectionLost = 3, kFileOffered = 4, kFileReceived = 5,
        kLayerRequest = 6, kLayerHanded = 7, kPeerNotice = CCollabNotifications::kKindPeerNotice,
    };
    // Item ids of the actions.
    static constexpr int32_t kItemAccept = 160590, kItemDecline = 160591, kItemUseAsset = 160592,
                             kItemShowChat = 160593, kItemGiveLayer = 160584, kItemKeepLayer = 160585,
                             kItemAcceptFile = 160586, kItemDeclineFile = 160587;
    // The layer notices' texts: the friend's name stands for "&&".
    static constexpr uint32_t kStrLayerWanted = 3000000988u, kStrLayerHanded = 3000000989u;
    // Hands the layer at the index to the friend of the session (backbone).
    static constexpr int kDataGiveLayer = int(0xFF001281);
    static constexpr uint32_t kStrAccept = 160590, kStrDecline = 160591, kStrUseAsset = 160592,
                              kStrShowChat = 160593, kStrPaintInvitation = 160594, kStrConnectionLost = 160595,
                              kStrAssetReceived = 160596, kStrNotice = 160597, kStrChatLine = 160589,
                              kStrFileOffered = 160582, kStrAcceptFile = 3000000983u, kStrDeclineFile = 3000000984u;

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
// (0 after all went). A new notice shows in the popup over the painting
// area, with a sound, unless the notifications pane lists it already; a
// press on the popup puts it away, one on an action carries the action
// out and removes the notice.
class CPV6CollabNotificationManager : public CCollabNotifications {
public:
    static constexpr int kDataAdded = int(0xFF001295), kDataRemoved = int(0xFF001296),
                         kDataCanvasResized = int(0xFF001061);
    static constexpr int32_t kPanelNotifications = 160575, kPanelPaintSession = 160600;
    static constexpr uint32_t kCmdNotificationsList = 3001000369u;
    // The interface sound of a popup.
    static constexpr int32_t kPopupSound = 0;

    // The popup's layer over the main window's painting area; without a
    // window the notices are kept all the same. 0.
    int SetupManager() override;
    // Presses on the popup and its buttons, the painting area's new size,
    // the interface's lighting.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CCollabNotifications::ProcessData;
    // A notice of the kind about the friend; one of the same kind, friend
    // and value is not added twice. 0.
    int AddNotification(int kind, uint32_t friendID, int redraw, uint32_t value, const gCString& text) override;
    // Removes the notices of the kind, friend and value. 0.
    int RemoveNotification(int kind, uint32_t friendID, uint32_t value, int redraw) override;
    // Removes every notice of the kind about the friend, whatever its value;
    // with notify, kDataRemoved goes out with 0 when any went. 0.
    int RemoveAllNotificationsOfType(int kind, uint32_t friendID, int notify);

    size_t Count() const { return m_aNotifications.size(); }
    CPV6CollabNotification* Notification(size_t index) const;
    CPV6CollabNotification* NotificationByUID(uint32_t id) const;
    // Puts the popup away: kErrBadParam when there is none.
    int DismissNotificationPopup(int redraw);
    // Shows the notice in the popup, with a sound: kErrBadParam without a
    // notice or friend, or when it has no message to show; 0 also when no
    // popup can be made or when a paint invitation is already shown by
    // the paint session pane.
    int DisplayNotificationPopup(const CPV6CollabNotification* notice, int redraw);
    // The action of the popup's button for the notice shown, which then
    // goes: kErrBadParam without a button or when the notice is gone.
    int HandleNotificationButton(CPV3Control* control);
    const CCollabNotificationPopup& Popup() const { return m_Popup; }
    int RemoveNotificationByID(uint32_t id, int notify);
    int RemoveAllNotifications(int notify);

    // The running interface's manager, made on first use; null without one.
    static CPV6CollabNotificationManager* Current();
    static std::unique_ptr<CCollabNotifications> Make();

private:
    // After the list changed: the list button shows while there are
    // notices, and kDataRemoved goes out with the id (0: several).
    void Removed(uint32_t id, int notify);

    std::vector<std::unique_ptr<CPV6CollabNotification>> m_aNotifications;
    CCollabNotificationPopup m_Popup;
    uint32_t m_nNextUID = 1;
};
