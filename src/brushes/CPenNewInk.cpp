// The felt pen's ink: the head profile, inking the head, picking colour up
// and re-inking, and laying ink into a cell (on worker bands; it only reads
// the pen and its head).
#include "brushes/BrushGeometry.h"
#include "brushes/BrushShared.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CPenNew.h"
#include "cells/CPaintCell.h"
#include "raster/CColourSpace.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;

namespace {

// The colour with its alpha scaled by k of 256: the top byte of
// (colour >> 8) x k.
CPixel ScaledAlpha(CPixel px, uint32_t k)
{
    // k must not exceed 256, or the 32-bit product can overflow. 256 keeps the alpha as it is; 128
    // turns alpha 255 into 127.
    return WithAlpha(px, ((px.m_nValue >> 8) * k) >> 24);
}

uint32_t Channel(float v) { return uint32_t(std::clamp(Round(v * 255), 0, 255)); }

} // namespace

float CPenNew::Wetness() const { return Clamp01(m_rSegWetness); }
float CPenNew::Softness() const { return Clamp01(m_rSegSoftness); }

// Wetter ink gives a fuller, flatter deposit; the release falls toward the
// middle of the tip.
void CPenNew::SetupDerivedTool()
{
    // Both b values feed the curve q / ((1 - q) * b + 1), which keeps 0 and 1 fixed. With b = 1 /
    // a - 2 it sends q = 0.5 to a, so the middle value becomes 0.6 for dry ink and 0.8 for fully
    // wet ink.
    const float b1 = 1 / (0.2f * Wetness() + 0.6f) - 2;
    const float b2 = 1 / (0.12f * std::max(0.0f, m_rSize) + 0.84f) - 2;
    for (int i = 0; i < kHeadCells; ++i) {
        // Cell 0 maps to -1 and cell 119 to 1, so these constants are tied to the head's cell
        // count.
        const float x = (float(i) - 59.5f) / 59.5f;
        float q = 0, release = 0;
        // Both shapes reach zero at the tip's edges. In the middle opaque ink peaks at 0.9409 and
        // normal ink at 1, where the normal release is 0.05 against 1 at the edge. Only the opaque
        // release depends on the tool size.
        if (m_fOpaqueInk) {
            q = 0.9409f - (0.97f * x) * (0.97f * x);
            release = 1 - 0.95f * q / ((1 - q) * b2 + 1);
        } else {
            q = 1 - x * x;
            release = 1 - 0.95f * q / (1 - 0.75f * (1 - q));
        }
        m_aHeadProfile[i][0] = q / ((1 - q) * b1 + 1);
        m_aHeadProfile[i][1] = release;
    }
}

float CPenNew::ToolPixelSize(const CTabletPoint& pt)
{
    const float p = Clamp01(pt.pressure);
    const float s = brushshared::PressureEffect(m_rSize, p, InputEffect(kInputPressure, unsigned(kPropSize)));
    const float low = SizeLowLimit();
    // Softness thins the line only below full pressure. At pressure 0.6 the root is 0.8, so
    // softness 0.5 leaves 0.6 of the width; at pressure 1 the root is 0 and softness has no
    // effect. The added 0.01 keeps a zero size from giving zero width.
    const float size = low + (SizeHighLimit() - low) * (s + 0.01f) * (1 - Softness() * std::sqrt(1 - p * p));
    // The width is kept before the floor of 2.5 is applied, because PutToSurface makes up for the
    // floor by fading the ink. A width of 1 is swept at 2.5 with 0.4 of the flow.
    m_rPixelSize = size;
    return std::max(2.5f, size);
}

