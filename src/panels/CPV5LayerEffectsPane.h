#pragma once
#include "app/CColourHi.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CImage8;
class CPV5BorderlessButton;
class gCFRef;

// The modal dialog that edits the six effects of one layer: a list of the
// effects, each with an on/off indicator, beside the settings page of the
// chosen one. Every change goes to the layer at once, so the canvas shows
// it while the dialog is open; OK keeps the edit as one undo step, Cancel
// puts the effects back as they were when the dialog opened. A page is
// built the first time its effect is chosen and read again from the layer
// each time it is shown. Shown with the layer's index.
class CPV5LayerEffectsPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155900;
    enum EWidget : uint32_t {
        kListClip = 155902, kList = 155903, kRow = 155905, kRowSelect = 155906, kRowName = 155907,
        kRowIndicator = 155909, kColourButton = 155918, kColourLabel = 155917, kColourSwatch = 155919,
        kTextureButton = 155986, kTexturePreview = 155987, kTextureLabel = 155988,
    };
    // The texture button's menu: a texture from a file, or from the paper grains.
    static constexpr int32_t kTextureMenu = 155989;
    static constexpr uint32_t kItemTextureFile = 3000000706u, kItemTextureGrains = 3000000709u;
    static constexpr uint32_t kCmdShowGrains = 3001000415u;
    // The page widget of each effect, and the one of any other index.
    static constexpr uint32_t kPages[] = {155920, 155950, 155955, 155960, 155970, 155990};
    static constexpr uint32_t kOtherPage = 155915;
    static constexpr int32_t kEffects = 6;
    // Colours of a row, plain and chosen, and of its indicator, on and off.
    static constexpr uint32_t kRowPlain = 0xFFFFFFFFu, kRowChosen = 0xFFCCDDF5u, kIndicatorOn = 0xFF2E9B4Fu,
                              kIndicatorOff = 0xFFD0D0D0u;
    // Opacity of a page's controls while its effect is off.
    static constexpr uint32_t kInactiveOpacity = 128;
    static constexpr int kDataColourPicked = int(0xFF001170), kDataFloatingColour = int(0xFF001126);
    static constexpr uint32_t kCmdPreciseColour = 3001000426u, kCmdFloatingColour = 3001000443u;

    CPV5LayerEffectsPane();
    ~CPV5LayerEffectsPane() override;

    int32_t LayerIndex() const { return m_nLayer; }
    int32_t CurrentPage() const { return m_nCurrentPage; }
    // The page of the effect; made (and filled) when asked and not made yet.
    CWidget* EffectPage(int32_t index, int create);
    int SelectEffectPage(int32_t index, int redraw);
    // Every control of the page shows its setting as the layer has it.
    int UpdatePageControls(CWidget* page, int redraw);
    // A page's controls at full strength and working, or dimmed and not;
    // the on/off toggle always works.
    int SetPageControlsActive(int32_t index, int active, int redraw);
    // The row's indicator of the effect (-1: the current page's) on or off.
    int SetEffectActiveLockState(int on, int32_t index, int animate);
    // The control of the id on the page, or null.
    CPV3Control* PageControl(const CWidget* page, uint32_t id) const;
    // The emboss texture read from the file (null: one the user chooses),
    // only while the emboss page is shown: 0, or the file dialog's failure.
    // An image that cannot be read changes nothing.
    int LoadTexture(gCFRef* file, int redraw);
    // The texture tiled into the emboss page's preview (null: white).
    int ApplyTextureToPreview(const CImage8* texture, int redraw);
    // Whether the row of the effect shows it on, and the row's indicator.
    bool IndicatorShowsOn(int32_t index) const;
    CPV3Control* RowIndicator(int32_t index) const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalCloseModalPane(int result) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int SetupEffectList();
    CWidget* BuildRow(CWidget* list, int32_t index, float y);
    int AddControlsToEffectPage(CWidget* page, int32_t effect);
    int AddSliderTo(CWidget* page, uint32_t id, float y);
    int AddToggleTo(CWidget* page, uint32_t id, float y);
    int AddColourTo(CWidget* page, uint32_t id, float y);
    int AddListTo(CWidget* page, uint32_t id, float y);
    int AddTextureTo(CWidget* page, uint32_t id, float y);
    int ShowTextureMenu(CPV3Control& button);
    void ShowValue(CPV3Control& control, int32_t effect);
    // The layer's setting through the backbone: 0 with the value, or the failure.
    int ReadSetting(int dataID, int64_t& value) const;
    int SendSetting(int dataID, int64_t value) const;
    int ToggleEffect(int32_t index);
    CColourHi::CColourPoint ColourOf(uint32_t control) const;
    int ApplyColour(const CColourHi::CColourPoint& colour);
    CWidget* CurrentPageWidget() { return m_nCurrentPage >= 0 ? EffectPage(m_nCurrentPage, 0) : nullptr; }

    int32_t m_nLayer = -1;
    int32_t m_nCurrentPage = -1;
    std::vector<CPV5BorderlessButton*> m_aRowButtons; // the pane owns the controls
    std::vector<CPV5BorderlessButton*> m_aIndicators;
    std::vector<CWidget*> m_aPages; // the content owns the widgets
    int32_t m_nColourPage = 0;
    uint32_t m_nColourControl = 0;
};
