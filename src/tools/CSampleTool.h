#pragma once
#include "tools/CToolBase.h"
#include <array>

class gCStream;

// The colour sampler. It never paints: a press with it runs the canvas's
// colour sample loop, which reads the settings below and takes its sample
// over a square of ToolPixelSize cells.
class CSampleTool : public CToolBase {
public:
    static constexpr int32_t kType = kTypeSampler;
    // Setting ids (also the string ids of their labels).
    enum : int {
        kPropActiveLayerOnly = int(3000000068u),
        kPropSampleLit = int(3000000069u),
        kPropTakeHue = 150183,
        kPropTakeLightness = 150184,
        kPropTakeSaturation = 150185,
        kPropTakeMetal = 150186,
        kPropSampleSize = 150187,
    };
    // The widest sampled square, in cells.
    static constexpr float kMaxPixelSize = 49.0f;

    CSampleTool();

    // --- Settings ---
    void ResetTool() override;
    // v within 0 < v <= 1; above 1 it is 1, anything else (NaN too) 0.
    void SetToolSize(float size) override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    // Keeps the size slider with the size set elsewhere.
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    // The six flags; a block holds at least the first two.
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;

    // --- Geometry ---
    // The side of the sampled square: an odd number of cells, 1 to 49.
    float ToolPixelSize(const CTabletPoint& pt) override;
    // In radians, against the view's turn; 0 without a canvas.
    float CursorRotation(const CTabletPoint& pt) const override;
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return kMaxPixelSize; }
    float ToolAdvance(float) override { return 1.0f; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    // --- Settings (see the setting ids), each a flag ---
    int32_t m_fActiveLayerOnly = 0;
    int32_t m_fSampleLit = 1;
    int32_t m_fTakeHue = 1;
    int32_t m_fTakeLightness = 1;
    int32_t m_fTakeSaturation = 1;
    int32_t m_fTakeMetal = 1;

private:
    static constexpr int kFlagCount = 6;
    // The flags in the order of the local data and of the settings table.
    using SFlags = std::array<int32_t*, kFlagCount>;
    SFlags Flags();
    // The flag of a setting id; null for any other id.
    int32_t* FlagOf(int id);
};
