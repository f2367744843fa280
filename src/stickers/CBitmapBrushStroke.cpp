// The bitmap brush's stroke: random values from the stroke number, the dab
// size, spacing, angle and strength, and one dab per sample.
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "cells/CPaintCellMap.h"
#include "stickers/CBitmapBrush.h"
#include "tools/StrokeMaths.h"
#include <algorithm>
#include <cmath>

namespace {

// Turns pen samples into dabs. CalcInputEffectsBeforeStrokeSegment works out a dab's angle and
// strength, then StrokeMain settles size, jitter, scatter, map angles and pixel rectangle and
// calls PaintDab. Angles are in turns and run on from dab to dab through the previous angle, the
// previous direction and the trackers, so samples must come in stroke order. Jitter and scatter
// are hashed from per-stroke seeds and m_nSegmentIndex, so replaying an index draws the same
// values. StrokeMain also records the points that a repaint at pen-up works from.
constexpr int32_t kDabDone = 2;
// Below this neither smoothing nor a taper makes the live dabs previews.
constexpr float kRepaintMin = 0.006f;

float Fraction(float a) { return a - std::floor(a); }

// A turn difference wrapped into -0.5..0.5.
float Wrapped(float d)
{
    if (d > 0.5f)
        return d - 1;
    return d < -0.5f ? d + 1 : d;
}

// Sine and cosine of u turns from the shared table, interpolated.
void TableSinCos(float u, float& s, float& c)
{
    const float at = Fraction(u) * (kSinCosLutSize - 2);
    // Row i + 1 is read as well, so i must stop one short of the last row.
    const int32_t i = std::clamp(int32_t(at), 0, kSinCosLutSize - 2);
    const float f = at - float(i);
    s = g_SinCosLut[i][0] + (g_SinCosLut[i + 1][0] - g_SinCosLut[i][0]) * f;
    c = g_SinCosLut[i][1] + (g_SinCosLut[i + 1][1] - g_SinCosLut[i][1]) * f;
}

} // namespace

uint32_t CBitmapBrush::Hash(uint32_t k, uint32_t seed)
{
    // Unsigned overflow is part of the mixing. Folding the upper half onto the lower gives 0 to
    // 65535, which callers divide into a fraction.
    const uint32_t h = ((k * 214013u + seed) * 0xD5B132B9u + 0x41C618B1u) * (k + 0x9E3779B9u);
    return (h & 0xFFFFu) ^ (h >> 16);
}

uint32_t CBitmapBrush::AngleHash(uint32_t k, uint32_t seed)
{
    // Scatter takes its distance from Hash and its angle from here with the same counter and seed;
    // a different formula keeps the two from moving together.
    const uint32_t h = (k * 10000u + 0x9E3779B9u) * ((seed + k * 0x7F8FCAD0u) * 0xD5B132B9u + 0x41C618B1u);
    return (h & 0xFFFFu) ^ (h >> 16);
}

float CBitmapBrush::NextColourValue()
{
    uint32_t& u = m_aColourState[0];
    uint32_t& v = m_aColourState[1];
    u = (u >> 16) + 0x343FDu + (u & 0xFFFFu) * 36969u;
    v = (v >> 16) + 0x9E3779B9u + (v & 0xFFFFu) * 18000u;
    const uint32_t x = v ^ u;
    // Keeps 28 bits and scales them to 0..1; the very largest values round up to exactly 1 as
    // floats.
    return float(((x << 16) ^ x) & 0xFFFFFFFu) * (1.0f / 268435456.0f);
}

float CBitmapBrush::ToolPixelSize(const CTabletPoint& pt)
{
    const float s = m_rSize, P = pt.pressure;
    // Independence blends from pressure-driven to constant size: s = 0.5, P = 0.4 and independence
    // 0.5 give 0.2 + 0.3 * 0.5 = 0.35. The stored size is the one before the floor of 2 pixels.
    const float t = s * P + (s - s * P) * m_Settings.rSizeIndependence;
    const float lo = SizeLowLimit(), hi = SizeHighLimit();
    m_rLastPixelSize = lo + (hi - lo) * t;
    return std::max(2.0f, m_rLastPixelSize);
}

