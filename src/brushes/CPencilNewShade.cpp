// The shaded pencil's graphite: the cross-section that tilt moves to one
// side, and laying graphite into one cell (on worker bands; it only reads
// values fixed for the segment).
#include "brushes/BrushShared.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CPencilNew.h"
#include "cells/CPaintCell.h"
#include "raster/CNoise.h"
#include "tools/CToolCanvas.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// With x passed first, the heading runs from 0 for (0, -1) through pi / 2 for (1, 0) to pi for (0,
// 1).
float Heading(const gCRPoint& dir) { return float(kPi - std::atan2(double(dir.x), double(dir.y))); }

} // namespace

float CPencilNew::GetHeadProfile(float u, float v) const
{
    const float ti = m_rSegTilt;
    float a1 = Heading(m_ptEndDir), a0 = Heading(m_ptStartDir);
    // The headings are unwrapped so that the blend takes the short way round. From 10 to 350
    // degrees, the start becomes 370 and the line turns by 20 degrees, not 340.
    if (a1 - a0 > float(kPi))
        a0 += float(2 * kPi);
    else if (a0 - a1 > float(kPi))
        a1 += float(2 * kPi);
    const float a = a0 + u * (a1 - a0);
    // The sine is largest when the pen leans across the line and 0 when it leans along it. Its
    // size sets how far the band shifts, and its sign picks the side.
    float s = std::sin(m_ptSegEnd.direction * float(2 * kPi) - a);
    if ((m_ptSegStart.tilt + m_ptSegEnd.tilt) / 2 > 0.999f)
        s = 1;
    const float c = std::fabs(s);
    const float h = s > 0 && !m_fReversed ? v : 1 - v;
    float m = 0;
    if (ti <= 0.75f) {
        // The lead's point: a band that tilt across the stroke moves aside.
        const float w = (ti / 0.75f * c * 0.4f + 0.5f) * 0.5f;
        // The band is always half the width, with its peak at h = 0.5. Without tilt it runs evenly
        // from 0.25 to 0.75; at tilt 0.75 straight across it runs from 0.45 to 0.95, with a steep
        // rise and a long fall.
        if (h <= w || h >= w + 0.5f)
            return 0;
        m = h <= 0.5f ? (h - w) / (0.5f - w) : 1 - (h - 0.5f) / w;
    } else {
        // The lead's side.
        const float o = 1 - c;
        const float r = (0.9f - 0.4f * o) * 0.5f;
        const float f = 0.5f + c * r;
        const float t = f + (0.4f * o + 0.1f) * 0.5f;
        // k runs from 0 at tilt 0.75 to 1 at full tilt. At k = 0 the shape equals the point's, so
        // there is no jump between the branches. At k = 1 and c = 1 it is a plateau of 0.7 from
        // 0.5 to 0.95.
        const float k = (ti - 0.75f) * 4;
        const float l = 0.7f + 0.3f * (1 - k);
        const float m0 = l + (1 - l) * o;
        const float q = 0.7f * k + (1 - 0.7f * k) * o;
        if (h <= r || h >= t)
            return 0;
        if (h <= 0.5f)
            m = m0 * (h - r) / (0.5f - r);
        else if (h <= f)
            m = m0 + (h - 0.5f) / (f - 0.5f) * (q - m0);
        else
            m = q * (1 - (h - f) / (t - f));
    }
    return 0.2f + 0.8f * m;
}

float CPencilNew::Coverage(float u, float v) const
{
    const float p = GetHeadProfile(u, v);
    float dab = 0;
    // A single dab uses the distance from its centre in place of v, to round off the band.
    if (m_nSegmentKind == kSegSingleDab)
        dab = GetHeadProfile(u, 0.4f - std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)));
    return brushshared::ShapedEnds(m_nSegmentKind, u, v, p, dab);
}

void CPencilNew::PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage)
{
    if (m_fPrecise)
        return;
    const float u = vu.x, v = vu.y;
    const float e = float(coverage);
    float C = Coverage(u, v);
    // Taken before the texture changes C, so the noise acts on the alpha through Cp alone.
    const float A0 = float(m_Colour.Alpha()) * C * e;
    if (m_rNoiseAmount > 0) {
        const float n1 = 1 - m_rNoiseSize;
        const float S = (n1 * n1 * 30 + 4) * 5;
        // Adding the length already drawn carries the texture on across segments. The scale S
        // falls from 170 at noise size 0 to 20 at size 1.
        const float X = (u * m_rSegmentLength + m_rStrokeLength) * S;
        float Y = (v - 0.5f) * 2 * width * S;
        // On the main canvas each stroke count reads another stretch of the noise, so that strokes
        // laid over each other do not repeat one pattern.
        if (IsMainCanvas(m_pCanvas))
            Y += float(m_nStrokeCount) * 1000;
        const float n = std::min(1.0f, 1.2f * CNoise::PerlinTurbulenceR(X, Y, S));
        // Noise of 1 leaves C alone and lower noise thins it. At noise 0 and full amount, 0.2 of C
        // remains.
        C += (C * n / (1 - 0.6666666f * (1 - n)) - C) * (0.5f * m_rNoiseAmount + 0.3f);
    }
    int32_t lo = 0, hi = 0;
    brushshared::GrainWindow(m_aPrevPaperRange, m_aPaperRange, u, lo, hi);
    const int32_t g = std::clamp(paper, std::min(lo, hi), std::max(lo, hi));
    float P = m_ptSegStart.pressure + u * (m_ptSegEnd.pressure - m_ptSegStart.pressure);
    P = std::min(1.0f, P + 0.5f * m_rSegSoftness * P);
    // D is the resistance of the grain. At full pressure in a window of 100 it is 0.97 at the
    // bottom and -0.03 at the top; a window without height gives 0 instead of a division by zero.
    const float D = hi == lo ? 0.0f : (0.75f + 0.25f * P) - float(g - lo + 3) / float(hi - lo);
    const float H = float(cell.m_nHeight);
    const int32_t flat = std::max(0, mixmath::Round((H + 280) * P * P * C * e / 240));
    cell.m_nHeight = uint16_t(cell.m_nHeight - std::min<uint32_t>(cell.m_nHeight, uint32_t(flat)));
    const float Cp = C * P;
    float A = float(mixmath::Round(A0) >> 8) * Cp * Cp;
    // Where the stroke is weaker than the resistance, the alpha drops further. D is above Cp here,
    // so the factor cannot turn negative.
    if (Cp < D)
        A *= Cp * D;
    // The fade meets full strength at size 0.1 and goes down to 0.2 at size 0.
    if (m_rSize <= 0.1f)
        A *= 8 * m_rSize + 0.2f;
    const float q = 0.2f + 0.2f * P;
    // Softness raises contrast. With P = 1 and Cp = 0.8, the full factor is 2.2 at D = 0 but
    // -0.225 at D = 0.97, and the clamp below turns such negative results into no graphite.
    A += ((q - (D - 0.9f * Cp) / q) * A - A) * m_rSegSoftness;
    const int32_t alpha = std::clamp(mixmath::Round(A), 0, 255);
    // The paint has already been flattened by now, so pressure works on a cell even where no
    // graphite is laid.
    if (alpha <= 0)
        return;
    cell.GammaAlphaBlend(mixmath::WithAlpha(m_Colour, uint32_t(alpha)), int(150 + ((m_nMetal * 105) >> 8)),
                         int(m_nMetal), m_gtGammaTable);
    cell.m_nGlossWet &= 0xFE;
}
