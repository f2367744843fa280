#pragma once
#include "base/CTimeStep.h"
#include "base/gCString.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CImage;
class CImage8;
class CTextList;
class CToolBase;

// The sticker spray's grid of variation amounts, one dial a cell: how
// strongly each variation input (a column: the fixed base, a random value,
// the pen's pressure, tilt ...) drives each property of a placed sticker (a
// row: its scale, angle, hue ...), from -1 to 1. A cell is dragged up or
// down to change it; an overlay beside the cell under the pointer names its
// row, column and amount and fades out once the pointer leaves the grid;
// menus reset, invert or take a typed value for a cell, a row, a column or
// the whole grid, or set the spray's two preset grids. With another tool
// the grid gives way to a notice.
class CPV3SprayVariantPanel : public CPV5Pane {
public:
    // One cell as a small dial: a pie swept clockwise from twelve o'clock
    // over the amount's share of a turn, green for a positive amount and
    // red for a negative one, shaded by the grid's mask. Pressed and dragged
    // up or down it changes the cell's amount by a hundredth a unit.
    class CPipControl : public CPV5BorderlessButton {
    public:
        // The dial image in the pip's widget.
        static constexpr uint32_t kDialID = 122017;
        static constexpr uint32_t kPositiveFill = 0xFFD3FF4Eu, kPositiveRim = 0xFF7F992Fu,
                                  kNegativeFill = 0xFFFF8888u, kNegativeRim = 0xFF9C4848u;
        // Amounts this close to zero show no dial.
        static constexpr float kHidden = 0.005f;
        // A press moves this far (units) before the drag changes anything.
        static constexpr float kArmDistance = 3.0f;

        CPipControl();

        // The dial shows the amount (clamped to -1..1); hidden near zero.
        void SetValue(float amount, int redraw);
        // The dial hidden: the pip shows its empty socket.
        void SetEmptyDent(int redraw);
        // The drag from the press point (the pip widget's pixels): every
        // move past the arming distance adds the upward travel / 100 to the
        // cell's amount through the backbone. 0.
        int DragProc(gCPoint press);

        // The pie of the amount into the dial, shaded by the mask: false,
        // and nothing drawn, when the two differ in size or cannot be read.
        static bool DrawDial(CImage& dial, CImage8& mask, float amount);
        // The 0..255 weight of the soft edge as the 0..256 one pixel mixing takes.
        static uint32_t EdgeWeight(uint32_t k) { return (k * 0x810101u) >> 23; }

        int32_t m_nRow = -1;
        int32_t m_nColumn = -1;
        // The shading shared by every pip; the interface's image pool owns it.
        static inline CImage8* m_imPip = nullptr;
    };

    static constexpr int32_t kPanelID = 122000;
    enum EWidgetID : uint32_t {
        kOptionsButton = 122001, kNotice = 122002, kGridHost = 122010, kOverlayHost = 122011, kGridFrame = 122012,
        kMask = 122015, kPip = 122016, kRowCaptions = 122020, kColumnCaptions = 122021, kRowCaption = 122025,
        kRowCaptionText = 122026, kColumnCaption = 122028, kColumnCaptionText = 122029, kOverlayLabelText = 112017,
    };
    // The overlay's ring and labels: the row, the column and the amount.
    static constexpr uint32_t kRing = 0x72696E67u, kRowLabel = 0x72426173u, kColumnLabel = 0x72547374u,
                              kValueLabel = 0x7256616Cu; // 'ring', 'rBas', 'rTst', 'rVal'
    // The rows' and the columns' captions, which must match the spray's grid.
    static constexpr int32_t kRowList = 50180, kColumnList = 50190;
    // The menus: a caption's, a pip's and the options button's.
    static constexpr int32_t kCaptionMenu = 112035, kPipMenu = 112036, kOptionsMenu = 112037;
    static constexpr uint32_t kItemTypeAll = 3000000368u, kItemResetAll = 3000000369u, kItemInvertAll = 3000000370u,
                              kItemTypeCell = 3000000371u, kItemResetCell = 3000000372u,
                              kItemInvertCell = 3000000373u, kItemFirstSetup = 3000000375u,
                              kItemSecondSetup = 3000000376u;
    // Custom data keys of the menus: the column's and the row's item ids.
    static constexpr uint32_t kKeyColumn = 3001000519u, kKeyRow = 3001000520u;
    static constexpr uint32_t kStrPrompt = 3000000374u, kCmdStringPrompt = 3001000419u;
    static constexpr int32_t kOptionsCaption = 130050, kStickerSpray = 4920;
    enum EData : int {
        kDataToolSelected = int(0xFF000039),
        kDataToolType = int(0xFF00003B),
        kDataCurrentTool = int(0xFF001113),
        kDataToolReset = int(0xFF00107B),
        kDataSettingsReplaced = int(0xFF001114),
        kDataAmount = int(0xFF001115),
        kDataResetGrid = int(0xFF00110E),
        kDataPromptText = int(0xFF001065),
    };
    // The amount record of kDataAmount.
    struct SAmount {
        int32_t nRow = 0;
        int32_t nColumn = 0;
        float rAmount = 0;
        int32_t fAnnounce = 0;
    };
    // The overlay's fade: 255 to 0 by 12.75 every 40 ms.
    static constexpr float kFadeStepMs = 40, kFadeStep = 12.75f;

