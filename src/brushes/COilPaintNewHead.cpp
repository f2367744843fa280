// The oil brush's head: its profile, its size along the stroke, loading it
// with the current colour and picking up wet paint from the canvas.
#include "brushes/COilPaintNew.h"
#include "cells/CPaintCell.h"
#include "raster/CRandom.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;

namespace {

// Works out how the head's cells carry, release and take up paint. SetupDerivedTool gives each
// cell two shares, one for release and pick-up and one for the alpha it settles at; they follow
// m_rSegThinning, which CalcInputEffectsBeforeStrokeSegment sets. LoadToolHead fills the head, and
// mixing passes a cell through PickUpValues for the numbers, BeginPickUp for height and load, the
// profile's blend, and EndPickUp for materials and alpha. The bristle noise behind the numbers is
// cached per cell and follows m_rBristleScale, which MixFromSurface sets first.
constexpr float kFullTurn = 6.28318530718f;
constexpr float kLn20 = 2.9957323f;

float Wrap01(float a) { return a - std::floor(a); }

} // namespace

// The release share is 1 at cell 0 and about 0.05 at cell 60, so the edges give off more than the
// middle. The alpha share climbs from 0 at both ends to 1 over w cells, 12 at full size and 60 at
// size 0; halfway up the ramp it is already 0.95. The constants 60 and 119 tie this to a head of
// 120 cells.
void COilPaintNew::SetupDerivedTool()
{
    const float e = 2 * (m_rSegThinning - 0.5f);
    const float w = 120 / (8 * UnitSize() + 2);
    for (int k = 0; k < kHeadCells; ++k) {
        float f = 0.95f * float(k - 60) / 60;
        f = 0.9025f - f * f;
        const float g = f / (1 - 0.9690722f * (1 - f));
        float r = 1 - 0.95f * g;
        const float c = std::min(1.0f, float(k < 60 ? k : 119 - k) / w);
        float d = c / (1 - 0.9473684f * (1 - c));
        if (e > 0) {
            r += (0.6f - r) * 0.9f * e;
            d += (0.8f - d) * 0.9f * e;
        }
        m_aHeadProfile[k][0] = d;
        m_aHeadProfile[k][1] = r;
    }
    m_rBristleScale = 7100 * m_rSize + 28400;
}

// The head angle after the stylus: barrel rotation turns it back, the tilt
// direction turns it on.
float COilPaintNew::InputAngle(const CStrokePoint& pt) const
{
    return Wrap01(m_rHeadAngle - pt.rotation + pt.direction);
}

float COilPaintNew::SmoothAngle(float angle, float previous) const
{
    // The first segment takes the angle as it is. Later ones go a tenth of the way by the shorter
    // side: from 0.05 toward 0.95 the target becomes -0.05 and the result 0.04.
    if (StrokeSegmentIndex() <= 0)
        return angle;
    if (angle - previous > 0.5f)
        angle -= 1;
    else if (previous - angle > 0.5f)
        angle += 1;
    return Wrap01(0.9f * previous + 0.1f * angle);
}

void COilPaintNew::CalcInputEffectsBeforeStrokeSegment()
{
    m_rSegAspect = m_rHeadAspect;
    m_rSegThinning = m_rThinning;
    m_rSegAngle = SmoothAngle(InputAngle(m_ptCurrent), m_rPrevAngle);
    if (m_rSegThinning != m_rPrevThinning)
        SetupDerivedTool();
    m_rPrevAngle = m_rSegAngle;
    m_rPrevThinning = m_rSegThinning;
}

float COilPaintNew::PressureSize(const CTabletPoint& pt) const
{
    const float f = 0.8f * std::clamp(pt.pressure, 0.0f, 1.0f);
    return 1.6f + 118.4f * f * m_rSize;
}

float COilPaintNew::ToolPixelSize(const CTabletPoint& pt)
{
    float size = PressureSize(pt);
    // The brush swells over the first 50 units of stroke length: at size 0.5 the factor is about
    // 0.03 at length 0, 0.54 at 10 and just over 1 near 50.
    if (m_rStrokeLength < 50 && m_rPaintLoad > 0 && !m_fFullSizeStart)
        size = std::max(1.5f, size * std::log(1.1f - m_rSize / 50 + m_rStrokeLength / 2.5f) / kLn20);
    m_rSegAspect = m_rHeadAspect;
    if (m_rSegAspect >= 1)
        return size;
    // The averages below move on with each pass, so they run once per segment index however often
    // the size is asked for.
    if (m_nAcrossSegment != StrokeSegmentIndex()) {
        m_rSizeAngle = SmoothAngle(InputAngle(m_ptCurrent), m_rSizeAngle);
        const float theta = std::atan2(m_ptEndDir.x, m_ptEndDir.y);
        const float c = 0.5f + 0.5f * std::cos(2 * (kFullTurn * m_rSizeAngle + theta));
        m_rAcross = StrokeSegmentIndex() > 0 ? c / 10 + 9 * m_rAcross / 10 : c;
        m_nAcrossSegment = StrokeSegmentIndex();
    }
    return size * (1 + (0.9f * m_rSegAspect + 0.1f - 1) * m_rAcross);
}