float CBitmapBrush::ToolAdvance(float pixelSize)
{
    const CImage8& head = Bitmap(kHead);
    const int32_t n = std::max(10, (head.Width() + head.Height()) / 2);
    const float k = m_Settings.rSpacing + 0.082f;
    // Spacing 0.25 gives k = 0.332, so a 100-pixel dab advances about 11 pixels. The other two
    // terms are floors that keep tiny spacings from piling up dabs.
    return std::max({1.0f, pixelSize / float(n), k * k * pixelSize});
}

// The outline turns with the dab's own angle.
float CBitmapBrush::CursorRotation(const CTabletPoint&) const
{
    // An angle of 0.25 gives one whole turn, that is no rotation. StrokeMain uses the same formula
    // but adds the rotation jitter, which the outline leaves out.
    return (1.25f - m_rDabAngle) * kTwoPi;
}

// Must run before StrokeMain for the same segment. Segment 0 seeds the random values and sets the
// starting direction; later segments build on the previous dab's angle.
void CBitmapBrush::CalcInputEffectsBeforeStrokeSegment()
{
    const bool fFirst = m_nSegmentIndex == 0;
    if (fFirst) {
        const uint64_t n = uint64_t(uint32_t(m_pCanvas && m_pCanvas->Type() != 0 ? 1 : StrokeNum()));
        const uint64_t k[5] = {0x10000010000ull, 0x30000030000ull, 0x40000040000ull, 0x50000050000ull,
                               0x60000060000ull};
        for (int i = 0; i < 5; ++i) {
            // The 64-bit product yields two seeds: stroke 1 with the first factor gives 0x100 and
            // 0x10000.
            const uint64_t product = n * k[i];
            m_aSeeds[2 * i] = uint32_t(product >> 32);
            m_aSeeds[2 * i + 1] = uint32_t(product);
        }
        m_aColourState[0] = m_aSeeds[8];
        m_aColourState[1] = m_aSeeds[9];
        m_ptGrainOffset = m_ptLoadOffset = {0, 0};
    }
    ApplyWheelEffects(m_ptSegEnd.wheel, LastWheel());
    const CTabletPoint sample = m_ptSegEnd.ToTablet();
    const float A = ToolAdvance(ToolPixelSize(sample));
    float angle = 0;
    const float r = InputEffect(kInputRotation, kPropLoadRotation);
    if (r > kNotDriven) {
        const float t = Fraction(sample.rotation) * r;
        // A negative effect turns the other way; the added whole turn drops out in Fraction. A
        // rotation of 0.5 with r = -0.5 subtracts 0.75, the same as adding 0.25.
        angle -= r > 0 ? t : 1 + t;
    }
    const float q = InputEffect(kInputTiltDirection, kPropLoadRotation);
    if (q > kNotDriven) {
        const float t = sample.direction * q;
        angle += q > 0 ? t : 1 + t;
    }
    angle = Fraction(angle + 0.25f);
    const float S = m_Settings.rStrength, P = sample.pressure;
    m_rDabStrength = S * P + (S - S * P) * m_Settings.rStrengthIndependence;
    float half = 0;
    if (const float F = m_Settings.rFollowDirection; F != 0) {
        const float D = std::atan2(m_ptEndDir.y, m_ptEndDir.x) / kTwoPi;
        if (fFirst) {
            m_rDirectionTurn = 0;
            m_rPrevDirection = D;
            InitialDirection() = F * D;
        }
        float d = fFirst ? 0.0f : Wrapped(D - m_rPrevDirection);
        float next = D;
        // At small advances the direction follows the pen only in part, which calms jitter between
        // close samples. With A = 4, a change from 0.10 to 0.20 moves it to 0.14.
        if (A < 10 && !fFirst) {
            d *= A / 10;
            next = m_rPrevDirection + d;
        }
        m_rDirectionTurn += F * d;
        angle = Fraction(angle + m_rDirectionTurn + InitialDirection());
        m_rPrevDirection = next;
        // Half of this step's turn goes into the painted angle alone; m_rPrevDabAngle is stored
        // without it, so it does not feed the next dab's smoothing.
        half = F * d * 0.5f;
    }
    // Neither input depends on the segment, so the whole stroke shares one random offset.
    if (m_Settings.fRandomRotation)
        angle = Fraction(angle + float(Hash(uint32_t(StrokeNum()), m_aSeeds[6])) / 65536 - 0.5f);
    if (!fFirst) {
        // k = 1 takes the new angle whole, as at a corner or from an advance of 6 pixels; smaller
        // advances lean more on the previous dab.
        const float k = m_ptSegEnd.corner ? 1.0f : 4 - std::min(3.0f, A * 0.5f);
        // Brings the angle within half a turn of the last one before blending. With k = 3, 0.9
        // after 0.1 becomes -0.1 and blends to 0.033; unshifted it would swing to 0.367.
        if (std::fabs(angle - m_rPrevDabAngle) > 0.5f)
            angle += angle < m_rPrevDabAngle ? 1.0f : -1.0f;
        angle = Fraction(angle / k + m_rPrevDabAngle * (k - 1) / k);
    }
    m_ptDabCentre = Pos(m_ptSegEnd);
    m_rPrevDabAngle = angle;
    m_rDabAngle = Fraction(half + angle);
}

