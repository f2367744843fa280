/*
 * Builds a title bar button's popup menu with the friends as a submenu, and sends requests for an
 * asset for a friend to the backbone.
 */
#include "panels/FriendsMenu.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Pane.h"
#include "widgets/CWidget.h"

namespace FriendsMenu {

namespace {

// The request of an asset for a friend: the friend's item, the kind and which one.
constexpr int kDataAssetRequest = int(0xFF00128C);
// Sent as raw bytes with its size, so the order and width of the fields are part of the message.
struct SAssetRequest {
    int32_t nFriend = 0;
    uint32_t nKind = 0;
    int32_t nExtra = 0;
};

} // namespace

bool FriendsSubmenu(const gCString& title, CPV3MenuInfo& submenu)
{
    return CPV3MenuManager::FriendsSubmenu(title, submenu);
}

int PopTitlebarMenu(CPV5Pane& pane, CPV3Control* button, uint32_t menuID)
{
    CWidget* widget = button ? button->Widget() : nullptr;
    CTextList* own = CTextList::CreateSharedFromRes(int32_t(menuID));
    if (!widget || !own)
        return kErrNone;
    // A separate list is filled because the resource's list is shared and must keep its friends
    // entry. It and info are locals that DoPopupMenu uses by address.
    CTextList list(1);
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = int32_t(menuID);
    info.m_ptAt = CPV5Pane::MenuPointAt(widget, gCPoint{widget->Width(), 0});
    for (int32_t i = 0; i < own->GetCount(); ++i) {
        if (own->ID(i) != int32_t(kFriendsMenu)) {
            (void)list.Add(own->Text(i), own->ID(i));
            continue;
        }
        // The friends entry becomes a submenu under its own text; if none can be made, the entry
        // is left out.
        if (CPV3MenuInfo friends; FriendsSubmenu(own->Text(i), friends))
            info.m_aSubmenus.push_back(std::move(friends));
    }
    (void)CPV3MenuManager::DoPopupMenu(&info, &pane);
    return kErrNone;
}

int SendToFriend(int32_t friendItem, uint32_t kind, int32_t extra)
{
    const SAssetRequest request{friendItem, kind, extra};
    return gCCmdTarget::SetBackboneData(kDataAssetRequest, &request, sizeof request);
}

} // namespace FriendsMenu
