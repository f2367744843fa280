/*
 * Shows and edits a working copy of the tool's stylus input lists, one block for each non-empty
 * list. PrepareForShow picks the tool, copies its lists into m_aEffects and has SetupList build
 * the blocks, which needs the list widgets that LocalSetup made. Clicks, toggle changes and menu
 * choices come in through the Local... handlers, which find the input and setting in widget user
 * data or menu data and change only the copy. Adding or removing a setting rebuilds the blocks,
 * while inverting changes just the amount. The tool is written in LocalCloseModalPane, and only
 * when the result is kResultOK.
 */
#include "panels/CPV4StylusPropertyPane.h"
#include "app/AppStrings.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/UIUnits.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// Indexed by input kind, the same index that LocalCloseModalPane casts to CToolBase::EInputType,
// so the two orders must agree.
constexpr uint32_t kKindNames[CPV4StylusPropertyPane::kKinds] = {3000000163u, 3000000780u, 3000000779u, 3000000057u,
                                                                 3000000666u};
constexpr int kContentWidth = 330, kStartHeight = 300;

// Returns a pointer into the vector, which holds only until the vector grows or is cleared. If a
// setting is listed twice, the first one is found.
CToolBase::CStylusInputEffect* Find(std::vector<CToolBase::CStylusInputEffect>& list, uint32_t setting)
{
    for (auto& effect : list)
        if (effect.nSetting == setting)
            return &effect;
    return nullptr;
}

} // namespace

CPV4StylusPropertyPane::CPV4StylusPropertyPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fResizable = 1;
    m_nMinContentHeight = kMinHeight;
    m_fCanDock = 0;
}

CPV4StylusPropertyPane::~CPV4StylusPropertyPane()
{
    // The retired controls go before the pane's own, whose widgets hold theirs.
    m_List.FreeRetired();
}

uint32_t CPV4StylusPropertyPane::InputEffectName(int32_t kind)
{
    // A kind of -1 gets the first name and 9 the last, so the index stays inside the table.
    // Effects treats the same kinds differently and answers null.
    return kKindNames[std::clamp(kind, 0, kKinds - 1)];
}

std::vector<CPV4StylusPropertyPane::Effect>* CPV4StylusPropertyPane::Effects(int32_t kind)
{
    return kind >= 0 && kind < kKinds ? &m_aEffects[kind] : nullptr;
}

const std::vector<CPV4StylusPropertyPane::Effect>* CPV4StylusPropertyPane::Effects(int32_t kind) const
{
    return kind >= 0 && kind < kKinds ? &m_aEffects[kind] : nullptr;
}

float CPV4StylusPropertyPane::InputEffect(int32_t kind, uint32_t setting) const
{
    // An amount of 0 means the input lists the setting but does not drive it. That differs from
    // kNotDriven, returned for a setting that is not listed or a kind out of range.
    if (const auto* list = Effects(kind))
        for (const Effect& effect : *list)
            if (effect.nSetting == setting)
                return effect.rAmount;
    return CToolBase::kNotDriven;
}

void CPV4StylusPropertyPane::SetInputEffect(int32_t kind, uint32_t setting, float amount)
{
    auto* list = Effects(kind);
    // Changes the entry in place and adds none, so the copy keeps the tool's order and length.
    if (Effect* effect = list ? Find(*list, setting) : nullptr)
        effect->rAmount = amount;
}

int CPV4StylusPropertyPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    (void)SetContentSize(kContentWidth, kStartHeight, 0, 0);
    return m_List.Build(*this, content, kScrollBar, kClip, kList, int32_t(kScrollBar));
}

int CPV4StylusPropertyPane::PrepareForShow(int, int, int64_t value)
{
    // Controls of an earlier showing are retired and freed before their blocks are replaced.
    // SetupList only retires, because it can run inside the click of a control it is replacing;
    // those wait until here or the destructor.
    m_List.Retire(m_aControls);
    m_List.FreeRetired();
    // Without this, a second showing would append the tool's settings to the ones already copied.
    for (auto& list : m_aEffects)
        list.clear();
    // The value is the tool's address as an integer and must have been made from a CToolBase
    // pointer, since the cast adjusts nothing. Zero selects the current tool instead.
    m_pTool = reinterpret_cast<CToolBase*>(intptr_t(value));
    if (!m_pTool) {
        CBackboneTool* current = nullptr;
        (void)GetBackboneData(kDataToolObject, &current, sizeof current);
        // Gives null when there is no current tool or it is not a CToolBase, and the pane then
        // refuses to show with kErrBadParam.
        m_pTool = dynamic_cast<CToolBase*>(current);
    }
    if (!m_pTool)
        return kErrBadParam;
    for (int kind = 0; kind < kKinds; ++kind)
        for (int i = 0; i < m_pTool->m_aInputEffects[kind].GetSize(); ++i)
            m_aEffects[kind].push_back(m_pTool->m_aInputEffects[kind][i]);
    (void)SetupList(0);
    const int height = m_List.List() ? UIUnits::Height(m_List.List()) : kMinHeight;
    // A list 80 high opens the pane at 120 and one 730 high at 500, leaving the rest to scrolling.
    return SetContentSize(-1, std::clamp(height, kMinHeight, kMaxHeight), 0, 0);
}