void CPenNew::CalcInputEffectsBeforeStrokeSegment()
{
    const float soft = m_rSoftness;
    const float x = Clamp01((m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2);
    const float wet =
        brushshared::PressureEffect(m_rWetness, x, InputEffect(kInputPressure, unsigned(kPropWetness)));
    const bool fWheel = InputEffect(kInputWheel, unsigned(kPropSize)) > kNotDriven &&
                        m_ptSegStart.wheel != m_ptSegEnd.wheel;
    // The comparison has to precede the two copies, which overwrite the previous segment's values.
    // The profile loop then runs only when a value has moved or the wheel drives the size.
    const bool fChanged = soft != m_rSegSoftness || wet != m_rSegWetness;
    m_rSegSoftness = soft;
    m_rSegWetness = wet;
    if (fChanged || fWheel)
        SetupDerivedTool();
}

// Light normal ink is laid as a translucent mid-tone of its hue.
void CPenNew::LoadToolHead()
{
    m_InkColour = CurrentColour();
    m_nMetal = uint32_t(Round(255 * CurrentMetallicity()));
    if (!m_fOpaqueInk) {
        const CPixel c = m_InkColour;
        float h = 0, l = 0, s = 0;
        CColourSpace::RGBtoHLS(float(c.Red()) / 255, float(c.Green()) / 255, float(c.Blue()) / 255, h, l, s);
        if (l > 0.5f) {
            // f falls from 1 at half lightness to 0 at white, and the alpha falls faster still. At
            // lightness 0.75, f is 0.5 and an alpha of 250 becomes 75; pure white ends with alpha
            // 0.
            const float f = 1 - 2 * (l - 0.5f);
            const uint32_t alpha = uint32_t(Round(float(c.Alpha()) * f / ((1 - f) * 1.3333333f + 1)));
            float r = 0.5f, g = 0.5f, b = 0.5f;
            // A grey has no hue to convert, so it takes this middle grey directly.
            uint32_t rgb = 0x808080u;
            if (s != 0) {
                CColourSpace::HLStoRGB(h, 0.5f, s, r, g, b);
                rgb = (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
            }
            m_InkColour = CPixel(rgb | (std::min(alpha, 255u) << 24));
        }
    }
    for (CHeadCell& cell : m_aEndHead)
        cell = CHeadCell{m_InkColour, 0, 0, 0, 0};
}

// The tip picks a little of the surface up and is re-inked toward the ink.
void CPenNew::MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k)
{
    if (!pSurface || !pHead)
        return;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const float W = Wetness();
    // Thick paint gives up more colour than flat paint. A fully wet tip picks up 121 parts of 256
    // from thick paint, but 41 with opaque and 21 with normal ink from flat paint. The added 1
    // lets even a dry tip pick up a trace.
    const float t = pSurface->m_nHeight != 0 ? 120.0f : m_fOpaqueInk ? 40.0f : 20.0f;
    const uint32_t pick = uint32_t(Round(W * W * t)) + 1;
    const CPixel mixed = profile.Blend(pHead->colour, ScaledAlpha(pSurface->Colour(), pick));
    const int32_t release = Round(100 * m_aHeadProfile[std::clamp(k, 0, kHeadCells - 1)][1]);
    // At least 6 parts of 256 of fresh ink go back in, so the head cannot drift away from the ink
    // without limit. At the edge, where normal release is 1, it is 101 parts.
    const uint32_t reink = uint32_t(std::max(5, release)) + 1;
    CPixel head = profile.Blend(mixed, ScaledAlpha(m_InkColour, reink));
    // Normal ink also pulls the head's alpha one eleventh of the way to the ink's, which keeps
    // light inks translucent after a pickup. Ink alpha 75 and head alpha 86 give 85.
    if (!m_fOpaqueInk)
        head = WithAlpha(head, (m_InkColour.Alpha() + 10 * head.Alpha()) / 11);
    pHead->colour = head;
}

uint32_t CPenNew::InkChannel(uint32_t head, uint32_t under) const
{
    // Taking the minimum first also keeps the unsigned head - m below from wrapping.
    const uint32_t m = std::min(head, under);
    if (!m_fOpaqueInk)
        return m;
    // Opaque ink may lighten, but wetness holds it back. For head 200 over 100, dry ink gives 200
    // and fully wet ink 150. A head darker than the surface is laid in full.
    const uint32_t k = uint32_t(256 - Round(128 * Wetness()));
    return m + (((head - m) * k + 127) >> 8);
}

void CPenNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    const float u = vu.x;
    const float v = m_fReversed ? 1 - vu.y : vu.y;
    const float e = float(coverage);
    const float W = Wetness();
    CPaintCell head;
    float D = 0;
    GetToolHeadCell(head, D, u, v, width);
    D = brushshared::ShapedEnds(m_nSegmentKind, u, v, D, D);
    const CPixel H = head.Colour();
    const float F0 = float(H.Alpha()) * e * D;
    float F = F0 / 256;
    if (m_rPixelSize < 2.5f)
        F *= m_rPixelSize / 2.5f;
    int32_t lo = 0, hi = 0;
    brushshared::GrainWindow(m_aPrevPaperRange, m_aPaperRange, u, lo, hi);
    const float g = float(std::clamp(paper - lo, 0, std::max(0, hi - lo)));
    // At least 1, so that a paper window without height does not divide by zero.
    const float R = float(std::max(1, hi - lo));
    const float pressure = m_ptSegStart.pressure + u * (m_ptSegEnd.pressure - m_ptSegStart.pressure);
    const float P = std::min(1.0f, 1.2f * std::sqrt(std::max(0.0f, pressure)));
    const float I = std::min(210.0f, m_fOpaqueInk ? e * D : F0 / 255);
    const float q = 0.3f * P + 0.7f;
    // This reduces to (0.3 * P + g / R + D * P) / q, so higher grain takes more ink and pressure
    // fills the low parts. With P = 0.5, D = 0.4 and g / R = 0.5 it is 1; at g = 0 it is about
    // 0.41, and squaring it in T sharpens the difference.
    const float k = std::max(0.0f, q - ((0.7f - g / R) - D * P)) / q;
    const float T = std::min(210.0f, F * std::max(0.2f, P) * k * k);
    // Wetness moves the deposit from the grain-dependent T to I, which ignores the paper.
    float X = T + (I - T) * W;
    const uint32_t sum = H.Red() + H.Green() + H.Blue();
    // The middle grey from LoadToolHead sums to 384 and so escapes this reduction. A sum of 576
    // halves the ink. Opaque ink is instead scaled so that the cap of 210 reaches 255.
    if (!m_fOpaqueInk && sum >= 385)
        X *= 1 - float(sum - 384) / 384;
    else if (m_fOpaqueInk)
        X *= 1.2142857f;
    // Pressure above one half presses thick paint down; the + 0.5 rounds.
    const float press = std::max(0.0f, D * (P - 0.5f) * float(cell.m_nHeight) * 0.8f + 0.5f);
    // The minimum stops the unsigned height from wrapping. This comes before the flat-paint test,
    // so paint pressed down to zero here already counts as flat.
    cell.m_nHeight = uint16_t(cell.m_nHeight - std::min<uint32_t>(cell.m_nHeight, uint32_t(press)));
    const uint32_t A = uint32_t(std::clamp(Round(X), 0, 255));
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    // The surface is laid over white first, so that InkChannel compares the ink with the colour as
    // seen on white, even where the cell is transparent.
    const CPixel under = profile.Blend(CPixel(0xFFFFFFFFu), cell.Colour());
    // Flat paint is dissolved slightly where the tip passes without laying
    // ink; where it lays ink the crossing must never come out lighter.
    if (cell.m_nHeight == 0) {
        if (A != 0)
            cell.m_nGlossWet &= 0xFE;
        else if (!m_fOpaqueInk) {
            // At D = 1 and full wetness 186 parts of 256 of the cell's alpha remain; a dry pen
            // leaves it unchanged.
            const uint32_t f = uint32_t(256 - Round(D / (2 * (1 - D) + 1) * W * 70));
            cell.m_nColour = ScaledAlpha(cell.Colour(), f).m_nValue;
        }
    }
    if (A == 0)
        return;
    const uint32_t rgb = (InkChannel(H.Red(), under.Red()) << 16) | (InkChannel(H.Green(), under.Green()) << 8) |
                         InkChannel(H.Blue(), under.Blue());
    profile.Blend(cell, CPixel(rgb | (A << 24)), 128, m_nMetal);
}
