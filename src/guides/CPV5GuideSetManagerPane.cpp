/*
 * Shows the saved sets of one kind of drawing aid as scrolling rows and turns clicks, menus and
 * dialog answers into requests on the command bus. m_nKind picks the entry of kKinds whose bus ids
 * are in use. A request leaves the rows alone; the echo arrives through ProcessLocalData in
 * HandleEcho, which removes rows or rebuilds the list with UpdateSetList. The rows are held twice,
 * as names in m_aRows and as widgets in m_aWidgets, joined by the set's id, and LayoutSetList
 * needs both to place them. Deleting and renaming may take two passes, with the set's id
 * travelling inside the dialog in between.
 */
#include "guides/CPV5GuideSetManagerPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "guides/GuidePaneParts.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CStringPrompt.h"
#include "ui/CommandSupport.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <cstring>

namespace {

using P = CPV5GuideSetManagerPane;
using GuidePaneParts::kMargin;
using GuidePaneParts::kRowHeight;
using GuidePaneParts::kTextSize;

// The columns follow SKindIds: kind, tab, then the ids for count, set at index, activate, delete,
// new set, copied set and name, and last the save command. The bus ids are cast to int, and so
// negative, because HandleEcho compares them with an int id. The first entry is also the fallback
// of IdsOf.
constexpr P::SKindIds kKinds[] = {
    {P::kCmdGrid, P::kStrGridTab, int(0xFF0011F5), int(0xFF0011FB), int(0xFF0011FE), int(0xFF001201),
     int(0xFF001204), int(0xFF001207), int(0xFF00120A), 3001000350u},
    {P::kCmdGuides, P::kStrGuidesTab, int(0xFF0011F6), int(0xFF0011FC), int(0xFF0011FF), int(0xFF001202),
     int(0xFF001205), int(0xFF001208), int(0xFF00120B), 3001000349u},
    {P::kCmdPerspective, P::kStrPerspectiveTab, int(0xFF0011F7), int(0xFF0011FD), int(0xFF001200), int(0xFF001203),
     int(0xFF001206), int(0xFF001209), int(0xFF00120C), 3001000351u},
};
constexpr uint32_t kCmdShowStringPrompt = 3001000419u;
// The rows scroll inside a clip of ten rows, the scroll bar at its right.
constexpr float kWidth = 260, kListTop = kMargin + 32, kMenuSide = 24, kClipHeight = 10 * (kRowHeight + 1),
                kBarWidth = 14, kListWidth = kWidth - 2 * kMargin - kBarWidth - 2;
constexpr uint32_t kSeparator = 3000000026u;

// Can be null, so callers test it before running a command.
ZER3AVAzoride* UI()
{
    return ZER3AVAzoride::Current();
}

} // namespace

// An unknown kind gets the grid's entry instead of an error. Callers that store a kind take
// nCommand from the result, so m_nKind holds a kind from the table.
const P::SKindIds& CPV5GuideSetManagerPane::IdsOf(uint32_t kind)
{
    for (const SKindIds& ids : kKinds)
        if (ids.nCommand == kind)
            return ids;
    return kKinds[0];
}

// The panel id doubles as the id of the title string.
CPV5GuideSetManagerPane::CPV5GuideSetManagerPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fTitlebarMenu = 1;
}

// Ask names this pane as the target of its questions, so its going is announced first, while the
// pane is still whole. The row buttons go next, ahead of the other members and the base class.
CPV5GuideSetManagerPane::~CPV5GuideSetManagerPane()
{
    dialogs::AnnounceGone(this);
    m_aWidgets.clear();
}

// The list is a child of the clip, and the scroller gets both: the clip stays put while the list
// may grow taller than it. The list's width leaves 2 units between its right edge and the scroll
// bar, which is 14 wide.
int CPV5GuideSetManagerPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    CWidget* tabs = PlaceWidget<CWidget>(content, kTabs, kMargin, kMargin, kWidth - 2 * kMargin, kRowHeight);
    CWidget* clip = PlaceWidget<CWidget>(content, kListClip, kMargin, kListTop, kListWidth, kClipHeight);
    m_pList = clip ? PlaceWidget<CWidget>(clip, kList, 0, 0, kListWidth, kClipHeight) : nullptr;
    CWidget* bar = PlaceWidget<CWidget>(content, kScrollBar, kWidth - kMargin - kBarWidth, kListTop, kBarWidth,
                                        kClipHeight);
    if (!tabs || !m_pList || !bar || !AddTabControl(tabs, int32_t(kTabs), kTabTexts, -1, 0, 0))
        return kErrCreateObject;
    m_pScroller = AddScroller(bar, int32_t(kScrollBar), clip, m_pList, 0);
    if (!m_pScroller)
        return kErrCreateObject;
    return SetContentSize(int(kWidth), int(kListTop + kClipHeight + kMargin), 0, 0);
}

