#pragma once
#include "app/CCollabContact.h"
#include "base/gCFRef.h"
#include <cstdint>

class CPV3Control;
class CPV3ScrollBar;
class CPV5Pane;
class CWidget;

// A friend's chat as the chat window and the collaboration pane's chat
// page show it: a list in a clip, groups of one sender's consecutive
// messages in bubbles (the user's own at the right, the friend's at the
// left, a server's error in light red), pictures and files with their
// previews. Each bubble has a small curved tail at its bottom corner on
// the sender's side (but a server's error); a file that is still being
// sent shows a ring over its preview that fills as the file goes over. It
// adds the entries not shown yet and scrolls to the newest; a press on a
// received asset reaches the owning pane as a click of a button of id
// kAssetMessage whose widget holds the asset's id in its user data word 1,
// and the pane pops the asset's menu (PopAssetMenu, AssetMenuChosen).
class CCollabChatWindow {
public:
    static constexpr uint32_t kGroup = 160280, kGroupPicture = 160281, kGroupStack = 160282, kTextMessage = 160283,
                              kBubbleBody = 160284, kAssetMessage = 160285, kAssetPreview = 160286,
                              kAssetName = 160287, kAssetRing = 160289, kBubbleTail = 160292;
    // A received asset's menu: open or use it (a picture opens, a resource
    // is filed among the friend's, a setting goes into the painting), or
    // save a copy of its file.
    static constexpr uint32_t kAssetMenu = 160297, kItemUseAsset = 3000000986u, kItemSaveAsset = 3000000992u;
    // The list's fill, the user's bubbles and the friend's.
    static constexpr uint32_t kListColour = 0xFF969696, kOwnColour = 0xFFDDEEFF, kFriendColour = 0xFFFFFFFF;
    // The side of a preview's square, in interface units.
    static constexpr float kPreviewSide = 120;
    static constexpr uint32_t kStrNotAnImage = 3000000239u, kStrPictureUnread = 160337u;
    // The pictures folder of the file locations.
    static constexpr uint32_t kLocationPictures = 0xFF00410C;

    // The clip (of the id) at the place in the parent, with the list in it:
    // 0, or kErrCreateObject.
    int Setup(CPV5Pane* owner, CWidget* parent, uint32_t clipID, float x, float y, float w, float h);
    // The scroll bar that follows the list, when there is one.
    void SetScrollBar(CPV3ScrollBar* bar) { m_pScrollBar = bar; }
    CWidget* Clip() const { return m_pClip; }
    CWidget* List() const { return m_pList; }
    int32_t FriendID() const { return m_nFriendID; }
    int32_t LastShownEntry() const { return m_nLastShownEntry; }

    // Empties the list for the friend's chat.
    void Reset(int32_t friendID);
    // Adds the friend's entries not shown yet and scrolls to the newest:
    // 0; nothing for another friend's record.
    int Update(const CCollabContact* contact);
    // Pops the menu of the received asset whose bubble the button covers:
    // kErrHandled.
    int PopAssetMenu(CPV3Control* button);
    // The asset menu's item chosen for the asset it was popped for: 1 when
    // the menu was the asset menu.
    int AssetMenuChosen(int menuID, int itemID);
    // Uses the friend's received asset of the id: 0, or the manager's answer.
    int UseAsset(uint32_t assetID) const;
    // Saves a copy of the friend's received asset where the user chooses:
    // 0, or the copy's failure.
    int SaveAsset(uint32_t assetID) const;
    // Asks for a picture and sends it to the friend: 0 (also when the user
    // cancels), or the failure of the file chooser.
    int ChoosePictureToSend();
    // Sends the picture file to the friend: 0 (also when the user is told
    // that the file is no image), or kErrInvalidFile for a picture under 4
    // pixels either way.
    int SendPicture(const gCFRef& file);

private:
    // A new group of the sender below the list's last one; null when it
    // cannot be made.
    CWidget* AddGroup(int32_t own, float top);
    // One entry's bubble at the bottom of the group's stack: its height.
    float AddMessage(CWidget* group, const CCollabContact::CChatEntry& entry);
    // The asset's preview (and the ring over it while its file goes over)
    // in the bubble's body below the caption: the preview's width, and the
    // body's height grows by the preview's.
    float AddPreview(CWidget* body, const CCollabAsset& asset, float& height);
    // The tail of the colour at the body's bottom corner on the sender's side.
    void AddTail(CWidget* bubble, int32_t own, float bodyLeft, float bodyRight, float height, uint32_t colour);
    // The friend's received asset of the id that lies in a file, or null.
    CCollabAsset* ReceivedAsset(uint32_t assetID) const;
    void FitGroup(CWidget* group, float stackHeight);
    void ScrollToEnd();
    float BubbleRoom() const;

    CPV5Pane* m_pOwner = nullptr;
    CWidget* m_pClip = nullptr;
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    float m_rWidth = 0, m_rHeight = 0;
    int32_t m_nFriendID = -1;
    int32_t m_nLastShownEntry = 0;
    // The asset whose menu is up.
    uint32_t m_nMenuAsset = 0;
    // The stack's height in the list's last group.
    float m_rStackHeight = 0;
};
