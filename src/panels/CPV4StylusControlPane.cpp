/*
 * Shows one block per pen state that the backbone holds and turns clicks, menu choices and the
 * tracking toggle into changes to those states. SetupList builds the blocks and their entries from
 * the backbone's data; an entry ties a stylus id to a block through a UID kept as widget user
 * data. Menu and toggle choices go out through SetBackboneData, and ProcessLocalData answers the
 * matching messages by rebuilding the list or refreshing one block, while a rename or a lock
 * writes the state directly. Menus and prompts carry the UID, not an entry pointer, because a
 * rebuild frees the entries.
 */
#include "panels/CPV4StylusControlPane.h"
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CStylusState.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <string>

// Shared by all panes and not reset by a rebuild, so a UID held by an open menu or prompt does not
// come to name a different, newer block.
uint32_t CPV4StylusControlPane::m_nNextStylusEntryUID = 0;

namespace {

constexpr int kContentWidth = 300, kContentHeight = 260;
// The tracking row ends at 4 + 24 = 28, which leaves 6 units before the list at 34.
constexpr float kTrackingTop = 4, kTrackingHeight = 24, kListTop = 34, kTextSize = 13;

// The file name without its folders and suffix.
gCString BareName(const gCString& path)
{
    // The folders go first, so that a dot in a folder name is not taken for the suffix:
    // "a.b/Pen.x.dat" becomes "Pen.x.dat", then "Pen.x".
    std::string text = path.Utf8();
    const size_t slash = text.find_last_of("/:\\");
    if (slash != std::string::npos)
        text.erase(0, slash + 1);
    // A dot in first place is part of the name, so ".pen" stays whole.
    if (const size_t dot = text.find_last_of('.'); dot != std::string::npos && dot > 0)
        text.erase(dot);
    gCString name;
    name.CopyStringUtf8(text);
    return name;
}

gCString Line(uint32_t head, const gCString& text)
{
    return AppString(head) + TextOf(u" ") + text;
}

} // namespace

CPV4StylusControlPane::CPV4StylusControlPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = int32_t(kPanelStateID);
    m_fTitlebarMenu = 1;
    m_fResizable = 1;
    m_nMinContentHeight = kMinHeight;
    m_fCanDock = 0;
}

CPV4StylusControlPane::~CPV4StylusControlPane()
{
    // Rebuilds only set old blocks aside; those left since the pane was last prepared for showing
    // are released here.
    m_List.FreeRetired();
}

CPixel CPV4StylusControlPane::HighlightColour(CPixel tint)
{
    float hue = 0, lightness = 0, saturation = 0;
    dialogs::ColourHLS(tint, hue, lightness, saturation);
    // The limits are not symmetrical: a saturation of exactly 0.2 or a lightness of exactly 0.85
    // keeps the tint, while a lightness of exactly 0.2 gives the light grey.
    if (saturation < 0.2f || lightness > 0.85f || lightness <= 0.2f)
        return CPixel(0xFFD0D0D0u);
    return tint;
}

gCString CPV4StylusControlPane::NameText(const CStylusState& state)
{
    // Only the text shown is replaced; the state's own name stays empty.
    return state.m_sStylusName.IsEmpty() ? AppString(kStrUntitled) : state.m_sStylusName;
}

gCString CPV4StylusControlPane::ToolText(const CStylusState& state)
{
    // The stored tool type doubles as the string id of the tool's name, so a type without a string
    // falls back to the unknown-tool text.
    gCString name = AppString(uint32_t(state.m_nToolType));
    if (IsMissingText(name))
        name = AppString(kStrUnknownTool);
    return Line(kStrTool, name);
}

gCString CPV4StylusControlPane::PresetText(const CStylusState& state)
{
    const gCString name = BareName(state.m_sPresetName);
    return Line(kStrPreset, name.IsEmpty() ? AppString(kStrUntitled) : name);
}

int CPV4StylusControlPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    (void)SetContentSize(kContentWidth, kContentHeight, 0, 0);
    // Without the list the pane is of no use, so this failure ends the setup; a failed toggle
    // below does not.
    if (const int rc = m_List.Build(*this, content, kScrollBar, kClip, kList, int32_t(kScrollBar), kListTop))
        return rc;
    CWidget* row = CPV4ToggleControl::PlaceRow(content, kTracking, AppString(kTracking), 8, kTrackingTop,
                                               float(kContentWidth - 16), kTrackingHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    // The pane adopts the toggle only once it is set up. If that fails, the row is hidden and the
    // toggle freed, and GetControl finds none later.
    if (row && toggle->SetupRoot(row, this, 0, int32_t(kTracking)) == kErrNone)
        (void)Adopt(std::move(toggle));
    else if (row)
        (void)row->SetVisibility(0, 0);
    return kErrNone;
}

