#pragma once
#include "app/CCollabContact.h"
#include "collab/CCollabChatWindow.h"
#include "ui/CFriendPane.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CPV3ScrollBar;
class CPV3TextEdit;
class CWidget;

// The chat with one friend (its session id is the pane's open value): the
// friend's name and picture, the chat as groups of one sender's messages
// in bubbles (the user's own at the right, the friend's at the left, an
// error of the server in light red), the pictures and files of the chat
// with their previews, and an entry field whose Return sends the line and
// keeps the field ready for the next. The friend's menu shows the account
// or starts painting together; a click on a received picture or setting
// uses it.
class CPV6ChatWindow : public CPV5Pane, public CFriendPane {
public:
    static constexpr int32_t kPanelID = 160250;
    static constexpr uint32_t kScrollBar = 155043, kClip = 155041, kEntryArea = 160260, kSendButton = 160261,
                              kFriendButton = 160270, kFriendName = 160272, kFriendPicture = 160273,
                              kGroupStack = CCollabChatWindow::kGroupStack,
                              kAssetMessage = CCollabChatWindow::kAssetMessage;
    static constexpr uint32_t kAttachButton = 160262, kAttachMenu = 160263, kItemSendPicture = 3000000956u,
                              kItemSendPainting = 3000000957u;
    static constexpr uint32_t kFriendMenu = 160274, kItemAccount = 3000000953u, kItemPaintWith = 3000000954u;
    static constexpr uint32_t kStrTitle = 160255, kStrSend = 160256, kStrFriendMenu = 160257, kStrAttach = 160258;
    static constexpr uint32_t kCmdAccountForFriend = 3001000496u, kCmdPaintWithFriend = 3001000497u;

    CPV6ChatWindow();
    ~CPV6ChatWindow() override;

    uint32_t FriendID() const override { return uint32_t(m_nSessionID); }
    // The friend's name and picture: 6 when the friend is unknown.
    int UpdateContactDetails(const CCollabContact* contact, int redraw);
    // Adds the friend's entries not shown yet. 0.
    int UpdateMessageWindow(const CCollabContact* contact, int redraw);
    // Sends the field's text to the friend and empties the field; editing
    // goes on with keepEditing. Nothing for an empty field.
    int SendChatEntry(int keepEditing);
    // Asks to paint with the friend: 6 without a friend; a session under
    // way is told to the user.
    int DoPaintWithFriend();

    // What the window shows, for tests: the groups, top to bottom.
    CWidget* ListContent() const { return m_Chat.List(); }
    int32_t LastShownEntry() const { return m_Chat.LastShownEntry(); }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    CCollabContact* Friend() const;
    CPV3TextEdit* Entry() const;

    int32_t m_nSessionID = -1;
    CCollabChatWindow m_Chat;
};
