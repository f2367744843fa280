#pragma once
#include "base/CPixel.h"
#include "filters/CAdjustmentDlgBase.h"
#include <cstdint>

// The unmatte pane: takes a matte (a background colour such as the white of
// scanned paper) out of a paint layer, turning each cell into the colour
// that, laid over the matte, gives the cell's colour, with the alpha needed
// for it. The fore colour sets how far from the matte a colour may lie
// before it counts as foreground. Both are set in their colour rows or by a
// click into the preview with Alt or Ctrl held (and Shift for the fore
// colour).
class CUnMatteDlg : public CAdjustmentDlgBase {
public:
    static constexpr int32_t kPanelID = 122124;
    static constexpr int32_t kType = 8;
    static constexpr uint32_t kApplyID = 0xFF001121u;
    static constexpr uint32_t kCmdShowUnMattePanel = 3001000126u;
    static constexpr int32_t kMatteSampler = 3000000919, kForeSampler = 3000000920;
    static constexpr uint32_t kStrTitle = 122124u;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

    // The unmatte record: sent with the apply id and kept by the undo step.
    // It holds no fore colour: applying it takes the pane's current one.
    struct SUnMatteAdjustInfo {
        SRecordHead head{0, kType};
        uint32_t nMatte = kWhite;
    };
    static_assert(sizeof(SUnMatteAdjustInfo) == 12);

    CUnMatteDlg();
    ~CUnMatteDlg() override;

    CPixel Matte() const { return m_pxMatte; }
    CPixel Fore() const { return m_pxFore; }
    // The fore colour (fore) or the matte; a fore colour with alpha 0 means
    // none, every other colour is made opaque. Restart: preview again.
    void SetMatteColour(CPixel colour, int fore, int restart);
    // The separation that the colours give: matte and extent.
    CPixel::CUnBlend Separation() const;

    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessOK() override;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override;
    // Each cell is separated from the matte on its own.
    bool AdjustsCellsAlone() const override { return true; }
    // A press at a point of the preview view's image: picks the matte, or
    // with Shift the fore colour, from the layer under the pointer while
    // the button is held.
    int PickFromPreview(gCPoint viewPoint, int fore);

protected:
    int SetupAdjustmentControls() override;
    int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) override;
    int ProcessColour(CPixel colour, int32_t samplerID) override;
    uint32_t OpeningCommand() const override { return kCmdShowUnMattePanel; }
    int32_t AdjustmentType() const override { return kType; }
    void AddScriptFields(CAdjustmentScriptLine& line) const override;
    int ReadScriptFields(const CAdjustmentScriptLine& line) override;

private:
    static int PreviewPress(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // The layer's colour under the preview point, opaque: false where there is none.
    bool ColourUnder(gCPoint viewPoint, CPixel& colour) const;

    CPixel m_pxMatte{kWhite};
    CPixel m_pxFore{kBlack};
};