int CPV4StylusControlPane::PrepareForShow(int, int, int64_t)
{
    // The tint has to be current before SetupList, which already colours the highlight with it.
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        m_pxTint = ui->StyleColour();
    // Blocks are released here and not in SetupList, which may run while a menu opened from one of
    // them is still up.
    m_List.Retire(m_aControls);
    m_List.FreeRetired();
    (void)SetupList(0);
    (void)UpdateTrackStylusState(0);
    return HighlightStylusBlock(CurrentPen(), 1);
}

int CPV4StylusControlPane::SetupList(int redraw)
{
    // There is no list before LocalSetup has built it, and then there is nothing to fill.
    if (!m_List.List())
        return kErrNone;
    m_List.Retire(m_aControls);
    // This frees the entries, so a CStylusEntry pointer obtained earlier is dead after any
    // SetupList.
    m_aEntries.clear();
    // The vector stays the backbone's; only its address is fetched. If none comes back the pointer
    // stays null and the list ends up empty.
    const std::vector<std::unique_ptr<CStylusState>>* states = nullptr;
    (void)GetBackboneData(kDataStates, &states, sizeof states);
    for (size_t i = 0; states && i < states->size(); ++i) {
        auto entry = std::make_unique<CStylusEntry>();
        // The UID must be set before MakeBlock, which writes it into the block and its buttons.
        entry->nUID = m_nNextStylusEntryUID++;
        entry->nStylusID = (*states)[i]->m_nStylusID;
        // A pen whose block cannot be made gets no entry, and the rest are still listed. While
        // MakeBlock runs, the entry cannot yet be found through m_aEntries.
        if (CWidget* block = MakeBlock(*entry)) {
            m_List.Add(block);
            m_aEntries.push_back(std::move(entry));
        }
    }
    m_List.Stack(redraw);
    return HighlightStylusBlock(CurrentPen(), redraw);
}

CStylusState* CPV4StylusControlPane::StateOf(uint64_t stylusID) const
{
    // The record goes in with the id and comes back with the state. The pointer leads to the
    // backbone's own object, so Rename and ToggleLock change the pen through it.
    SStylusStateFind find;
    find.nStylusID = stylusID;
    (void)GetBackboneData(kDataFind, &find, sizeof find);
    return find.pState;
}

uint64_t CPV4StylusControlPane::CurrentPen() const
{
    // Stays 0 when the backbone supplies no pen.
    uint64_t pen = 0;
    (void)GetBackboneData(kDataCurrentPen, &pen, sizeof pen);
    return pen;
}

CPV4StylusControlPane::CStylusEntry* CPV4StylusControlPane::EntryByStylusUID(uint64_t stylusID) const
{
    for (const auto& entry : m_aEntries)
        if (entry->nStylusID == stylusID)
            return entry.get();
    return nullptr;
}

CPV4StylusControlPane::CStylusEntry* CPV4StylusControlPane::EntryByUID(uint32_t uid) const
{
    for (const auto& entry : m_aEntries)
        if (entry->nUID == uid)
            return entry.get();
    return nullptr;
}

CPV4StylusControlPane::CStylusEntry* CPV4StylusControlPane::EntryOfWidget(CWidget* widget) const
{
    // Works for the block and for its three buttons, since MakeBlock gives them all the same UID.
    return widget ? EntryByUID(uint32_t(widget->GetUserData(0))) : nullptr;
}

int CPV4StylusControlPane::RemoveItemByStylusUID(uint64_t stylusID, int redraw)
{
    // The list is rebuilt without the pen; the blocks retire, since the
    // pen's own menu may still be running.
    (void)stylusID;
    return SetupList(redraw);
}

