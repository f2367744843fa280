#pragma once
#include "ui/CPV3PreciseColourPane.h"
#include <cstdint>

class CPV4Slider;

// The precise colour picker as a floating panel: the same field, strip and
// six sliders side by side, with a metallic slider, editing the painting
// colour live. Docked it is one column wide and shows one page at a time:
// the field and strip with the metallic slider and a button that turns to
// the sliders, or the sliders with a button that turns back. It follows every change of the painting colour made
// elsewhere, takes picker types from its title-bar menu and never samples
// the window (it is never modal). A title-bar button cleans the brush while
// the tool can be cleaned and does not clean itself; a toggle switches auto
// trace, and while colours come from a tracing image a notice covers the
// field and strip (a click on it switches auto trace off) and the sliders
// rest.
class CPV3FloatingPreciseColourPane : public CPV3PreciseColourPane {
public:
    static constexpr int32_t kPanelID = 140250;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003E9E);
    enum EFloatingWidget : int32_t {
        kMetalSlider = 140267,
        kSliderSwatch = 140279,
        kTraceNotice = 140253,
        kTraceNoticeText = 140256,
        kTraceOffButton = 112194,
        kAutoTraceToggle = 140254,
        kCleanButton = 140257,
        // The pages: the field and strip, the sliders, and (docked only)
        // the metal page under the field and the footer under the sliders.
        kPickerPage = 140251,
        kSliderPage = 140260,
        kMetalPage = 140275,
        kSliderFooter = 140278,
        kMetalPageSlider = 140276,
        kShowSlidersButton = 140277,
        kShowPickerButton = 140280,
    };
    // The docked pages.
    enum EDockedPage : int32_t { kPageField = 0, kPageSliders = 1 };
    static constexpr uint32_t kStrShowSliders = 120142u, kStrShowPicker = 120143u;
    enum EFloatingData : int {
        kDataAutoClean = int(0xFF000012),
        kDataToolChanged = int(0xFF000039),
        kDataCleanState = int(0xFF00107B),
        kDataPresetActivated = int(0xFF001128),
        kDataCleanable = int(0xFF00107D),
        kDataTraceSet = int(0xFF00002D),
        kDataTraceMode = int(0xFF00002F),
        kDataTraceImage = int(0xFF000030),
        kDataTraceRemoved = int(0xFF000031),
    };
    static constexpr uint32_t kCmdToggleAutoTrace = 3001000209u, kCmdCleanBrush = 3001000240u,
                              kCmdSetAutoTrace = 3001000446u;
    static constexpr uint32_t kStrMetalLabel = 3000000283u;
    static constexpr int kDataMetallic = int(0xFF001081);

    CPV3FloatingPreciseColourPane();
    ~CPV3FloatingPreciseColourPane() override;

    // Both metal sliders show the value; -1 reads the backbone's.
    int UpdateMetalSlider(float value, int redraw);
    CPV4Slider* MetalSlider() const;
    // The brush-clean button shows while the tool can be cleaned and its
    // auto clean is off.
    int UpdateWaterGlassIcon(int redraw);
    // The state pointed to, or the backbone's; off without a tracing image.
    int UpdateForTraceMode(const int32_t* state, int redraw);
    int TraceNoticeShown() const;
    // Docked only: the page is kept and shown (field and metal page, or
    // sliders and their footer). Floating, nothing changes.
    int ShowDockedPage(int32_t page, int redraw);
    int32_t DockedPage() const { return m_nDockedPage; }
    // A widget of the content by id (a page), and whether it is shown.
    CWidget* Page(int32_t id) const;
    int PageShown(int32_t id) const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoAppColourUpdate(const CColourHi::CColourPoint& colour) override;
    int HandleDerivedSliderChange(int32_t id, float value, int final) override;
    int HandleDerivedButtonClick(CPV3Control* control, int64_t) override;
    void LocalSetColour(const CColourHi::CColourPoint& colour) override;
    // Docked: one column, the kept page shown. Floating: field and sliders
    // side by side.
    int LocalUpdateRootForDockStateChange(int docked) override;

private:
    int BuildPages(CWidget* content);
    int BuildTraceControls(CWidget* pickerPage, CWidget* sliderPage);
    int32_t m_nDockedPage = kPageField;
    // The layout the content has: -1 none yet, else docked or not.
    int32_t m_nLaidOutDocked = -1;
    void RunCommand(uint32_t command, int64_t value) const;

    CRoRectWidget* m_pSliderSwatch = nullptr; // the content owns it
    // Set while this pane changes the painting colour, whose announcement
    // then needs no answer.
    int32_t m_fSettingColour = 0;
};
