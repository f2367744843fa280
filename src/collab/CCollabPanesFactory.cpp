/*
 * Picks the pane class by panel id and passes unknown ids on to the wrapped factory.
 */
#include "collab/CCollabPanesFactory.h"
#include "collab/CPV6AccountInfoPane.h"
#include "collab/CPV6LoginPane.h"
#include "collab/CPV6NotificationsPane.h"
#include "collab/CPV6PaintSessionPane.h"
#include <new>

CPV5Pane* CCollabPanesFactory::NewPane(int32_t panelID)
{
    // The nothrow form makes a failed allocation come back as null instead of an exception, so
    // callers must check the result.
    if (panelID == CPV6PaintSessionPane::kPanelID)
        return new (std::nothrow) CPV6PaintSessionPane;
    if (panelID == CPV6LoginPane::kPanelID)
        return new (std::nothrow) CPV6LoginPane;
    if (panelID == CPV6AccountInfoPane::kPanelID)
        return new (std::nothrow) CPV6AccountInfoPane;
    if (panelID == CPV6NotificationsPane::kPanelID)
        return new (std::nothrow) CPV6NotificationsPane;
    return m_rOthers.NewPane(panelID);
}