// The value is the manage command of the kind to show; 0 keeps the kind shown last. The list is
// read afresh at each showing.
int CPV5GuideSetManagerPane::PrepareForShow(int, int, int64_t value)
{
    if (value)
        m_nKind = IdsOf(uint32_t(value)).nCommand;
    // The tab has to be brought into line here, since the kind was set without a click on a tab.
    if (auto* tabs = dynamic_cast<CPV4TabControl*>(GetControl(int32_t(kTabs))))
        (void)tabs->SetTabByStringID(int32_t(IdsOf(m_nKind).nTab), 0);
    return UpdateSetList(0);
}

int CPV5GuideSetManagerPane::SetKind(uint32_t kind, int redraw)
{
    m_nKind = IdsOf(kind).nCommand;
    return UpdateSetList(redraw);
}

// Reads the sets anew from the painting, so rows and widgets are dropped first. It stops with the
// error of the first row whose widgets cannot be made, and the layout is then skipped.
int CPV5GuideSetManagerPane::UpdateSetList(int redraw)
{
    RemoveAllRows();
    const SKindIds& ids = IdsOf(m_nKind);
    const int32_t count = commands::GetInt(ids.nCount);
    for (int32_t i = 0; i < count; ++i) {
        SDrawingAidSetRecord record;
        // The record goes out with an index in nID. The row takes its id from the set that comes
        // back, since the later requests name a set by id and not by its place.
        record.nID = i;
        // A set that cannot be read or has no name gets no row, and the reading goes on with the
        // next index, so there can be fewer rows than the count.
        if (commands::GetRecord(ids.nSetAtIndex, record) || !record.pSet || record.sName.IsEmpty())
            continue;
        GuideSetRows::Insert(m_aRows, {int32_t(record.pSet->ID()), record.sName});
    }
    for (const SGuideSetRow& row : m_aRows)
        if (const int rc = AddRowWidgets(row))
            return rc;
    return LayoutSetList(redraw);
}

// Makes a row at the top of the list; LayoutSetList moves it to its place afterwards. The entry
// joins m_aWidgets only once both buttons are set up.
int CPV5GuideSetManagerPane::AddRowWidgets(const SGuideSetRow& row)
{
    if (!m_pList)
        return kErrNone;
    const float width = kListWidth;
    CWidget* widget = PlaceRoundedBox(m_pList, kRow, 0, 0, width, kRowHeight, 3, CPixel(0xFFFFFFFF));
    CTxWidget* label = widget ? PlaceTextLabel(widget, kRowName, row.sName, 6, 0, width - kMenuSide - 10, kRowHeight,
                                               kTextSize)
                              : nullptr;
    CWidget* menu = widget ? PlaceTextLabel(widget, kRowMenu, TextOf(u"\u2026"), width - kMenuSide, 0, kMenuSide,
                                            kRowHeight, kTextSize)
                           : nullptr;
    if (!label || !menu)
        return kErrCreateObject;
    // The label covers most of the row, but the row's button is set up on the box beneath, so the
    // label is made inactive.
    label->SetActive(0);
    // Both widgets carry the id, because a click hands over just the control: the row's is read on
    // a double click, the menu's when its button is clicked.
    widget->SetUserData(0, uint64_t(uint32_t(row.nID)));
    menu->SetUserData(0, uint64_t(uint32_t(row.nID)));
    SRowWidgets made{row.nID, widget, std::make_unique<CPV5BorderlessButton>(),
                     std::make_unique<CPV5BorderlessButton>()};
    made.pButton->m_fDoubleClick = 1;
    if (made.pButton->SetupRoot(Pressable(widget), this, 0, int32_t(kRow)) != kErrNone ||
        made.pMenu->SetupRoot(Pressable(menu), this, 0, int32_t(kRowMenu)) != kErrNone)
        return kErrCreateObject;
    m_aWidgets.push_back(std::move(made));
    return kErrNone;
}

