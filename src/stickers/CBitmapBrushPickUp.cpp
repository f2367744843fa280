// The paint a bitmap brush carries in pick-up painting: the loaded colour is
// filled with the current colour, rescaled when the head's level changes,
// picks up paint under the head and drains along the stroke; and the hue and
// lightness variation of the colour it lays.
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "brushes/CBlendingProfile.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CColourSpace.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "stickers/BitmapDabRow.h"
#include "stickers/CBitmapBrush.h"
#include "tools/CMaskTileCopy.h"
#include "tools/CToolBands.h"
#include <algorithm>
#include <cmath>

namespace {

float Fraction(float a) { return a - std::floor(a); }

// A turn difference wrapped into -0.5..0.5.
float Wrapped(float d)
{
    if (d > 0.5f)
        return d - 1;
    return d < -0.5f ? d + 1 : d;
}

uint32_t Channel(float v) { return uint32_t(std::clamp<long>(LRound(v * 255), 0, 255)); }

bool SameArea(const gCRect& a, const gCRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Picked-up paint whose point the mask does not leave wholly open is
// dropped; first and last narrow to the columns that keep paint.
void MaskPickedPaint(const CImNav16& mask, const bitmapdab::SPickRow& pick, CPixel* pPaint, int32_t& first,
                     int32_t& last)
{
    int32_t kept = last + 1, keptLast = -1;
    for (int32_t i = first; i <= last; ++i) {
        if (pPaint[i].m_nValue == 0)
            continue;
        float x = 0, y = 0;
        bitmapdab::PickPoint(pick, i, x, y);
        if (CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(mask, RoundToInt(x), RoundToInt(y))) < 255) {
            pPaint[i] = CPixel(0);
            continue;
        }
        kept = std::min(kept, i);
        keptLast = i;
    }
    first = kept;
    last = keptLast;
}

} // namespace

void CBitmapBrush::PushHue(float& h, float l, float& s, const SColourVariation& v)
{
    const float k = 1 - 2 * std::fabs(l - 0.5f);
    if (s == 0) {
        h = v.a;
        s = std::fabs(k * v.c);
        return;
    }
    h = Fraction(h + v.b);
    s += ((v.c > 0 ? 1.0f : 0.0f) - s) * k * std::fabs(v.c);
}

