#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "raster/CNoise.h"
#include "raster/CNoiseKit.h"

// Random and interactive changes of the settings. Every draw comes from
// m_rndMutate in a fixed order, so a sequence of mutations replays exactly
// from the same generator state.

namespace {

CRandom& Rnd() { return CNoise::m_rndMutate; }

uint32_t Draw16() { return (Rnd().w0 ^ Rnd().w1) & 0xFFFF; }

// An angle in turns brought back into 0..1 after a change of less than a turn.
float WrapTurn(float a)
{
    if (a < 0)
        a += 1.0f;
    if (a > 1)
        a -= 1.0f;
    return a;
}

// One axis of the scale, drawn toward a random size 4r² by amount⁴ and
// jittered by a second draw.
float MutatedAxis(float rOld, float rTarget, float rJitter, float rAmount)
{
    const float t = 4.0f * rTarget * rTarget + 0.0005f;
    const float u = (1.0f - rAmount * rAmount) * rAmount;
    const float a4 = rAmount * rAmount * rAmount * rAmount;
    const float v = (rJitter - (rOld < 4 ? 0.5f : 1.0f)) * t * u + (t - rOld) * a4 + rOld;
    return v > 0.0005f ? v : 0.0005f;
}

// A random colour: a grey from the present draw, else two 16-bit draws
// (the second one the high half).
uint32_t RandomColour(bool fGrey)
{
    const uint32_t nPrev = Rnd().w0 ^ Rnd().w1;
    if (fGrey)
        return ((nPrev >> 8) & 0xFF) * 0x010101u;
    Rnd().Step();
    return ((Rnd().w0 ^ Rnd().w1) << 16) | (nPrev & 0xFFFF);
}

// The colour of a point moved toward a random one by g/256 of the
// difference per channel (alpha kept), or replaced opaque at full strength.
CPixel MovedColour(CGradientPoint point, uint32_t nRandom, int m, int g)
{
    if (m == 255)
        return CPixel(nRandom | 0xFF000000u);
    const CPixel pxRandom(nRandom);
    if (m == 0 || point.m_pxColour.SameColour(pxRandom))
        return point.m_pxColour;
    const CPixel px = point.m_pxColour;
    auto step = [g](uint32_t from, uint32_t to) { return ((int(to) - int(from)) * g + 127) >> 8; };
    point.AdjustR(step(px.Red(), pxRandom.Red()));
    point.AdjustG(step(px.Green(), pxRandom.Green()));
    point.AdjustB(step(px.Blue(), pxRandom.Blue()));
    return point.m_pxColour;
}

// Each interior point stays, is dropped or moves toward a neighbour.
void MutateInteriorPoints(CGradient& gradient, const gCArray<CGradientPoint>& points, float rAmount)
{
    const int n = points.GetSize();
    if (n <= 2)
        return;
    for (int i = 1; i < n - 1; ++i)
        gradient.RemovePoint(1);
    for (int i = 1; i < n - 1; ++i) {
        const CGradientPoint& p = points[i];
        if (4.0f * Rnd().GetReal() >= rAmount) {
            gradient.AddPoint(p.m_pxColour, p.m_rPosition);
            continue;
        }
        if (!(2.5f * Rnd().GetReal() > rAmount))
            continue;
        Rnd().Step();
        const bool fTowardPrevious = (Draw16() & 1) != 0;
        const float r = Rnd().GetReal();
        const float e = fTowardPrevious ? points[i - 1].m_rPosition : p.m_rPosition;
        const float f = fTowardPrevious ? p.m_rPosition : points[i + 1].m_rPosition;
        const float rAt = fTowardPrevious ? f - r * (f - e) * rAmount : e + r * (f - e) * rAmount;
        gradient.AddPoint(p.m_pxColour, rAt);
    }
}

void MutateColours(CGradient& gradient, float rAmount)
{
    const bool fGrey = gradient.IsGrey() != 0;
    const int m = NoiseKit::Round(rAmount * 128.0f);
    const int g = int((int64_t(m) * 4227199) >> 22);
    Rnd().Step();
    for (int i = 0; i < gradient.GetPointCount(); ++i) {
        const uint32_t nRandom = RandomColour(fGrey);
        gradient.SetColourAtIndex(i, MovedColour(gradient.GetPoint(i), nRandom, m, g));
        Rnd().Step();
    }
}

void AddRandomPoints(CGradient& gradient, float rAmount)
{
    const int q = int(Draw16() & 15);
    const int n = gradient.GetPointCount();
    if (q <= n)
        return;
    const bool fGrey = gradient.IsGrey() != 0;
    const int nNew = NoiseKit::Round(float(q - n) * rAmount);
    for (int k = 0; k < nNew; ++k) {
        Rnd().Step();
        const CPixel px(RandomColour(fGrey) | 0xFF000000u);
        gradient.AddPoint(px, Rnd().GetReal());
    }
}

// A grey gradient spans the full range of grey afterwards.
void StretchGrey(CGradient& gradient)
{
    const int n = gradient.GetPointCount();
    if (n == 0)
        return;
    uint32_t nMin = 255;
    uint32_t nMax = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t b = gradient.GetPoint(i).m_pxColour.Blue();
        nMin = b < nMin ? b : nMin;
        nMax = b > nMax ? b : nMax;
    }
    if (nMin == nMax)
        return;
    for (int i = 0; i < n; ++i) {
        const uint32_t b = gradient.GetPoint(i).m_pxColour.Blue();
        const uint32_t nGrey = (b - nMin) * 255 / (nMax - nMin);
        gradient.SetColourAtIndex(i, CPixel(0xFF000000u | nGrey * 0x010101u));
    }
}