// Takes a set out of both lists; an id that has no row changes nothing. The rows below keep their
// places until LayoutSetList runs.
void CPV5GuideSetManagerPane::RemoveRowWidgets(int32_t id)
{
    for (auto at = m_aWidgets.begin(); at != m_aWidgets.end(); ++at)
        if (at->nID == id) {
            // The pointer is copied out because erasing the entry destroys it. The erase also
            // destroys the two buttons, which has to come before their widget leaves the list.
            CWidget* row = at->pRow;
            m_aWidgets.erase(at);
            if (m_pList)
                (void)m_pList->RemoveChild(row, 0);
            // The erase made the iterator invalid, so the loop must end here.
            break;
        }
    std::erase_if(m_aRows, [id](const SGuideSetRow& row) { return row.nID == id; });
}

// Each pass erases at least the front entry, so the loop ends. The final clear takes rows that
// never got widgets, as after a failure in AddRowWidgets.
void CPV5GuideSetManagerPane::RemoveAllRows()
{
    while (!m_aWidgets.empty())
        RemoveRowWidgets(m_aWidgets.front().nID);
    m_aRows.clear();
}

// Walks m_aRows for the order and finds the widgets by id, so the order of m_aWidgets does not
// matter.
int CPV5GuideSetManagerPane::LayoutSetList(int redraw)
{
    if (!m_pList)
        return kErrNone;
    float y = 0;
    for (const SGuideSetRow& row : m_aRows)
        for (const SRowWidgets& widgets : m_aWidgets)
            if (widgets.nID == row.nID) {
                widgets.pRow->Positioner().m_rY = y;
                (void)widgets.pRow->RecalcSizePosition(0);
                y += kRowHeight + 1;
            }
    // The list is at least as tall as the clip of ten rows. Three rows leave it at the clip's
    // height with nothing to scroll; twelve make it 12 * (kRowHeight + 1), two rows more than the
    // clip shows.
    m_pList->Positioner().m_rHeight = std::max(y, kClipHeight);
    (void)m_pList->RecalcSizePosition(0);
    // Told after the list has its new height, since the scroller works from that size.
    if (m_pScroller)
        m_pScroller->ContentSizeChanged(0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5GuideSetManagerPane::ContentSizeChanged(gCPoint)
{
    return m_pScroller ? m_pScroller->UpdateForSizeChange(0) : int(kErrNone);
}

// Changes nothing in the pane: the rows carry no mark for the current set.
int CPV5GuideSetManagerPane::MakeCurrent(int32_t id)
{
    return commands::SetRecord(IdsOf(m_nKind).nActivate, id);
}

// The dialog's id is the menu item's id, by which HandleAnswer tells the questions apart. The
// set's id and the name go along as custom data, so the answer does not depend on m_nMenuSet,
// which another menu may have changed by then.
int CPV5GuideSetManagerPane::Ask(int32_t dialogID, uint32_t message, int32_t id, const gCString& name)
{
    CPV3YesNoDialogSetup setup(dialogID, gCPoint{-1, -1}, dialogs::MessageText(message), gCString(), -1, -1, -1, 0);
    setup.m_pTarget = this;
    setup.m_aCustomData.push_back({kKeySetID, int64_t(id), gCString()});
    setup.m_aCustomData.push_back({kKeyName, 0, name});
    ZER3AVAzoride* ui = UI();
    return ui ? ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(setup), this,
                                   ECommandOrigin::kUser)
              : int(kErrNone);
}

// Opens with the row's present name, or with the untitled text if the row has gone. The typed text
// comes back to ProcessLocalData as kDataText, and the id with it as custom data.
int CPV5GuideSetManagerPane::PromptName(int32_t id)
{
    const SGuideSetRow* row = GuideSetRows::Find(m_aRows, id);
    CPV3StringPromptSetup setup(int32_t(kItemRename), gCPoint{-1, -1}, row ? row->sName : AppString(kStrUntitled),
                                CPV3StringPromptSetup::kText, gCString(), int32_t(GuideSetRows::kMaxNameLength), 0);
    setup.m_aCustomData.push_back({kKeySetID, int64_t(id), gCString()});
    ZER3AVAzoride* ui = UI();
    return ui ? ui->ExecuteCommand(kCmdShowStringPrompt, commands::AddressOf(setup), this, ECommandOrigin::kUser)
              : int(kErrNone);
}

// The first pass asks; a yes brings HandleAnswer back here with confirmed set, and the request
// goes out. The row stays until the echo.
int CPV5GuideSetManagerPane::DoItemDelete(int32_t id, int confirmed)
{
    if (!confirmed)
        return Ask(int32_t(kItemDelete), kStrDeleteQuestion, id, gCString());
    return commands::SetRecord(IdsOf(m_nKind).nDelete, id);
}

// An empty name leads back to the prompt. A name that another row has leads to a question, and a
// yes returns here with confirmed set, which skips the clash test but not the cleaning.
int CPV5GuideSetManagerPane::DoItemRename(int32_t id, const gCString& typed, int confirmed)
{
    const gCString name = GuideSetRows::CleanName(typed);
    if (name.IsEmpty())
        return PromptName(id);
    if (!confirmed && GuideSetRows::NameTaken(m_aRows, id, name))
        return Ask(int32_t(kItemRename), kStrNameClash, id, name);
    SDrawingAidNameRecord record{id, name};
    return commands::SetRecord(IdsOf(m_nKind).nName, record);
}

// An id of -1 stands for the whole kind, both in the request and in the echo that HandleEcho
// reads.
int CPV5GuideSetManagerPane::DeleteAllItems(int confirmed)
{
    if (!confirmed)
        return Ask(int32_t(kItemDeleteAll), kStrDeleteAllQuestion, -1, gCString());
    return commands::SetRecord(IdsOf(m_nKind).nDelete, int32_t(-1));
}

int CPV5GuideSetManagerPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    auto* tabs = dynamic_cast<CPV4TabControl*>(control);
    if (!tabs || uint32_t(control->ControlID()) != kTabs)
        return kErrNone;
    // The value of a tab control is the index of its tab. The index is turned into the tab's
    // string id, which finds the kind, so the order of the tabs need not match kKinds.
    const auto tab = uint32_t(tabs->StringIDForTabIndex(GuidePaneParts::Whole(value)));
    for (const SKindIds& ids : kKinds)
        if (ids.nTab == tab)
            return SetKind(ids.nCommand, 1);
    return kErrNone;
}