CPixel COilPaintNew::ThinnedColour(float fade)
{
    CPixel c = CurrentColour();
    if (m_rSegThinning > 0.5f) {
        // At thinning 1 and fade 0.95, m is 14 and alpha 255 becomes 13. The shift leaves 24 bits,
        // so the product with at most 256 fits in 32.
        const uint32_t m = uint32_t(Round(255 * (1 - fade * (2 * m_rSegThinning - 1)))) + 1;
        c = WithAlpha(c, ((c.m_nValue >> 8) * m) >> 24);
    }
    return c;
}

void COilPaintNew::LoadToolHead()
{
    const CPixel c = ThinnedColour(0.95f);
    const bool fClean = m_fCleanHead || m_nStrokeCount == 0;
    // The load rises with the square of the setting, 0.5 giving 13750; PickUpValues counts it
    // 20-fold.
    const uint32_t load = uint32_t(Round(m_rPaintLoad * m_rPaintLoad * 55000));
    const uint32_t metal = uint32_t(Round(CurrentMetallicity() * 255));
    const uint32_t shine = uint32_t(Round(m_rShine * 255));
    CPixel colours[kHeadCells];
    for (int k = 0; k < kHeadCells; ++k)
        colours[k] = m_aEndHead[k].colour;
    // A head that is not clean keeps the colour it ended up with and goes about a fifth of the way
    // to the current one.
    if (m_rPaintLoad > 0 && !fClean)
        CBlendingProfile::Shared().LerpPixelRow(colours, c, 0.19607843f, kHeadCells);
    for (int k = 0; k < kHeadCells; ++k) {
        CPixel& colour = colours[k];
        if (m_rPaintLoad <= 0 && (m_fAutoClean || fClean))
            colour = CPixel(0);
        else if (m_rPaintLoad > 0 && fClean)
            colour = c;
        if (m_rPaintLoad > 0 && !m_fAutoClean && colour.Alpha() < c.Alpha())
            colour = colour.Alpha() == 0 ? c : WithAlpha(colour, c.Alpha());
        m_aEndHead[k] = CHeadCell{colour, load, 0, shine, metal};
    }
}

void COilPaintNew::MixFromSurface(CLayerNavs* pNavs)
{
    const float p = std::clamp(m_ptSegEnd.pressure, 0.0f, 1.0f);
    // Set before the base class mixes, as the noise is sampled at k times this scale. Pressure
    // widens the steps and paint body narrows them: at pressure 0.5, size 0.5 and body 0 it is
    // 26625, and a body of 1 divides that by 4.
    m_rBristleScale = (21300 * p + 10650 * (m_rSize + 1)) / (3 * m_rPaintBody * m_rPaintBody + 1);
    CToolBase::MixFromSurface(pNavs);
}

uint32_t COilPaintNew::Noise(int32_t x, int32_t y) const
{
    CRandom random;
    random.w0 = m_aRandom[0];
    return random.SmoothNoise(x, y);
}

float COilPaintNew::BristleNoise(int k)
{
    // At texture 1 the factor is 0, so the noise no longer changes with m_nSmoothNoiseX. The
    // unsigned product wraps where a signed one would overflow.
    const int32_t noiseX = int32_t(uint32_t(Round(512 * (1 - m_rBristleTexture))) * m_nSmoothNoiseX);
    // The head's noise stays while its seed, place and scale do, as they
    // mostly do from segment to segment.
    if (noiseX != m_nNoiseX || m_rBristleScale != m_rNoiseScale || m_aRandom[0] != m_nNoiseSeed) {
        m_nNoiseX = noiseX;
        m_rNoiseScale = m_rBristleScale;
        m_nNoiseSeed = m_aRandom[0];
        ++m_nNoiseGeneration;
    }
    if (k < 0 || k >= kHeadCells)
        return float(Noise(noiseX, Round(float(k) * m_rBristleScale))) / 65535;
    if (m_aNoiseGeneration[k] != m_nNoiseGeneration) {
        m_aNoise[k] = float(Noise(noiseX, Round(float(k) * m_rBristleScale))) / 65535;
        m_aNoiseGeneration[k] = m_nNoiseGeneration;
    }
    return m_aNoise[k];
}

