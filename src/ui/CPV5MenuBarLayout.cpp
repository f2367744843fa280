// The in-window bar's layout: the items of each section side by side, the
// sections after one another, the menu buttons as wide as the window allows.
#include "app/AppDataIDs.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CPV5Pane.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"

namespace {

CWidget* SeparatorOf(const CWidget* button)
{
    return reinterpret_cast<CWidget*>(uintptr_t(button->GetUserData(0)));
}

void ShowWithSeparator(CWidget* button, int shown)
{
    button->SetVisibility(shown, 0);
    if (CWidget* line = SeparatorOf(button))
        line->SetVisibility(shown, 0);
}

// The section whose button shows or hides a panel, by the panel.
int SectionOfPanelButton(int32_t panelID)
{
    switch (panelID) {
    case 113001: case 118601: case 124000: case 124100: case 124200: case 150550: case 155100:
        return CPV5MenuBar::kSectionPanels;
    case 119001:
        return CPV5MenuBar::kSectionColour;
    case 150200: case 155700:
        return CPV5MenuBar::kSectionTool;
    default:
        return -1;
    }
}

} // namespace

bool CPV5MenuBar::IsNarrow(int width, uint32_t uiMode)
{
    return width < (uiMode == ZER3AVAzoride::kModePods ? kNarrowPods : kNarrowTray);
}

// The visible children from x 0 in the order they were added (the last
// child added stands at index 0); a hidden one other than keepID still
// takes hiddenGap. The section becomes as wide as its items.
int CPV5MenuBar::PlaceVisibleChildren(CWidget* section, int hiddenGap, uint32_t keepID)
{
    int x = 0;
    for (int i = section->ChildCount() - 1; i >= 0; --i) {
        CWidget* child = section->Child(i);
        if (child->Visible()) {
            UIUnits::SetLaidOutX(child, x);
            x += UIUnits::LaidOutWidth(child);
        } else if (child->ResourceID() != keepID) {
            x += hiddenGap;
        }
    }
    UIUnits::SetLaidOutWidth(section, x);
    return kErrNone;
}

// The five menu buttons in a wide window, the single one in a narrow one;
// none while the menu buttons are switched off.
int CPV5MenuBar::LayoutMenuButtons(CWidget* section)
{
    int width = 0;
    CBackdrop* backdrop = m_pUIManager ? m_pUIManager->MainBackdrop() : nullptr;
    if (backdrop && backdrop->Width() > 0) {
        width = backdrop->UIWidth();
    } else if (CPV3PersistencyManager* prefs = m_pUIManager ? m_pUIManager->Preferences() : nullptr) {
        gCPoint stored{0, 0};
        if (prefs->GetPersistedData(kPrefWindowSize, &stored) == kErrNone)
            width = stored.x;
    }
    const uint32_t mode = m_pUIManager ? m_pUIManager->UIMode() : ZER3AVAzoride::kModePods;
    const bool narrow = IsNarrow(width, mode);
    const int shown = CPV3MenuManager::ShowMenuBarMenus();
    for (int i = 0; i < m_aControls.GetSize(); ++i) {
        CWidget* button = m_aControls[i]->Widget();
        if (button->Parent() == section)
            ShowWithSeparator(button, shown && (m_aControls[i]->ControlID() == kMenusButton) == narrow ? 1 : 0);
    }
    return PlaceVisibleChildren(section, 0, 0);
}

int CPV5MenuBar::LayoutMenuBarSection(int section, int redraw)
{
    if (!m_pRoot)
        return kErrNone;
    const bool all = section == kAllSections;
    if (all || section == kSectionMenus)
        LayoutMenuButtons(Section(kSectionMenus));
    if ((all || section == kSectionColour) && Section(kSectionColour)->Visible())
        PlaceVisibleChildren(Section(kSectionColour), kHiddenColourGap, uint32_t(kColourButton));
    if ((all || section == kSectionTool) && Section(kSectionTool)->Visible())
        PlaceVisibleChildren(Section(kSectionTool), 0, 0);
    if (all || section == kSectionPanels)
        PlaceVisibleChildren(Section(kSectionPanels), 0, 0);
    return LayoutMenuBar(section, redraw);
}

// Each visible section but the last (which keeps its place at the right
// end) follows the one before it.
int CPV5MenuBar::LayoutMenuBar(int firstSection, int redraw)
{
    if (!m_pRoot)
        return kErrNone;
    int x = 0;
    for (int i = 0; i < kSectionCount; ++i) {
        CWidget* section = Section(i);
        if (i == kSectionWindow || !section->Visible())
            continue;
        if (firstSection == kAllSections || i >= firstSection)
            UIUnits::SetLaidOutX(section, x);
        x += UIUnits::LaidOutWidth(section);
    }
    UpdateMDIItem(1, 0);
    m_pRoot->InvalidateTotal(redraw);
    return kErrNone;
}

int CPV5MenuBar::SetMenuItemsVisible(int visible)
{
    CWidget* section = Section(kSectionMenus);
    if (!section || section->Visible() == (visible ? 1 : 0))
        return kErrNone;
    section->SetVisibility(visible ? 1 : 0, 0);
    for (int i = 0; i < section->ChildCount(); ++i) {
        section->Child(i)->SetVisibility(visible ? 1 : 0, 0);
        section->Child(i)->SetActive(visible ? 1 : 0);
    }
    return LayoutMenuBarSection(kSectionMenus, 0);
}

int CPV5MenuBar::UpdateMenuBarForPanelStateChange(CPV5Pane* pane, int shown, int redraw)
{
    const int section = pane ? SectionOfPanelButton(pane->PanelID()) : -1;
    CPV2Control* button = section == -1 ? nullptr : GetControl(PodButtonIDForPanelID(pane->PanelID()));
    if (button && button->Widget()->Parent() == Section(section)) {
        ShowWithSeparator(button->Widget(), shown ? 1 : 0);
        LayoutMenuBarSection(section, 0);
    }
    if (m_pRoot)
        m_pRoot->InvalidateTotal(redraw);
    return kErrNone;
}
