#include "panels/FriendsMenu.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5Pane.h"
#include "widgets/CWidget.h"

namespace FriendsMenu {

int PopTitlebarMenu(CPV5Pane& pane, CPV3Control* button, uint32_t menuID)
{
    CWidget* widget = button ? button->Widget() : nullptr;
    CTextList* own = CTextList::CreateSharedFromRes(int32_t(menuID));
    if (!widget || !own)
        return kErrNone;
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
        CPV3MenuInfo friends;
        friends.m_pTextList = CTextList::CreateSharedFromRes(int32_t(kFriendsMenu));
        friends.m_nMenuID = int32_t(kFriendsMenu);
        friends.m_sTitle = own->Text(i);
        friends.m_aDisabled = {int32_t(kStrNoFriends)};
        if (friends.m_pTextList)
            info.m_aSubmenus.push_back(std::move(friends));
    }
    (void)CPV3MenuManager::DoPopupMenu(&info, &pane);
    return kErrNone;
}

} // namespace FriendsMenu