int CPV4StylusControlPane::UpdateTrackStylusState(int redraw)
{
    int32_t tracking = 0;
    (void)GetBackboneData(kDataTracking, &tracking, sizeof tracking);
    // The cast yields null when LocalSetup could not set the toggle up.
    if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(GetControl(int32_t(kTracking))))
        toggle->SetIndicatorState(tracking ? 1 : 0, 0);
    CWidget* list = m_List.List();
    if (!list)
        return kErrNone;
    // With tracking on, stacking the blocks again gives the list its height back; with it off, the
    // height goes to 0. The scroll bar is told afterwards, so that it measures the new height.
    if (tracking)
        m_List.Stack(0);
    else
        (void)list->SetHeight(0, 0);
    (void)list->SetVisibility(tracking ? 1 : 0, 0);
    if (CPV3ScrollBar* bar = m_List.ScrollBar()) {
        bar->ContentSizeChanged(0);
        (void)bar->SetActive(tracking ? 1 : 0, 1, 0);
    }
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// The pen messages carry the pen's id at data (8 bytes); a message too
// short to hold one names no pen.
int CPV4StylusControlPane::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    // These two are left out because their data is no pen id: the prompt text message carries a
    // pane pointer, the tracking message a 4-byte flag.
    const bool penMessage = id != kDataPromptText && id != kDataTracking;
    const uint64_t pen =
        penMessage && data && value >= int64_t(sizeof(uint64_t)) ? *static_cast<const uint64_t*>(data) : 0;
    switch (id) {
    case kDataForget: return pen ? RemoveItemByStylusUID(pen, 1) : SetupList(1);
    case kDataStore: return UpdateBlockContents(EntryByStylusUID(pen), 1);
    // An id of 0 stands for all pens, as TitleMenuChoice sends it, so the whole list is rebuilt.
    case kDataClear: return pen ? UpdateBlockContents(EntryByStylusUID(pen), 1) : SetupList(1);
    case kDataNewPen: return SetupList(1);
    case kDataPenChanged:
        // A pen without a block leaves the highlight where it was.
        if (!EntryByStylusUID(pen))
            return kErrNone;
        (void)UpdateBlockContents(EntryByStylusUID(pen), 0);
        return HighlightStylusBlock(pen, 1);
    case kDataReadBack: return SetupList(1);
    case kDataTracking: return UpdateTrackStylusState(1);
    case kDataPromptText: {
        const auto* prompt = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data));
        // Only a prompt opened by AskNewName has this mark, so the text of other prompts is
        // ignored.
        const CPV4DialogCustomData* mark =
            prompt ? const_cast<CPV5Pane*>(prompt)->GetCustomData(int32_t(kKeyPrompt)) : nullptr;
        // For this message the value is the address of the string, not a size.
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(value));
        return mark && text ? Rename(uint32_t(mark->m_nValue), *text) : int(kErrNone);
    }
    default: return kErrNone;
    }
}

int CPV4StylusControlPane::Rename(uint32_t uid, const gCString& name)
{
    // The list may have been rebuilt while the prompt was open; the UID then finds no entry and
    // the name is dropped.
    const CStylusEntry* entry = EntryByUID(uid);
    CStylusState* state = entry ? StateOf(entry->nStylusID) : nullptr;
    if (!state)
        return kErrNone;
    state->m_sStylusName = name;
    // The state was written directly, with no message to the backbone, so the block is refreshed
    // here.
    return UpdateBlockContents(entry, 1);
}

int CPV4StylusControlPane::ToggleLock(uint32_t uid)
{
    const CStylusEntry* entry = EntryByUID(uid);
    CStylusState* state = entry ? StateOf(entry->nStylusID) : nullptr;
    if (!state)
        return kErrNone;
    // Any nonzero value counts as locked and turns to 0.
    state->m_fLocked = state->m_fLocked ? 0 : 1;
    return UpdateBlockContents(entry, 1);
}

int CPV4StylusControlPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    // A control whose widget carries no known UID is not one of a block's buttons.
    const CStylusEntry* entry = EntryOfWidget(widget);
    if (!entry)
        return kErrNone;
    switch (uint32_t(control->ControlID())) {
    case kRename: return AskNewName(*entry);
    case kLock: return ToggleLock(entry->nUID);
    case kMenuButton: return ShowPenMenu(*entry, widget);
    default: return kErrNone;
    }
}

int CPV4StylusControlPane::AskNewName(const CStylusEntry& entry)
{
    const CStylusState* state = StateOf(entry.nStylusID);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!state || !ui)
        return kErrHandled;
    CPV3StringPromptSetup setup(int32_t(kStrRenamePrompt), gCPoint{-1, -1}, NameText(*state),
                                CPV3StringPromptSetup::kText, gCString(), -1, 0);
    // The UID comes back with the answer in ProcessLocalData, which passes it to Rename.
    setup.m_aCustomData.push_back({int32_t(kKeyPrompt), int64_t(entry.nUID), gCString()});
    (void)ui->ExecuteCommand(kCmdStringPrompt, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser);
    return kErrHandled;
}

