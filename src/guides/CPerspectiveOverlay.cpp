// The perspective guides' mask and its tint over the view.
#include "guides/CPerspectiveOverlay.h"
#include "base/CLine.h"
#include "base/gRound.h"
#include "guides/PerspectiveRow.h"
#include "raster/CColourTriangle.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using CPerspWall = CPerspectiveSet::CPerspWall;

void Line(CImNav8& nav, gCRPoint a, gCRPoint b, float v)
{
    CLine::Line(a.x, a.y, b.x, b.y, v, &nav);
}

void LineMax(CImNav8& nav, gCRPoint a, gCRPoint b, float v)
{
    CLine::LineMax(a.x, a.y, b.x, b.y, v, &nav);
}

// Distance from p to the infinite line a-b.
float Dist(gCRPoint p, gCRPoint a, gCRPoint b)
{
    return CLine::DistanceToLineAbs(a, b, p);
}

// Clamps before the cast, so that a shade beyond the range saturates instead of wrapping round.
uint8_t Byte(double v)
{
    return uint8_t(std::clamp<int32_t>(RoundHalfAway(float(v)), 0, 255));
}

void Triangle(CImNav8& nav, const gCRPoint (&p)[3], const uint8_t (&v)[3])
{
    CColourTriangle triangle;
    for (int k = 0; k < 3; ++k) {
        triangle.m_aVertex[k].m_rX = p[k].x;
        triangle.m_aVertex[k].m_rY = p[k].y;
        // The shade goes into the top byte and the other three stay zero: 50 becomes 0x32000000.
        triangle.m_aVertex[k].m_pxColour = CPixel{uint32_t(v[k]) << 24};
    }
    triangle.DrawTriangle(nav, CColourTriangle::kMaximum);
}

// The wedge closing a wall's grid: from the line (its ends) to V, or with
// an extent to the extent line.
void Wedge(CImNav8& nav, gCRPoint s, gCRPoint e, gCRPoint V, bool hasExtent, const CLine& ext, uint8_t a, uint8_t b)
{
    if (!hasExtent) {
        Triangle(nav, {s, e, V}, {a, a, b});
        return;
    }
    // The two triangles share the edge from e to the extent's start, with the same shades at its
    // ends, so they meet without a step. s must belong to the extent's start and e to its end, or
    // the halves would cross.
    Triangle(nav, {s, e, ext.m_ptStart}, {a, a, b});
    Triangle(nav, {e, ext.m_ptStart, ext.m_ptEnd}, {a, b, b});
}

