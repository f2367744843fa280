#include "collab/CCollabPanesFactory.h"
#include "collab/CPV6AccountInfoPane.h"
#include "collab/CPV6ChatWindow.h"
#include "collab/CPV6FriendsList.h"
#include "collab/CPV6CollabPane.h"
#include "collab/CPV6LoginPane.h"
#include "collab/CPV6NotificationsPane.h"
#include "collab/CPV6PaintSessionPane.h"
#include <new>

CPV5Pane* CCollabPanesFactory::NewPane(int32_t panelID)
{
    if (panelID == CPV6PaintSessionPane::kPanelID)
        return new (std::nothrow) CPV6PaintSessionPane;
    if (panelID == CPV6LoginPane::kPanelID)
        return new (std::nothrow) CPV6LoginPane;
    if (panelID == CPV6AccountInfoPane::kPanelID)
        return new (std::nothrow) CPV6AccountInfoPane;
    if (panelID == CPV6NotificationsPane::kPanelID)
        return new (std::nothrow) CPV6NotificationsPane;
    if (panelID == CPV6FriendsList::kPanelID)
        return new (std::nothrow) CPV6FriendsList;
    if (panelID == CPV6ChatWindow::kPanelID)
        return new (std::nothrow) CPV6ChatWindow;
    if (panelID == CPV6CollabPane::kPanelID)
        return new (std::nothrow) CPV6CollabPane;
    return m_rOthers.NewPane(panelID);
}