std::vector<int32_t> CPV4StylusControlPane::DisabledPenItems(uint64_t stylusID) const
{
    // PenMenuChoice tests this again, since another pen may come into use while the menu is open.
    if (stylusID == CurrentPen())
        return {int32_t(kItemForget)};
    return {};
}

int CPV4StylusControlPane::ShowPenMenu(const CStylusEntry& entry, CWidget* anchor)
{
    // The menu info holds only a raw pointer to this list, which therefore has to live until
    // DoPopupMenu returns.
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(kPenMenu, nullptr, nullptr, nullptr));
    if (!list)
        return kErrHandled;
    CPV3MenuInfo info;
    info.m_pTextList = list.get();
    info.m_nMenuID = uint32_t(kPenMenu);
    info.m_aDisabled = DisabledPenItems(entry.nStylusID);
    // The menu opens at the top right corner of the button.
    info.m_ptAt = MenuPointAt(anchor, gCPoint{anchor->Width(), 0});
    info.m_aCustomData.push_back({kKeyMenuEntry, int64_t(entry.nUID)});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

// The id is taken by value, so its address stays good during the call even if the message rebuilds
// the list and frees the entry.
int CPV4StylusControlPane::PenMenuChoice(uint64_t stylusID, uint32_t item)
{
    switch (item) {
    case kItemClear: return SetBackboneData(kDataClear, &stylusID, sizeof stylusID);
    case kItemStore: return SetBackboneData(kDataStore, &stylusID, sizeof stylusID);
    case kItemForget:
        // The pen in hand stays: its state is what the canvas paints with.
        return stylusID == CurrentPen() ? int(kErrNone) : SetBackboneData(kDataForget, &stylusID, sizeof stylusID);
    default: return kErrNone;
    }
}

// The title bar's "clear" empties every pen's stored settings; it never
// forgets the pens themselves (names and locks stay).
int CPV4StylusControlPane::TitleMenuChoice(uint32_t item)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const uint64_t all = 0;
    switch (item) {
    case kItemClear: return SetBackboneData(kDataClear, &all, sizeof all);
    case kItemSave: return ui ? ui->SaveStylusFile() : int(kErrNone);
    case kItemLoad: return ui ? ui->LoadStylusFile() : int(kErrNone);
    default: return kErrNone;
    }
}

int CPV4StylusControlPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID == kTitleMenu) {
        (void)TitleMenuChoice(uint32_t(itemID));
        return kErrHandled;
    }
    if (menuID != kPenMenu)
        return kErrNone;
    const CPV3MenuCustomData* mark = CPV3MenuManager::GetCustomData(kKeyMenuEntry);
    // The entry is looked up afresh by UID; if its block was rebuilt meanwhile, the choice does
    // nothing but still counts as handled.
    if (const CStylusEntry* entry = mark ? EntryByUID(uint32_t(mark->m_nValue)) : nullptr)
        (void)PenMenuChoice(entry->nStylusID, uint32_t(itemID));
    return kErrHandled;
}

int CPV4StylusControlPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    std::vector<int32_t> disabled;
    // Loading stays possible with no pens listed, as it can bring some in.
    if (m_aEntries.empty())
        disabled = {int32_t(kItemSave), int32_t(kItemClear)};
    return PopTitlebarMenu(control, uint32_t(kTitleMenu), disabled);
}

int CPV4StylusControlPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    if (!control || control->ControlID() != int32_t(kTracking))
        return kErrNone;
    // The toggle reports through the slider call, and only exactly 1 means on. The list is not
    // touched here; UpdateTrackStylusState does that when the tracking message arrives.
    int32_t on = value == 1.0f ? 1 : 0;
    (void)SetBackboneData(kDataTracking, &on, sizeof on);
    return kErrHandled;
}

int CPV4StylusControlPane::ContentSizeChanged(gCPoint)
{
    if (CPV3ScrollBar* bar = m_List.ScrollBar())
        (void)bar->UpdateForSizeChange(0);
    return kErrNone;
}

int CPV4StylusControlPane::LocalUpdatePanelStyle(CPixel colour)
{
    // Stored before the highlight is redone, because HighlightStylusBlock reads the colour from
    // here.
    m_pxTint = colour;
    if (CPV3ScrollBar* bar = m_List.ScrollBar())
        (void)bar->UpdateCustomColourItems(colour, 0);
    return HighlightStylusBlock(CurrentPen(), 0);
}

int CPV4StylusControlPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    for (CWidget* block : m_List.Blocks())
        UpdateBlockForLightingMode(block, mode);
    return HighlightStylusBlock(CurrentPen(), 0);
}