// Walks away from the base line one grid cell at a time, where u counts cells in depth and v runs
// 0..1 along the wall. Each cell gets its far line, the ny divisions running in depth and the nx
// finer lines across. Once lines fall closer than kClosest they stop, and a wedge fills the rest;
// the cell lines and the finer ones stop separately.
void WallGrid(const CPerspectiveSet& set, const CPerspWall& wall, gCRPoint V, bool hasExtent, const CLine& ext,
              float e, CImNav8& nav)
{
    const auto& map = wall.mapping;
    const auto at = [&map](float u, float v) { return map.Reverse({u, v}); };
    const int32_t nx = set.m_ptDivisions.x, ny = set.m_ptDivisions.y;
    const gCRPoint A = at(0, 0), B = at(0, 1);
    const float D = Dist(V, A, B);
    // D divides all the shades below, so a point lying on the base line gets no grid.
    if (!(D > 0))
        return;
    float prev = D, f = 0;
    gCRPoint ls{}, le{};
    bool minorStop = false;
    float tStop = 0;
    gCRPoint ms{}, me{};
    bool closing = true;
    for (int32_t k = 0; k < CPerspectiveOverlay::kMaxDepth; ++k) {
        // True in the cell that holds the extent. With e = 2.5 that is k = 2: its far line is left
        // out, its divisions end at 2.5 and no closing wedge for the cells follows.
        const bool atEnd = hasExtent && e <= float(k + 1);
        ls = at(float(k + 1), 0);
        le = at(float(k + 1), 1);
        const float dk = Dist(V, ls, le);
        // Fades with the distance left to V, from 1 at the base line towards 0.2. With D = 200 and
        // dk = 100 it is 0.6, so the cell line is drawn at 0.57 and the divisions at 0.24.
        f = 0.2f + 0.8f * dk / D;
        // Spacing is measured as the loss of distance to V since the previous cell line. Stopping
        // here leaves ls and le on the first line that was too close, which is where the wedge
        // begins.
        if (prev - dk < CPerspectiveOverlay::kClosest) {
            if (atEnd) {
                closing = false;
                break;
            }
            for (int32_t j = 1; j < ny; ++j)
                LineMax(nav, at(float(k), float(j) / float(ny)), V, f * 0.4f);
            break;
        }
        if (!atEnd)
            LineMax(nav, ls, le, f * 0.95f);
        for (int32_t j = 1; j < ny; ++j)
            LineMax(nav, at(float(k), float(j) / float(ny)), at(atEnd ? e : float(k + 1), float(j) / float(ny)),
                    f * 0.4f);
        // The first finer line is measured against the cell's near line, the later ones against
        // the one before.
        float last = Dist(V, at(float(k), 0), at(float(k), 1));
        for (int32_t j = 1; !minorStop && nx > 1 && j < nx; ++j) {
            const float u = float(k) + float(j) / float(nx);
            if (atEnd && u >= e)
                break;
            const gCRPoint s = at(u, 0), t = at(u, 1);
            const float du = Dist(V, s, t);
            if (last - du < CPerspectiveOverlay::kClosest) {
                // Stays set for the remaining cells, as the lines only crowd further towards V.
                // The line that was too close is kept as the start of the second wedge.
                minorStop = true;
                tStop = du / D;
                ms = s;
                me = t;
                break;
            }
            LineMax(nav, s, t, du / D * 0.4f);
            last = du;
        }
        if (atEnd) {
            closing = false;
            break;
        }
        prev = dk;
    }
    const float extentShade = hasExtent ? Dist(V, ext.m_ptStart, ext.m_ptEnd) / D : 0;
    // Also reached when kMaxDepth cells were drawn without crowding; the wedge then starts at the
    // last of them. With f = 0.6 its near side is 108, and without an extent it falls to 50 at V.
    if (closing && f > 0)
        Wedge(nav, ls, le, V, hasExtent, ext, Byte(f * 190 * 0.95), hasExtent ? Byte((0.2 + 0.8 * extentShade) * 190 * 0.95) : 50);
    // The finer lines get their own wedge, fading to 0 at V: with tStop = 0.5 it starts at 38.
    if (minorStop && tStop > 0)
        Wedge(nav, ms, me, V, hasExtent, ext, Byte(tStop * 190 * 0.4), hasExtent ? Byte(extentShade * 190 * 0.4) : 0);
}

// The wall's ends are canvas points and go through ToView, while the mapping's Reverse already
// gives view points. The mapping must therefore have been brought up to date for this view
// beforehand.
void RenderWall(const CPerspectiveSet& set, const CPerspectiveView& view, const CPerspWall& wall, gCRPoint V,
                CImNav8& nav)
{
    const auto& map = wall.mapping;
    const gCRPoint A = view.ToView(wall.p1), B = view.ToView(wall.p2);
    LineMax(nav, A, B, 1.0f);
    CLine ext;
    float e = 0;
    const bool hasExtent = view.WallExtentLine(wall, V, ext, e);
    if (hasExtent) {
        LineMax(nav, ext.m_ptStart, ext.m_ptEnd, 1.0f);
        // Beyond the extent the edges go on to V only faintly, which still shows the point the
        // wall belongs to.
        LineMax(nav, ext.m_ptStart, V, 0.15f);
        LineMax(nav, ext.m_ptEnd, V, 0.15f);
        LineMax(nav, A, ext.m_ptStart, 0.9f);
        LineMax(nav, B, ext.m_ptEnd, 0.9f);
    } else {
        LineMax(nav, A, V, 0.9f);
        LineMax(nav, B, V, 0.9f);
    }
    for (float l : wall.aLong)
        LineMax(nav, map.Reverse({0, l}), hasExtent ? map.Reverse({e, l}) : V, 0.9f);
    // A short line at or past the extent is left out; one exactly at it would fall on the extent
    // line.
    for (float s : wall.aShort)
        if (!hasExtent || s < e)
            LineMax(nav, map.Reverse({s, 0}), map.Reverse({s, 1}), 0.9f);
    WallGrid(set, wall, V, hasExtent, ext, e, nav);
}

