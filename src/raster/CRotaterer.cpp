/*
 * Both FastRotate forms first work out which destination rectangle the rotated source can reach,
 * limit it to the destination, and hand it to DrawArea with a CTransform. DrawArea locks both
 * images and walks that rectangle row by row, adding fixed-point steps to a source position
 * instead of transforming each pixel afresh. SampleAt turns each position into a colour, which
 * replaces the destination pixel or is blended over it. An empty rectangle ends the call with
 * kErrNone before anything is locked.
 */
#include "raster/CRotaterer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

// The rotation, scale and centre shared by the drawing loop.
struct CTransform {
    float m_rSin;
    float m_rCos;
    float m_rScale;
    float m_rCentreX;
    float m_rCentreY;
};

// 16.16 fixed point: 0.5 becomes 32768.
int64_t Fixed(float v)
{
    return RoundToInt(v * 65536.0f);
}

// A bilinear sample at a 16.16 position; positions beyond the navigator's
// reach are far outside the source and give transparent black.
CPixel SampleAt(const CImNav& source, int64_t x, int64_t y)
{
    // Positions are carried in 64 bits because a long row can step past what 16.16 holds in 32
    // bits, about 32768 pixels either way. Testing before the narrowing casts keeps such a
    // position from wrapping round to a place inside the source.
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (x < kMin || x > kMax || y < kMin || y > kMax)
        return CPixel(0);
    return source.SubSample(int32_t(x), int32_t(y));
}

