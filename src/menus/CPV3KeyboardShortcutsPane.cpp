/*
 * Shows the commands in foldable groups with their key combinations and lets the user edit copies
 * of them. UpdateListContents fills m_aRows, the headers and command rows in display order, and
 * m_aShortcuts, copies of the manager's records; each visible entry widget carries its record's
 * address. Clicks arrive in LocalButtonClicked and fold a group, ask for keys or remove a
 * shortcut. Changes of height or visibility have to be followed by PositionListContents, which
 * stacks the rows. The manager gets the copies only when PrepareForHide receives kResultOK, and
 * HideAnimationComplete then empties the lists.
 */
#include "menus/CPV3KeyboardShortcutsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "menus/CPV3ShortcutManager.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <algorithm>
#include <array>
#include <new>

namespace {

// Command ids (less 3001000000) that never show in the list: separators,
// tools without a key of their own, gestures, the commands behind other
// panes' buttons and the groups that hold only such commands.
constexpr std::array<uint16_t, 62> kHidden{
    0,   63,  72,  73,  78,  97,  98,  99,  106, 107, 108, 165, 166, 167, 168, 169, 175, 176, 179, 180, 185,
    186, 187, 188, 189, 190, 191, 228, 231, 235, 245, 246, 255, 256, 263, 284, 285, 286, 287, 288, 289, 290,
    291, 292, 293, 294, 321, 322, 323, 324, 325, 326, 327};

// Slots of the widgets' user data. Slot 0 means the group on headers and rows but the index on
// entries, so the kind of widget must be known before it is read.
constexpr int kHeaderGroup = 0, kRowCommand = 1, kHeaderCollapsed = 2, kEntryIndex = 0, kEntryRecord = 3;
constexpr CPixel kDarkHeader{0xFF000000u}, kDarkRow{0xFF303030u}, kWhite{0xFFFFFFFFu};
constexpr uint32_t kDarkEffectOpacity = 80;

// A null widget or one without a client colour is passed over, which lets callers hand in the
// result of FindByID untested.
void SetClientColour(CWidget* widget, CPixel colour)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(colour, 0);
}

int Top(const CWidget* widget)
{
    return int(widget->Positioner().m_rY);
}

void PlaceAt(CWidget* widget, int y)
{
    widget->Positioner().m_rY = float(y);
    widget->RecalcSizePosition(0);
}

void SetHeight(CWidget* widget, int height)
{
    widget->Positioner().m_rHeight = float(height);
    widget->RecalcSizePosition(0);
}

// A missing label reads as an empty string, so the comparison of group names needs no test of its
// own.
gCString LabelText(const CWidget* widget, uint32_t label)
{
    const auto* text = dynamic_cast<const CTxWidget*>(const_cast<CWidget*>(widget)->FindByID(label));
    return text ? text->String() : gCString();
}

// Headers and command rows share m_aRows; the resource they were created from tells them apart.
bool IsHeader(const CWidget* row)
{
    return row->ResourceID() == CPV3KeyboardShortcutsPane::kHeader;
}

} // namespace

CPV3KeyboardShortcutsPane::CPV3KeyboardShortcutsPane()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fResizable = 1;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

CPV3KeyboardShortcutsPane::~CPV3KeyboardShortcutsPane() = default;

// Looked up afresh on each call, and null when there is no UI or the sub-manager is of another
// type; callers have to test it.
CPV3ShortcutManager* CPV3KeyboardShortcutsPane::Manager()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? dynamic_cast<CPV3ShortcutManager*>(ui->SubManager(ZER3AVAzoride::kShortcutManager)) : nullptr;
}

// The range test comes first, so the subtraction cannot wrap. An id 63 above kFirstCommand is in
// the hidden list and gives 0, one 64 above gives 1.
int CPV3KeyboardShortcutsPane::DisplayCommand(uint32_t id)
{
    if (id < kFirstCommand || id > kLastCommand)
        return 0;
    return std::find(kHidden.begin(), kHidden.end(), uint16_t(id - kFirstCommand)) == kHidden.end() ? 1 : 0;
}