void Star(CImNav8& nav, gCRPoint V, float s)
{
    // k is r times the cosine of 45 degrees, so all eight arms are equally long: with s = 1 they
    // measure 5 and the diagonal ones end 3.54 off on both axes.
    const float r = 5 * s, k = r * 0.70710677f;
    Line(nav, {V.x - r, V.y}, {V.x + r, V.y}, 1.0f);
    Line(nav, {V.x, V.y - r}, {V.x, V.y + r}, 1.0f);
    Line(nav, {V.x - k, V.y - k}, {V.x + k, V.y + k}, 1.0f);
    Line(nav, {V.x - k, V.y + k}, {V.x + k, V.y - k}, 1.0f);
}

// The ends of the active wall's outline: base line, then the far ends (the
// extent line's or the point).
bool ActiveOutline(const CPerspectiveSet& set, const CPerspectiveView& view, gCRPoint (&at)[4], bool& extent)
{
    if (!set.ValidWall(set.m_nActiveVP, set.m_nActiveWall))
        return false;
    const CPerspWall& wall = set.m_aPoints[size_t(set.m_nActiveVP)].aWalls[size_t(set.m_nActiveWall)];
    const gCRPoint V = view.PointView(set, set.m_nActiveVP);
    CLine ext;
    float e = 0;
    extent = view.WallExtentLine(wall, V, ext, e);
    at[0] = view.ToView(wall.p1), at[1] = view.ToView(wall.p2);
    // Without an extent both far ends are V, so all four entries are filled and callers can use
    // them without a special case.
    at[2] = extent ? ext.m_ptStart : V, at[3] = extent ? ext.m_ptEnd : V;
    return true;
}


} // namespace

void CPerspectiveOverlay::RenderMask(const CPerspectiveSet& set, const CPerspectiveView& view, float s, CImNav8& nav)
{
    const gCRPoint h1 = set.m_aHorizon[0], h2 = set.m_aHorizon[1];
    const gCRPoint d{h2.x - h1.x, h2.y - h1.y};
    // The same lengthening as in CPerspectiveEdit::HitObject; the two have to change together, or
    // the horizon would be grabbed away from where it is drawn.
    const gCRPoint e = d.x * d.x + d.y * d.y < 1 ? gCRPoint{8, 0} : gCRPoint{8 * d.x, 8 * d.y};
    Line(nav, view.ToView({h1.x - e.x, h1.y - e.y}), view.ToView({h2.x + e.x, h2.y + e.y}), 0.3f);
    for (size_t i = 0; i < set.m_aPoints.size(); ++i)
        Star(nav, view.PointView(set, int32_t(i)), s);
    for (size_t i = 0; i < set.m_aPoints.size(); ++i) {
        const gCRPoint V = view.PointView(set, int32_t(i));
        for (const CPerspWall& wall : set.m_aPoints[i].aWalls)
            RenderWall(set, view, wall, V, nav);
    }
}

void CPerspectiveOverlay::RenderActiveWall(const CPerspectiveSet& set, const CPerspectiveView& view, float s,
                                           CImNav8& nav)
{
    if (!set.ValidPoint(set.m_nActiveVP))
        return;
    const gCRPoint V = view.PointView(set, set.m_nActiveVP);
    // Drawn before the wall is checked, so an active point without an active wall still shows its
    // star.
    Star(nav, V, s);
    gCRPoint at[4];
    bool extent = false;
    if (!ActiveOutline(set, view, at, extent))
        return;
    Line(nav, at[0], at[1], 1.0f);
    Line(nav, at[0], at[2], 1.0f);
    Line(nav, at[1], at[3], 1.0f);
    if (extent) {
        Line(nav, at[2], at[3], 1.0f);
        Line(nav, at[2], V, 0.2f);
        Line(nav, at[3], V, 0.2f);
    }
}

gCRect CPerspectiveOverlay::ActiveWallArea(const CPerspectiveSet& set, const CPerspectiveView& view, float s)
{
    if (!set.ValidPoint(set.m_nActiveVP))
        return {0, 0, 0, 0};
    const gCRPoint V = view.PointView(set, set.m_nActiveVP);
    // Starts from the point itself, so the area covers the star even when there is no active wall.
    double left = V.x, top = V.y, right = V.x, bottom = V.y;
    gCRPoint at[4];
    bool extent = false;
    if (ActiveOutline(set, view, at, extent))
        for (const gCRPoint& p : at)
            left = std::min<double>(left, p.x), top = std::min<double>(top, p.y),
            right = std::max<double>(right, p.x), bottom = std::max<double>(bottom, p.y);
    // Far points are kept within reach of any view.
    const auto bound = [](double v) { return int32_t(std::clamp(v, -1.0e6, 1.0e6)); };
    // Five times s is the reach of the star's arms; the 2 leaves room for the line's width and for
    // bound cutting off fractions.
    const double margin = 5.0 * s + 2;
    return {bound(left - margin), bound(top - margin), bound(right + margin), bound(bottom + margin)};
}

