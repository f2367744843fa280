#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

struct CCollabContact;
class CPV3ScrollBar;
class CWidget;

// The compact friends pane: the user's own entry (picture, name, the
// account menu) with a dot that is green while connected, the buttons Add
// Friend, Notifications and Paint Session, and one entry per friend (name,
// picture, a chat button and an options button whose menu removes the
// friend, shows the chat or the account, or paints with the friend).
// Friends who are offline are drawn at half opacity.
class CPV6FriendsList : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160100;
    static constexpr uint32_t kAddButton = 160110, kNotificationsButton = 160111, kSessionButton = 160112,
                              kEntry = 160120, kEntryName = 160121, kChatButton = 160122, kOptionsButton = 160123,
                              kEntryPicture = 160125, kLocalEntry = 160126, kLocalPicture = 160127,
                              kLocalName = 160128, kIndicator = 160129, kScrollBar = 155043, kClip = 155041;
    static constexpr uint32_t kOptionsMenu = 160131, kAccountMenu = 100112;
    static constexpr uint32_t kItemRemove = 3000000951u, kItemChat = 3000000952u, kItemAccount = 3000000953u,
                              kItemPaintWith = 3000000954u;
    static constexpr uint32_t kCmdAddFriend = 3001000365u, kCmdNotifications = 3001000369u,
                              kCmdSessionPane = 3001000370u, kCmdLogIn = 3001000362u, kCmdLogOut = 3001000363u,
                              kCmdShowChat = 3001000495u, kCmdAccountForFriend = 3001000496u,
                              kCmdPaintWithFriend = 3001000497u, kCmdRemoveFriend = 3001000498u;
    static constexpr uint32_t kStrTitle = 160105, kStrAdd = 160207, kStrSession = 160208,
                              kStrNotifications = 3000000927u, kStrChat = 160209, kStrOptions = 160210;
    static constexpr uint32_t kConnectedColour = 0xFFD2FF00, kDisconnectedColour = 0xFFFFFFFF,
                              kContentColour = 0xFF969696;
    static constexpr uint32_t kOpacityOffline = 128, kOpacityOnline = 255;

    CPV6FriendsList();
    ~CPV6FriendsList() override;

    // The indicator, the own entry and the whole list for the connection.
    void SetConnectionStatus(int connected, int redraw);
    // Every friend anew, the session manager's last friend at the top.
    void PopulateFriendList(int redraw);
    // The own entry's picture and name (the own record looked up when the
    // contact is not it).
    void UpdateLocalEntry(const CCollabContact* contact, int redraw);
    // A friend's name and picture in its entry: 6 when it has none.
    int UpdateFriendEntry(const CCollabContact& contact, int redraw);
    // A friend's entry at full opacity while online, half while offline:
    // 6 when it has none.
    int SetFriendConnectionStatus(const CCollabContact& contact, int redraw);
    // Takes the friend's entry out and lays the others out again.
    void RemoveFriendEntry(int32_t friendID, int redraw);
    // The entry of the friend's id, or null.
    CWidget* GetEntryForFriendID(int32_t friendID) const;
    // The entries top to bottom, for tests.
    CWidget* ListContent() const { return m_pList; }
    // Paints with the friend (a session under way is told to the user): 6
    // for id 0, else the command's result.
    int DoPaintWithFriend(int32_t friendID);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    CWidget* AddFriendEntry(const CCollabContact& contact);
    void LayoutFriendEntries();
    void DropEntryControls(const CWidget* entry);
    int RunFriendCommand(uint32_t command, int32_t friendID);

    CWidget* m_pClip = nullptr;
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    // The friend whose options menu is up.
    int32_t m_nMenuFriend = 0;
};