gCString CPV3KeyboardShortcutsPane::DisplayName(uint32_t id)
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    gCString name = cidPV3Commands::GetLocalisedStringForCommandID(ui ? ui->CommandStringTable() : nullptr, id);
    // The leading '>' marks a group and is not for display: ">Edit" becomes "Edit".
    if (name.Length() > 0 && name.Units()[0] == u'>')
        name = name.GetRight(name.Length() - 1);
    return name;
}

int CPV3KeyboardShortcutsPane::LocalSetup(int64_t)
{
    m_pListView = m_pContent ? m_pContent->FindByID(kListView) : nullptr;
    m_pListContent = m_pListView ? m_pListView->FindByID(kListContent) : nullptr;
    // Both pointers are cleared together, so the methods that test m_pListContent then do nothing.
    // The failure is reported here and not returned to the caller.
    if (!m_pListView || !m_pListContent) {
        m_pListView = m_pListContent = nullptr;
        ReportError(kErrCreateObject, AppString(kStrPaneFailed));
        return kErrNone;
    }
    // A layout without a scroll bar is accepted, but a bar that cannot be bound fails the set-up.
    if (CWidget* bar = m_pContent->FindByID(kScrollBar)) {
        m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pListView, m_pListContent, 0);
        if (!m_pScrollBar)
            return kErrCreateObject;
    }
    return kErrNone;
}

// Each showing starts from the manager's shortcuts, every group folded.
int CPV3KeyboardShortcutsPane::PrepareForShow(int, int, int64_t)
{
    UpdateListContents(1);
    // Folding works on m_aRows, so it has to follow the filling; -1 stands for every group.
    SetGroupVisibility(-1, 0, 0);
    m_fShortcutsChanged = 0;
    return kErrNone;
}

// OK hands the copies over (without the menu bar's marks, which the bar
// sets again when it is rebuilt for the new keys) and saves them.
int CPV3KeyboardShortcutsPane::PrepareForHide(int, int, int64_t value)
{
    CPV3ShortcutManager* manager = Manager();
    // Any other way of closing leaves the manager untouched. Clearing the flag also keeps
    // HideAnimationComplete from showing its notice.
    if (value != kResultOK || !manager) {
        m_fShortcutsChanged = 0;
        return kErrNone;
    }
    std::vector<CShortcutKeyData> copies;
    copies.reserve(m_aShortcuts.size());
    for (const auto& record : m_aShortcuts) {
        copies.push_back(*record);
        copies.back().m_fInOSMenu = 0;
    }
    manager->ReplaceShortcuts(copies);
    // A failed save is reported but does not undo the replacement, and the menu bar is set up
    // again all the same.
    if (const int rc = manager->WriteCurrentShortcuts())
        ReportError(rc, AppString(CPV3ShortcutManager::kStrOpenFailed));
    (void)CPV3MenuManager::SetupMenuBar();
    return kErrNone;
}

// The list is emptied here and not in PrepareForHide, so the rows are still there to be drawn
// while the pane animates away. m_aRows holds plain pointers to the list's children and is
// therefore cleared before they are removed.
int CPV3KeyboardShortcutsPane::HideAnimationComplete()
{
    m_aRows.clear();
    m_aShortcuts.clear();
    if (m_pListContent)
        m_pListContent->RemoveChildren(0);
    // After PrepareForHide the flag can still be set only if the pane was closed with OK and the
    // manager was there to take the copies.
    if (!m_fShortcutsChanged)
        return kErrNone;
    CPV3YesNoDialogSetup notice(int32_t(kStrNoticeTitle), gCPoint{-1, -1}, AppString(kStrNoticeText), gCString(),
                                int32_t(kStrOK), -1, -1, 1);
    // The set-up travels as the address of a local object, so that address is good only until this
    // method returns.
    return m_pUIManager ? m_pUIManager->ExecuteCommand(3001000423u, int64_t(intptr_t(&notice)), this,
                                                       ECommandOrigin::kUser)
                        : int(kErrNone);
}