// The choice comes back with the menu and item ids alone, so the set is kept in m_nMenuSet,
// written before the menu opens.
int CPV5GuideSetManagerPane::ShowMenu(int32_t menuID, CWidget* below, int32_t id)
{
    CTextList list;
    CPV3MenuInfo info;
    if (menuID == kItemMenu) {
        for (uint32_t item : {kItemMakeCurrent, kItemRename, kItemDelete})
            (void)list.Add(AppString(item), int32_t(item));
    } else {
        // The three save commands are offered whatever kind is shown, while deleting them all
        // applies to the kind shown and is disabled when it has no rows.
        for (const SKindIds& ids : kKinds)
            (void)list.Add(cidPV3Commands::GetCommandStringForCommandID(ids.nSaveCommand), int32_t(ids.nSaveCommand));
        (void)list.Add(TextOf(u"-"), int32_t(kSeparator));
        (void)list.Add(AppString(kItemDeleteAll), int32_t(kItemDeleteAll));
        if (m_aRows.empty())
            info.m_aDisabled.push_back(int32_t(kItemDeleteAll));
    }
    info.m_pTextList = &list;
    info.m_nMenuID = uint32_t(menuID);
    info.m_ptAt = below ? MenuPointBelow(below) : gCPoint{0, 0};
    m_nMenuSet = id;
    const int rc = CPV3MenuManager::DoPopupMenu(&info, this);
    CPV3MenuManager::ResetPopupState();
    return rc;
}

// Answers just the menu button of a row; a single click on the row itself falls through as not
// handled.
int CPV5GuideSetManagerPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || !control->Widget() || uint32_t(control->ControlID()) != kRowMenu)
        return kErrNone;
    return ShowMenu(kItemMenu, control->Widget(), int32_t(control->Widget()->GetUserData(0)));
}

int CPV5GuideSetManagerPane::LocalButtonDoubleClicked(CPV3Control* control, gCPoint*)
{
    if (!control || !control->Widget() || uint32_t(control->ControlID()) != kRow)
        return kErrNone;
    (void)MakeCurrent(int32_t(control->Widget()->GetUserData(0)));
    return kErrHandled;
}

