// The glitter tool's burst: candidates drawn over the spray box, accepted by
// the squashed Gaussian, each built into a tilted flake with its own colour.
#include "brushes/BrushGeometry.h"
#include "brushes/BrushMaths.h"
#include "brushes/CGlitterGun.h"
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "raster/CColourSpace.h"
#include "tools/CMaskTileCopy.h"
#include "tools/CPaperGrain.h"
#include <algorithm>
#include <cmath>

namespace {

// Sprays one burst of flakes for a piece of the stroke. StrokeMain lays a box around the squashed
// spray, draws random candidates in it and keeps those that pass Chance. BuildFlake gives a kept
// one its angle and corner heights, VaryColour its colour and shape, and PaintFlake lays it down
// after Protect has saved the area. The randomness comes from m_aRandom, where the order of draws
// decides the pattern, so adding or moving a draw changes the flakes that follow.
constexpr int32_t kRim = CToolBase::kGaussLutSize;
constexpr int32_t kProtectMargin = 6;
// The highest a flake may stand above the grain it lies on.
constexpr int32_t kMaxRise = 63535;
constexpr float kUnit28 = 1.0f / 268435456.0f;

uint32_t Unit16(uint32_t x) { return x & 0xFFFFu; }

// Folds the low half of the draw onto the high half and keeps 28 bits, giving 0 to 1. Rounding to
// float can bring the largest values to exactly 1.
float Unit28(uint32_t x) { return float(((x << 16) ^ x) & 0x0FFFFFFFu) * kUnit28; }

bool OnMap(const CPaintCellMap& map, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < map.Width() && y < map.Height();
}

// (sin, cos) of the angle at a 16-bit draw, interpolated in the shared table.
void TableSinCos(uint32_t draw16, float& a, float& b)
{
    const float f = float(draw16) * kTwoPi / 65535 * 7999 / kTwoPi;
    // Draw 32768 gives f = 3999.56, a point 0.56 of the way from entry 3999 to the next. The limit
    // keeps entry i + 1 inside the table for the highest draws.
    const int32_t i = std::clamp(int32_t(f), 0, kSinCosLutSize - 2);
    const float t = f - float(i);
    a = g_SinCosLut[i][0] + (g_SinCosLut[i + 1][0] - g_SinCosLut[i][0]) * t;
    b = g_SinCosLut[i][1] + (g_SinCosLut[i + 1][1] - g_SinCosLut[i][1]) * t;
}

gCRect Grown(const gCRect& r, int32_t m) { return gCRect{r.left - m, r.top - m, r.right + m, r.bottom + m}; }

gCRect Clipped(const gCRect& r, const CPaintCellMap& map) { return ClippedTo(r, map.Width(), map.Height()); }

// The spray's frame at P: a point of spray coordinates (X, Y) lies at
// P + (X C + Y S, -X S + Y C).
struct SFrame {
    gCRPoint P;
    float S = 0;
    float C = 1;
    gCRPoint At(float X, float Y) const { return {P.x + X * C + Y * S, P.y - X * S + Y * C}; }
    // The inverse of At, valid because S and C are the sine and cosine of one angle.
    gCRPoint Of(gCRPoint q) const
    {
        const float dx = q.x - P.x, dy = q.y - P.y;
        return {dx * C - dy * S, dx * S + dy * C};
    }
};

// The bounding box of X in [-r, r], Y in [-r / sqrt(aspect), r x aspect],
// each edge rounded.
gCRect SprayBox(const SFrame& frame, float r, float aspect)
{
    // The squash shortens the front and stretches the back: r 50 with aspect 0.25 reaches 12.5
    // ahead and 100 behind. An aspect of 0 would divide by zero; Aspect returns kMinAspect or
    // more.
    const float back = -r / std::sqrt(aspect), front = r * aspect;
    const gCRPoint corners[4] = {frame.At(-r, back), frame.At(r, back), frame.At(r, front), frame.At(-r, front)};
    return RoundedRect(BoundsOf(corners));
}

// The chance (0..65535) that a candidate at scaled spray coordinate Yn and
// falloff g becomes a flake. The squash bends the falloff toward the front;
// a bend beyond 1 would divide by 0 or turn the chance negative, so it is
// held at 1.
int32_t Chance(float Yn, float aspect, float g)
{
    // Aspect 1 makes f 0.5 at any Yn, so the chance is plain 65535 x g. Aspect 0.5 at Yn 0 makes f
    // 0.125 and turns g 0.5 into 0.5 / (0.5 x 6 + 1) = 0.125, a chance of 8192; from Yn 34 on, f
    // is negative and nothing lands.
    const float f = std::min(1.0f, (0.5f + Yn / 200) * aspect * aspect - Yn / 200);
    if (!(f > 0))
        return 0;
    return std::max(0, RoundToInt(65535 * g / ((1 - g) * (1 / f - 2) + 1)));
}

} // namespace

