// The documents panel's title-bar menu: the paintings while the panel is
// collapsed, then the file commands.
#include "ui/CPV5DocumentsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "ui/DocumentBus.h"
#include "ui/cidPV3Commands.h"

namespace {

// The commands after the paintings; 0 stands for a separator.
using Cmd = cidPV3Commands;
constexpr uint32_t kCommandItems[] = {
    Cmd::kCmdFileNew,   0, Cmd::kCmdFileSave,      Cmd::kCmdFileSaveAs, 0,
    Cmd::kCmdFileClose, 0, Cmd::kCmdNextDocument, Cmd::kCmdPreviousDocument,
};

void AddSeparator(CTextList& list)
{
    list.Add(TextOf(u"-"), int32_t(CPV5DocumentsPane::kSeparatorItem));
}

// "@" in the count item's text is the number of paintings not listed.
gCString MoreDocumentsText(int32_t count)
{
    const int32_t unlisted = count - CPV5DocumentsPane::kMaxListedDocuments;
    gCString text = AppString(CPV5DocumentsPane::kMoreDocumentsItem, unlisted == 1 ? 0 : 1);
    text.Replace(TextOf(u"@"), gCString((long long)unlisted));
    return text;
}

} // namespace

int CPV5DocumentsPane::FillTitlebarMenu(CTextList& list, CPV3MenuInfo& info, const gCArray<gCString>& names) const
{
    list.Clear();
    info.m_pTextList = &list;
    info.m_nMenuID = kMenuID;
    info.m_aTicked.clear();
    info.m_aDisabled.clear();
    const int32_t count = names.GetSize();
    if (TrayCollapsed() && count > 0) {
        for (int32_t i = 0; i < count && i < kMaxListedDocuments; ++i) {
            list.Add(names[i], int32_t(kFirstDocumentItem) + i);
            if (i == 0 && count > 1)
                AddSeparator(list);
        }
        if (count > kMaxListedDocuments) {
            list.Add(MoreDocumentsText(count), int32_t(kMoreDocumentsItem));
            info.m_aDisabled.push_back(int32_t(kMoreDocumentsItem));
        }
        info.m_aTicked.push_back(int32_t(kFirstDocumentItem));
        AddSeparator(list);
    }
    for (uint32_t command : kCommandItems) {
        if (command == 0)
            AddSeparator(list);
        else
            list.Add(AppString(command), int32_t(command));
    }
    if (count <= 1)
        for (uint32_t command : {Cmd::kCmdNextDocument, Cmd::kCmdPreviousDocument, Cmd::kCmdFileClose})
            info.m_aDisabled.push_back(int32_t(command));
    return kErrNone;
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
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV5DocumentsPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    const uint32_t item = uint32_t(itemID);
    if (uint32_t(menuID) != kMenuID || item < kFirstDocumentItem || item >= kFirstDocumentItem + kMaxListedDocuments)
        return kErrNone;
    DocumentBus::ActivateIndex(int64_t(item - kFirstDocumentItem));
    return kErrHandled;
}
