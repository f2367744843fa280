#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CBitmapBrush;
class CPV3ToolPreset;
class CPV2Control;
class CScrapCanvas;
class CTextList;
class gCFRef;
class gCMemFile;

// The modal dialog in which the user designs the custom bitmap brush: its
// settings on tabbed pages of sliders, switches and a blend mode list, its
// head, grain and load bitmaps as thumbnails with their menus, and a
// scratch pad on which the brush being designed is tried, under a preset
// area and beside buttons that clear the pad, show the current colour and
// show and change the brush size. Every change reaches the brush at once,
// but for the erase switch, which is held until OK. Cancel gives the brush
// back every setting it had when the dialog opened, its bitmaps and size
// included; OK keeps the changes, tells the program and records them in a
// script being recorded.
class CPV5BitmapBrushDesignerPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 155500;
    static constexpr uint32_t kCmdShowDesigner = 3001000087u;
    static constexpr int32_t kBrushType = 4925;
    enum EWidgetID : uint32_t {
        kPreview = 155501, kSettingsFrame = 155502, kTabs = 155504, kPageHost = 155505, kHint = 155506,
        kClearButton = 155516, kColourButton = 155517, kColourSwatch = 155519, kSizeButton = 155520,
        kHeadGroup = 155534, kHeadButton = 155536, kGrainButton = 155537, kLoadGroup = 155583, kLoadButton = 155584,
        kLoadNote = 155563,
        // A bitmap button's parts: tint, caption, frame and thumbnail.
        kButtonTint = 155338, kButtonCaption = 155339, kThumbFrame = 155340, kThumb = 155341,
    };
    // The pages, the first shown at each opening, and the tabs' list of them.
    static constexpr int32_t kHeadPage = 155523, kStrokePage = 155540, kColourPage = 155560, kLoadPage = 155579;
    static constexpr int32_t kTabList = 155511;
    // Controls with rules of their own.
    enum EControl : uint32_t {
        kBlendList = 155571, kEraseToggle = 155572, kPickupToggle = 155573, kPickupResistance = 155574,
        kLoadedAlpha = 155575, kColourPull = 155576, kHueVariation = 155577, kLightnessVariation = 155578,
        kLoadPickupToggle = 155581, kUseLoadMapToggle = 155582, kFirstLoadSlider = 155585, kLastLoadSlider = 155591,
        kFirstGrainSlider = 155530, kLastGrainSlider = 155533,
    };
    // The brush's properties the rules name.
    static constexpr uint32_t kPropErase = 3000000669u, kPropPickup = 3000000642u, kPropUseLoadMap = 3000000670u,
                              kPropLoadHead = 3000000657u, kPropLoadGrain = 3000000658u,
                              kPropLoadLoadMap = 3000000668u;
    // The bitmap menus and their items.
    static constexpr int32_t kHeadMenu = 155521, kGrainMenu = 155522, kLoadMenu = 155592;
    static constexpr uint32_t kItemInvert = 3000000854u, kItemReset = 3000000859u, kItemPicker = 3000000860u;
    static constexpr uint32_t kCmdBitmapPicker = 3001000468u;
    static constexpr int32_t kBitmapPickerPanel = 155750;
    // The title bar's menu, and its custom data key for the brush.
    static constexpr int32_t kTitlebarMenu = 100107;
    static constexpr uint32_t kKeyDialogData = 3001000521u;
    // The colour and size buttons: the hold that opens the floating picker,
    // the size label's strings, the prompt's caption and its mark.
    static constexpr int64_t kColourHoldMicros = 200000;
    static constexpr uint32_t kStrSize = 3000000100u, kStrPercent = 3000000273u, kStrSizePrompt = 3000000128u;
    static constexpr uint32_t kCmdPreciseColour = 3001000426u, kCmdFloatingColour = 3001000443u,
                              kCmdStringPrompt = 3001000419u;
    enum EData : int {
        kDataGetTool = int(0xFF001117),
        kDataSetting = int(0xFF001078),
        kDataSettingsReplaced = int(0xFF001114),
        kDataPresetApplied = int(0xFF001128),
        kDataPickedFile = int(0xFF001161),
        kDataPreciseColour = int(0xFF001170),
        kDataColourRecord = int(0xFF001190),
        kDataColourPoint = int(0xFF001192),
        kDataColourPixel = int(0xFF001196),
        kDataPromptText = int(0xFF001065),
    };
    // The sideways size drag: it arms this far from the press, then moves
    // the size a per cent every two units.
    static constexpr int32_t kSizeArm = 3;

    CPV5BitmapBrushDesignerPane();
    ~CPV5BitmapBrushDesignerPane() override;

    // --- Pages and values ---
    // Shows the page, made on first use: 0, 6 without the page host, 24
    // when it cannot be made.
    int SelectPage(int32_t pageID, int redraw);
    // The brush's property of a control, -1 for none.
    static int32_t PropIDForControl(int32_t controlID);
    // Refreshes the control (-1: every one, or those on the page given)
    // from the brush: 0, or 6 without the brush.
    int UpdateControl(int32_t controlID, int redraw, int32_t pageID);
    // A picked bitmap file into the bitmap of the menu it was asked from.
    virtual int HandleResourcePickerResult(gCFRef* file, int32_t menuID);

    // --- The header and the pad ---
    void UpdatePreset(CPV3ToolPreset* preset, int redraw, int lookUp);
    // The colour (null: the current one) in the colour button: 0, or 22 without it.
    int UpdateColour(const CPixel* colour, CPV2Control* control, int redraw);
    // The size (-1: the brush's) in the size button: 0, or 22 without it.
    int UpdateToolSize(float size, CPV2Control* control, int redraw);
    // The sideways drag on the size button: 2 when it moved, else 0 (a click follows).
    int DoSizeDrag(CPV2Control* control);
    // The size a drag of dx units past the arming edge gives, from s0.
    static float DraggedSize(float s0, int32_t dx);
    // The size a typed percentage gives, or -1 for a text that is no whole number.
    static float TypedSize(const gCString& text);

    CScrapCanvas* ScratchCanvas() const { return m_pScratchCanvas.get(); }
    int32_t HeldErase() const { return m_fHeldErase; }
    CWidget* PageWidget(int32_t pageID) const;
    // The height the tallest page takes, so that the dialog fits every page.
    static float TallestPageHeight();
    CWidget* PresetArea() const { return m_pPresetArea; }
    CWidget* Hint() const { return m_pHint; }
    // The size button's text as shown.
    gCString SizeText() const;

    static int PreviewLButtonDownProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PreviewLButtonUpProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PreviewMouseMoveProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PreviewHeartbeat(void* user, CWidget* widget);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

