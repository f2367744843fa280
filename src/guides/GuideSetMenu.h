#pragma once
#include <cstdint>

class CPV5Pane;
class CTextList;

// The set menu of the drawing aids' panes: the kind's save and manage
// commands, the default perspectives (for perspective sets), then the named
// saved sets, each as its id + kSetItemOffset; sending the set to an online
// friend closes it.
namespace GuideSetMenu {

constexpr int32_t kSetItemOffset = 100;
constexpr uint32_t kFirstDefaultItem = 3000000873u, kLastDefaultItem = 3000000876u;
// The friends' submenu at the menu's end.
constexpr uint32_t kStrSendTo = 3000000972u;

// One kind of set as the menu lists it.
struct SKind {
    uint32_t nSaveCmd, nManageCmd;
    int nCount, nSetAtIndex, nActivate;
    bool fDefaults;
    // The chat asset kind that sends the live set to a friend (0: none).
    uint32_t nAssetKind;
};

// The entries in order; the manage command is listed as disabled while
// the kind has no saved sets when fDisableManage is set.
int Fill(CTextList& list, const SKind& kind);
// The menu popped up below the pane's button, with the pane as target.
int Pop(CPV5Pane& pane, uint32_t button, int32_t menuID, const SKind& kind, bool fDisableManage);
// A choice of the menu: a default perspective made, a saved set made
// current, or a set sent to a friend: kErrHandled. Command items are left
// to run as commands: 0.
int Chosen(int32_t menuID, int32_t setMenuID, int itemID, const SKind& kind);

} // namespace GuideSetMenu
