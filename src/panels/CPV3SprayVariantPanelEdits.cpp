// The spray variant panel's edits: a pip's drag, the batch edits of the
// menus, the typed value and what the buses tell the panel.
#include "panels/CPV3SprayVariantPanel.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

using Pip = CPV3SprayVariantPanel::CPipControl;

// The cast alone cuts towards zero, so half a unit is added away from zero first: 12.5 gives 13
// and -12.5 gives -13. A percentage that comes out as 28.9999 therefore shows as 29, not 28.
int32_t RoundHalfAway(float v)
{
    return int32_t(v < 0 ? v - 0.5f : v + 0.5f);
}

// A key the menu did not carry reads as -1, the same value the edits take as "every row" or "every
// column".
int64_t MenuData(uint32_t key)
{
    const CPV3MenuCustomData* data = CPV3MenuManager::GetCustomData(key);
    return data ? data->m_nValue : -1;
}

// The whole number a text holds (blanks around it allowed), or nothing.
std::optional<int32_t> IntegerOf(const gCString& text)
{
    gCString trimmed = text;
    TrimBlanks(trimmed);
    const std::string utf8 = trimmed.Utf8();
    int32_t value = 0;
    const char* end = utf8.data() + utf8.size();
    const auto [at, error] = std::from_chars(utf8.data(), end, value);
    // The parse must use up the whole text: "12%" and "1.5" stop early and are refused, as are an
    // empty text and a number too large for 32 bits. A leading minus is accepted, a leading plus
    // is not.
    if (error != std::errc{} || at != end || utf8.empty())
        return std::nullopt;
    return value;
}

} // namespace

// Item id -1 matches no caption, so it comes back as index -1, which is how "all" travels from the
// menus through here into Cells.
int32_t CPV3SprayVariantPanel::GetListIndexForID(int32_t listID, int32_t itemID) const
{
    const CTextList* list = listID == kRowList ? m_pRowList : listID == kColumnList ? m_pColumnList : nullptr;
    return list ? list->Index(itemID) : -1;
}

int CPV3SprayVariantPanel::ReadAmount(SAmount& amount) const
{
    return GetBackboneData(kDataAmount, &amount, int64_t(sizeof amount));
}

// The arguments come column first but each pair holds the row first. A negative index spans the
// whole list, any other just itself: column 2 with row -1 in a grid of three rows gives (0,2),
// (1,2), (2,2). Both lists must be loaded, as they are read unchecked.
std::vector<std::pair<int32_t, int32_t>> CPV3SprayVariantPanel::Cells(int32_t column, int32_t row) const
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    const int32_t columns = m_pColumnList->GetCount(), rows = m_pRowList->GetCount();
    for (int32_t c = column < 0 ? 0 : column; c < (column < 0 ? columns : column + 1); ++c)
        for (int32_t r = row < 0 ? 0 : row; r < (row < 0 ? rows : row + 1); ++r)
            cells.emplace_back(r, c);
    return cells;
}

// Every write but the last goes silently, so that a batch tells the
// program of its change once, after the loop, whichever cells changed.
int CPV3SprayVariantPanel::WriteAmounts(const std::vector<SAmount>& changes)
{
    // SetBackboneData repeats a write on the bus while it runs. With the flag up, ProcessLocalData
    // drops those repeats, so the overlay does not jump from cell to cell during a batch; the
    // callers refresh the grid afterwards.
    m_fWriting = 1;
    for (size_t i = 0; i < changes.size(); ++i) {
        SAmount write = changes[i];
        // Three changes go out with 0, 0, 1. An empty list writes nothing and so announces
        // nothing.
        write.fAnnounce = i + 1 == changes.size() ? 1 : 0;
        (void)SetBackboneData(kDataAmount, &write, int64_t(sizeof write));
    }
    m_fWriting = 0;
    return kErrNone;
}