private:
    // --- Building ---
    int BuildLayout();
    int BuildSettingsFrame(CWidget* frame);
    int CreateControlsForPage(CWidget* page, int32_t pageID);
    int AddSliderRow(CWidget* page, uint32_t id, float y);
    int AddToggleRow(CWidget* page, uint32_t id, float y);
    int AddListRow(CWidget* page, uint32_t id, float y);
    int AddBitmapGroup(CWidget* page, uint32_t group, const std::vector<uint32_t>& buttons, float y);
    int AddNote(CWidget* page, float y);
    int AddHeaderButtons();

    // --- Values ---
    int SendProperty(int32_t property, float value);
    bool ReadProperty(int32_t property, float& value) const;
    void SetActive(uint32_t control, bool active);
    void SetGroupActive(bool active);
    void ApplyRule(uint32_t controlID, int32_t property, float value, bool refresh);
    void ShowPickupRule(float pickup);
    void ShowEraseRule(bool on);
    void ShowLoadMapRule(float useLoadMap, CPV3Control* toggle);
    int ShowBitmap(CPV3Control& button);

    // --- Bitmaps ---
    int PopBitmapMenu(CPV3Control& button);
    int BitmapMenuChoice(int32_t menuID, uint32_t itemID);

    // --- The pad and the header ---
    int SetupScratchPad();
    int PreviewDown(CWidget* widget, gCPoint point);
    int PreviewUp(gCPoint point);
    int PreviewMove(gCPoint point);
    int PreviewBeat(CWidget* widget);
    int ClearPad();
    int PressColour(CPV3Control& button);
    int ShowPreciseColour();
    int PromptForSize();
    int TakeTypedSize(const gCString& text);
    int PopPresetMenu();
    int PresetMenuChoice(int menuID, int itemID);

    CBitmapBrush* m_pBrush = nullptr; // the backbone's
    std::unique_ptr<CScrapCanvas> m_pScratchCanvas;
    std::unique_ptr<CTextList> m_pPresetMenu;
    int32_t m_nPickerMenu = -1;
    std::unique_ptr<gCMemFile> m_pSnapshot;
    int32_t m_fHeldErase = 0;
    int32_t m_fColourHeld = 0; // the colour button's press became the floating picker's
    CWidget* m_pSettingsFrame = nullptr; // the content's
    CWidget* m_pPresetArea = nullptr;
    CWidget* m_pPreview = nullptr;
    std::weak_ptr<int> m_PreviewLife;
    CWidget* m_pHint = nullptr;
    std::vector<CWidget*> m_aPages; // the page host's
};