int CBitmapBrush::StrokeStart(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    m_fStopRecording = 0;
    m_aPoints.RemoveAll();
    m_ptGrainOffset = m_ptLoadOffset = {0, 0};
    m_ptDabCentre = m_ptPrevDabCentre = Pos(m_ptSegEnd);
    // Makes PickUp fill the loaded colour afresh for the new stroke.
    m_fRefill = 1;
    return kErrNone;
}

int CBitmapBrush::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    // The limits match those in ToolUpStrokeCompleted: dabs count as final exactly when neither
    // setting asks for a repaint.
    const bool fFinal = SmoothStroke() < kRepaintMin && m_Settings.rTaperLength < kRepaintMin;
    return StrokeMain(pNavs, rect, 0, fFinal ? 1 : 0);
}

int CBitmapBrush::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_aPoints.GetSize() > 1)
        return StrokeMain(pNavs, rect);
    // A tap is painted as final at once, and its points are dropped so that pen-up finds nothing
    // to repaint.
    const int rc = StrokeMain(pNavs, rect, 0, 1);
    m_aPoints.RemoveAll();
    return rc;
}

// The angle of the grain or the load map: it follows the head's turn by
// amount, slowed like the head at a small advance.
float CBitmapBrush::TrackAngle(float h, float amount, float advance, float tracker[2])
{
    if (amount == 0)
        return 0;
    const bool fFirst = m_nSegmentIndex == 0;
    if (fFirst) {
        tracker[1] = amount * h;
        tracker[0] = h;
    }
    // tracker[0] holds the heading followed so far and tracker[1] the angle built from it. With
    // amount 0.5, a start at 0.2 gives 0.1; a turn to 0.3 at advance 5 adds 0.025 and moves the
    // heading to 0.25.
    float d = fFirst ? 0.0f : Wrapped(h - tracker[0]);
    if (advance < 10 && !fFirst) {
        d *= advance / 10;
        tracker[0] += d;
    } else {
        tracker[0] = h;
    }
    tracker[1] += d * amount;
    return Fraction(tracker[1]);
}