int MutateGradient(CGradient& gradient, float rAmount)
{
    gCArray<CGradientPoint> points;
    if (points.SetSize(gradient.GetPointCount()) != kErrNone)
        return kErrOutOfMemory;
    for (int i = 0; i < points.GetSize(); ++i)
        points[i] = gradient.GetPoint(i);
    MutateInteriorPoints(gradient, points, rAmount);
    MutateColours(gradient, rAmount);
    AddRandomPoints(gradient, rAmount);
    if (gradient.IsGrey())
        StretchGrey(gradient);
    gradient.SetDirty();
    return kErrNone;
}

// Alone, a choice flag always applies; among others only when the amount
// reaches a draw.
bool Chosen(unsigned nFlags, unsigned nFlag, float rAmount)
{
    return nFlags == nFlag || rAmount >= Rnd().GetReal();
}

// A blend amount skewed toward full strength: r / (1 - 0.89 (1 - r)) of a
// 16-bit draw r, at most 1.
float MutatedBlendAmount()
{
    const uint32_t r16 = Rnd().GetUint16();
    const uint32_t q = uint32_t(NoiseKit::Round(65536.0f - 0.8888888f * float(65536 - r16)));
    const float rAmount = float((r16 << 16) / q) / 65535.0f;
    return rAmount < 1.0f ? rAmount : 1.0f;
}

}  // namespace

int CNoise::Mutate(unsigned nFlags, float rAmount)
{
    if (nFlags & kMutateScale) {
        const float r1 = Rnd().GetReal();
        const float r2 = Rnd().GetReal();
        const float r3 = Rnd().GetReal();
        const float r4 = Rnd().GetReal();
        float y = MutatedAxis(m_ptScale.y, r2, r4, rAmount);
        float x = MutatedAxis(m_ptScale.x, r1, r3, rAmount);
        x = std::fmax(x, y / 9.0f);
        y = std::fmax(y, x / 9.0f);
        m_ptScale = {NoiseKit::ClampScaleX(x, y), y};
        m_fDirty = 1;
    }
    if (nFlags & kMutateAngle)
        SetAngle(WrapTurn(m_rAngle + (Rnd().GetReal() - 0.5f) * rAmount), 1, 0, 0);
    if (nFlags & kMutatePan) {
        const float rx = Rnd().GetReal();
        const float ry = Rnd().GetReal();
        m_ptPan.x += (rx * 2000.0f - 1000.0f) * rAmount;
        m_ptPan.y += (ry * 2000.0f - 1000.0f) * rAmount;
        m_fDirty = 1;
    }
    if (nFlags & kMutateGradient) {
        m_fDirty = 1;
        if (MutateGradient(m_Gradient, rAmount) != kErrNone)
            return kErrOutOfMemory;
    }
    if ((nFlags & kMutateNoiseType) && Chosen(nFlags, kMutateNoiseType, rAmount))
        SetNoiseType(ENoiseType((Rnd().GetUint16() * kNoiseTypeCount) >> 16));
    if (nFlags & kMutateBlend) {
        // 0xFFFFFFFF (one below 0) stores unweighted, like 12.
        if (Chosen(nFlags, kMutateBlend, rAmount))
            SetBlendType(EBlendType(((Rnd().GetUint16() * 14) >> 16) - 1u));
        if (rAmount >= Rnd().GetReal())
            m_rBlendAmount = MutatedBlendAmount();
        m_fDirty = 1;
    }
    return kErrNone;
}

int CNoise::DynamicParam(unsigned nFlags, const gCPoint& ptDelta)
{
    if (nFlags & kDragScale) {
        const float fx = std::pow(1.1111111f, float(ptDelta.x) / 80.0f);
        const float fy = std::pow(1.1111111f, float(ptDelta.y) / 80.0f);
        const float x1 = m_ptScale.x * fy;
        const float y = NoiseKit::ClampScaleX(m_ptScale.y, x1) * fx;
        m_ptScale = {NoiseKit::ClampScaleX(x1, y), y};
        m_ptPan.x *= fy;
        m_ptPan.y *= fx;
        m_fDirty = 1;
    }
    if (nFlags & kDragAngle)
        SetAngle(WrapTurn(m_rAngle + float(ptDelta.x % 800) / 800.0f), 1, 0, 0);
    if (nFlags & kDragPan) {
        m_ptPan.x -= float(ptDelta.x);
        m_ptPan.y -= float(ptDelta.y);
        m_fDirty = 1;
    }
    return kErrNone;
}
