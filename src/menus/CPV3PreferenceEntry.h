#pragma once
#include "base/CPixel.h"
#include "framework/gCCmdTarget.h"
#include "ui/CPV2Control.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3PreferencesPane;
class CPV3PushButton;
class CPV4Slider;
class CPV4SliderCreator;
class CPV4ToggleControl;
class CWidget;
class gCString;

// One collapsible section of the preferences pane: a frame whose header
// (the collapse button, with the section's title and an indicator) stands
// over the entry's own content. A derived entry builds its controls in
// LocalSetup, loads the current settings into them in PrepareForShow and
// commits them in ApplyChanges, which the pane calls only when the user
// confirms it. The entry's id names both its content's layout and its title.
class CPV3PreferenceEntry : public gCCmdTarget {
public:
    static constexpr uint32_t kFrameID = 124920, kHeaderID = 124921, kTitleID = 124923, kIndicatorID = 124924;

    explicit CPV3PreferenceEntry(int32_t entryID) : m_nEntryID(entryID) {}
    ~CPV3PreferenceEntry() override;
    CPV3PreferenceEntry(const CPV3PreferenceEntry&) = delete;
    CPV3PreferenceEntry& operator=(const CPV3PreferenceEntry&) = delete;

    // Builds the section into the list: 0, 6 without a list or pane (or an
    // entry id of -1), 24 when a layout, LocalSetup or adding the frame fails.
    int SetupRoot(CWidget* list, CPV3PreferencesPane* pane, int collapsed);
    // Header only, or header, a one-unit gap and the content; with relayout
    // the pane lays the list out again from this section.
    void SetCollapse(int collapsed, int relayout);
    CPV2Control* GetControl(int32_t id) const;
    // The content's width in interface units, 0 without content.
    int ContentWidth() const;
    int UpdatePanelStyle(CPixel colour);
    int HandleButton(CPV2Control* control, int64_t value);
    // A toggle's (1.0 on, 0.0 off) or a slider's (0 to 1) value; -1 without the control.
    float ControlValue(int32_t id) const;
    void SetControlValue(int32_t id, float value);

    int32_t EntryID() const { return m_nEntryID; }
    CWidget* Root() const { return m_pRoot; }
    CWidget* Content() const { return m_pContent; }
    int Collapsed() const { return m_fCollapsed; }

    // The entry's controls tell it what the user did.
    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using gCCmdTarget::ProcessData;

    // --- Hooks: the base's do nothing and answer 0 ---
    // Builds the entry's controls in the content (light: the light style).
    virtual int LocalSetup(int light) { return 0; }
    virtual int PrepareForShow() { return 0; }
    virtual int ApplyChanges() { return 0; }
    virtual int ProcessLocalData(int id, const void* data, int64_t value, int set) { return 0; }
    virtual int HandleLocalButtonDown(CPV2Control*, int64_t) { return 0; }
    virtual int HandleLocalButton(CPV2Control*, int64_t) { return 0; }
    virtual int HandleLocalRButton(CPV2Control*, int64_t) { return 0; }
    virtual int UpdateLocalPanelStyle(CPixel) { return 0; }

protected:
    // Takes over a control set up with this entry as its owner.
    CPV2Control* Adopt(std::unique_ptr<CPV2Control> control);
    // Controls on the content's widgets, the entry their owner: null when
    // the widget is missing or the control cannot be bound. A push button's
    // caption is the string of its id (or of the caption's); a toggle gets its box and the text
    // in the widget; a slider its label, track and value field.
    CPV3PushButton* AddPushButton(uint32_t id, uint32_t caption = 0);
    CPV4ToggleControl* AddToggle(uint32_t id, const gCString& text);
    CPV4Slider* AddSlider(uint32_t id, CPV4SliderCreator& creator);
    // Moves a widget of the content to y (interface units); its bottom after the move, y without it.
    int MoveWidget(uint32_t id, int y);
    int BuildFrame(CWidget* list, int dark);

    int32_t m_nEntryID = -1;
    CWidget* m_pRoot = nullptr;    // the frame; the list owns it once added
    CWidget* m_pContent = nullptr; // in the frame
    CPV3PreferencesPane* m_pPane = nullptr;
    int32_t m_fCollapsed = 1;
    std::vector<std::unique_ptr<CPV2Control>> m_aControls;
};