int CPV4StylusPropertyPane::SetupList(int redraw)
{
    if (!m_List.List())
        return kErrNone;
    m_List.Retire(m_aControls);
    // An input whose list is empty gets no block. One that lists settings but drives none still
    // gets a block, holding just its add entry.
    for (int kind = 0; kind < kKinds; ++kind)
        if (CWidget* block = m_aEffects[kind].empty() ? nullptr : MakeBlock(kind))
            m_List.Add(block);
    m_List.Stack(redraw);
    return kErrNone;
}

int CPV4StylusPropertyPane::LocalCloseModalPane(int result)
{
    if (result != kResultOK || !m_pTool)
        return kErrNone;
    // Amounts of 0 are written as well, which is how a removed setting reaches the tool.
    for (int kind = 0; kind < kKinds; ++kind)
        for (const Effect& effect : m_aEffects[kind])
            m_pTool->SetInputEffect(CToolBase::EInputType(kind), effect.nSetting, effect.rAmount);
    // Sent after the loop, so whoever reacts to the change reads the new amounts. With no document
    // open nothing is sent.
    if (DocumentBus::Count() > 0)
        (void)SetBackboneData(kDataToolSettingsChanged, static_cast<gCCmdTarget*>(this), 1);
    return kErrNone;
}

int CPV4StylusPropertyPane::ContentSizeChanged(gCPoint)
{
    if (CPV3ScrollBar* bar = m_List.ScrollBar())
        (void)bar->UpdateForSizeChange(0);
    return kErrNone;
}

int CPV4StylusPropertyPane::LocalUpdatePanelStyle(CPixel colour)
{
    if (CPV3ScrollBar* bar = m_List.ScrollBar())
        (void)bar->UpdateCustomColourItems(colour, 0);
    return kErrNone;
}

int CPV4StylusPropertyPane::AddSetting(int32_t kind, uint32_t setting)
{
    if (InputEffect(kind, setting) == CToolBase::kNotDriven)
        return kErrBadParam;
    // A setting added again starts uninverted, even if it was inverted when it was removed.
    SetInputEffect(kind, setting, 1.0f);
    (void)SetupList(1);
    // Looked up only now, because SetupList has just made the entry's widget.
    m_List.EnsureVisible(Entry(kind, setting), 1);
    return kErrNone;
}

int CPV4StylusPropertyPane::RemoveSetting(int32_t kind, uint32_t setting)
{
    if (InputEffect(kind, setting) == CToolBase::kNotDriven)
        return kErrBadParam;
    // The setting stays in the working list with amount 0, so the add menu can offer it again.
    SetInputEffect(kind, setting, 0.0f);
    return SetupList(1);
}

int CPV4StylusPropertyPane::SetInverted(int32_t kind, uint32_t setting, bool inverted)
{
    // Needs no rebuild, since the entries shown and their order do not depend on the sign. Any
    // other non-zero amount the tool had is replaced by 1 or -1.
    SetInputEffect(kind, setting, inverted ? -1.0f : 1.0f);
    return kErrNone;
}

int CPV4StylusPropertyPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    // The add entry around the button carries the input kind in user data 0, as MakeAddEntry
    // stored it.
    if (control->ControlID() == int32_t(kAddButton)) {
        CWidget* add = widget->ResourceID() == kAddEntry ? widget : widget->FindInHierarchy(kAddEntry);
        return add ? ShowAddMenu(int32_t(add->GetUserData(0)), widget) : int(kErrNone);
    }
    // Kind and setting come from the entry's user data. RemoveSetting rebuilds the blocks and
    // retires the clicked control, so neither entry nor control may be used after that call.
    CWidget* entry = control->ControlID() == int32_t(kRemove) ? widget->FindInHierarchy(kEntry) : nullptr;
    if (!entry)
        return kErrNone;
    (void)RemoveSetting(int32_t(entry->GetUserData(0)), uint32_t(entry->GetUserData(1)));
    return kErrHandled;
}

int CPV4StylusPropertyPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    // Every invert toggle has the same control ID, so the entry around it tells which setting
    // changed. A value other than 0 means inverted.
    CWidget* entry = control && control->ControlID() == kInvertControl && control->Widget()
                         ? control->Widget()->FindInHierarchy(kEntry)
                         : nullptr;
    if (!entry)
        return kErrNone;
    (void)SetInverted(int32_t(entry->GetUserData(0)), uint32_t(entry->GetUserData(1)), value != 0);
    return kErrHandled;
}

// The settings of the input that it does not drive yet, by their labels.
int CPV4StylusPropertyPane::ShowAddMenu(int32_t kind, CWidget* anchor)
{
    const auto* list = Effects(kind);
    if (!list || !anchor)
        return kErrBadParam;
    CTextList items;
    // The setting number doubles as the item ID and comes back in LocalPopupMenuItemSelected.
    for (const Effect& effect : *list)
        if (effect.rAmount == 0)
            (void)items.Add(SettingLabel(effect.nSetting), int32_t(effect.nSetting));
    if (items.GetCount() == 0)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = &items;
    info.m_nMenuID = uint32_t(kAddMenu);
    info.m_ptAt = MenuPointAt(anchor, gCPoint{anchor->Width(), 0});
    // The item ID has room for the setting alone, so the input kind travels with the menu.
    info.m_aCustomData.push_back({kKeyMenuKind, int64_t(kind)});
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

int CPV4StylusPropertyPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kAddMenu)
        return kErrNone;
    const CPV3MenuCustomData* kind = CPV3MenuManager::GetCustomData(kKeyMenuKind);
    if (kind)
        (void)AddSetting(int32_t(kind->m_nValue), uint32_t(itemID));
    return kErrHandled;
}