int CPV3KeyboardShortcutsPane::ContentSizeChanged(gCPoint)
{
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}

int CPV3KeyboardShortcutsPane::LocalUpdatePanelStyle(CPixel colour)
{
    return m_pScrollBar ? m_pScrollBar->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

void CPV3KeyboardShortcutsPane::ColourForLighting(CWidget* widget, uint32_t kind)
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // In lighting mode 0 the colours of the resource stand; this method only ever changes a widget
    // for the other modes.
    if (!widget || !ui || ui->LightingMode() == 0)
        return;
    if (kind == kHeader) {
        CWidget* band = widget->FindByID(kHeaderBand);
        SetClientColour(band, kDarkHeader);
        if (CWidgetEffectBase* effect = band ? band->EffectBetween(0) : nullptr)
            effect->SetOpacity(kDarkEffectOpacity, 0);
        SetClientColour(widget->FindByID(kHeaderArrow), kWhite);
    } else if (kind == kRow) {
        // Only the direct children are recoloured, and those that take no client colour are
        // skipped by SetClientColour.
        for (int i = 0; i < widget->ChildCount(); ++i)
            SetClientColour(widget->Child(i), kDarkRow);
        if (CWidgetEffectBase* effect = widget->EffectBetween(0))
            effect->SetOpacity(kDarkEffectOpacity, 0);
    } else {
        SetClientColour(widget, kDarkRow);
        SetClientColour(widget->FindByID(kRemoveArea), kWhite);
    }
    // A widget normally has just one of these labels; the cast yields null for the ids it lacks,
    // so one loop serves headers, rows and entries.
    for (uint32_t label : {kHeaderLabel, kRowLabel, kEntryLabel})
        if (auto* text = dynamic_cast<CTxWidget*>(widget->FindByID(label)))
            CPV5Label::UpdateForLightingMode(text, 1, 0);
}

// Returns a header that is not yet in the list and belongs to the caller, or null. Until release
// the unique_ptr owns it, so a missing part or a failed button leaves nothing behind.
CWidget* CPV3KeyboardShortcutsPane::NewHeader(uint32_t id, const gCString& name)
{
    std::unique_ptr<CWidget> header(CWidget::CreateFromRes(int(kHeader), nullptr, nullptr, m_pListContent->UIScale()));
    auto* label = header ? dynamic_cast<CTxWidget*>(header->FindByID(kHeaderLabel)) : nullptr;
    CWidget* band = header ? header->FindByID(kHeaderBand) : nullptr;
    // The band covers the whole header and takes its clicks.
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (!label || !band || !button || button->SetupRoot(band, this, 0, int32_t(kHeader)) != kErrNone)
        return nullptr;
    label->SetText(name, 0, 0);
    // A header is a member of its own group: its id goes in both slots, so SetGroupVisibility
    // finds it along with its rows, and GetWidgetForCommandID can find it too.
    header->SetUserData(kHeaderGroup, id);
    header->SetUserData(kRowCommand, id);
    // New headers count as open, which matches rows that start out visible; PrepareForShow folds
    // them afterwards.
    header->SetUserData(kHeaderCollapsed, 0);
    header->SetUserObject(0, button.release());
    ColourForLighting(header.get(), kHeader);
    return header.release();
}

