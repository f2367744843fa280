/*
 * Builds a vertical list of preference entries inside a scrolling view and passes the pane's show,
 * hide, style and menu events on to them. LocalSetup finds the widgets and adds the scroller, then
 * UpdateListContents fills m_aEntries in table order; later calls walk that vector.
 * PositionListContents turns section heights into offsets, list height and scroll position, so a
 * change that shows, hides or resizes a section has to end there. Edits wait inside the entries
 * until the pane is hidden with kResultOK.
 */
#include "menus/CPV3PreferencesPane.h"
#include "app/AppStrings.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "menus/CPV3PrefCursorEntry.h"
#include "menus/CPV3PrefFiltersEntry.h"
#include "menus/CPV3PrefPanelEntry.h"
#include "menus/CPV3PrefTabletEntry.h"
#include "menus/CPV4PrefAdvancedEntry.h"
#include "menus/CPV3PreferenceEntry.h"
#include "text/CTextList.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include <iterator>
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kCmdYesNoDialog = 3001000423u;

} // namespace

CPV3PreferencesPane::CPV3PreferencesPane()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fResizable = 1;
    m_nMinContentHeight = kMinHeight;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

// The entries go before the pane's widgets, which hold their frames.
CPV3PreferencesPane::~CPV3PreferencesPane() = default;

// Slots run parallel to kEntryIDs and are shared by all panes. An id outside the table gives null,
// which makes InstallEntryMaker ignore it.
CPV3PreferencesPane::EntryMaker* CPV3PreferencesPane::MakerSlot(int32_t entryID)
{
    static EntryMaker s_aMakers[std::size(kEntryIDs)] = {};
    for (size_t i = 0; i < std::size(kEntryIDs); ++i)
        if (kEntryIDs[i] == entryID)
            return &s_aMakers[i];
    return nullptr;
}

void CPV3PreferencesPane::InstallEntryMaker(int32_t entryID, EntryMaker maker)
{
    if (EntryMaker* slot = MakerSlot(entryID))
        *slot = maker;
}

// An installed maker wins over the built-in entry, and if it returns null there is no falling
// back. A failed allocation also gives null, through nothrow, so callers test the result. The
// table has six ids and the switch five cases: at least one id yields null until a maker is
// installed for it.
std::unique_ptr<CPV3PreferenceEntry> CPV3PreferencesPane::MakeEntry(int32_t entryID)
{
    if (const EntryMaker* slot = MakerSlot(entryID); slot && *slot)
        return (*slot)();
    switch (entryID) {
    case CPV4PrefAdvancedEntry::kEntryID:
        return std::unique_ptr<CPV3PreferenceEntry>(new (std::nothrow) CPV4PrefAdvancedEntry);
    case CPV3PrefTabletEntry::kEntryID:
        return std::unique_ptr<CPV3PreferenceEntry>(new (std::nothrow) CPV3PrefTabletEntry);
    case CPV3PrefCursorEntry::kEntryID:
        return std::unique_ptr<CPV3PreferenceEntry>(new (std::nothrow) CPV3PrefCursorEntry);
    case CPV3PrefFiltersEntry::kEntryID:
        return std::unique_ptr<CPV3PreferenceEntry>(new (std::nothrow) CPV3PrefFiltersEntry);
    case CPV3PrefPanelEntry::kEntryID:
        return std::unique_ptr<CPV3PreferenceEntry>(new (std::nothrow) CPV3PrefPanelEntry);
    default:
        return nullptr;
    }
}

int CPV3PreferencesPane::LocalSetup(int64_t)
{
    // The two widgets are kept as a pair: if either is missing both become null, which is what
    // later methods test. The failure is reported here and kErrNone returned, so setup goes on
    // with an empty pane.
    m_pListView = m_pContent ? m_pContent->FindByID(kListViewID) : nullptr;
    m_pList = m_pListView ? m_pListView->FindByID(kListID) : nullptr;
    if (!m_pListView || !m_pList) {
        m_pListView = m_pList = nullptr;
        ReportError(kErrCreateObject, AppString(kStrPaneFailed));
        return kErrNone;
    }
    m_pScrollBar = AddScroller(m_pContent->FindByID(kScrollBarID), int32_t(kScrollBarID), m_pListView, m_pList, 0);
    if (!m_pScrollBar)
        return kErrCreateObject;
    return UpdateListContents(0);
}

