// The documents panel's title-bar menu: the paintings while the panel is
// collapsed, then the file commands.
#include "ui/CPV5DocumentsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5MenuBar.h"
#include "ui/DocumentBus.h"
#include "ui/cidPV3Commands.h"

int CPV5DocumentsPane::FillTitlebarMenu(CTextList& list, CPV3MenuInfo& info, const gCArray<gCString>& names) const
{
    // Collapsed in its tray, the panel lists the paintings in its menu instead.
    return CPV5MenuBar::FillDocumentsMenu(list, info, names, TrayCollapsed() ? CPV5MenuBar::kMenuNames : 0);
}

int CPV5DocumentsPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    ShowTitlebarMenu(widget ? MenuPointBelow(widget) : gCPoint{0, 0});
    return kErrHandled;
}

int CPV5DocumentsPane::ShowTitlebarMenu(gCPoint at)
{
    CTextList list;
    CPV3MenuInfo info;
    if (const int rc = FillTitlebarMenu(list, info, DocumentBus::Names()))
        return rc;
    info.m_ptAt = at;
    return CPV5MenuBar::PopDocumentsMenu(info, this);
}

int CPV5DocumentsPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    const uint32_t item = uint32_t(itemID);
    if (uint32_t(menuID) != kMenuID || item < kFirstDocumentItem || item >= kFirstDocumentItem + kMaxListedDocuments)
        return kErrNone;
    DocumentBus::ActivateIndex(int64_t(item - kFirstDocumentItem));
    return kErrHandled;
}