// Built like a header, but with the id of the group it belongs to, which is 0 for a command that
// comes before any group. The add button takes the clicks here, not the whole row.
CWidget* CPV3KeyboardShortcutsPane::NewRow(uint32_t id, uint32_t group, const gCString& name)
{
    std::unique_ptr<CWidget> row(CWidget::CreateFromRes(int(kRow), nullptr, nullptr, m_pListContent->UIScale()));
    auto* label = row ? dynamic_cast<CTxWidget*>(row->FindByID(kRowLabel)) : nullptr;
    CWidget* add = row ? row->FindByID(kAddButton) : nullptr;
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    // The entries container is demanded already here, because UpdateShortcut cannot show shortcuts
    // in a row without it.
    if (!label || !add || !row->FindByID(kRowEntries) || !button ||
        button->SetupRoot(add, this, 0, int32_t(kAddButton)) != kErrNone)
        return nullptr;
    label->SetText(name, 0, 0);
    row->SetUserData(kHeaderGroup, group);
    row->SetUserData(kRowCommand, id);
    row->SetUserObject(0, button.release());
    ColourForLighting(row.get(), kRow);
    return row.release();
}

// Unlike NewHeader and NewRow, this adds the new widget to its parent itself, at the end of the
// row's entries. The returned pointer is for use, not for ownership.
CWidget* CPV3KeyboardShortcutsPane::NewEntry(CWidget* row)
{
    CWidget* entries = row->FindByID(kRowEntries);
    std::unique_ptr<CWidget> entry(CWidget::CreateFromRes(int(kEntry), nullptr, nullptr, row->UIScale()));
    if (!entries || !entry)
        return nullptr;
    // An entry whose button cannot be bound still shows its shortcut.
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (CWidget* area = entry->FindByID(kEntryButton);
        area && button && button->SetupRoot(area, this, 0, int32_t(kEntryButton)) == kErrNone)
        area->SetUserObject(0, button.release());
    ColourForLighting(entry.get(), kEntry);
    // On failure the unique_ptr still owns the entry and destroys it; it is released only once the
    // container has accepted it.
    if (entries->AddChild(entry.get(), 0) != kErrNone)
        return nullptr;
    return entry.release();
}

int CPV3KeyboardShortcutsPane::UpdateListContents(int redraw)
{
    // The row pointers go before the widgets they point to are taken out of the list. The old
    // entries hold addresses of the old records, so both sets are always rebuilt together.
    m_aRows.clear();
    m_aShortcuts.clear();
    if (!m_pListContent)
        return kErrResourceNotFound;
    m_pListContent->RemoveChildren(0);
    CPV3ShortcutManager* manager = Manager();
    bool problem = false;
    // The place in m_aRows where the next command row goes: just behind the last row of the
    // current group.
    size_t insertAt = m_aRows.size();
    uint32_t group = 0;
    int widest = 0;
    // Ids are walked in ascending order, and a header claims the commands up to the next header.
    // Groups are sorted by name while the rows inside keep id order. If View comes first with
    // commands a and b, followed by Edit with c, Edit is inserted at 0 and c at 1, giving Edit, c,
    // View, a, b.
    for (uint32_t id = kFirstCommand; id <= kLastCommand; ++id) {
        // A command without a command string is passed over silently, whereas one that has a
        // string but no display name counts as a problem and is reported after the loop.
        if (!DisplayCommand(id) || cidPV3Commands::GetCommandStringForCommandID(id).IsEmpty())
            continue;
        const gCString name = DisplayName(id);
        if (name.IsEmpty()) {
            problem = true;
            continue;
        }
        const gCString command = cidPV3Commands::GetCommandStringForCommandID(id);
        const bool isGroup = command.Units()[0] == u'>';
        CWidget* row = isGroup ? NewHeader(id, name) : NewRow(id, group, name);
        if (!row) {
            problem = true;
            continue;
        }
        if (m_pListContent->AddChild(row, 0) != kErrNone) {
            m_pListContent->RemoveChild(row, 0);
            continue;
        }
        // Tracks the furthest right edge of a label, which sets the pane's width below: a label at
        // x 12 that is 180 wide counts as 192.
        if (auto* label = dynamic_cast<CTxWidget*>(row->FindByID(isGroup ? kHeaderLabel : kRowLabel)))
            widest = std::max(widest, int(label->Positioner().m_rX) + UIUnits::Width(label));
        // The search takes the first header whose name is strictly greater, so groups with equal
        // names, ignoring case, stay in id order. Inserting before a header also puts the new
        // group behind all rows of the group above.
        if (isGroup) {
            // Groups stand in the alphabetical order of their names.
            auto after = std::find_if(m_aRows.begin(), m_aRows.end(), [&name](const CWidget* earlier) {
                return IsHeader(earlier) &&
                       gCString::CompareStringsNoCase(LabelText(earlier, kHeaderLabel), name) > 0;
            });
            insertAt = size_t(after - m_aRows.begin());
            m_aRows.insert(after, row);
            ++insertAt;
            group = id;
            continue;
        }
        // The copies must be in m_aShortcuts before UpdateShortcut runs for this row, as it looks
        // there. Each is allocated on its own, so growth of the vector does not move the records
        // whose addresses the entries hold. Without a manager the rows appear with no shortcuts.
        if (manager)
            for (const CShortcutKeyData* record : manager->GetAllShortcutsForCommandID(id))
                m_aShortcuts.push_back(std::make_unique<CShortcutKeyData>(*record));
        insertAt = std::min(insertAt, m_aRows.size());
        m_aRows.insert(m_aRows.begin() + std::ptrdiff_t(insertAt), row);
        ++insertAt;
        // No layout is asked for per row; the single PositionListContents at the end places all of
        // them.
        if (UpdateShortcut(id, 0, row) != kErrNone)
            problem = true;
    }
    // However many commands failed, one message is shown, after the loop.
    if (problem)
        gMessageBox(AppString(kStrProblem), TextOf(u"Message"));
    const CWidget* bar = m_pContent ? m_pContent->FindByID(kScrollBar) : nullptr;
    SetContentSize(widest + kWidthBesideLabels + (bar ? UIUnits::Width(bar) : 0), -1, 0, 0);
    return PositionListContents(0, redraw);
}