int CPV3SprayVariantPanel::SetItemValues(float value, int32_t columnID, int32_t rowID, int redraw)
{
    // Cells reads both lists' counts, so without them there is nothing to edit.
    if (!m_pRowList || !m_pColumnList)
        return kErrNone;
    // A typed 150 arrives as 1.5 and is stored as 1.
    const float wanted = std::clamp(value, -1.0f, 1.0f);
    std::vector<SAmount> changes;
    for (const auto& [row, column] : Cells(GetListIndexForID(kColumnList, columnID), GetListIndexForID(kRowList, rowID))) {
        SAmount amount{row, column, 0, 0};
        (void)ReadAmount(amount);
        // Cells that already hold the value are left out, so the last write, the one that
        // announces, is a real change.
        if (amount.rAmount != wanted)
            changes.push_back({row, column, wanted, 0});
    }
    (void)WriteAmounts(changes);
    // The pips were not updated during the writes, so they are all read again from the tool here.
    return Refresh(redraw);
}

int CPV3SprayVariantPanel::InvertItemValues(int32_t columnID, int32_t rowID, int redraw)
{
    if (!m_pRowList || !m_pColumnList)
        return kErrNone;
    std::vector<SAmount> changes;
    for (const auto& [row, column] : Cells(GetListIndexForID(kColumnList, columnID), GetListIndexForID(kRowList, rowID))) {
        SAmount amount{row, column, 0, 0};
        (void)ReadAmount(amount);
        // Zero is its own opposite and is skipped; 0.4 becomes -0.4. The range is symmetric, so no
        // clamp is needed.
        if (amount.rAmount != 0)
            changes.push_back({row, column, -amount.rAmount, 0});
    }
    (void)WriteAmounts(changes);
    return Refresh(redraw);
}

// --- Buttons and menus ----------------------------------------------------------

// A press on a pip starts its drag; the base and the button go on with
// the press as they would, and the click that follows is ignored.
int CPV3SprayVariantPanel::LocalButtonMouseLDown(CPV3Control* control, gCPoint* point)
{
    // DragProc loops until the mouse button is up, so this call returns after the whole drag is
    // over.
    if (auto* pip = dynamic_cast<Pip*>(control); pip && point)
        (void)pip->DragProc(*point);
    return kErrNone;
}

int CPV3SprayVariantPanel::LocalButtonClicked(CPV3Control* control, gCPoint* point)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    // A pip's press has already been handled as a drag, so its click must not open anything.
    if (!widget || dynamic_cast<Pip*>(control))
        return kErrNone;
    switch (uint32_t(control->ControlID())) {
    case kOptionsButton:
        return PopMenu(kOptionsMenu, widget, gCPoint{widget->Width(), 0}, -1, -1, {});
    case kRowCaptionText:
    case kColumnCaptionText: {
        const bool row = uint32_t(control->ControlID()) == kRowCaptionText;
        // User data slot 1 of a caption holds its item id. The other axis is passed as -1, so a
        // row's caption edits that row in every column, and a column's caption the reverse.
        const auto item = int64_t(widget->GetUserData(1));
        return PopMenu(kCaptionMenu, widget, control->CursorInWidget(), row ? -1 : item, row ? item : -1, {});
    }
    default: return kErrNone;
    }
}

int CPV3SprayVariantPanel::LocalButtonRightClicked(CPV3Control* control, gCPoint*)
{
    auto* pip = dynamic_cast<Pip*>(control);
    CWidget* widget = pip ? pip->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    SAmount amount{pip->m_nRow, pip->m_nColumn, 0, 0};
    (void)ReadAmount(amount);
    std::vector<int32_t> disabled;
    // Resetting or inverting a zero would change nothing, so both items are greyed out.
    if (amount.rAmount == 0)
        disabled = {int32_t(kItemResetCell), int32_t(kItemInvertCell)};
    return PopMenu(kPipMenu, widget, control->CursorInWidget(), int64_t(widget->GetUserData(1)),
                   int64_t(widget->GetUserData(0)), disabled);
}