// Draws the area of the destination through the inverse mapping: pixel
// (x, y) samples the source at (sw/2 - 0.5 + (cos dx - sin dy) / s,
// sh/2 - 0.5 + (sin dx + cos dy) / s), with (dx, dy) its offset from the centre.
int DrawArea(CImage* pDest, CImage* pSource, const CTransform& t, const gCRect& rcArea, int fBlend)
{
    CImNav dest(pDest, &rcArea);
    CImNav source(pSource);
    if (!dest.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    // The steps are the derivatives of the inverse mapping: one pixel right moves the source
    // position by (c, s), one pixel down by (-s, c). At angle 0 and scale 2, c is 0.5, so nColumnX
    // is 32768 and two destination pixels cover one source pixel.
    const float c = t.m_rCos / t.m_rScale;
    const float s = t.m_rSin / t.m_rScale;
    const int64_t nColumnX = Fixed(c), nColumnY = Fixed(s);
    const int64_t nRowX = Fixed(-s), nRowY = Fixed(c);
    // The navigator's pixel (0, 0) is the corner of rcArea, so the centre is made relative to that
    // corner. With the centre at 50 and the area starting at 10, rLeft is 40 and the first pixel
    // has dx = -40, hence the subtraction in the start values.
    const float rLeft = t.m_rCentreX - float(rcArea.left);
    const float rTop = t.m_rCentreY - float(rcArea.top);
    int64_t nRowStartX = Fixed(float(source.m_nWidth) * 0.5f - 0.5f -
                               (t.m_rCos * rLeft - t.m_rSin * rTop) / t.m_rScale);
    int64_t nRowStartY = Fixed(float(source.m_nHeight) * 0.5f - 0.5f -
                               (t.m_rCos * rTop + t.m_rSin * rLeft) / t.m_rScale);
    for (int32_t i = 0; i < dest.m_nHeight; ++i, nRowStartX += nRowX, nRowStartY += nRowY) {
        CPixel* pRow = dest.Row(i);
        // Each row restarts from its own accumulated start, so the rounding of the column step
        // adds up only within a row.
        int64_t x = nRowStartX, y = nRowStartY;
        for (int32_t j = 0; j < dest.m_nWidth; ++j, x += nColumnX, y += nColumnY) {
            const CPixel px = SampleAt(source, x, y);
            // Without blending, the parts of the area outside the rotated source are overwritten
            // with transparent black.
            if (fBlend)
                pRow[j].AlphaBlend255(px.Alpha(), px);
            else
                pRow[j] = px;
        }
    }
    return kErrNone;
}

bool IsEmpty(const gCRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

} // namespace

int CRotaterer::FastRotate(CImage* pDest, CImage* pSource, float rAngle, float rScale, float rCentreX,
                           float rCentreY, gCRect& rcArea, int fBlend)
{
    // The mapping divides by the scale.
    if (!pDest || !pSource || !(rScale > 0.0f) || !std::isfinite(rScale))
        return kErrBadParam;
    const CTransform t{std::sin(rAngle), std::cos(rAngle), rScale, rCentreX * float(pDest->Width()),
                       rCentreY * float(pDest->Height())};
    // Half the size of the upright box around the rotated, scaled source. A 100 x 50 source at
    // scale 1 turned by a quarter has hw 50 and hh 25, which gives ex 25 and ey 50.
    const float hw = float(pSource->Width()) * 0.5f * rScale;
    const float hh = float(pSource->Height()) * 0.5f * rScale;
    const float ex = std::fabs(t.m_rCos) * hw + std::fabs(t.m_rSin) * hh;
    const float ey = std::fabs(t.m_rSin) * hw + std::fabs(t.m_rCos) * hh;
    // Each side is limited only towards its own edge of the destination, so a source lying wholly
    // outside leaves left >= right or top >= bottom, which IsEmpty catches.
    rcArea.left = RoundToInt(std::max(0.0f, t.m_rCentreX - ex - 2.0f));
    rcArea.top = RoundToInt(std::max(0.0f, t.m_rCentreY - ey - 2.0f));
    rcArea.right = RoundToInt(std::min(float(pDest->Width()), t.m_rCentreX + ex + 2.0f));
    rcArea.bottom = RoundToInt(std::min(float(pDest->Height()), t.m_rCentreY + ey + 2.0f));
    return IsEmpty(rcArea) ? kErrNone : DrawArea(pDest, pSource, t, rcArea, fBlend);
}

int CRotaterer::FastRotateBlend(CImage* pDest, CImage* pSource, float rAngle, float rScale, float rCentreX,
                                float rCentreY, gCRect& rcArea)
{
    return FastRotate(pDest, pSource, rAngle, rScale, rCentreX, rCentreY, rcArea, 1);
}

int CRotaterer::FastRotate(CImage* pDest, CImage* pSource, float rAngle, const gCRPoint& ptPin,
                           const gCRect& rcClip, int fBlend)
{
    if (!pDest || !pSource)
        return kErrBadParam;
    // Only the width and height of these bounds are used, so it does not matter where the rotated
    // rectangle lies.
    const gCRRect rcBounds =
        gCRRect{0, 0, float(pSource->Width()), float(pSource->Height())}.GetBoundsRotate(rAngle);
    const float bw = (rcBounds.right - rcBounds.left) * 0.5f + 2.0f;
    const float bh = (rcBounds.bottom - rcBounds.top) * 0.5f + 2.0f;
    gCRect rcArea{std::max(0, RoundToInt(ptPin.x - bw)), std::max(0, RoundToInt(ptPin.y - bh)),
                  std::min(pDest->Width(), RoundToInt(ptPin.x + bw)),
                  std::min(pDest->Height(), RoundToInt(ptPin.y + bh))};
    if (IsEmpty(rcArea))
        return kErrNone;
    // The clip can only shrink the area, so it may reach beyond the destination. It does not enter
    // the transform: a pixel gets the same sample whatever the clip is.
    rcArea = gCRect{std::max(rcArea.left, rcClip.left), std::max(rcArea.top, rcClip.top),
                    std::min(rcArea.right, rcClip.right), std::min(rcArea.bottom, rcClip.bottom)};
    if (IsEmpty(rcArea))
        return kErrNone;
    const CTransform t{std::sin(rAngle), std::cos(rAngle), 1.0f, ptPin.x, ptPin.y};
    return DrawArea(pDest, pSource, t, rcArea, fBlend);
}
