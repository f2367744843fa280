// The in-window bar's menus and panels: a menu button's menu, the
// documents menu and a button's panel as the popup under the bar.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "text/CTextList.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3MenuTree.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CPV5Pane.h"
#include "ui/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"

namespace {

using Cmd = cidPV3Commands;
constexpr uint32_t kCmdDocumentsPanel = 3001000358u;
// Both serve as item ids in the menu list; kStrMoreDocuments is also the id of the text shown.
constexpr uint32_t kStrDivider = 3000000026u, kStrMoreDocuments = 3000000892u; // item ids
constexpr int32_t kDocumentsPanel = 155600;
// The commands after the documents in the documents menu; 0 is a divider.
constexpr uint32_t kDocumentCommands[] = {0, kCmdDocumentsPanel, 0, Cmd::kCmdFileNew, 0, Cmd::kCmdFileSave,
                                          Cmd::kCmdFileSaveAs, 0, Cmd::kCmdFileClose, 0, Cmd::kCmdNextDocument,
                                          Cmd::kCmdPreviousDocument};

} // namespace

bool CPV5MenuBar::ShiftHeld()
{
    return CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
}

// Undoes the numbering of FillDocumentsMenu: the item kFirstDocumentItem + 2 activates the
// document at index 2. The range test comes first because the subtraction is unsigned and would
// wrap for a smaller id. Items outside the range return kErrNone, unhandled here.
int CPV5MenuBar::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    if (menuID != kDocumentsMenu || itemID < kFirstDocumentItem || itemID > kLastDocumentItem)
        return kErrNone;
    DocumentBus::ActivateIndex(int64_t(itemID - kFirstDocumentItem));
    return kErrHandled;
}

// The button's menu pops up under it, the button highlighted while it is up.
int CPV5MenuBar::OpenMenu(CPV2Control* button)
{
    // Stays null when no list is found, and Build then decides whether there is a menu to show.
    CTextList* list = nullptr;
    if (button->ControlID() == kMenusButton) {
        list = CTextList::CreateSharedFromRes(CPV3MenuManager::kMainMenuList);
    } else if (CTextList* bar = CTextList::CreateSharedFromRes(CPV3MenuManager::kMainMenuList)) {
        gCString title, name;
        // Each menu button's id is also the id of its entry in the main list. The entry's text has
        // the form "title>name", and the part after the sign names the list to load. An id without
        // an entry gives a negative index and loads nothing.
        const int32_t index = bar->Index(button->ControlID());
        if (index >= 0 && bar->GetTextByIndex(index).SplitString(title, name, TextOf(u">"), 0) == kErrNone)
            list = CTextList::CreateSharedFromRes(name);
    }
    CPV3MenuTree tree;
    CPV3MenuInfo info;
    // The press counts as handled even when no menu could be built, so it does not go on to become
    // a click.
    if (!tree.Build(list, info))
        return kErrHandled;
    info.m_ptAt = CPV5Pane::MenuPointBelow(button->Widget());
    UpdateMenuButtonHighlights(button->ControlID(), 1);
    // Despite its name, this call serves the ordinary menus too: it shows whatever info describes,
    // then resets the popup state.
    PopDocumentsMenu(info, this);
    UpdateMenuButtonHighlights(-1, 1);
    return kErrHandled;
}

// --- Panels and documents ---

// The popup hangs from the bar's bottom edge, centred on the button; with
// shift held the panel shows as an ordinary one.
int CPV5MenuBar::ShowPopupPanel(int32_t buttonID)
{
    const int32_t panelID = PanelIDForPodButtonID(buttonID);
    CPV2Control* control = GetControl(buttonID);
    ZER3AVAzoride* ui = m_pUIManager;
    if (panelID == -1 || !ui || !control || !m_pRoot)
        return kErrNone;
    ui->EndToolTip(1, 0);
    auto* pane = dynamic_cast<CPV5Pane*>(ui->GetPanel(panelID, this, 1, nullptr));
    if (!pane)
        return ReportError(kErrCreateObject, AppString(kStrNoPane)), kErrCreateObject;
    int rc = kErrNone;
    if (ShiftHeld()) {
        // A panel now up as a popup has to be hidden before it can show as an ordinary one. If
        // hiding fails, showing is skipped; a panel already visible in the ordinary way is left
        // alone.
        if (pane->Visible() && pane->PopupDisplay())
            rc = pane->Hide(0, 1, 0);
        if (rc == kErrNone && !pane->Visible())
            rc = pane->Show(1, 1, 0, this);
    } else {
        CWidget* button = control->Widget();
        gCRect buttonRect{0, 0, button->Width(), button->Height()};
        button->LocalToDesktop(buttonRect);
        gCRect bar{0, 0, m_pRoot->Width(), m_pRoot->Height()};
        m_pRoot->LocalToDesktop(bar);
        // Both rectangles are in desktop coordinates by now. A button from 100 to 140 over a bar
        // whose bottom is 32 puts the popup at x 120, y 33.
        rc = pane->DoPopupModalDisplay(gCPoint{(buttonRect.left + buttonRect.right) / 2, bar.bottom + 1}, 1, 0, this);
    }
    // The message uses the general creation error, while the caller still receives the actual
    // code.
    if (rc != kErrNone)
        ReportError(kErrCreateObject, AppString(kStrPaneFailed));
    return rc;
}