COilPaintNew::SPickUpRow COilPaintNew::PickUpRowValues() const
{
    SPickUpRow row;
    row.L = m_rSegThinning;
    row.P = std::clamp(m_ptSegEnd.pressure, 0.0f, 1.0f);
    row.body = 0.75f * m_rPaintBody + row.L;
    row.cap = (1.3f - std::min(1.0f, 2 * row.L)) * row.P * 2000;
    row.drain = row.L > 0.5f ? 2 * row.L - 1 : 0;
    row.st = m_rBristleTexture > 0.5f ? 2 * m_rBristleTexture - 1 : 0;
    row.stDen = 1 - 0.92473114f * (1 - row.st);
    row.fDry = m_fDryPaint != 0;
    return row;
}

COilPaintNew::SPickUp COilPaintNew::PickUpValues(const SPickUpRow& row, const CPaintCell* pSurface,
                                                 const CHeadCell& h, int k, float n) const
{
    const float L = row.L, P = row.P;
    const float b = row.body * (1 - n) * 0.8f + n;
    const float m = 0.5f * float(h.materialB) / 255;
    const float q = b + m * (1 - b);
    const float cap = row.cap;
    SPickUp v;
    v.ld = int32_t(20 * h.toolValue);
    const float r = m_aHeadProfile[k][1];
    // The carried paint is capped before the pressure factor and again after it: with P and q 1
    // and cap 2600, a share of 1000 releases 1500.
    const auto release = [&](float carried) { return Round(std::min(cap, (P * q + 0.5f) * std::min(cap, r * carried) * q)); };
    if (!pSurface) {
        v.rel = release(float(v.ld));
        v.nLoad = std::max(0, v.ld - v.rel);
        return v;
    }
    const CPaintCell& s = *pSurface;
    v.wet = s.Wet() && !row.fDry ? int32_t(s.m_nHeight) * 256 / 3 : 0;
    v.f = 0.8f * q + 0.2f;
    v.eA = Round(r * float(s.Alpha()) * v.f);
    v.eB = Round(m_aHeadProfile[k][0] * float(s.Alpha()) * v.f);
    const int32_t drain = L > 0.5f ? Round(row.drain * n * P * 500) : 0;
    // Where the canvas has at least as much wet paint as the cell carries, the cell releases from
    // both and adds what is left of the wet paint to its load: wet 3000, load 1000 and release
    // 1500 leave 2500 with no drain.
    if (v.ld <= v.wet) {
        v.rel = release(float(v.wet + v.ld));
        v.nLoad = std::max(0, v.wet - v.rel - drain) + v.ld;
    } else {
        v.rel = release(float(v.ld - v.wet));
        v.nLoad = std::max(0, v.ld - v.rel - drain);
    }
    // Strong texture cuts the release of low-noise cells; at full texture it is scaled by n to the
    // fourth, so a noise of 0.5 keeps a sixteenth.
    if (m_rBristleTexture > 0.5f) {
        const float n4 = n * n * n * n;
        const float fRel = float(v.rel);
        v.rel = Round(fRel + (n4 * fRel - fRel) * row.st / row.stDen);
    }
    return v;
}

void COilPaintNew::MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k)
{
    const SPickUpRow row = PickUpRowValues();
    FinishPickUp(pSurface, *pHead, k, PickUpValues(row, pSurface, *pHead, k, BristleNoise(k)));
}

namespace {

// Both materials of the head toward the surface's by k (or taken whole onto
// an empty head).
void StepHeadMaterials(const CPaintCell& s, CToolBase::CHeadCell& h, bool fWasEmpty, uint32_t k)
{
    if (fWasEmpty) {
        h.materialA = s.Gloss();
        h.materialB = s.m_nMetallic;
        return;
    }
    h.materialA = Step(h.materialA, s.Gloss(), k);
    h.materialB = Step(h.materialB, s.m_nMetallic, k);
}

} // namespace

void COilPaintNew::FinishPickUp(const CPaintCell* pSurface, CHeadCell& h, int k, const SPickUp& v)
{
    // The blend sits between the halves, as EndPickUp settles the alpha of the blended colour and
    // also needs the alpha from before, which mix holds. Without a surface the cell still releases
    // its own paint.
    const SHeadMix mix = BeginPickUp(pSurface, h, v);
    if (!pSurface)
        return;
    if (mix.fStep)
        h.colour = m_pProfile->Blend(h.colour, mix.paint);
    EndPickUp(*pSurface, h, k, v, mix);
}

