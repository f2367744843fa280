#pragma once
#include "filters/CAdjustmentDlgBase.h"
#include "raster/CRandom.h"
#include <cstdint>

// The noise pane: adds uniform or Gaussian noise to the colours of a paint
// layer, per channel or the same for all three (monochrome). The noise is
// hashed from each cell's canvas position and a seed drawn at every
// opening, so the preview's tiles equal the accepted result. Cells with
// alpha 0 stay as they are.
class CSimpleNoiseDialog : public CAdjustmentDlgBase {
public:
    static constexpr int32_t kPanelID = 122122;
    static constexpr int32_t kType = 3;
    static constexpr uint32_t kApplyID = 0xFF00111Du;
    static constexpr uint32_t kCmdShowAddNoisePanel = 3001000124u;
    static constexpr int32_t kAmountSlider = 3000000613, kGaussianToggle = 3000000614, kMonochromeToggle = 3000000615;
    static constexpr uint32_t kStrTitle = 122122u;
    // The slider shows the amount × 100, from 0 to 400.
    static constexpr float kMaxSliderAmount = 4.0f, kDefaultAmount = 0.25f;

    // The noise record: sent with the apply id and kept by the undo step.
    // It holds no seed: applying it takes the pane's current seed.
    struct SNoiseAdjustInfo {
        SRecordHead head{-1, kType};
        float rAmount = kDefaultAmount;
        int32_t fGaussian = 0;
        int32_t fMonochrome = 1;
    };
    static_assert(sizeof(SNoiseAdjustInfo) == 20);

    CSimpleNoiseDialog();
    ~CSimpleNoiseDialog() override;

    const SNoiseAdjustInfo& Info() const { return m_Info; }
    void SetInfo(float amount, int gaussian, int monochrome);
    // The seed of the noise: the generator's two words, the first low.
    uint32_t Seed() const { return (m_rndSeed.w0 & 0xFFFF) | (m_rndSeed.w1 << 16); }
    void SetSeed(uint32_t seed);

    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessOK() override;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override;
    // Each cell's noise comes from its own position and value.
    bool AdjustsCellsAlone() const override { return true; }

protected:
    int SetupAdjustmentControls() override;
    int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) override;
    int GetControlValue(int32_t id, float& value) override;
    int HandleControlValueChange(int32_t id, float value) override;
    uint32_t OpeningCommand() const override { return kCmdShowAddNoisePanel; }
    int32_t AdjustmentType() const override { return kType; }
    void AddScriptFields(CAdjustmentScriptLine& line) const override;
    int ReadScriptFields(const CAdjustmentScriptLine& line) override;

private:
    SNoiseAdjustInfo m_Info;
    CRandom m_rndSeed;
};