int32_t CGlitterGun::HeightAt(const CPaintCellMap& map, int32_t x, int32_t y)
{
    // The masks below pick a cell's place in its tile and need kTileSide to be a power of two.
    constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
    const auto* pTile = map.PeekTile(map.SlotOf(x, y));
    const CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
    return pCells ? pCells[(y & kEdge) * CPaintCellMap::kTileSide + (x & kEdge)].m_nHeight : 0;
}

int CGlitterGun::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    m_ptSpray = Pos(m_ptSegEnd);
    m_rSegmentLength = Length(Sub(m_ptSpray, m_ptLastSpray));
    m_nSegmentKind = kSegMain;
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    CTabletPoint probe = m_ptSegEnd.ToTablet();
    probe.pressure = brushmaths::MeanPressure(*this);
    const float r = ToolPixelSize(probe) / 2;
    float omega = m_ptSegEnd.rotation;
    const float T = (m_ptSegStart.tilt + m_ptSegEnd.tilt) / 2;
    // Above this tilt the spray is turned by the stroke's direction and not by the pen's rotation.
    if (T > 0.95f)
        omega = std::atan2(m_ptEndDir.y, m_ptEndDir.x) / kTwoPi + (m_fReversed ? 0.5f : 0.0f);
    const float aspect = Aspect(T);
    SFrame frame{m_ptSpray, std::sin((1.5f - omega) * kTwoPi), std::cos((1.5f - omega) * kTwoPi)};
    // Candidates per pixel: weight 0.5 gives 0.27 / 50 = 0.0054, or 54 in a box of 100 x 100. The
    // 0.02 keeps a little glitter at weight 0.
    const float density = (m_rSegmentWeight * m_rSegmentWeight + 0.02f) / 50;
    const float s = 1.6f + 5.2f * m_rSegmentFlakeSize;
    CPaintCellMap* pMap = CellMapOf(pNavs);
    int err = kErrNone;
    if (pMap && r > 0) {
        const gCRect box = SprayBox(frame, r, aspect);
        // A flake's corner reaches about 1.42 s from its centre, so a margin of 1.5 s + 3 holds
        // whole flakes centred on the box's edge.
        const gCRect work = Clipped(Grown(box, RoundToInt(1.5f * s + 3)), *pMap);
        const CPaperGrain grain = CPaperGrain::Of(*pNavs, *pMap);
        const int32_t W = box.right - box.left, H = box.bottom - box.top;
        // The count follows the whole box, not its part on the map, so the spray gets no denser at
        // the canvas edge.
        const int64_t n = IsEmptyArea(work) ? 0 : std::llround(double(W) * double(H) * double(density));
        const float k = 100 / r;
        CMaskTileCopy maskCopy(pMap, pNavs->m_pMaskCellNav ? pNavs->m_pMaskCellNav->Map() : nullptr, m_ToolMutex);
        const SBurst burst{pNavs, work, &maskCopy, &grain, RoundToInt(CurrentMetallicity() * 255),
                           PreserveTransparency(pNavs) != 0};
        for (int64_t i = 0; i < n && err == kErrNone; ++i) {
            const float x0 = float(Unit16(Draw(m_aRandom))) * float(W - 1) / 65535;
            const float y0 = float(Unit16(Draw(m_aRandom))) * float(H - 1) / 65535;
            const gCRPoint centre{float(box.left) + x0, float(box.top) + y0};
            const gCRPoint XY = frame.Of(centre);
            const float Xn = XY.x * k, Yn = XY.y * k;
            const float qf = aspect * Yn * Yn + Xn * Xn;
            // The bound keeps the rounded q at kRim - 1 or less, the last entry of the falloff
            // table, and the negated test also drops a NaN.
            if (!(qf < float(kRim) - 0.5f))
                continue;
            const int32_t q = RoundToInt(qf);
            const int32_t chance = Chance(Yn, aspect, m_rGaussLut[q]);
            if (int32_t(Unit16(Draw(m_aRandom))) >= chance)
                continue;
            SFlake flake;
            if (!BuildFlake(pNavs, grain, centre, s, flake))
                continue;
            // The draws for colour, shape and crinkles are undone after the flake, so changing
            // those settings does not move the flakes that follow.
            const uint32_t kept[2] = {m_aRandom[0], m_aRandom[1]};
            flake.rcPixels = PixelBox(flake, work);
            if (!IsEmptyArea(flake.rcPixels)) {
                VaryColour(flake);
                err = Protect(pNavs, flake.rcPixels, rect);
                err = err ? err : PaintFlake(burst, flake);
            }
            std::copy(kept, kept + 2, m_aRandom);
        }
        rect = Clipped(rect, *pMap);
        if (!IsEmptyArea(rect) && m_pCanvas)
            m_pCanvas->AddRenderInvalidationArea(rect);
    }
    // Kept up even when there was nothing to spray on, so the next burst measures from the right
    // point.
    m_rStrokeLength += m_rSegmentLength;
    m_ptLastSpray = m_ptSpray;
    return err == kErrNone ? 2 : err;
}