// Rebuilds the list and info from nothing, so both can be reused between calls. The parts bits
// choose the document names, the panel command and its tick. The info keeps a pointer to the list,
// which must therefore outlive the menu.
int CPV5MenuBar::FillDocumentsMenu(CTextList& list, CPV3MenuInfo& info, const gCArray<gCString>& names, int parts)
{
    list.Clear();
    info.m_pTextList = &list;
    info.m_nMenuID = kDocumentsMenu;
    info.m_aTicked.clear();
    info.m_aDisabled.clear();
    const gCString divider = TextOf(u"-");
    const int32_t count = names.GetSize();
    if (parts & kMenuNames) {
        for (int32_t i = 0; i < count && i < kMaxListedDocuments; ++i) {
            // The item id carries the index in names, which PopupMenuItemSelected turns back into
            // a document. The first name is the ticked one and is set apart from the others by a
            // divider.
            list.Add(names[i], int32_t(kFirstDocumentItem) + i);
            if (i == 0 && count > 1)
                list.Add(divider, int32_t(kStrDivider));
        }
        // With 13 documents, ten are listed and the extra line says 3; exactly 11 selects the
        // other form of the text. That line is disabled because it stands for no single document.
        if (count > kMaxListedDocuments) {
            // "@" is the number of documents beyond the ten listed.
            gCString more = AppString(kStrMoreDocuments, count == kMaxListedDocuments + 1 ? 0 : 1);
            more.Replace(TextOf(u"@"), gCString((long long)(count - kMaxListedDocuments)));
            list.Add(more, int32_t(kStrMoreDocuments));
            info.m_aDisabled.push_back(int32_t(kStrMoreDocuments));
        }
        if (count > 0)
            info.m_aTicked.push_back(int32_t(kFirstDocumentItem));
    }
    for (uint32_t command : kDocumentCommands) {
        // Leaving out the panel command puts two dividers of the table in a row; the next test
        // drops the second.
        if (command == kCmdDocumentsPanel && !(parts & kMenuPanelItem))
            continue;
        // No divider opens the menu or follows another.
        if (command == 0 && (list.GetCount() == 0 || list.GetTextByIndex(list.GetCount() - 1) == divider))
            continue;
        if (command == 0)
            list.Add(divider, int32_t(kStrDivider));
        else
            list.Add(AppString(command), int32_t(command));
    }
    if (parts & kMenuPanelTicked)
        info.m_aTicked.push_back(int32_t(kCmdDocumentsPanel));
    // With one document or none there is no other to switch to, and closing is disabled as well.
    if (count <= 1)
        for (uint32_t command : {Cmd::kCmdNextDocument, Cmd::kCmdPreviousDocument, Cmd::kCmdFileClose})
            info.m_aDisabled.push_back(int32_t(command));
    return kErrNone;
}

int CPV5MenuBar::PopDocumentsMenu(const CPV3MenuInfo& info, CPopupMenuTarget* target)
{
    // The result is kept across the reset, which runs after every popup, whether or not it
    // succeeded.
    const int rc = CPV3MenuManager::DoPopupMenu(&info, target);
    CPV3MenuManager::ResetPopupState();
    return rc;
}

int CPV5MenuBar::DoMDIMenu(CPV2Control* button)
{
    CTextList* list = CTextList::CreateSharedFromRes(int32_t(kDocumentsMenu));
    // Stands in when the shared list cannot be loaded. It is declared here, at function level,
    // because info points to it until the menu has closed.
    CTextList own;
    CPV3MenuInfo info;
    // Looked up just to learn whether the documents panel is visible; without a panel or a UI
    // manager its command has no tick.
    const CUIPanel* panel = m_pUIManager ? m_pUIManager->GetPanel(kDocumentsPanel, nullptr, 0, nullptr) : nullptr;
    FillDocumentsMenu(list ? *list : own, info, DocumentBus::Names(),
                      kMenuNames | kMenuPanelItem | (panel && panel->Visible() ? kMenuPanelTicked : 0));
    info.m_ptAt = CPV5Pane::MenuPointBelow(button->Widget());
    UpdateMenuButtonHighlights(button->ControlID(), 1);
    PopDocumentsMenu(info, this);
    UpdateMenuButtonHighlights(-1, 1);
    return kErrNone;
}