// Measure-only calls skip drag, recording, corner flips, the paper and the stroke length, so a
// replay leaves those as they are.
int CBitmapBrush::StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fMeasureOnly, int fFinal)
{
    rect = gCRect{};
    CPaintCellMap* pMap = CellMapOf(pNavs);
    m_ptDabCentre = Pos(m_ptSegEnd);
    if (!fMeasureOnly) {
        const gCRPoint moved = Sub(m_ptDabCentre, m_ptPrevDabCentre);
        // The map slides against the pen: a drag of 0.5 over 8 pixels shifts it back by 4.
        if (m_Settings.rGrainDrag > 0)
            m_ptGrainOffset = Sub(m_ptGrainOffset, Scale(moved, m_Settings.rGrainDrag));
        if (m_Settings.rLoadDrag > 0)
            m_ptLoadOffset = Sub(m_ptLoadOffset, Scale(moved, m_Settings.rLoadDrag));
        m_rSegmentLength = Distance(m_ptDabCentre, m_ptPrevDabCentre);
        // The point is taken before scatter, so a repaint starts from the pen's path and scatters
        // anew.
        if (!m_fStopRecording) {
            SSmoothPoint point;
            const CStrokePoint& t = m_ptSegEnd;
            point.x = t.x, point.y = t.y, point.pressure = t.pressure, point.tilt = t.tilt;
            point.direction = t.direction, point.flag = t.flag, point.rotation = t.rotation, point.wheel = t.wheel;
            point.grainX = m_ptGrainOffset.x, point.grainY = m_ptGrainOffset.y;
            point.dirX = m_ptEndDir.x, point.dirY = m_ptEndDir.y;
            if (m_aPoints.Add(point) != kErrNone)
                return kErrOutOfMemory;
        }
        if (m_ptSegEnd.corner)
            m_fReversed = !m_fReversed;
    }
    CTabletPoint probe = m_ptSegEnd.ToTablet();
    // The dab's size comes from the mean pressure of the segment, while the advance below uses the
    // pressure at its end.
    probe.pressure = std::clamp((m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2, 0.0f, 1.0f);
    const float p = ToolPixelSize(probe);
    const uint32_t counter = uint32_t(m_nSegmentIndex);
    float a = m_rDabAngle;
    // Jitter goes into a local copy, so it reaches the head and the grain but not the load map or
    // the next dab's angle.
    if (const float J = m_Settings.rRotationJitter; J != 0)
        a = Fraction(J * (float(Hash(counter, m_aSeeds[4])) / 65535 - 0.5f) + a);
    const float spread = float(Hash(counter, m_aSeeds[0])) / 65535 * p * m_Settings.rScatter;
    if (spread > 0) {
        float s = 0, c = 0;
        TableSinCos(float(AngleHash(counter, m_aSeeds[0])) / 65535, s, c);
        m_ptDabCentre = Add(m_ptDabCentre, {spread * s, spread * c});
    }
    const float advance = ToolAdvance(ToolPixelSize(m_ptSegEnd.ToTablet()));
    const float grainAngle = TrackAngle(Fraction(a - 0.25f), m_Settings.rGrainRotation, advance, m_aGrainTracker);
    const float loadAngle =
        TrackAngle(Fraction(m_rDabAngle - 0.25f), m_Settings.rLoadRotation, advance, m_aLoadTracker);
    if (m_nSegmentIndex == 0)
        m_ptPrevDabCentre = m_ptDabCentre;
    SDabParams proto;
    proto.fMeasureOnly = fMeasureOnly;
    proto.rScale = p / float(std::max(1, Bitmap(kHead).Width()));
    proto.rSin = std::sin((1.25f - a) * kTwoPi);
    proto.rCos = std::cos((1.25f - a) * kTwoPi);
    proto.rGrainSin = std::sin((1 - grainAngle) * kTwoPi);
    proto.rGrainCos = std::cos((1 - grainAngle) * kTwoPi);
    proto.rLoadSin = std::sin((1 - loadAngle) * kTwoPi);
    proto.rLoadCos = std::cos((1 - loadAngle) * kTwoPi);
    int err = kErrNone;
    if (pMap) {
        // Half the side of the box around a square of side p turned by the dab's angle: 100 pixels
        // at an eighth of a turn need about 70.7. One more pixel allows for soft edges and
        // rounding.
        const float hx = (std::fabs(proto.rCos) + std::fabs(proto.rSin)) * p / 2;
        const gCRPoint c = m_ptDabCentre;
        rect.left = std::max(0, RoundToInt(c.x - hx - 1));
        rect.top = std::max(0, RoundToInt(c.y - hx - 1));
        rect.right = std::min(pMap->Width(), RoundToInt(c.x + hx + 1));
        rect.bottom = std::min(pMap->Height(), RoundToInt(c.y + hx + 1));
        if (rect.right > rect.left && rect.bottom > rect.top) {
            // The paper thins painted dabs only; without a paper depth the
            // range is set aside unmeasured.
            if (!fMeasureOnly)
                MeasurePaper(m_Settings.rPaperDepth > 0 ? pNavs : nullptr, rect, p, 0);
            err = PaintDab(pNavs, rect, proto, fFinal);
        } else {
            // A dab wholly outside the map is no error; it still counts towards the stroke length.
            rect = gCRect{};
        }
    }
    if (err != kErrNone)
        return err;
    if (!fMeasureOnly) {
        m_rStrokeLength += m_rSegmentLength;
        m_ptPrevDabCentre = m_ptDabCentre;
    }
    // Success is not kErrNone here, so callers that loop over dabs must convert it, as Repaint
    // does.
    return kDabDone;
}
