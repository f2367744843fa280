#pragma once
#include "ui/CPV5SampleControl.h"
#include <memory>

class CPV3PushButton;
class CWidgetEffectTexture;

// The fill border's colour: a sample control whose swatch shows the
// colour's transparency over a checker texture, and a sampler button. Once
// the sampler is on, a press anywhere on the canvas picks colours from the
// painting's layers while the button stays down, each reported to the
// owner; the press's release, or a press of another button, ends sampling.
class CPV5FillBorderSampleControl : public CPV5SampleControl {
public:
    static constexpr uint32_t kStrSampler = 120161u;
    // The tool setting that says whether the sampler reads all layers (1.0: the active one only).
    static constexpr uint32_t kPropSamplerMode = 3000000068u;
    static constexpr int kDataCanvas = int(0xFF00114C), kDataToolSetting = int(0xFF001078);
    static constexpr uint32_t kMsgPressLeft = 0xF0000005u, kMsgPressMiddle = 0xF0000006u,
                              kMsgPressRight = 0xF0000007u;

    CPV5FillBorderSampleControl();
    ~CPV5FillBorderSampleControl() override;

    int LocalSetup(int64_t data) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;

    // Sampling on (the sampler button locked, its widget modal) or off.
    int Sampling() const;
    CPV3PushButton* SamplerButton() const { return m_pSampler.get(); }
    CWidgetEffectTexture* Texture() const;
    // The messages the backdrop sends the sampler while it is modal (user data: the control).
    static int SamplerMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value);

private:
    void EndSampling();
    int SampleWhileDown();

    std::unique_ptr<CPV3PushButton> m_pSampler;
};
