#pragma once
#include "filters/CAdjustmentDlgBase.h"
#include "filters/ColourAdjust.h"
#include <cstdint>

// The contrast and colour pane: brightness, contrast, saturation and hue
// shift of a paint layer's colours, with Colourize (grey paint takes the
// hue of the current colour) and Flatten (the layer's rendered, lit look
// becomes flat paint). Every cell is adjusted on its own.
class CContrastDlg : public CAdjustmentDlgBase {
public:
    static constexpr int32_t kPanelID = 122121;
    static constexpr int32_t kType = 0;
    static constexpr uint32_t kApplyID = 0xFF00111Au;
    static constexpr uint32_t kCmdShowColourAdjustmentPanel = 3001000123u;
    static constexpr int32_t kBrightnessSlider = 3000000405, kContrastSlider = 3000000406,
                             kSaturationSlider = 3000000407, kHueSlider = 3000000408, kFlattenToggle = 3000000409,
                             kColourizeToggle = 3000000410;
    static constexpr uint32_t kStrTitle = 122121u;
    enum EData : int {
        kDataMainColour = int(0xFF001192), // asks the backbone for the current colour
        kDataColourRecord = int(0xFF001190), // the current colour changed
    };

    // The colour record: sent with the apply id and kept by the undo step.
    // It holds no colourize hue: applying it takes the pane's current one.
    struct SContrastAdjustInfo {
        SRecordHead head{0, kType};
        float rContrast = 0;
        float rBrightness = 0;
        float rSaturation = 0;
        float rHueShift = 0;
        int32_t fFlatten = 0;
        int32_t fColourize = 0;
    };
    static_assert(sizeof(SContrastAdjustInfo) == 32);

    CContrastDlg();
    ~CContrastDlg() override;

    const ColourAdjust::SParams& Params() const { return m_Params; }
    void SetParams(const ColourAdjust::SParams& params) { m_Params = params; }
    int Flatten() const { return m_fUseLayerImage; }
    void SetFlatten(int on) { m_fUseLayerImage = on ? 1 : 0; }

    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessOK() override;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override;
    // Each cell from itself, unless the rendered look is flattened.
    bool AdjustsCellsAlone() const override { return !m_fUseLayerImage; }

protected:
    int SetupAdjustmentControls() override;
    int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) override;
    int GetControlValue(int32_t id, float& value) override;
    int HandleControlValueChange(int32_t id, float value) override;
    uint32_t OpeningCommand() const override { return kCmdShowColourAdjustmentPanel; }
    int32_t AdjustmentType() const override { return kType; }
    void AddScriptFields(CAdjustmentScriptLine& line) const override;
    int ReadScriptFields(const CAdjustmentScriptLine& line) override;

private:
    float* SliderValue(int32_t id);
    // Colourize's hue becomes the current colour's.
    void TakeCurrentHue();
    int FlattenRect(CLayer& destination, CLayer& source, const gCRect& rect, const ColourAdjust::SParams& params);

    ColourAdjust::SParams m_Params;
};