// Appends to out without clearing it. The pointers still belong to m_aShortcuts and are good only
// while their records stay there.
int CPV3KeyboardShortcutsPane::GetAllShortcutsForCommandID(uint32_t id, std::vector<CShortcutKeyData*>* out) const
{
    if (!out || id < kFirstCommand || id > kLastCommand + 1)
        return kErrBadParam;
    for (const auto& record : m_aShortcuts)
        if (uint32_t(record->m_nCommandID) == id)
            out->push_back(record.get());
    return kErrNone;
}

CWidget* CPV3KeyboardShortcutsPane::GetWidgetForCommandID(uint32_t id) const
{
    for (CWidget* row : m_aRows)
        if (row->GetUserData(kRowCommand) == id)
            return row;
    return nullptr;
}

// The -1 for an unknown row may be passed on to PositionListContents, which clamps it to 0 and so
// lays out the whole list.
int CPV3KeyboardShortcutsPane::GetIndexForBlock(const CWidget* row) const
{
    const auto found = std::find(m_aRows.begin(), m_aRows.end(), row);
    return found == m_aRows.end() ? -1 : int(found - m_aRows.begin());
}

// The row's entries show the command's records, stacked from the top; the
// row is as tall as they are, but never less than an empty row. Entries are
// reused and those left over hidden, never deleted here: an entry's own
// remove area may be what asked.
int CPV3KeyboardShortcutsPane::UpdateShortcut(uint32_t id, int relayout, CWidget* row)
{
    // Callers that already have the row pass it in and save the search; with null it is found by
    // command id.
    if (!row)
        row = GetWidgetForCommandID(id);
    CWidget* entries = row ? row->FindByID(kRowEntries) : nullptr;
    if (!entries)
        return kErrResourceNotFound;
    std::vector<CShortcutKeyData*> records;
    if (GetAllShortcutsForCommandID(id, &records) != kErrNone)
        return kErrCreateObject;
    CPV3ShortcutManager* manager = Manager();
    int y = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        // Entry i shows record i. After one of three shortcuts is removed, entries 0 and 1 are
        // rewritten with the two that remain and entry 2 is hidden below.
        CWidget* entry = int(i) < entries->ChildCount() ? entries->Child(int(i)) : NewEntry(row);
        if (!entry)
            return kErrCreateObject;
        entry->SetVisibility(1, 0);
        PlaceAt(entry, y);
        y += UIUnits::Height(entry);
        entry->SetUserData(kEntryIndex, uint64_t(i));
        // EntryClicked reads this address back to learn which shortcut was meant, so this method
        // has to run again after a record is added or removed.
        entry->SetUserData(kEntryRecord, uint64_t(uintptr_t(records[i])));
        if (auto* label = dynamic_cast<CTxWidget*>(entry->FindByID(kEntryLabel)))
            label->SetText(manager ? manager->GetFormattedStringForShortcut(*records[i]) : gCString(), 0, 0);
    }
    for (int i = int(records.size()); i < entries->ChildCount(); ++i) {
        entries->Child(i)->SetVisibility(0, 0);
        // A hidden entry must not keep the address of a record that may be gone.
        entries->Child(i)->SetUserData(kEntryRecord, 0);
    }
    SetHeight(entries, y);
    // Two entries of 20 give a height of 40 if that exceeds kEmptyRowHeight; a command without
    // shortcuts has y 0 and gets kEmptyRowHeight.
    SetHeight(row, std::max(y, kEmptyRowHeight));
    if (relayout) {
        // Rows above this one have not moved, so the layout starts here.
        PositionListContents(GetIndexForBlock(row), 0);
        if (m_pListView)
            m_pListView->InvalidateTotal(1);
    }
    return kErrNone;
}