int CPV5GuideSetManagerPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    (void)ShowMenu(kTitleMenu, control ? control->Widget() : nullptr, -1);
    return kErrHandled;
}

// The save entries of the title menu are not taken here and return kErrNone. The items of a row's
// menu act on the set that ShowMenu remembered.
int CPV5GuideSetManagerPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    const auto item = uint32_t(itemID);
    if (menuID == kTitleMenu && item == kItemDeleteAll)
        return DeleteAllItems(0) ? kErrNone : int(kErrHandled);
    if (menuID != kItemMenu)
        return kErrNone;
    switch (item) {
    case kItemDelete: (void)DoItemDelete(m_nMenuSet, 0); break;
    case kItemRename: (void)PromptName(m_nMenuSet); break;
    case kItemMakeCurrent: (void)MakeCurrent(m_nMenuSet); break;
    default: return kErrNone;
    }
    return kErrHandled;
}

int CPV5GuideSetManagerPane::HandleAnswer(const gCCmdTarget* sender, int64_t answer)
{
    const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(sender);
    // An answer of 1 is the yes; another answer drops the question with nothing changed.
    if (!dialog || answer != 1)
        return kErrNone;
    auto* asked = const_cast<CPV3YesNoDialog*>(dialog);
    const CPV4DialogCustomData* set = asked->GetCustomData(kKeySetID);
    const CPV4DialogCustomData* name = asked->GetCustomData(kKeyName);
    switch (uint32_t(dialog->DialogID())) {
    case kItemDeleteAll: (void)DeleteAllItems(1); break;
    case kItemRename:
        if (set && name)
            (void)DoItemRename(int32_t(set->m_nValue), name->m_sText, 1);
        break;
    case kItemDelete:
        if (set)
            (void)DoItemDelete(int32_t(set->m_nValue), 1);
        break;
    default: return kErrNone;
    }
    return kErrHandled;
}

// Brings the rows into line with what the painting reports. Deleting needs no new reading, since
// the other names stand; a new or copied set does.
int CPV5GuideSetManagerPane::HandleEcho(int id, const void* data, int64_t size)
{
    const SKindIds& ids = IdsOf(m_nKind);
    if (id == ids.nDelete) {
        int32_t deleted = -1;
        if (!data || size != int64_t(sizeof deleted))
            return kErrNone;
        // Copied out after the size test, so the data need not be aligned for an int32_t.
        std::memcpy(&deleted, data, sizeof deleted);
        if (deleted == -1)
            RemoveAllRows();
        else
            RemoveRowWidgets(deleted);
        return LayoutSetList(1);
    }
    if (id == ids.nNewSet || id == ids.nCopySet)
        return UpdateSetList(1);
    // A rename of another kind also gets here, but its id may match a row of the kind shown, hence
    // the test of the kind before the row is touched.
    for (const SKindIds& kind : kKinds)
        if (id == kind.nName && data && size == int64_t(sizeof(SDrawingAidNameRecord))) {
            const auto* record = static_cast<const SDrawingAidNameRecord*>(data);
            if (SGuideSetRow* row = GuideSetRows::Find(m_aRows, record->nID); row && kind.nCommand == m_nKind)
                row->sName = record->sName;
            // Sorted anew from the painting's own names.
            return UpdateSetList(1);
        }
    return kErrNone;
}

int CPV5GuideSetManagerPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    // For an answer and for a prompt's text, data is the sender and size is no size: it holds the
    // answer or the address of the string. Both must be sorted out before HandleEcho, which takes
    // size as a count of bytes.
    if (id == CPV3YesNoDialog::kDataAnswer)
        return HandleAnswer(static_cast<const gCCmdTarget*>(data), size);
    if (id == CStringPrompt::kDataText) {
        const auto* prompt = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data));
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        const CPV4DialogCustomData* set =
            prompt ? const_cast<CPV5Pane*>(prompt)->GetCustomData(kKeySetID) : nullptr;
        // Without the set's id or the text there is nothing to rename.
        if (!set || !text)
            return kErrNone;
        (void)DoItemRename(int32_t(set->m_nValue), *text, 0);
        return kErrHandled;
    }
    return HandleEcho(id, data, size);
}