int CPV3PreferencesPane::UpdateListContents(int redraw)
{
    if (!m_pList)
        return kErrResourceNotFound;
    // Entries are destroyed while their frames still exist; only then are the list's children
    // removed.
    m_aEntries.clear();
    m_pList->RemoveChildren(0);
    int widest = 0;
    for (int32_t id : kEntryIDs) {
        std::unique_ptr<CPV3PreferenceEntry> entry = NewEntry(id);
        // An entry that cannot be made or set up is dropped and the rest still load. An index into
        // m_aEntries may therefore differ from the one in kEntryIDs.
        if (!entry || entry->SetupRoot(m_pList, this, 1) != kErrNone)
            continue;
        widest = std::max(widest, entry->ContentWidth());
        m_aEntries.push_back(std::move(entry));
    }
    const CWidget* bar = m_pContent->FindByID(kScrollBarID);
    // The bar's width comes on top of the widest section: 300 and a bar of 16 ask for 316.
    SetContentSize(widest + (bar ? UIUnits::Width(bar) : 0), -1, 0, 0);
    return PositionListContents(0, redraw, 0);
}

int CPV3PreferencesPane::IndexForItemID(int32_t entryID) const
{
    for (size_t i = 0; i < m_aEntries.size(); ++i)
        if (m_aEntries[i]->EntryID() == entryID)
            return int(i);
    return -1;
}

// Scrolling down means a negative y: -150 hides the list's first 150 units. There is no range or
// null check here, so callers settle both first.
void CPV3PreferencesPane::MoveList(int y)
{
    m_pList->Positioner().m_rY = float(y);
    m_pList->RecalcSizePosition(0);
}

// Sections one under the other, one unit apart; a list taller than the view
// never leaves room below its last section, a shorter one starts at the top.
int CPV3PreferencesPane::PositionListContents(int index, int redraw, int reveal)
{
    if (!m_pList || !m_pListView)
        return kErrNone;
    const int count = int(m_aEntries.size());
    // An empty list gives index 0; both loops are then skipped and the list gets height 0.
    index = std::clamp(index, 0, std::max(count - 1, 0));
    // Sections above index keep their places, so the start comes from the nearest visible one
    // before it: top 40 and height 25 give 66. If there is none, layout starts at 0.
    int y = 0;
    for (int i = index - 1; i >= 0 && y == 0; --i)
        if (CWidget* frame = m_aEntries[size_t(i)]->Root(); frame && frame->Visible())
            y = int(frame->Positioner().m_rY) + UIUnits::Height(frame) + 1;
    // Hidden sections take no room. Heights 20, 30 and 10 get tops 0, 21 and 52 and a list height
    // of 62, as no gap follows the last entry.
    for (int i = index; i < count; ++i) {
        CWidget* frame = m_aEntries[size_t(i)]->Root();
        if (!frame || !frame->Visible())
            continue;
        UIUnits::SetLaidOutX(frame, 0);
        frame->Positioner().m_rY = float(y);
        frame->RecalcSizePosition(0);
        y += UIUnits::Height(frame) + (i + 1 < count ? 1 : 0);
    }
    m_pList->Positioner().m_rHeight = float(y);
    m_pList->RecalcSizePosition(0);
    const int view = UIUnits::Height(m_pListView);
    const int top = int(m_pList->Positioner().m_rY);
    // With a view of 200, a list of 500 and a top of -350, the list would end at 150; moving it to
    // -300 puts its end on the view's lower edge.
    if (y <= view)
        MoveList(0);
    else if (top + y < view)
        MoveList(view - y);
    // A section taller than the view is aligned by its top. One that runs past the lower edge is
    // raised just enough: top 180 and height 60 in a view of 200 move an unscrolled list to -40.
    CWidget* shown = reveal && index < count ? m_aEntries[size_t(index)]->Root() : nullptr;
    if (shown) {
        const int frameTop = int(shown->Positioner().m_rY), frameHeight = UIUnits::Height(shown);
        const int listTop = int(m_pList->Positioner().m_rY);
        if (frameHeight > view)
            MoveList(-frameTop);
        else if (listTop + frameTop + frameHeight > view)
            MoveList(view - frameTop - frameHeight);
    }
    // Comes after the list has its final height and offset, which the bar has to follow.
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw)
        m_pListView->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PreferencesPane::SetGroupVisibility(int32_t entryID, int expanded, int redraw)
{
    // The entries take a collapse flag, the reverse of expanded. The layout below then runs from
    // index 0, because any section's height may have changed.
    for (const auto& entry : m_aEntries)
        if (entryID == -1 || entry->EntryID() == entryID)
            entry->SetCollapse(expanded ? 0 : 1, 0);
    if (entryID == -1 && m_pList)
        MoveList(0);
    return PositionListContents(0, redraw, 0);
}

