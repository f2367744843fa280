#pragma once
#include "ui/CPV5SampleControl.h"

class CWidgetEffectTexture;

// The fill border's colour: a sample control whose swatch shows the
// colour's transparency over a checker texture, and a sampler button that
// reads the layers the tool's sampler mode names, transparency and all.
class CPV5FillBorderSampleControl : public CPV5SampleControl {
public:
    // The tool setting that says whether the sampler reads all layers (1.0: the active one only).
    static constexpr uint32_t kPropSamplerMode = 3000000068u;
    static constexpr int kDataToolSetting = int(0xFF001078);

    CPV5FillBorderSampleControl();
    ~CPV5FillBorderSampleControl() override;

    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    CWidgetEffectTexture* Texture() const;

protected:
    bool SampleAt(CCanvas& canvas, gCPoint point, CPixel& colour) override;
};