    CPV3SprayVariantPanel();
    ~CPV3SprayVariantPanel() override;

    // The grid for the tool, or the notice without one: 0, or 22 without a grid.
    int SetControls(CToolBase* tool, int redraw);
    // One pip shows the amount and the overlay stands on it: 0, or 22.
    int SetSingleControl(float amount, int32_t row, int32_t column, int redraw);
    // Batch edits of the cells of a column and a row (item ids; -1 all).
    int SetItemValues(float value, int32_t columnID, int32_t rowID, int redraw);
    int InvertItemValues(int32_t columnID, int32_t rowID, int redraw);
    // The index of the item in the row list (50180) or column list (50190); -1 when none.
    int32_t GetListIndexForID(int32_t listID, int32_t itemID) const;
    // The overlay on the cell with its labels filled and at full strength:
    // 0, or 5 without the lists.
    int BoostOverlay(int32_t row, int32_t column);

    // The pip of the cell, or null.
    CPipControl* PipAt(int32_t row, int32_t column) const;
    CWidget* Grid() const { return m_pGrid; }
    CWidget* Overlay() const { return m_pOverlay; }
    int32_t LabelSide() const { return m_nLabelSide; }
    // The text a label shows now (empty without the label).
    gCString LabelText(uint32_t label) const;
    int32_t CellWidth() const { return m_nCellWidth; }
    int32_t CellHeight() const { return m_nCellHeight; }

    static int GridHeart(void* user, CWidget* widget);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // --- Building ---
    int BuildFrame();
    int BuildGrid();
    CWidget* NewPipWidget(float scale) const;
    int AddPip(int32_t row, int32_t column, gCPoint& at);
    int BuildOverlay();
    CWidget* NewOverlayLabel(uint32_t id, float y);
    int SetupTextBlocks();
    int AddCaptions(bool rows);
    void PlaceParts();
    int SetupOptionsButton();

    // --- The overlay ---
    int DoGridHeart();
    int SetRoRectText(uint32_t label, const gCString& text, int32_t xOffset, int32_t yOffset);
    void RestartFade();

    // --- Edits ---
    // The cells of the column and row indexes (-1 all), columns outside.
    std::vector<std::pair<int32_t, int32_t>> Cells(int32_t column, int32_t row) const;
    // Writes the new amounts; only the last write announces the change. 0.
    int WriteAmounts(const std::vector<SAmount>& changes);
    int ReadAmount(SAmount& amount) const;
    CToolBase* CurrentTool() const;
    int Refresh(int redraw);
    int PopMenu(int32_t menuID, CWidget* at, gCPoint point, int64_t column, int64_t row,
                const std::vector<int32_t>& disabled);
    int Prompt(int32_t columnID, int32_t rowID, const gCString& initial);
    int TakePrompt(const gCString& text);

    CWidget* m_pGrid = nullptr;    // the widget tree's
    CWidget* m_pOverlay = nullptr; // the widget tree's once added
    CTextList* m_pRowList = nullptr;    // shared
    CTextList* m_pColumnList = nullptr; // shared
    CWidget* m_pGridFrame = nullptr;
    int32_t m_nCellWidth = 0, m_nCellHeight = 0;
    CTimeStep m_OverlayFade{0, 1, kFadeStepMs, 0.1f, 1};
    int32_t m_nLabelSide = 1;
    CWidget* m_pRowCaptions = nullptr;
    CWidget* m_pColumnCaptions = nullptr;
    std::vector<CPV5BorderlessButton*> m_aRowButtons;    // the pane's controls
    std::vector<CPV5BorderlessButton*> m_aColumnButtons; // the pane's controls
    int32_t m_nPendingColumnID = -1, m_nPendingRowID = -1;
    // Set while the panel's own writes run: their repeats on the bus are skipped.
    int32_t m_fWriting = 0;
};
