#pragma once
#include "base/CPixel.h"
#include "base/gCString.h"
#include "collab/CCollabChatWindow.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <deque>
#include <vector>

class CImage;
class CPV3ScrollBar;
class CPV3TextEdit;
class CTableWidget;
struct CCollabContact;

// The all-in-one collaboration pane: the friends (picture, name, a dot in
// the colour of their presence), the session log, oldest line first, or
// the chat with one friend (a double click on the friend's row opens it;
// Return in its entry sends the line, "+" a picture), one page at a time, with buttons
// across the top that connect or disconnect, start, accept or end a paint
// session, and switch pages; on the friends' page two more add and remove
// friends. Its title-bar menu runs the collaboration commands. It asks the collaboration manager
// for everything through the backbone data and follows what it announces;
// rows hold friends' session ids, never their records.
class CPV6CollabPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160900;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003EB1);
    // Pages: the friends, the log (and -2 until the first is chosen); a
    // friend's session id is the page of the chat with the friend.
    static constexpr int32_t kPageUsers = 0, kPageLog = -1, kPageNone = -2;
    // Widgets; a button's control id is its widget's.
    static constexpr uint32_t kListArea = 124209, kConnectButton = 124221, kSessionButton = 124222,
                              kPageButton = 124223, kAddButton = 130057, kRemoveButton = 120100, kChatClip = 124211,
                              kEntry = 124224, kScrollBar = 124225, kAttachButton = 124226, kTitlebarMenu = 100036;
    static constexpr uint32_t kStrConnect = 124230, kStrSession = 124231, kStrPage = 124232, kStrAdd = 160910,
                              kStrRemove = 160911, kStrAttach = 160258;
    static constexpr int kRowHeight = 30;
    // The link indicator on the session button: a dot, blue while the paint
    // link goes through a relay, green while it is direct.
    static constexpr uint32_t kLinkIndicator = 0x72656C79, kRelayedTint = 0xFF8080FF, kDirectTint = 0xFF80FF80;
    static constexpr int kDataRelayed = int(0xFF001265);
    // Colours of the connect and session buttons.
    static constexpr uint32_t kConnectedFill = 0xFF30FF30, kOffFill = 0xFFFF3030, kAskingFill = 0xFFFFD700,
                              kHostingFill = 0xFF30FF30, kJoinedFill = 0xFF80FF00;

    CPV6CollabPane();
    ~CPV6CollabPane() override;

    // The colour of a presence's dot (0x00000000: the dot's own colours).
    static uint32_t PresenceColour(int32_t status);
    // A pixel of the dot tinted by the colour: each channel times the
    // colour's over 256, blended by the colour's alpha; alpha kept.
    static CPixel Tint(CPixel pixel, CPixel colour);
    // The log's rows from the manager's lines (newest first): oldest at the
    // top, each without the blanks and line ends that close it.
    static std::vector<gCString> LogRows(const std::deque<gCString>& newestFirst);

    int32_t CurrentPage() const { return m_nPage; }
    CTableWidget* UserTable() const { return m_pUserTable; }
    CTableWidget* LogTable() const { return m_pLogTable; }
    const CCollabChatWindow& ChatPage() const { return m_Chat; }
    CPV3TextEdit* Entry() const;
    int SelectPage(int32_t page, int redraw);
    int NextPage();
    int UpdateUserList(int redraw);
    int UpdateLogWindow(const std::deque<gCString>& lines, int redraw);
    int SetConnectionStatus(int connected);
    int SetPaintSessionStatus(int32_t state);
    int UpdateConnectionRelayedIcon(int relayed);
    // Sends the entry's text to the friend of the chat page and empties
    // the entry: the manager's answer; nothing off a chat page.
    int SendChatEntry();

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    // At the pointer: where the desktop gives no pointer position (Wayland),
    // at its last point in the program's window.
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;

private:
    CPV3PushButton* AddButton(uint32_t id, uint32_t caption, float x, float y);
    CTableWidget* AddTable(CPixel fill, CPixel alternate);
    int AddUserToTable(const CCollabContact& contact, int redraw);
    int SetRowIcon(int row, const CImage* avatar, int redraw);
    int SetRowStatus(int row, int32_t status, int redraw);
    int FriendChanged(int id, const void* data, int64_t size);
    int FriendRemoved(const void* data, int64_t size);
    int PaintSessionButton();
    int AddFriend();
    int RemoveFriend();
    void Redraw(int redraw);
    int SetupChatPage();
    // Shows the friend's chat: kErrBadParam for a friend no longer known.
    int ShowChat(int32_t friendID);
    void ShowChatPage(int show);
    int OpenChatFromRow(const void* cell);
    int ChatGrew(const void* data, int64_t size);

    CWidget* m_pListArea = nullptr;
    CTableWidget* m_pLogTable = nullptr;  // children of the list area
    CTableWidget* m_pUserTable = nullptr;
    std::vector<CPV3Control*> m_aFriendButtons;
    CCollabChatWindow m_Chat;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    int32_t m_nPage = -1;
};
