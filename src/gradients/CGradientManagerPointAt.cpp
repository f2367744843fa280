// Evaluating a gradient: each list on its own, every segment two halves
// joined at its midpoint, rounded toward a Catmull-Rom spline by the smooth
// amount; and the preview strip drawn over a grey checkerboard.
#include "gradients/CGradientManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "gradients/CGradientLanes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

using CPVGradientPoint = CGradientManager::CPVGradientPoint;
using CPVAlphaPoint = CGradientManager::CPVAlphaPoint;

// One segment from point i (position pa, value a) to point i+1 (position
// pb, value b, midpoint m), with the half-way values of the neighbouring
// segments as the spline's outer control values.
struct SSegment {
    float pa, a, pb, b, m, prevMid, nextMid;
};

// Where x lies in segment g: in its first half (up to the midpoint) or in
// the second, and how far through that half.
struct SPlace {
    bool fFirst;
    float t;
};

SPlace PlaceIn(const SSegment& g, float x)
{
    const float s = (x - g.pa) / (g.pb - g.pa);
    if (s <= g.m) {
        // A midpoint of 0 leaves only the point itself in this half.
        return SPlace{true, g.m > 0 ? s / g.m : 0.0f};
    }
    return SPlace{false, (s - g.m) / (1 - g.m)};
}

// The half of segment g, straight from its start value to the mean of its
// ends and curved through the previous half-way value, or from the mean to
// its end value and curved through the next.
SGradientHalf HalfOf(const SSegment& g, bool fFirst)
{
    const float mid = (g.a + g.b) / 2;
    return fFirst ? SGradientHalf::Of(g.a, mid - g.a, g.prevMid, g.a, mid, g.b)
                  : SGradientHalf::Of(mid, g.b - mid, g.a, mid, g.b, g.nextMid);
}

float SegmentValue(const SSegment& g, float x, float k)
{
    const SPlace at = PlaceIn(g, x);
    return HalfOf(g, at.fFirst).Value(at.t, k);
}

// Index of the last point at or before x, -1 before the first: a halving
// search over the sorted positions.
template <class T>
int LastAtOrBefore(const gCDictionary<T>& list, float x)
{
    const T* first = list.GetData();
    const T* after = std::upper_bound(first, first + list.GetSize(), x,
                                      [](float v, const T& p) { return v < p.m_rPosition; });
    return int(after - first) - 1;
}

float Opacity(const CPVAlphaPoint& p) { return p.m_rOpacity; }

// The segment from alpha point i to point i + 1.
SSegment AlphaSegment(const gCDictionary<CPVAlphaPoint>& list, int i)
{
    const int n = list.GetSize();
    const CPVAlphaPoint& pa = list[i];
    const CPVAlphaPoint& pb = list[i + 1];
    SSegment g{pa.m_rPosition, pa.m_rOpacity, pb.m_rPosition, pb.m_rOpacity, pb.m_rMidpoint, pa.m_rOpacity, pb.m_rOpacity};
    if (i > 0 && list[i - 1].m_rPosition != pa.m_rPosition)
        g.prevMid = (Opacity(list[i - 1]) + g.a) / 2;
    if (i + 2 < n && list[i + 2].m_rPosition != pb.m_rPosition)
        g.nextMid = (g.b + Opacity(list[i + 2])) / 2;
    return g;
}

float Alpha(const gCDictionary<CPVAlphaPoint>& list, float x, float k)
{
    const int n = list.GetSize();
    if (n == 0)
        return 1;
    if (n == 1)
        return list[0].m_rOpacity;
    const int i = LastAtOrBefore(list, x);
    if (i < 0)
        return list[0].m_rOpacity;
    if (i == n - 1)
        return list[i].m_rOpacity;
    return SegmentValue(AlphaSegment(list, i), x, k);
}

void ClampedColour(const float aIn[3], float aOut[3])
{
    for (int c = 0; c < 3; ++c)
        aOut[c] = ClampUnit(aIn[c]);
}

void ColourOf(const CPVGradientPoint& p, float aRGB[3])
{
    float raw[3];
    p.ActualColour(raw);
    ClampedColour(raw, aRGB);
}

