#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

struct SPaintSessionState;

// The small pane of the paint session with a friend: one layout for each
// step of the session (no partner, the link or the request under way, the
// friend's request waiting for an answer, the painting shared), exchanged
// whenever the session's state calls for another, with the actions that
// fit it: choose a friend, accept or decline, end the session, chat.
class CPV6PaintSessionPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160600;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003EB3);
    // The layouts (their widget ids tell which one shows).
    static constexpr int32_t kLayoutIdle = 160605, kLayoutBusy = 160606, kLayoutProject = 160607,
                             kLayoutInvited = 160608, kNoLayout = -1;
    // Widgets of the layouts.
    static constexpr uint32_t kChooseButton = 160610, kChooseLabel = 160611,
                              kStatusLabel = 160614, kBusyButton = 160620, kFriendList = 160630,
                              kEndButton = 160631, kProjectLabel = 160633, kAcceptButton = 160640,
                              kDeclineButton = 160641, kChatButton = 160642, kEntryName = 160121,
                              kEntryChat = 160122, kEntryPicture = 160125;
    static constexpr uint32_t kStrTitle = 160600u, kStrIdle = 160605u, kStrChoose = 160611u, kStrCancel = 3000000015u,
                              kStrLinking = 3000000994u, kStrRequestSent = 3000000995u, kStrPainting = 3000000996u,
                              kStrProjectReady = 3000000997u, kStrInvited = 3000000974u, kStrUnknown = 3000000768u,
                              kStrUnderWay = 3000000946u, kStrAccept = 3000000983u, kStrDecline = 3000000984u,
                              kStrChat = 160200u, kStrEnd = 160631u;
    // The menu of the friends online, the commands the pane runs, and the
    // backbone data it asks.
    static constexpr int32_t kFriendsMenu = 160132;
    static constexpr uint32_t kCmdShowChat = 3001000495u, kCmdPaintWith = 3001000497u;
    static constexpr int kDataProjectReady = int(0xFF001280), kDataResume = int(0xFF00127C),
                         kDataEndSession = int(0xFF00127E);
    static constexpr uint32_t kImagePerson = 160201u, kImageOther = 160202u;

    CPV6PaintSessionPane();
    ~CPV6PaintSessionPane() override;
    // The string that tells a session state with that partner (none below 1).
    static uint32_t StatusText(const SPaintSessionState& status);
    // The layout that shows the status; projectReady wins over every state.
    static int32_t LayoutFor(const SPaintSessionState& status, int projectReady);

    // The layout on show (kNoLayout before the first update).
    int32_t LayoutID() const;
    CWidget* Layout() const { return m_pLayout; }
    // Shows the status given, or the session's own when none is; redraws
    // with redraw. 0, or 24 when the layout cannot be made.
    int UpdateForConnectionStatus(const SPaintSessionState* status, int redraw, int projectReady);
    // The friend of the session id in the entry (the project layout's list
    // when none is given): its name and picture, or the unknown friend's.
    int UpdateFriendEntry(int32_t sessionID, CWidget* entry, int redraw);

protected:
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // A fresh layout in place of the one on show, its controls bound: 0,
    // or 24 (the pane is left without a layout).
    int ReplaceLayout(int32_t layout);
    void DropLayout();
    // Builds the layout's widgets and controls as m_pLayout: false when
    // one cannot be made (what was made stays for DropLayout).
    bool BuildLayout(int32_t layout);
    bool AddLayoutButton(CWidget* parent, uint32_t id, uint32_t caption, float x, float y, float width);
    CTxWidget* LayoutLabel(uint32_t id) const;
    void SetLabel(uint32_t id, const gCString& text);
    void FillIn(int32_t layout, const SPaintSessionState& status);
    int32_t PartnerOf(const CPV3Control* control) const;
    void ChooseFriend(CPV3Control* control);

    CWidget* m_pLayout = nullptr; // a child of the content
    std::vector<CPV3Control*> m_aLayoutControls;
};