bool CGlitterGun::BuildFlake(CLayerNavs* pNavs, const CPaperGrain& grain, gCRPoint ptCentre, float s, SFlake& flake)
{
    const CPaintCellMap& map = *CellMapOf(pNavs);
    flake.ptCentre = ptCentre;
    flake.s = s;
    TableSinCos(Unit16(Draw(m_aRandom)), flake.a, flake.b);
    const float a = flake.a, b = flake.b;
    // The corners run round the square, so index + 2 is the one opposite; TiltFlake and
    // PlaneHeight rely on this order.
    const gCRPoint frame[4] = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
    bool fAny = false;
    int32_t grainMax = 0, zMax = INT32_MIN;
    for (int k = 0; k < 4; ++k) {
        const float p = frame[k].x, q = frame[k].y;
        const gCRPoint at{ptCentre.x + b * q - a * p, ptCentre.y + b * p + a * q};
        flake.aCorners[size_t(k)] = at;
        const int32_t x = RoundToInt(at.x), y = RoundToInt(at.y);
        int32_t z = 0;
        // A corner off the map keeps height 0 and draws no random number. On the map, s 2, u 0.5,
        // cell height 100 and grain 20 put it at 55 + 100 + 20 = 175.
        if (OnMap(map, x, y)) {
            const int32_t H = HeightAt(map, x, y);
            const float u = Unit28(Draw(m_aRandom));
            const int32_t gr =
                CPaperGrain::Value(grain.Sample(grain.PositionX(x), grain.PositionY(y)), pNavs->m_nPaperDepth);
            z = RoundToInt(u * s * 55 + float(H)) + gr;
            grainMax = fAny ? std::max(grainMax, gr) : gr;
            fAny = true;
        }
        flake.aZ[size_t(k)] = z;
        zMax = std::max(zMax, z);
    }
    flake.nGrainMax = std::max(0, grainMax);
    if (!fAny || zMax - flake.nGrainMax > kMaxRise)
        return false;
    TiltFlake(flake);
    return true;
}

// The four corner heights made into a plane: the highest corner and the one
// across from it fix the middle, the steeper side pair leans about it, no
// further than the flake is wide.
void CGlitterGun::TiltFlake(SFlake& flake) const
{
    std::array<int32_t, 4>& z = flake.aZ;
    const size_t i = size_t(std::max_element(z.begin(), z.end()) - z.begin());
    // With s 2, heights 100, 60, 40, 90 have their top at corner 0 and mid 70. Corner 3 leans
    // furthest, by 20, limited to 4, so the result is 100, 66, 40, 74: both diagonals now average
    // 70, which puts the corners in one plane.
    const int32_t mid = (z[i] + z[(i + 2) & 3]) / 2;
    const size_t next = (i + 1) & 3, prev = (i + 3) & 3;
    const int32_t d1 = z[next] - mid, d2 = z[prev] - mid;
    const bool fFirst = std::abs(d1) >= std::abs(d2);
    const int32_t d = std::min(fFirst ? d1 : d2, RoundToInt(1.4f * flake.s) + 1);
    z[fFirst ? next : prev] = mid + d;
    z[fFirst ? prev : next] = mid - d;
}