uint32_t CBitmapBrush::VariedColour(uint32_t P, const SColourVariation& v, float H, float L, float hc, float sc)
{
    const CPixel px(P);
    float h = 0, l = 0, s = 0;
    CColourSpace::RGBtoHLS(float(px.Red()) / 255, float(px.Green()) / 255, float(px.Blue()) / 255, h, l, s);
    if (H > 0) {
        PushHue(h, l, s, v);
        s += (sc - s) * H;
        h = Fraction(h + Wrapped(hc - h) * H);
    }
    if (L > 0)
        l += ((v.d > 0 ? 1.0f : 0.0f) - l) * L * std::fabs(v.d);
    if (s == 0) {
        const uint32_t grey = Channel(l);
        return (P & 0xFF000000u) | grey << 16 | grey << 8 | grey;
    }
    float r = 0, g = 0, b = 0;
    CColourSpace::HLStoRGB(h, l, s, r, g, b);
    return (P & 0xFF000000u) | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

void CBitmapBrush::FillLoadedColour()
{
    const uint32_t colour = CurrentColour().m_nValue;
    const uint32_t scaled = (colour >> 8) * uint32_t(LRound(m_Settings.rLoadedAlpha * 256));
    const CPixel fill((colour & 0xFFFFFFu) | (scaled & 0xFF000000u));
    CImNav nav(&m_LoadedColour);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        std::fill_n(nav.Row(y), nav.m_nWidth, fill);
}

// The paint that the last dab's level carried, scaled into this dab's area
// when the level changed.
int CBitmapBrush::RescaleLoadedColour()
{
    const gCRect from = PreviousColourArea();
    PreviousColourArea() = m_ColourArea;
    if (from.IsEmpty() || SameArea(from, m_ColourArea) || from.left < 0 || from.top < 0 ||
        from.right > m_LoadedColour.Width() || from.bottom > m_LoadedColour.Height())
        return kErrNone;
    CImage copy;
    if (copy.SetSize(from.right - from.left, from.bottom - from.top) != kErrNone)
        return kErrOutOfMemory;
    {
        CImNav source(&m_LoadedColour, &from);
        CImNav into(&copy);
        for (int32_t y = 0; y < into.m_nHeight; ++y)
            std::copy_n(source.Row(y), into.m_nWidth, into.Row(y));
    }
    CImNav source(&copy);
    CImNav into(&m_LoadedColour, &m_ColourArea);
    return CAlphaStretcher::StretchHiQ(&into, &source);
}

int CBitmapBrush::PickUp(CLayerNavs* pNavs, CImage8& level, const SDabParams& params)
{
    if (m_LoadedColour.Width() < kMapSide && m_LoadedColour.SetSize(kMapSide, kMapSide) != kErrNone)
        return kErrOutOfMemory;
    if (m_fRefill || m_nSegmentIndex == 0) {
        FillLoadedColour();
        m_fRefill = 0;
    }
    if (m_nSegmentIndex == 0) {
        PreviousColourArea() = m_ColourArea;
    } else if (const int err = RescaleLoadedColour()) {
        return err;
    }
    if (!pNavs || !pNavs->m_pCellNav || Bitmap(kHead).Height() < 2)
        return kErrNone;
    return RunColourBands(pNavs, params, &level);
}

// The pick-up under the head level (given) or the draining of the loaded
// colour (none) over the rows of the colour area, in bands.
int CBitmapBrush::RunColourBands(CLayerNavs* pNavs, const SDabParams& params, CImage8* pLevel)
{
    const int32_t rows = m_ColourArea.bottom - m_ColourArea.top;
    const auto bands = SplitWorkRows(0, rows, m_ColourArea.right - m_ColourArea.left, 4, 12);
    const auto prepare = [&](SThreadData& job, const CRenderBands::SBand& band) {
        if (pLevel && !SizePickUpRows(job, pLevel->Width()))
            return int(kErrOutOfMemory);
        job.Place(pNavs, m_ColourArea, params, band.m_nFirst, band.m_nLast + 1);
        return int(kErrNone);
    };
    return RunBandJobs(
        m_aJobs, bands, prepare,
        [this, pLevel](SThreadData& job) {
            if (pLevel)
                SampleChunk(job, *pLevel);
            else
                UnloadChunk(job);
            return int(kErrNone);
        });
}

// Paint under the head goes into the loaded colour, in proportion to the
// head's pick-up. Each band reads the cells through its own navigator; a
// row's paint is gathered, then mixed in a row at a time.
void CBitmapBrush::SampleChunk(SThreadData& job, CImage8& level)
{
    CLayerNavs* pNavs = job.pNavs;
    const CPaintCellNav& shared = *pNavs->m_pCellNav;
    const gCRect bounds{shared.Left(), shared.Top(), shared.Left() + shared.Width(), shared.Top() + shared.Height()};
    CPaintCellNav cells(shared.Map(), &bounds);
    CImNav8 head(&level);
    CImNav loaded(&m_LoadedColour, &m_ColourArea);
    if (!head.m_pData || !loaded.m_pData)
        return;
    const SDabParams& p = job.params;
    const float k = (float(level.Height() - 1) / float(Bitmap(kHead).Height() - 1)) / p.rScale;
    const float cw = float(head.m_nWidth - 1) / 2, ch = float(head.m_nHeight - 1) / 2;
    const CImNav16* pMask = pNavs->m_pMaskNav;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    static_assert(sizeof(CPixel) == sizeof(uint32_t));
    CPixel* pPaint = job.aPaint.GetData();
    CPixel* pSampled = job.aSampled.GetData();
    int32_t* pX = job.aSampleX.GetData();
    int32_t* pY = job.aSampleY.GetData();
    bitmapdab::SPickRow pick;
    pick.rCw = cw;
    pick.rSin = p.rSin;
    pick.rCos = p.rCos;
    pick.rK = k;
    pick.rCx = m_ptDabCentre.x;
    pick.rCy = m_ptDabCentre.y;
    pick.rKeep = 1 - m_Settings.rPickupResistance;
    for (int32_t row = job.nFirstRow; row < std::min(job.nEndRow, head.m_nHeight); ++row) {
        const uint8_t* pHead = head.Row(row);
        pick.rDr = float(row) - ch;
        // The cells under the head's picking points, sampled as a row.
        bitmapdab::PickPointsRow(pHead, pick, pX, pY, head.m_nWidth);
        cells.SubSamplePixelRow(pX, pY, pSampled, head.m_nWidth);
        int32_t first = 0, last = -1;
        bitmapdab::PickedPaintRow(pHead, pick, reinterpret_cast<const uint32_t*>(pSampled),
                                  reinterpret_cast<uint32_t*>(pPaint), head.m_nWidth, first, last);
        if (pMask)
            MaskPickedPaint(*pMask, pick, pPaint, first, last);
        if (first <= last)
            profile.BlendRow(loaded.Row(row) + first, pPaint + first, last - first + 1);
    }
}

bool CBitmapBrush::SizePickUpRows(SThreadData& job, int32_t width)
{
    return job.aPaint.SetSize(width) == kErrNone && job.aSampled.SetSize(width) == kErrNone &&
           job.aSampleX.SetSize(width) == kErrNone && job.aSampleY.SetSize(width) == kErrNone;
}

void CBitmapBrush::UnloadChunk(SThreadData& job)
{
    const uint32_t n = uint32_t(LRound((1 - m_Settings.rPaintLoad) * 100));
    CImNav loaded(&m_LoadedColour, &job.rect);
    for (int32_t y = job.nFirstRow; y < std::min(job.nEndRow, loaded.m_nHeight); ++y) {
        CPixel* row = loaded.Row(y);
        for (int32_t x = 0; x < loaded.m_nWidth; ++x) {
            const uint32_t P = row[x].m_nValue, alpha = P >> 24;
            if (alpha != 0)
                row[x] = CPixel((P & 0xFFFFFFu) | ((alpha - std::min(alpha, n)) << 24));
        }
    }
}
