#pragma once
#include "panels/CStackedList.h"
#include "tools/CToolBase.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CPV4ToggleControl;
class CTxWidget;

// Which of a tool's settings each stylus input (pressure, finger wheel,
// barrel rotation, tilt, tilt direction) drives, and whether inverted. The
// pane edits a copy of the tool's five lists, one block per input with an
// entry per driven setting sorted by label, an invert toggle and a remove
// button on each and an add button for the settings not yet driven; OK
// writes the copy into the tool, Cancel drops it.
class CPV4StylusPropertyPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 151100;
    using Effect = CToolBase::CStylusInputEffect;
    static constexpr int kKinds = CToolBase::kInputKinds;
    enum EWidget : uint32_t {
        kScrollBar = 151101, kClip = 151102, kList = 151103,
        kBlock = 151110, kBlockTitle = 151113, kEntryList = 151120,
        kEntry = 151121, kEntryLabel = 151122, kRemove = 151123, kInvert = 151125,
        kAddEntry = 151130, kAddButton = 151131, kAddDecorA = 151132, kAddDecorB = 151133,
    };
    static constexpr int32_t kInvertControl = int32_t(3000000781u);
    static constexpr int32_t kAddMenu = 151134;
    static constexpr uint32_t kKeyMenuKind = 3001000516u;
    static constexpr int kMinHeight = 120, kMaxHeight = 500;
    static constexpr int kDataToolObject = int(0xFF001113), kDataToolSettingsChanged = int(0xFF001114);

    CPV4StylusPropertyPane();
    ~CPV4StylusPropertyPane() override;

    // The label string of an input kind, kinds outside 0..4 clamped.
    static uint32_t InputEffectName(int32_t kind);
    // A setting's label: its string, or its number where it has none.
    static gCString SettingLabel(uint32_t setting);
    // The working amount of the setting for the input; -2 when it does not list it.
    float InputEffect(int32_t kind, uint32_t setting) const;
    // Sets the working amount; nothing for a setting the input does not list.
    void SetInputEffect(int32_t kind, uint32_t setting, float amount);
    // The input blocks shown, in input order; their entries by setting.
    const std::vector<CWidget*>& Blocks() const { return m_List.Blocks(); }
    CWidget* Block(int32_t kind) const;
    CWidget* Entry(int32_t kind, uint32_t setting) const;
    // The settings of the entries of a block, top to bottom.
    std::vector<uint32_t> EntrySettings(int32_t kind) const;
    // The invert toggle of a setting's entry, or null.
    CPV4ToggleControl* InvertToggle(int32_t kind, uint32_t setting) const;
    CStackedList& List() { return m_List; }

    // The user's actions, as the controls and the add menu report them.
    int AddSetting(int32_t kind, uint32_t setting);
    int RemoveSetting(int32_t kind, uint32_t setting);
    int SetInverted(int32_t kind, uint32_t setting, bool inverted);
    // The add menu of the kind's block, as it pops up.
    int ShowAddMenu(int32_t kind, CWidget* anchor);

protected:
    int LocalSetup(int64_t value) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalCloseModalPane(int result) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // Rebuilds every block from the working lists.
    int SetupList(int redraw);
    CWidget* MakeBlock(int32_t kind);
    CWidget* MakeEntry(CWidget* entries, int32_t kind, const Effect& effect);
    CWidget* MakeAddEntry(CWidget* entries, int32_t kind);
    // A block's entries and add entry from top to bottom.
    static std::vector<CWidget*> Rows(CWidget* entries);
    // Stacks a block's entries and sizes the block.
    void LayoutBlock(CWidget* block);
    void StyleForLighting(CWidget* widget);
    std::vector<Effect>* Effects(int32_t kind);
    const std::vector<Effect>* Effects(int32_t kind) const;

    CStackedList m_List;
    std::vector<Effect> m_aEffects[kKinds];
    CToolBase* m_pTool = nullptr; // not owned
};