// Without colour points the gradient runs from the main to the secondary
// colour, one segment per channel.
void ColourStateSegments(SSegment g[3])
{
    const CColourHi& state = CGradientManager::ColourState();
    const float main[3] = {state.m_cPrimary.r, state.m_cPrimary.g, state.m_cPrimary.b};
    const float secondary[3] = {state.m_cSecondary.r, state.m_cSecondary.g, state.m_cSecondary.b};
    float a[3], b[3];
    ClampedColour(main, a);
    ClampedColour(secondary, b);
    for (int c = 0; c < 3; ++c)
        g[c] = SSegment{0, a[c], 1, b[c], 0.5f, a[c], b[c]};
}

// The segments of each channel from colour point i to point i + 1.
void ColourSegments(const gCDictionary<CPVGradientPoint>& list, int i, SSegment g[3])
{
    const int n = list.GetSize();
    float a[3], b[3], before[3], after[3];
    const CPVGradientPoint& pa = list[i];
    const CPVGradientPoint& pb = list[i + 1];
    ColourOf(pa, a);
    ColourOf(pb, b);
    const bool fBefore = i > 0 && list[i - 1].m_rPosition != pa.m_rPosition;
    const bool fAfter = i + 2 < n && list[i + 2].m_rPosition != pb.m_rPosition;
    if (fBefore)
        ColourOf(list[i - 1], before);
    if (fAfter)
        ColourOf(list[i + 2], after);
    for (int c = 0; c < 3; ++c) {
        g[c] = SSegment{pa.m_rPosition, a[c], pb.m_rPosition, b[c], pb.m_rMidpoint, a[c], b[c]};
        if (fBefore)
            g[c].prevMid = (before[c] + a[c]) / 2;
        if (fAfter)
            g[c].nextMid = (b[c] + after[c]) / 2;
    }
}

void Colour(const gCDictionary<CPVGradientPoint>& list, float x, float k, float aRGB[3])
{
    const int n = list.GetSize();
    SSegment g[3];
    if (n == 0)
        ColourStateSegments(g);
    else {
        const int i = n == 1 ? 0 : LastAtOrBefore(list, x);
        if (n == 1 || i < 0 || i == n - 1) {
            ColourOf(list[i < 0 ? 0 : i], aRGB);
            return;
        }
        ColourSegments(list, i, g);
    }
    for (int c = 0; c < 3; ++c)
        aRGB[c] = SegmentValue(g[c], x, k);
}

using SRegion = SGradientLanes::SRegion;

SRegion ConstantRegion(const float* pValues, int nChannels)
{
    SRegion r;
    std::copy(pValues, pValues + nChannels, r.aConstant);
    return r;
}

// The region of a segment, from the segments of its nChannels channels
// (which share their positions and midpoint).
SRegion SegmentRegion(const SSegment* pSegments, int nChannels)
{
    const SSegment& g = pSegments[0];
    SRegion r;
    r.fConstant = false;
    r.rStart = g.pa, r.rWidth = g.pb - g.pa, r.rMidpoint = g.m, r.rRest = 1 - g.m;
    for (int c = 0; c < nChannels; ++c) {
        r.aHalf[0][c] = HalfOf(pSegments[c], true);
        r.aHalf[1][c] = HalfOf(pSegments[c], false);
    }
    return r;
}

// The list's region bounds: -inf, its points' positions, +inf. The regions
// are left empty.
template <class T>
void StartList(const gCDictionary<T>& list, SGradientLanes::SList& lanes)
{
    lanes.aBound.clear();
    lanes.aRegion.clear();
    lanes.aBound.push_back(-std::numeric_limits<float>::infinity());
    for (int i = 0; i < list.GetSize(); ++i)
        lanes.aBound.push_back(list[i].m_rPosition);
    lanes.aBound.push_back(std::numeric_limits<float>::infinity());
    // Not-a-number compares false either way.
    const auto fRising = [](float a, float b) { return a <= b; };
    lanes.fOrdered = std::adjacent_find(lanes.aBound.begin(), lanes.aBound.end(), std::not_fn(fRising)) ==
                     lanes.aBound.end();
}

void LayOutAlpha(const gCDictionary<CPVAlphaPoint>& list, SGradientLanes::SList& lanes)
{
    const int n = list.GetSize();
    StartList(list, lanes);
    const float rFirst = n ? list[0].m_rOpacity : 1.0f;
    lanes.aRegion.push_back(ConstantRegion(&rFirst, 1));
    for (int i = 0; i + 1 < n; ++i) {
        const SSegment g = AlphaSegment(list, i);
        lanes.aRegion.push_back(SegmentRegion(&g, 1));
    }
    if (n > 0)
        lanes.aRegion.push_back(ConstantRegion(&list[n - 1].m_rOpacity, 1));
}

