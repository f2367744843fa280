#include <cmath>
#include <optional>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CNoise.h"
#include "raster/CNoisePaint.h"
#include "raster/CNoiseTileFrame.h"

namespace {

using ENoiseType = CNoise::ENoiseType;

// One type's tiled procedure walked over its frame.
class CTiledLayer {
public:
    CTiledLayer(CNoise::TiledFn pProc, const CNoiseTileFrame& frame, const CNoiseTileArea& area)
        : m_pProc(pProc), m_frame(frame), m_rOriginX(area.m_rOriginX), m_rOriginY(area.m_rOriginY)
    {
        m_frame.m_walk.Begin();
    }

    uint32_t Sample(int32_t a, int32_t b, float du, float dv) const
    {
        const CNoiseTileFrame& f = m_frame;
        const gCRPoint& at = f.m_walk.At();
        return m_pProc(f.m_rPixelsPerPeriod, f.m_turn.m_nQuadrant, f.m_rStartU,
                       RoundToInt(float(a) + m_rOriginX), RoundToInt(float(b) + m_rOriginY),
                       f.m_nFrameSize, at.x + du, at.y + dv, f.m_ptExtent.x, f.m_ptExtent.y,
                       f.m_nShift);
    }
    void NextColumn() { m_frame.m_walk.NextColumn(); }
    void NextRow() { m_frame.m_walk.NextRow(); }

private:
    CNoise::TiledFn m_pProc;
    CNoiseTileFrame m_frame;
    float m_rOriginX;
    float m_rOriginY;
};

// The main type and, for blend type 11, the mask type, each on its own frame.
class CTiledSampler {
public:
    CTiledSampler(const CTiledLayer& main, const std::optional<CTiledLayer>& mask)
        : m_main(main), m_mask(mask)
    {
    }

    uint32_t Noise(int32_t a, int32_t b, float du, float dv) const { return m_main.Sample(a, b, du, dv); }
    uint32_t Mask(int32_t a, int32_t b) const { return m_mask->Sample(a, b, 0.0f, 0.0f); }
    void NextColumn()
    {
        m_main.NextColumn();
        if (m_mask)
            m_mask->NextColumn();
    }
    void NextRow()
    {
        m_main.NextRow();
        if (m_mask)
            m_mask->NextRow();
    }

private:
    CTiledLayer m_main;
    std::optional<CTiledLayer> m_mask;
};

// Where the area holds less than one period along an axis at this scale,
// the scale at which it holds exactly one.
void FitOnePeriod(float rArea, float rPeriod, float rZoom, float& rScale)
{
    if (rArea / rPeriod * CNoisePaint::FeatureStep(rZoom, rScale) < 1.0f)
        rScale = (rZoom / (rPeriod / rArea) - 0.0001f) * 0.5f;
}

}  // namespace

int CNoise::RenderTiled(CImNav16* pNav, float rZoom, float rAreaWidth, float rAreaHeight,
                        float rOriginX, float rOriginY, int fRaw)
{
    CNoisePaint paint(*this, fRaw, false);
    const bool fMask = paint.m_eMode == CNoisePaint::EMode::Mask;
    const TiledFn pMain = NoiseProcTiled(m_eNoiseType);
    const TiledFn pMask = fMask ? NoiseProcTiled(m_eSecondType) : nullptr;
    if (!pMain || (fMask && !pMask))
        return kErrBadParam;

    const CNoiseTileArea area{rZoom, rAreaWidth, rAreaHeight, rOriginX, rOriginY};
    const gCRPoint ptK = {CNoisePaint::FeatureStep(rZoom, m_ptScale.y),
                          CNoisePaint::FeatureStep(rZoom, m_ptScale.x)};
    const CNoiseTileFrame frame(*this, m_eNoiseType, ptK, area);
    paint.m_ptSlope = {m_rBlendAmount / frame.m_ptStep.x * 0.01f,
                       m_rBlendAmount / frame.m_ptStep.y * 0.01f};
    std::optional<CTiledLayer> mask;
    if (fMask) {
        // The mask has steps of its own; sampled at its own u and v of the
        // pixel, it repeats at the frame's edges as the main noise does.
        const float k = rZoom / (m_ptScale.x + m_ptScale.y + 0.0001f);
        mask.emplace(pMask, CNoiseTileFrame(*this, m_eSecondType, {k, k}, area), area);
    }
    CTiledSampler sampler(CTiledLayer(pMain, frame, area), mask);
    return paint.Paint(pNav, sampler);
}

void CNoise::TileAdjustScale(float rZoom, float rAreaWidth, float rAreaHeight)
{
    if (m_eBlendType == EBlendType::BlendRandomMask)
        return;
    // A type without a tiled procedure has no period to fit.
    if (NoiseProcTiled(m_eNoiseType)) {
        const bool fOdd = CNoiseTileTurn(m_rAngle).m_nQuadrant & 1;
        const gCRPoint p = m_ptTileBasePeriod[uint32_t(m_eNoiseType)];
        FitOnePeriod(fOdd ? rAreaHeight : rAreaWidth, p.x, rZoom, m_ptScale.y);
        FitOnePeriod(fOdd ? rAreaWidth : rAreaHeight, p.y, rZoom, m_ptScale.x);
    }
    m_ptPan.x = std::fmod(m_ptPan.x / rZoom, rAreaWidth) * rZoom;
    m_ptPan.y = std::fmod(m_ptPan.y / rZoom, rAreaHeight) * rZoom;
}