void CGlitterGun::VaryColour(SFlake& flake)
{
    flake.colour = CurrentColour();
    const float v = m_rSegmentColourVariation;
    // Drawn even at variation 0, so the shape draw below does not depend on that setting.
    const float rh = Unit28(Draw(m_aRandom)), rs = Unit28(Draw(m_aRandom)), rl = Unit28(Draw(m_aRandom));
    if (v > 0) {
        const CPixel c = flake.colour;
        float h = 0, l = 0, sat = 0;
        CColourSpace::RGBtoHLS(float(c.Red()) / 255, float(c.Green()) / 255, float(c.Blue()) / 255, h, l, sat);
        h += (rh - 0.5f) * v;
        // Hue is a circle: -0.4 wraps to 0.6.
        h -= std::floor(h);
        sat = std::clamp(sat + (rs - 0.3f) * v * 1.4f, 0.0f, 1.0f);
        l = std::clamp(l + (rl - 0.5f) * v, 0.0f, 1.0f);
        uint32_t R = 0, G = 0, B = 0;
        if (sat == 0) {
            R = G = B = uint32_t(RoundToInt(l * 255));
        } else {
            float fr = 0, fg = 0, fb = 0;
            CColourSpace::HLStoRGB(h, l, sat, fr, fg, fb);
            R = uint32_t(std::clamp(RoundToInt(fr * 255), 0, 255));
            G = uint32_t(std::clamp(RoundToInt(fg * 255), 0, 255));
            B = uint32_t(std::clamp(RoundToInt(fb * 255), 0, 255));
        }
        flake.colour = CPixel((c.m_nValue & 0xFF000000u) | (R << 16) | (G << 8) | B);
    }
    flake.nShape = std::clamp(m_nFlakeShape, int32_t(kSquare), int32_t(kMixed));
    // Two bits give 0 to 3, the four real shapes, so kMixed cannot come out.
    if (flake.nShape == kMixed)
        flake.nShape = int32_t((Draw(m_aRandom) >> 14) & 3);
    if (flake.nShape == kCrinkled) {
        flake.nR1 = Unit16(Draw(m_aRandom));
        flake.nR2 = Unit16(Draw(m_aRandom));
    }
}

gCRect CGlitterGun::PixelBox(const SFlake& flake, const gCRect& rcWork)
{
    // Corners from 10.2 to 14.6 across give a left of round(9.7) = 10 and an exclusive right of
    // round(15.1) + 1 = 16.
    const gCRRect f = BoundsOf(flake.aCorners);
    // The last column and row are inside the box.
    const gCRect box{RoundToInt(f.left - 0.5f), RoundToInt(f.top - 0.5f), RoundToInt(f.right + 0.5f) + 1,
                     RoundToInt(f.bottom + 0.5f) + 1};
    return IntersectRects(box, rcWork);
}

int CGlitterGun::Protect(CLayerNavs* pNavs, const gCRect& rcPixels, gCRect& rcBurst)
{
    const gCRect grown = Clipped(Grown(rcPixels, kProtectMargin), *CellMapOf(pNavs));
    // An empty rectangle is replaced, not merged, or the burst's area would stretch back to the
    // origin.
    if (IsEmptyArea(rcBurst))
        rcBurst = grown;
    else
        rcBurst = gCRect{std::min(rcBurst.left, grown.left), std::min(rcBurst.top, grown.top),
                         std::max(rcBurst.right, grown.right), std::max(rcBurst.bottom, grown.bottom)};
    // The area has to be saved before PaintFlake writes to it; an error here makes StrokeMain skip
    // the painting and end the burst.
    return m_pCanvas ? m_pCanvas->ProtectArea(pNavs, grown) : kErrNone;
}