float CPerspectiveOverlay::PulseValue(int64_t micros)
{
    constexpr int64_t kStep = 20000, kHalf = 500000;
    // Rounds down to a whole step, wraps at one second and folds the second half back. 730000
    // becomes 720000, which is past the half, so 280000 / 500000 gives 0.56. The time must not be
    // negative, or the value would be too.
    const int64_t t = (micros / kStep * kStep) % (2 * kHalf);
    return float(t <= kHalf ? t : 2 * kHalf - t) / float(kHalf);
}

uint32_t CPerspectiveOverlay::PulseColour(float value)
{
    const int32_t v = std::clamp<int32_t>(RoundHalfAway(value * 255.0f), 0, 255);
    if (v == 0)
        return kPulseLow;
    if (v == 255)
        return kPulseHigh;
    // Stretches v to a weight t out of 256, and each channel then moves from its low to its high
    // value with rounding. A value of 0.5 gives v = 128 and t = 129, hence 0xFF986180.
    const uint32_t t = (uint32_t(v) * 0x40807Fu) >> 22;
    return 0xFF000000u | ((0x70u + ((t * 0x50u + 0x7Fu) >> 8)) << 16) | (((t * 0xC0u + 0x7Fu) >> 8) << 8) |
           ((t * 0xFFu + 0x7Fu) >> 8);
}

// A matching key returns at once without comparing size or scale, so a change in either has to
// show in the key. The lock is not taken here or in Tint; callers hold it through Lock().
bool CPerspectiveOverlay::Update(const std::vector<uint8_t>& key, const CPerspectiveSet& set,
                                 const CPerspectiveView& view, gCPoint widgetSize, float s)
{
    if (Current(key))
        return true;
    if (widgetSize.x <= 0 || widgetSize.y <= 0)
        return false;
    if (!m_pMask || m_pMask->Width() != widgetSize.x || m_pMask->Height() != widgetSize.y)
        m_pMask = std::make_unique<CImage8>(widgetSize.x, widgetSize.y);
    if (!m_pMask->IsValid()) {
        m_pMask.reset();
        return false;
    }
    CImNav8 nav(m_pMask.get());
    if (!nav.m_pData)
        return false;
    // A mask of the right size is used again and still holds the last drawing, so it is cleared
    // first.
    for (int32_t y = 0; y < widgetSize.y; ++y)
        std::memset(nav.Row(y), 0, size_t(widgetSize.x));
    if (m_eContent == kActiveWall)
        RenderActiveWall(set, view, s, nav);
    else
        RenderMask(set, view, s, nav);
    // Stored once the drawing is done, so that the next call with this key can return early.
    m_aKey = key;
    return true;
}

void CPerspectiveOverlay::Tint(const gCRect& rc, CImNav& nav, uint32_t colour, int32_t opacity) const
{
    if (!m_pMask || opacity <= 0)
        return;
    // Keeps both ends of the range exact in integers: 255 stays 255 and 1 stays 1. Opacity must
    // not exceed 255.
    const int32_t a = ((opacity + 1) * 0xFF) >> 8;
    // The band may reach past the mask; pixels outside it are left as they are.
    const gCRect clip{std::max(rc.left, 0), std::max(rc.top, 0), std::min(rc.right, m_pMask->Width()),
                      std::min(rc.bottom, m_pMask->Height())};
    if (clip.right <= clip.left || clip.bottom <= clip.top || a <= 0)
        return;
    CImNav8 mask(m_pMask.get(), &clip);
    if (!mask.m_pData || !nav.m_pData)
        return;
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
        // nav begins at the band's corner and the mask's navigator at the clip's, so each has its
        // own offset. With rc.left = -10 the clip starts at 0 and the row is entered ten pixels
        // in.
        auto* row = reinterpret_cast<uint32_t*>(nav.RowAddress(y - rc.top)) + (clip.left - rc.left);
        PerspectiveRow::Tint(row, mask.Row(y - clip.top), colour, a, clip.right - clip.left);
    }
}