// With redraw 0 the row heights are new but the rows keep their old places, so
// PositionListContents has to run before the list is shown.
int CPV3KeyboardShortcutsPane::UpdateAllShortcuts(int redraw)
{
    for (CWidget* row : m_aRows)
        if (!IsHeader(row))
            UpdateShortcut(uint32_t(row->GetUserData(kRowCommand)), 0, row);
    if (redraw)
        PositionListContents(0, 1);
    return kErrNone;
}

// The visible rows one under the other, one unit apart, from the row at
// `from` on; the last row is laid out like any other.
int CPV3KeyboardShortcutsPane::PositionListContents(int from, int redraw)
{
    if (!m_pListContent)
        return kErrNone;
    const int count = int(m_aRows.size());
    // Turns -1 into 0 and keeps the index within the list; for an empty list the upper bound is 0
    // as well, and the loops below do nothing.
    from = std::clamp(from, 0, std::max(count - 1, 0));
    int y = 0;
    // The start comes from the nearest visible row above, since folded rows keep outdated
    // positions. A row at 40 that is 24 high puts the next one at 65. With none visible above, y
    // stays 0.
    for (int i = from - 1; i >= 0; --i)
        if (m_aRows[size_t(i)]->Visible()) {
            y = Top(m_aRows[size_t(i)]) + UIUnits::Height(m_aRows[size_t(i)]) + 1;
            break;
        }
    for (int i = from; i < count; ++i) {
        CWidget* row = m_aRows[size_t(i)];
        if (!row->Visible())
            continue;
        PlaceAt(row, y);
        y += UIUnits::Height(row) + 1;
    }
    // The height includes the gap after the last row: two rows of 24 make 50. It is set before the
    // scroll bar is told, so that the bar finds the new size.
    SetHeight(m_pListContent, y);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pListView)
        m_pListView->InvalidateTotal(1);
    return kErrNone;
}

void CPV3KeyboardShortcutsPane::ShowArrow(CWidget* header, int open)
{
    // The slot stores the opposite of open, which ToggleGroup reads directly as the next state to
    // show.
    header->SetUserData(kHeaderCollapsed, open ? 0 : 1);
    if (auto* arrow = dynamic_cast<CMaskWidget*>(header->FindByID(kHeaderArrow)))
        arrow->SetImage(open ? 1 : 0, 0, 0);
}

