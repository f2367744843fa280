#pragma once
#include "filters/CAdjustmentDlgBase.h"
#include <cstdint>
#include <memory>

class CImNav;

// The blur pane: a Gaussian blur of the layer's rendered look, written back
// into the cells as flat paint (no height, dry, no material). Transparency
// blurs with the colour unless the layer's transparency is locked, when
// every cell keeps its alpha and transparent cells stay as they are.
class CBlurDlg : public CAdjustmentDlgBase {
public:
    static constexpr int32_t kPanelID = 122120;
    static constexpr int32_t kType = 2;
    static constexpr uint32_t kApplyID = 0xFF00111Cu;
    static constexpr uint32_t kCmdShowBlurPanel = 3001000122u;
    // The radius slider, its label and its unit.
    static constexpr int32_t kRadiusSlider = 3000000411;
    static constexpr uint32_t kStrPixels = 3000000272u, kStrTitle = 122120u;
    static constexpr float kDefaultRadius = 4.0f, kMaxRadius = 100.0f;
    // The preview's margin around a tile, in radii.
    static constexpr float kMarginPerRadius = 2.7f;

    // The blur record: sent with the apply id and kept by the undo step.
    struct SBlurAdjustInfo {
        SRecordHead head;
        float rRadius = kDefaultRadius;
    };
    static_assert(sizeof(SBlurAdjustInfo) == 12);

    CBlurDlg();
    ~CBlurDlg() override;

    float Radius() const { return m_rRadius; }
    void SetRadius(float radius) { m_rRadius = radius; }

    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessOK() override;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override;

protected:
    int SetupAdjustmentControls() override;
    int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) override;
    int GetControlValue(int32_t id, float& value) override;
    int HandleControlValueChange(int32_t id, float value) override;
    uint32_t OpeningCommand() const override { return kCmdShowBlurPanel; }
    int32_t AdjustmentType() const override { return kType; }
    void AddScriptFields(CAdjustmentScriptLine& line) const override;
    int ReadScriptFields(const CAdjustmentScriptLine& line) override;

private:
    struct SArea;
    int WorkingImage(int preview, const gCRect& rect, int32_t margin, CImage*& image);
    int BlurOpaque(SArea& area, CLayer& destination, float radius, int twice);
    int BlurTransparent(SArea& area, CLayer& destination, CLayer& source, float radius, int twice);

    float m_rRadius = kDefaultRadius;
    std::unique_ptr<CImage> m_pScratchImage;
};
