#include <cmath>

#include "base/ErrorCodes.h"
#include "raster/CNoise.h"
#include "raster/CNoisePaint.h"

namespace {

// The plain render's positions: the area rotated by the angle and scaled by
// the feature size, walked in floats.
class CPlainSampler {
public:
    CPlainSampler(CNoise::NoiseFn pNoise, CNoise::NoiseFn pMask, const CNoiseWalk& walk)
        : m_pNoise(pNoise), m_pMask(pMask), m_walk(walk)
    {
        m_walk.Begin();
    }

    uint32_t Noise(int32_t, int32_t, float du, float dv) const
    {
        return m_pNoise(m_walk.At().x + du, m_walk.At().y + dv);
    }
    uint32_t Mask(int32_t, int32_t) const { return m_pMask(m_walk.At().x, m_walk.At().y); }
    void NextColumn() { m_walk.NextColumn(); }
    void NextRow() { m_walk.NextRow(); }

private:
    CNoise::NoiseFn m_pNoise;
    CNoise::NoiseFn m_pMask;
    CNoiseWalk m_walk;
};

bool IsEmpty(const CImNav16* pNav)
{
    return !pNav || !pNav->m_pData || pNav->m_nWidth <= 0 || pNav->m_nHeight <= 0;
}

}  // namespace

// The pixel in column a and row b samples at
//   x = ky ((X0 + a) c - (Y0 + b) s) + 200,  y = kx ((X0 + a) s + (Y0 + b) c) + 200
// with (s, c) of minus the angle and (X0, Y0) the area's corner in pixels.
int CNoise::Render(CImNav16* pNav, float rZoom, float rAreaWidth, float rAreaHeight, float rOriginX,
                   float rOriginY, int fRaw)
{
    const CNoisePaint paint(*this, fRaw, true);
    if (!m_pNoiseProc || (paint.m_eMode == CNoisePaint::EMode::Mask && !m_pSecondProc))
        return kErrBadParam;
    if (IsEmpty(pNav))
        return kErrNone;
    const float rTurn = -6.2831855f * m_rAngle;
    const float s = std::sin(rTurn);
    const float c = std::cos(rTurn);
    const float kx = CNoisePaint::FeatureStep(rZoom, m_ptScale.x);
    const float ky = CNoisePaint::FeatureStep(rZoom, m_ptScale.y);
    const float x0 = m_ptPan.x / rZoom - rAreaWidth / 2.0f + rOriginX;
    const float y0 = m_ptPan.y / rZoom - rAreaHeight / 2.0f + rOriginY;
    CNoiseWalk walk;
    walk.m_ptStart = {ky * (x0 * c - y0 * s) + 200.0f, kx * (x0 * s + y0 * c) + 200.0f};
    walk.m_ptColumn = {c * ky, s * kx};
    walk.m_ptRow = {-s * ky, c * kx};
    CPlainSampler sampler(m_pNoiseProc, m_pSecondProc, walk);
    return paint.Paint(pNav, sampler);
}