// Folds or opens one group, or all of them for -1. Headers stay visible and change only their
// arrow; the command rows are hidden or shown.
int CPV3KeyboardShortcutsPane::SetGroupVisibility(int64_t group, int show, int redraw)
{
    CWidget* first = nullptr;
    for (CWidget* row : m_aRows) {
        if (group != -1 && int64_t(row->GetUserData(kHeaderGroup)) != group)
            continue;
        if (IsHeader(row)) {
            ShowArrow(row, show);
            first = first ? first : row;
        } else {
            row->SetVisibility(show ? 1 : 0, 0);
        }
    }
    // Acting on every group also moves the content back to its top, as the old scroll position no
    // longer fits the new height.
    if (group == -1 && m_pListContent)
        PlaceAt(m_pListContent, 0);
    // For one group the layout starts at its header, the first row that matched. If none matched,
    // the index is -1 and the whole list is laid out.
    return PositionListContents(group == -1 ? 0 : GetIndexForBlock(first), redraw);
}

void CPV3KeyboardShortcutsPane::ToggleGroup(CWidget* header)
{
    // A folded group has 1 in its collapsed slot and so is shown; an open one has 0 and is folded.
    SetGroupVisibility(int64_t(header->GetUserData(kHeaderGroup)), header->GetUserData(kHeaderCollapsed) ? 1 : 0, 1);
}

int CPV3KeyboardShortcutsPane::LocalButtonClicked(CPV3Control* control, gCPoint* point)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    // The control ids are those given to SetupRoot. Each button sits on a part inside its header,
    // row or entry, so the widget with the user data is the parent. Clicks on other controls
    // return kErrNone and count as not handled.
    switch (control->ControlID()) {
    case kHeader:
        if (CWidget* header = widget->Parent())
            ToggleGroup(header);
        return kErrHandled;
    case kAddButton:
        if (CWidget* row = widget->Parent())
            SetShortcutKey(uint32_t(row->GetUserData(kRowCommand)), nullptr, nullptr);
        return kErrHandled;
    case kEntryButton:
        EntryClicked(widget->Parent(), point);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

// The entry's edit area asks for new keys, its remove area takes the shortcut away.
void CPV3KeyboardShortcutsPane::EntryClicked(CWidget* entry, const gCPoint* point)
{
    // Climbs the way NewEntry built it, from the entry to its container and on to the row, which
    // holds the command id.
    CWidget* entries = entry ? entry->Parent() : nullptr;
    CWidget* row = entries ? entries->Parent() : nullptr;
    // The stored address goes through Working before use, and a click that yields no record is
    // dropped.
    CShortcutKeyData* record = entry ? Working(int64_t(entry->GetUserData(kEntryRecord))) : nullptr;
    const CWidget* button = entry ? entry->FindByID(kEntryButton) : nullptr;
    if (!row || !record || !button || !point)
        return;
    // The right and bottom edges are outside: an area from 10 to 30 takes x 10 to 29. Hidden areas
    // take no clicks.
    const auto inside = [point](const CWidget* area) {
        const gCRect& r = area->Rect();
        return area->Visible() && point->x >= r.left && point->x < r.right && point->y >= r.top && point->y < r.bottom;
    };
    const uint32_t id = uint32_t(row->GetUserData(kRowCommand));
    // The remove area is tested first, so it wins where the two overlap; a click in neither does
    // nothing.
    if (const CWidget* remove = const_cast<CWidget*>(button)->FindByID(kRemoveArea); remove && inside(remove))
        RemoveShortcut(int64_t(id), record, 1);
    else if (const CWidget* edit = const_cast<CWidget*>(button)->FindByID(kEditArea); edit && inside(edit))
        SetShortcutKey(id, nullptr, record);
}
