/*
 * Lays a tiled image over the paper colour, row by row. The constructor settles which image to
 * use, its scale, offset and opacity, and locks it through CImNav; Row then only maps positions
 * and blends. When there is nothing to draw or the lock fails, m_pNav stays empty, and Row must
 * not be called because it uses it unchecked.
 */
#include "cells/CColouredPaper.h"

#include <algorithm>
#include <cmath>

#include "cells/CStackRows.h"
#include "raster/CImNav.h"

namespace {

// The widest paper image whose 16.16 positions fit 32 bits.
constexpr int32_t kMaxSide = 32767;

int32_t Wrap(int64_t n, int64_t m)
{
    // The C++ remainder takes the dividend's sign, so negatives are lifted: -1 modulo 5 gives 4.
    const int64_t r = n % m;
    return int32_t(r < 0 ? r + m : r);
}

bool Usable(const CImage* pImage)
{
    return pImage && pImage->IsValid() && pImage->Width() > 0 && pImage->Height() > 0 &&
           pImage->Width() <= kMaxSide && pImage->Height() <= kMaxSide;
}

} // namespace

CColouredPaper::CColouredPaper(const SRenderPaper& paper, int32_t nWidth, int32_t nHeight, int32_t nPaperAlpha)
    : m_pxColour(paper.m_pxColour), m_nPaperAlpha(nPaperAlpha)
{
    if (!Usable(paper.m_pColoured) || nPaperAlpha <= 0 || !(paper.m_rColouredOpacity > 0))
        return;
    const float s = StackRows::EffectiveScale(paper.m_rColouredScale);
    const bool fHalf = Usable(paper.m_pColouredHalf);
    // Scale 1 reads pixels directly, and so does a scale up to 0.5 when a half-size image is
    // usable; other scales resample the full image.
    m_fResample = s != 1.0f && (s > 0.5f || !fHalf);
    CImage* pImage = !m_fResample && s != 1.0f ? paper.m_pColouredHalf : paper.m_pColoured;
    const double rScale = m_fResample ? s : 1.0;
    // Image distance per output pixel in 16.16: scale 0.75 gives 87381.
    m_nStep = StackRows::Round(65536.0 / s);
    const int32_t ox = StackRows::Round(paper.m_rColouredOffsetX / rScale);
    const int32_t oy = StackRows::Round(paper.m_rColouredOffsetY / rScale);
    m_nOpacity = uint32_t(std::clamp(StackRows::Round(paper.m_rColouredOpacity * 256.0), 0, 256));
    m_nImageWidth = pImage->Width();
    m_nImageHeight = pImage->Height();
    // Centres the image on the canvas before the offset shifts it.
    m_nOriginX = (m_nImageWidth - nWidth) / 2 - ox;
    m_nOriginY = (m_nImageHeight - nHeight) / 2 - oy;
    m_pNav = std::make_unique<CImNav>(pImage);
    if (!m_pNav->m_fLocked || !m_pNav->m_pData)
        m_pNav.reset();
}

CColouredPaper::~CColouredPaper() = default;

void CColouredPaper::Row(int32_t y, int32_t x0, int32_t x1, bool fScaleAlpha, CPixel* pRow) const
{
    const int64_t nSpanX = int64_t(m_nImageWidth) << 16, nSpanY = int64_t(m_nImageHeight) << 16;
    const int32_t sy = m_nOriginY + y;
    for (int32_t x = x0; x <= x1; ++x) {
        const int32_t sx = m_nOriginX + x;
        CPixel pxImage = m_fResample ? m_pNav->SubSampleWrap(Wrap(int64_t(sx) * m_nStep, nSpanX),
                                                             Wrap(int64_t(sy) * m_nStep, nSpanY))
                                     : m_pNav->Row(Wrap(sy, m_nImageHeight))[Wrap(sx, m_nImageWidth)];
        CPixel px = m_pxColour;
        px.AlphaBlend255((pxImage.Alpha() * m_nOpacity) >> 8, pxImage);
        // Adding 1 lets alpha 255 keep the full value; 127 turns 255 into 127.
        if (fScaleAlpha)
            px = CPixel((px.m_nValue & 0xFFFFFF) | ((uint32_t(m_nPaperAlpha + 1) * px.Alpha()) >> 8) << 24);
        pRow[x] = px;
    }
}