void LayOutColour(const gCDictionary<CPVGradientPoint>& list, SGradientLanes::SList& lanes)
{
    const int n = list.GetSize();
    StartList(list, lanes);
    SSegment g[3];
    if (n == 0) {
        // One segment over every position.
        ColourStateSegments(g);
        lanes.aRegion.push_back(SegmentRegion(g, 3));
        return;
    }
    float rgb[3];
    ColourOf(list[0], rgb);
    lanes.aRegion.push_back(ConstantRegion(rgb, 3));
    for (int i = 0; i + 1 < n; ++i) {
        ColourSegments(list, i, g);
        lanes.aRegion.push_back(SegmentRegion(g, 3));
    }
    ColourOf(list[n - 1], rgb);
    lanes.aRegion.push_back(ConstantRegion(rgb, 3));
}

uint32_t Channel255(float v) { return uint32_t(std::lround(ClampUnit(v) * 255.0f)); }

// The sample over the checker's grey g, opaque.
uint32_t OverChecker(uint32_t sample, uint32_t g)
{
    const uint32_t alpha = sample >> 24;
    const uint32_t grey = 0xFF000000u | g << 16 | g << 8 | g;
    if (alpha == 0 || (sample & 0xFFFFFFu) == (grey & 0xFFFFFFu))
        return grey;
    if (alpha == 255)
        return sample;
    const uint32_t w = (alpha * 0x40807Fu) >> 22;
    uint32_t out = 0xFF000000u;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const uint32_t c = (sample >> shift) & 0xFF;
        const uint32_t v = c < g ? g - (((g - c) * w + 127) >> 8) : g + (((c - g) * w + 127) >> 8);
        out |= v << shift;
    }
    return out;
}

} // namespace

CGradientManager::SColour CGradientManager::CPVGradient::PointAt(float rPosition, int fReverse) const
{
    float x = fReverse ? 1.0f - rPosition : rPosition;
    x = ClampUnit(x);
    const float alpha = Alpha(m_aAlphaPoints, x, m_rSmooth);
    if (alpha == 0)
        return SColour{};
    float rgb[3];
    Colour(m_aColourPoints, x, m_rSmooth, rgb);
    return SColour{rgb[0], rgb[1], rgb[2], alpha};
}

void CGradientManager::CPVGradient::LayOutLanes(SGradientLanes& lanes) const
{
    lanes.m_rSmooth = m_rSmooth;
    LayOutAlpha(m_aAlphaPoints, lanes.m_Alpha);
    LayOutColour(m_aColourPoints, lanes.m_Colour);
}

void CGradientManager::CPVGradient::PointsAt(const float* pPositions, int32_t n, int fReverse, SColour* pOut) const
{
    if (n <= 0)
        return;
    SGradientLanes lanes;
    LayOutLanes(lanes);
    GradientLanes::Row(lanes, pPositions, n, fReverse, pOut);
}

int CGradientManager::CPVGradient::RenderProxy(CImNav& nav, int fReverse, int fHorizontal, int fKeepAlpha) const
{
    if (!nav.m_fLocked || !nav.m_pImage || nav.m_pImage->IsCompressed())
        return kErrInvalidObject;
    const int32_t n = fHorizontal ? nav.m_nWidth : nav.m_nHeight;
    if (n <= 0)
        return kErrOutOfMemory;
    std::unique_ptr<uint32_t[]> samples(new (std::nothrow) uint32_t[size_t(n)]);
    if (!samples)
        return kErrOutOfMemory;
    for (int32_t j = 0; j < n; ++j) {
        // A one-pixel strip shows the gradient's start.
        const float x = n > 1 ? float(double(j) / double(n - 1)) : 0.0f;
        const SColour c = PointAt(x, fReverse);
        samples[j] = Channel255(c.m_rAlpha) << 24 | Channel255(c.m_rRed) << 16 | Channel255(c.m_rGreen) << 8 |
                     Channel255(c.m_rBlue);
    }
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        auto* pRow = reinterpret_cast<uint32_t*>(nav.RowAddress(y));
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const uint32_t g = ((x ^ y) & 4) ? 0xF0u : 0xC0u;
            const uint32_t v = OverChecker(samples[fHorizontal ? x : y], g);
            pRow[x] = fKeepAlpha ? (v & 0xFFFFFFu) | (pRow[x] & 0xFF000000u) : v;
        }
    }
    return kErrNone;
}
