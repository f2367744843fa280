#pragma once
#include "base/CPixel.h"
#include "tools/CToolBase.h"

class gCStream;

// The paint tube: squeezes the current colour straight onto the canvas as a
// ribbon with a half-round cross-section, ridged across when pressed hard,
// ending in a blob; a click leaves a round blob with a swirled rim. It
// scrapes the paint under it flat and presses wet paint down before laying
// its own. A cell painter that carries no paint and picks nothing up.
class CTubeNew : public CToolBase {
public:
    static constexpr int32_t kType = 4908;
    // Setting id (also the string id of its label).
    static constexpr int kPropShine = 155591;
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 4;
    // The largest width in pixels, which also bounds the rim and press-down terms.
    static constexpr float kSizeHigh = 75.0f;

    CTubeNew();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;

    // --- Geometry ---
    void SetupDerivedTool() override;
    float SizeLowLimit() override { return 4.0f; }
    float SizeHighLimit() override { return kSizeHigh; }
    float ToolAdvance(float pixelSize) override { return 0.125f * pixelSize + 1.6f; }
    int NeedsPreciseUVAdvance() override { return 1; }
    // Takes the current colour for the segment's cell pass (the worker bands
    // read it; the backbone is asked only here, on the driving thread).
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;

    // --- Painting ---
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;
    // The line noise along one coordinate (16.16), 0..65535.
    uint32_t LineNoise(int32_t x) const;
    // The base bead height, 20000 at size 1 and above.
    int32_t BeadHeight() const;

    float m_rShine = 0.98f;
    float m_rPushProfile[kHeadCells] = {};

    // --- Per-segment state ---
    CPixel m_SegColour{0xFF000000u};
    float m_rSegMetal = 0;

private:
    // One cell's shape by segment kind: amount, bead height, scrape weight
    // and scrape divisor.
    struct SShape {
        float A;
        int32_t H;
        float m;
        float W;
    };
    SShape Shape(float u, float v, float width, float A, float R, float pc) const;
    SShape BlobShape(float u, float v, float width, float A, float pc, bool fDab) const;
    int32_t RidgedHeight(float u, float v, float width, int32_t H, float pc) const;
};