COilPaintNew::SHeadMix COilPaintNew::BeginPickUp(const CPaintCell* pSurface, CHeadCell& h, const SPickUp& v) const
{
    h.height = uint32_t(std::max(0, v.rel));
    // A paint load of exactly 1 does not run out.
    if (m_rPaintLoad != 1.0f)
        h.toolValue = uint32_t(v.nLoad / 20);
    if (!pSurface)
        return {};
    return PickUpPaint(*pSurface, h, v.wet, v.ld, v.eA, m_rSegThinning);
}

void COilPaintNew::EndPickUp(const CPaintCell& s, CHeadCell& h, int k, const SPickUp& v, const SHeadMix& mix)
{
    if (mix.fStep)
        StepHeadMaterials(s, h, mix.ao == 0, mix.k);
    const bool fDryBrush = v.wet == 0 && m_rPaintLoad == 0;
    SettleHeadAlpha(s, h, mix.ao, v.rel, v.nLoad, v.eA, v.eB, v.f, m_aHeadProfile[k][0], fDryBrush);
}

void COilPaintNew::MixHeadFromSurface(const CPaintCell* pSurface, const uint8_t* pOn)
{
    PickUpRow(pSurface, pOn, m_aEndHead, 0, kHeadCells);
}

void COilPaintNew::PickUpRowScalar(const CPaintCell* pSurface, const uint8_t* pOn, CHeadCell* pHead, int32_t first,
                                   int32_t n)
{
    for (int32_t k = first; k < first + n; ++k)
        MixCellFromSurface(pOn[k] ? &pSurface[k] : nullptr, &pHead[k], k);
}

COilPaintNew::SHeadMix COilPaintNew::PickUpPaint(const CPaintCell& s, const CHeadCell& h, int32_t wet, int32_t ld,
                                                  int32_t eA, float rThin) const
{
    SHeadMix mix;
    mix.ao = h.colour.Alpha();
    if (wet != 0 || m_rPaintLoad != 0) {
        // A loaded cell takes no colour from a surface without wet paint. The test also keeps wet,
        // a divisor below, from being 0.
        if (wet == 0 || eA == 0)
            return mix;
        const int32_t k = ld >= wet ? std::min(255, eA - (wet * eA / (wet + ld)) / 2) : eA - (ld * eA / wet) / 2;
        mix.k = uint32_t(std::clamp(k, 0, 255));
        mix.paint = WithAlpha(s.Colour(), mix.k);
        mix.fStep = true;
        return mix;
    }
    if (eA == 0)
        return mix;
    mix.k = uint32_t(std::clamp(Round(rThin * float(eA)), 0, 256));
    mix.paint = WithAlpha(s.Colour(), ((256 - mix.k) * (s.m_nColour >> 8)) >> 24);
    mix.fStep = true;
    return mix;
}

void COilPaintNew::SettleHeadAlpha(const CPaintCell& s, CHeadCell& h, uint32_t ao, int32_t rel, int32_t n,
                                   int32_t eA, int32_t eB, float f, float d0, bool fDryBrush)
{
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const float L = m_rSegThinning;
    CPixel colour = h.colour;
    if (rel < 1 || colour.Alpha() == 0) {
        // A head that was no more opaque than eA moves its alpha toward eB by the thinning, unless
        // it is already above eB: 50 toward 150 at 0.25 gives 75. A more opaque one drifts 7
        // percent toward eA, from 200 to 193 for an eA of 100.
        if (int32_t(ao) <= eA) {
            if (int32_t(colour.Alpha()) <= eB) {
                // An empty cell needs the surface's colour first, or the alpha it gains would show
                // its old one.
                if (colour.Alpha() == 0)
                    colour = WithAlpha(s.Colour(), 0);
                const int32_t a = int32_t(colour.Alpha());
                colour = WithAlpha(colour, uint32_t(std::clamp(a + Round(float(eB - a) * L), 0, 255)));
            }
        } else
            colour = WithAlpha(colour, uint32_t(std::clamp(Round(0.07f * float(eA) + 0.93f * float(ao)), 0, 255)));
    } else if (n != 0 || !fDryBrush) {
        if (int32_t(colour.Alpha()) <= eB && L > 0.5f)
            colour = profile.LerpPixel(colour, s.Colour(), float(eB) * (2 * L - 1) / 5 / 255);
        // A loaded brush goes back about 16 percent toward its own colour at each pick-up, so
        // foreign paint fades out of the head.
        if (m_rPaintLoad > 0)
            colour = profile.LerpPixel(colour, ThinnedColour(0.9f), 0.15686275f);
    } else
        colour = WithAlpha(colour, uint32_t(std::clamp(Round(f * d0 * float(s.Alpha())), 0, 255)));
    h.colour = colour;
}