// Each showing starts from the settings as they are: edits not confirmed are gone.
int CPV3PreferencesPane::PrepareForShow(int, int, int64_t)
{
    // Without this, a notice raised in an earlier showing would bring up the restart message
    // again.
    m_fRestartNotice = 0;
    for (const auto& entry : m_aEntries)
        entry->PrepareForShow();
    return kErrNone;
}

int CPV3PreferencesPane::DoPostHideOperations(int64_t value)
{
    if (value != kResultOK)
        return kErrNone;
    // Entries raise m_fRestartNotice from within ApplyChanges, so the flag is tested after the
    // loop, and several such entries still lead to one message.
    for (const auto& entry : m_aEntries)
        entry->ApplyChanges();
    if (m_fRestartNotice)
        gMessageBox(AppString(kStrRestartText), AppString(kStrRestartTitle));
    return kErrNone;
}

int CPV3PreferencesPane::ContentSizeChanged(gCPoint)
{
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}

int CPV3PreferencesPane::LocalUpdatePanelStyle(CPixel colour)
{
    for (const auto& entry : m_aEntries)
        entry->UpdatePanelStyle(colour);
    return m_pScrollBar ? m_pScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

int CPV3PreferencesPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    CTextList* list = CTextList::CreateSharedFromRes(kMenuID);
    CWidget* widget = control ? control->Widget() : nullptr;
    // The click counts as handled even when no menu can be shown.
    if (!list || !widget)
        return kErrHandled;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(kMenuID);
    info.m_ptAt = MenuPointAt(widget, gCPoint{widget->Width(), 0});
    CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV3PreferencesPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    // Another menu's choice is passed on as not handled; this menu's choices are handled even when
    // the item is unknown.
    if (menuID != kMenuID)
        return kErrNone;
    if (itemID == kItemExpandAll || itemID == kItemCollapseAll)
        SetGroupVisibility(-1, itemID == kItemExpandAll ? 1 : 0, 1);
    else if (itemID == kItemReset)
        AskToReset();
    return kErrHandled;
}

// Only puts the question. The answer comes back through ProcessLocalData, which recognises it by
// kResetDialog.
int CPV3PreferencesPane::AskToReset()
{
    gCString text = AppString(kStrResetText);
    text.Replace(TextOf(u"@"), TextOf(u"\n"));
    CPV3YesNoDialogSetup setup(kResetDialog, gCPoint{-1, -1}, text, gCString(), int32_t(kStrResetButton),
                               int32_t(kStrCancel), -1, 0);
    // setup lives in this stack frame, so the address passed below is good only until this method
    // returns.
    setup.m_pTarget = this;
    return m_pUIManager ? m_pUIManager->ExecuteCommand(kCmdYesNoDialog, int64_t(intptr_t(&setup)), this,
                                                       ECommandOrigin::kUser)
                        : int(kErrNone);
}

// Only the reset question's first button deletes the preferences file; the
// settings in memory stay until the program ends.
int CPV3PreferencesPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id != CPV3YesNoDialog::kDataAnswer || !data)
        return kErrNone;
    // The pointer goes back to the base type first, so that dynamic_cast can check that the sender
    // really is a yes/no dialog.
    const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
    if (dialog && dialog->DialogID() == kResetDialog && size == 1)
        if (CPV3PersistencyManager* prefs = m_pUIManager ? m_pUIManager->Preferences() : nullptr)
            prefs->ClearPreferences();
    return kErrNone;
}