int CPV3SprayVariantPanel::PopMenu(int32_t menuID, CWidget* at, gCPoint point, int64_t column, int64_t row,
                                   const std::vector<int32_t>& disabled)
{
    CTextList* list = CTextList::CreateSharedFromRes(menuID);
    if (!list)
        return kErrHandled;
    CPV3MenuInfo info;
    info.m_pTextList = list;
    info.m_nMenuID = uint32_t(menuID);
    info.m_ptAt = MenuPointAt(at, point);
    info.m_aDisabled = disabled;
    // The menu carries the item ids with it; LocalPopupMenuItemSelected reads them back under the
    // same keys once the user chooses.
    info.m_aCustomData = {{kKeyColumn, column}, {kKeyRow, row}};
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV3SprayVariantPanel::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kCaptionMenu && menuID != kPipMenu && menuID != kOptionsMenu)
        return kErrNone;
    // The options menu works on the whole grid, so both ids are -1 there whatever the custom data
    // says.
    const auto column = menuID == kOptionsMenu ? -1 : int32_t(MenuData(kKeyColumn));
    const auto row = menuID == kOptionsMenu ? -1 : int32_t(MenuData(kKeyRow));
    switch (uint32_t(itemID)) {
    case kItemTypeAll: (void)Prompt(column, row, TextOf(u"0")); break;
    case kItemTypeCell: {
        // The prompt opens with the cell's present amount as a whole percentage: -0.25 is offered
        // as -25.
        SAmount amount{GetListIndexForID(kRowList, row), GetListIndexForID(kColumnList, column), 0, 0};
        (void)ReadAmount(amount);
        (void)Prompt(column, row, gCString((long long)RoundHalfAway(amount.rAmount * 100.0f)));
        break;
    }
    case kItemResetAll:
    case kItemResetCell: (void)SetItemValues(0, column, row, 1); break;
    case kItemInvertAll:
    case kItemInvertCell: (void)InvertItemValues(column, row, 1); break;
    case kItemFirstSetup:
    case kItemSecondSetup:
        // The preset grids are chosen by number, 0 for the first and 1 for the second, and from
        // the options menu alone.
        if (menuID == kOptionsMenu)
            (void)commands::SetNumber(kDataResetGrid, uint32_t(itemID) == kItemFirstSetup ? 0 : 1);
        break;
    default: break;
    }
    return kErrHandled;
}

// The user types a percentage for the pending cells.
int CPV3SprayVariantPanel::Prompt(int32_t columnID, int32_t rowID, const gCString& initial)
{
    // The answer comes back later as kDataPromptText without naming any cells, so the target must
    // be stored before the prompt is opened. TakePrompt uses these ids.
    m_nPendingColumnID = columnID;
    m_nPendingRowID = rowID;
    const gCPoint at = CAppBase::m_pApp ? CAppBase::m_pApp->CursorLoc() : gCPoint{-1, -1};
    CPV3StringPromptSetup setup(int32_t(kStrPrompt), at, initial, CPV3StringPromptSetup::kIntegers, gCString(), -1, 0);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdStringPrompt, commands::AddressOf(setup), this, ECommandOrigin::kUser)
              : int(kErrNone);
}

// A text that is no whole number changes nothing.
int CPV3SprayVariantPanel::TakePrompt(const gCString& text)
{
    // Percentages become amounts by dividing by 100, so 50 is stored as 0.5; SetItemValues clamps
    // the rest.
    const std::optional<int32_t> percent = IntegerOf(text);
    if (!percent)
        return kErrHandled;
    (void)SetItemValues(float(*percent) / 100.0f, m_nPendingColumnID, m_nPendingRowID, 1);
    return kErrHandled;
}

// --- The buses ------------------------------------------------------------------

int CPV3SprayVariantPanel::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataToolSelected: {
        // Missing or short data counts as type -1, which matches no tool and brings up the notice.
        const int32_t type = data && size >= int64_t(sizeof(int32_t)) ? *static_cast<const int32_t*>(data) : -1;
        return SetControls(type == kStickerSpray ? CurrentTool() : nullptr, 1);
    }
    case kDataToolReset:
    case kDataSettingsReplaced: return Refresh(1);
    case kDataAmount:
        // A pip's drag does not raise m_fWriting, so its writes come back through here, and that
        // is what redraws the dial and moves the overlay while dragging.
        if (!m_fWriting && set && data && size >= int64_t(sizeof(SAmount))) {
            const auto& amount = *static_cast<const SAmount*>(data);
            return SetSingleControl(amount.rAmount, amount.nRow, amount.nColumn, 1);
        }
        return kErrNone;
    case kDataPromptText:
        // For this id the size argument carries the address of the text, not a length; zero means
        // there is none.
        if (const auto* text = reinterpret_cast<const gCString*>(intptr_t(size)))
            return TakePrompt(*text);
        return kErrNone;
    default: return kErrNone;
    }
}
