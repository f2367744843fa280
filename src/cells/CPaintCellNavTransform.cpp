// The transform of a navigator's cells into another: every destination cell
// is traced back into the source and sampled there, bilinearly where the
// transform magnifies or keeps the size and as an average over the cells it
// covers where it shrinks; a mask decides how much of each cell stays put.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "cells/CDynamicTransformInfo.h"
#include "cells/CPaintCellNav.h"
#include "framework/gCCmdTarget.h"
#include "raster/CDistortion.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"

namespace {

// The backbone's switch that moves layers by whole cells.
constexpr int kDataMoveByWholeCells = int(0xFF001156);
// One full turn in radians. m_rRotation counts turns, so 0.25 is a quarter turn.
constexpr float kTurn = 6.2831855f;

// Sums of the shrinking averages: alpha-weighted colour, plain material.
template <class T>
struct SCellSums {
    // T is uint64_t where whole cells are counted and double where cells are weighted by coverage.
    // The colour sums are weighted by alpha and must be divided by a; the material sums are
    // divided by the total weight.
    T a = 0, b = 0, g = 0, r = 0;
    T nHeight = 0, nWet = 0, nGloss = 0, nMetallic = 0;
    T nMask = 0;

    void Add(const CPaintCell& cell, T w)
    {
        // Weighting by alpha keeps transparent cells from tinting the mean: opaque red with a
        // green cell of alpha 0 stays pure red, since the green adds 0 to both g and a.
        const T A = T(cell.Alpha()) * w;
        a += A;
        b += T(cell.Colour().Blue()) * A;
        g += T(cell.Colour().Green()) * A;
        r += T(cell.Colour().Red()) * A;
        nHeight += T(cell.m_nHeight) * w;
        nWet += T(cell.Wet()) * w;
        nGloss += T(cell.Gloss()) * w;
        nMetallic += T(cell.m_nMetallic) * w;
    }
};

// Rounds to nearest and caps at 255. The divisor must not be 0, so callers test it first; for the
// alpha channel it is the total weight instead of the alpha sum.
uint32_t ChannelMean(double fSum, double fAlpha) { return uint32_t(std::min(255, RoundToInt(float(fSum / fAlpha)))); }

// Holds one transform while it runs. m_source is sampled at traced positions, m_dest is written in
// row order, and m_kept is a second navigator on the source's map whose cursor supplies the cells
// that the mask leaves in place.
class CTransformWalk {
public:
    // Dereferences both maps, so the caller must have checked them. The walk keeps references to
    // its navigators and to info, which must outlive it.
    CTransformWalk(CPaintCellNav& dest, CPaintCellNav& source, const CDynamicTransformInfo& info, CImage16* pMask)
        : m_dest(dest), m_source(source), m_info(info), m_kept(source.Map(), nullptr)
    {
        if (pMask)
            m_pMask = std::make_unique<CImNav16>(pMask);
        // The navigator's size bounds what can be read, while the map sizes serve to line up the
        // centres of source and destination.
        m_nW = source.Width();
        m_nH = source.Height();
        m_nSW = source.Map()->Width();
        m_nSH = source.Map()->Height();
        m_nDW = dest.Map()->Width();
        m_nDH = dest.Map()->Height();
    }

    void Run();

private:
    enum class EPath { Move, Affine, Quad };

    bool Snapping() const;
    void StartRow(int32_t r);
    void Put(int32_t c, int32_t r, const CPaintCell& t, bool fAlwaysBlend);
    uint32_t MaskAt(int32_t c, int32_t r) const;
    // Without a mask this is 0, meaning that nothing stays put and the whole sample moves.
    uint32_t MaskSample(float x, float y) const { return m_pMask ? m_pMask->SubSample(x, y, 1) : 0; }
    static CPaintCell Faded(CPaintCell t, uint32_t nGone);

    void MoveRows(bool fSnap);
    void AffineRows(bool fSnap);
    CPaintCell AffineAverage(float sx, float sy, float ix, float iy, bool& fBilinear);
    void QuadRows();
    CPaintCell QuadCell(const gCRPoint p[4]);
    CPaintCell CoverageAverage(float minx, float maxx, float miny, float maxy, float cx, float cy, float sx, float sy);

    CPaintCellNav& m_dest;
    CPaintCellNav& m_source;
    const CDynamicTransformInfo& m_info;
    CPaintCellNav m_kept;
    std::unique_ptr<CImNav16> m_pMask;
    const CPaintCell* m_pKept = nullptr;
    int32_t m_nW = 0, m_nH = 0, m_nSW = 0, m_nSH = 0, m_nDW = 0, m_nDH = 0;
};

bool CTransformWalk::Snapping() const
{
    // Only an unrotated, unscaled transform can snap. Mirroring is still allowed, which is why
    // AffineRows takes the flag as well.
    if (m_info.m_rRotation != 0 || m_info.m_rScaleX != 1 || m_info.m_rScaleY != 1)
        return false;
    // Starts at 1, so snapping stays on if the query leaves the variable untouched.
    int32_t fSnap = 1;
    gCCmdTarget::GetBackboneData(kDataMoveByWholeCells, &fSnap, sizeof fSnap);
    return fSnap != 0;
}

void CTransformWalk::Run()
{
    // The quad modes take precedence, and rotation and scale are not looked at for them. The plain
    // move needs exact values: a scale of 1.001 already goes through AffineRows.
    const bool fQuad = m_info.m_eMode == CDynamicTransformInfo::eBilinear ||
                       m_info.m_eMode == CDynamicTransformInfo::ePerspective;
    const bool fPlainMove = m_info.m_rRotation == 0 && m_info.m_rScaleX == 1 && m_info.m_rScaleY == 1 &&
                            !m_info.m_fMirrorH && !m_info.m_fMirrorV;
    if (fQuad)
        QuadRows();
    else if (fPlainMove)
        MoveRows(Snapping());
    else
        AffineRows(Snapping());
}

void CTransformWalk::StartRow(int32_t r)
{
    m_dest.StartAt(0, r);
    // Put reads m_kept only when there is a mask, so its cursor is positioned only then.
    if (m_pMask)
        m_kept.StartAt(0, r);
}

uint32_t CTransformWalk::MaskAt(int32_t c, int32_t r) const
{
    // Places outside the mask keep nothing. Inside, the high byte is used, so 0xFFFF becomes 255.
    if (!m_pMask || c < 0 || r < 0 || c >= m_pMask->m_nWidth || r >= m_pMask->m_nHeight)
        return 0;
    return uint32_t(m_pMask->Row(r)[c] >> 8);
}

CPaintCell CTransformWalk::Faded(CPaintCell t, uint32_t nGone)
{
    t.Lerp255(kEmptyCell, nGone);
    return t;
}

// The mask rule, then the write: a kept share of the source cell at this
// place, with the moved sample laid over it.
void CTransformWalk::Put(int32_t c, int32_t r, const CPaintCell& t, bool fAlwaysBlend)
{
    // Needs StartRow first and then one call per column in rising order, because both cursors
    // advance by one cell per call.
    if (!m_pMask) {
        m_dest.SetNext(&t);
        return;
    }
    // The destination may be larger than the source, so the kept cursor is not read past the
    // source's right or bottom edge.
    const bool fInSource = c < m_kept.Width() && r < m_kept.Height();
    const CPaintCell* pKept = fInSource ? m_kept.GetNext() : nullptr;
    const uint32_t md = MaskAt(c, r);
    CPaintCell result = t;
    // md is the share that stays: at 64 the kept cell is faded by 191 of 255 before the sample is
    // laid over it. Where nothing is kept, fAlwaysBlend decides between blending the sample onto
    // an empty cell and writing it unchanged.
    if (pKept && md != 0) {
        result = Faded(*pKept, 255 - md);
        result.Blend(t);
    } else if (fAlwaysBlend) {
        result = kEmptyCell;
        result.Blend(t);
    }
    m_dest.SetNext(&result);
}

// Rotation 0, scales 1, no mirror: one constant pair of fractions for the
// whole image; the right-hand neighbours of one column are the left-hand
// ones of the next.
void CTransformWalk::MoveRows(bool fSnap)
{
    // Positions are in 1/256 of a cell, so half the size difference is 128 per cell. A source 100
    // wide, a destination 120 wide and an offset of 3.5 give -2560 - 896 = -3456, which is -13.5
    // cells.
    int64_t x0 = 128 * int64_t(m_nSW - m_nDW) - RoundToInt(256.0f * m_info.m_rOffsetX);
    int64_t y0 = 128 * int64_t(m_nSH - m_nDH) - RoundToInt(256.0f * m_info.m_rOffsetY);
    if (fSnap) {
        // Rounds to the nearest whole cell, so that fx and fy become 0 and no blur arises: -3456
        // becomes -3328, or -13 cells.
        x0 = (x0 + 128) & ~int64_t(255);
        y0 = (y0 + 128) & ~int64_t(255);
    }
    // The mask and the shift both round down, so they agree for negative positions: -3456 splits
    // into cell -14 and fraction 128.
    const int fx = int(x0 & 255);
    const int fy = int(y0 & 255);
    const int64_t xi = x0 >> 8;
    const int64_t yi = y0 >> 8;
    // Source positions that cannot reach the source read as absent.
    auto peek = [this](int64_t x, int64_t y) {
        // The range test is done in 64 bits, before the narrowing, so a huge offset cannot wrap
        // round into the source.
        const bool fNear = x >= -1 && y >= -1 && x <= m_nW && y <= m_nH;
        return fNear ? m_source.PeekCell(int32_t(x), int32_t(y)) : nullptr;
    };
    auto cell = [](const CPaintCell* p) { return p ? *p : kEmptyCell; };
    for (int32_t r = 0; r < m_dest.Height(); ++r) {
        StartRow(r);
        const int64_t y = yi + r;
        const CPaintCell* pTL = peek(xi, y);
        const CPaintCell* pBL = peek(xi, y + 1);
        for (int32_t c = 0; c < m_dest.Width(); ++c) {
            const CPaintCell* pTR = peek(xi + c + 1, y);
            const CPaintCell* pBR = peek(xi + c + 1, y + 1);
            CPaintCell t = kEmptyCell;
            if (pTL || pTR || pBL || pBR)
                t.Blerp(cell(pTL), cell(pTR), cell(pBL), cell(pBR), fx, fy);
            if (m_pMask) {
                // Goes from 8 to 16 fraction bits for the mask's sampler: 5.5 cells are 1408 here
                // and 360448 there. Positions that do not fit in 32 bits read as unmasked.
                const int64_t mx = (x0 + 256 * int64_t(c)) << 8;
                const int64_t my = (y0 + 256 * int64_t(r)) << 8;
                const bool fNear = mx >= INT32_MIN && mx <= INT32_MAX && my >= INT32_MIN && my <= INT32_MAX;
                const uint32_t ms = fNear ? m_pMask->SubSample(int32_t(mx), int32_t(my), 1) : 0;
                // The mask is sampled where the paint comes from: what stays put there must not
                // also arrive here. A full 255 gives an exactly empty cell.
                t = ms == 255 ? kEmptyCell : Faded(t, ms);
            }
            Put(c, r, t, true);
            // Saves half the lookups, and is valid because the source position advances by exactly
            // one cell per column.
            pTL = pTR;
            pBL = pBR;
        }
    }
}

void CTransformWalk::AffineRows(bool fSnap)
{
    const double rAngle = double(m_info.m_rRotation * kTurn);
    const double co = std::cos(rAngle), si = std::sin(rAngle);
    // Source cells per destination cell, so a scale of 0.25 gives 4. The mirror signs are kept
    // apart in hs and vs, because AffineAverage compares ix and iy with 2.
    const float ix = 1.0f / m_info.m_rScaleX, iy = 1.0f / m_info.m_rScaleY;
    const double hs = m_info.m_fMirrorH ? -1 : 1, vs = m_info.m_fMirrorV ? -1 : 1;
    // Distance of the first destination cell from the map's centre, with the offset taken back.
    // For maps 100 wide, scale 2 and no rotation, u is -50 and fx0 is 50 - 25 = 25.
    const double u = double(m_dest.Left()) - m_nDW / 2.0 - m_info.m_rOffsetX;
    const double v = double(m_dest.Top()) - m_nDH / 2.0 - m_info.m_rOffsetY;
    double fx0 = m_nSW / 2.0 + hs * ix * (co * u - si * v);
    double fy0 = m_nSH / 2.0 + vs * iy * (si * u + co * v);
    if (fSnap) {
        fx0 = std::round(fx0);
        fy0 = std::round(fy0);
    }
    // Sampling at a cell's corner: a mirrored column X comes from sW - 1 - X.
    fx0 -= m_info.m_fMirrorH ? 1 : 0;
    // Follows the snapping, so a snapped position stays whole. With both maps 10 high and a
    // vertical mirror, row 0 gives 5 + 5 = 10 and then 9, the last source row.
    fy0 -= m_info.m_fMirrorV ? 1 : 0;
    const double cxStep = co * ix * hs, cyStep = si * iy * vs;
    const double rxStep = -si * ix * hs, ryStep = co * iy * vs;
    for (int32_t r = 0; r < m_dest.Height(); ++r) {
        StartRow(r);
        for (int32_t c = 0; c < m_dest.Width(); ++c) {
            // Computed afresh from c and r in double precision, so rounding errors do not pile up
            // along a row.
            const float sx = float(fx0 + c * cxStep + r * rxStep);
            const float sy = float(fy0 + c * cyStep + r * ryStep);
            bool fBilinear = false;
            const CPaintCell t = AffineAverage(sx, sy, ix, iy, fBilinear);
            // Bilinear samples are always blended; averages are written directly wherever the mask
            // keeps nothing.
            Put(c, r, t, fBilinear);
        }
    }
}

// The affine sample at a source position: bilinear while neither inverse
// scale reaches 2, else the count average of samples along the shrunk axis,
// or of the cells of the block when both shrink.
CPaintCell CTransformWalk::AffineAverage(float sx, float sy, float ix, float iy, bool& fBilinear)
{
    const bool fShrinkX = ix >= 2, fShrinkY = iy >= 2;
    fBilinear = !fShrinkX && !fShrinkY;
    if (fBilinear) {
        const CPaintCell t = m_source.SubSample(sx, sy);
        if (!m_pMask)
            return t;
        const uint32_t ms = MaskSample(sx, sy);
        return ms == 255 ? kEmptyCell : Faded(t, ms);
    }
    // The inner max keeps the bounds of the clamp in order even when the source is empty.
    auto clampTo = [](float v, int32_t n) { return std::clamp(TruncToInt(v), 0, std::max(n - 1, 0)); };
    // The ends are exclusive: sx = 8.3 with ix = 4 gives cells 8 to 11. A range clamped to nothing
    // makes n 0, which skips the loops and returns an empty cell.
    const int32_t x0 = clampTo(sx, m_nW), x1 = clampTo(sx + ix, m_nW);
    const int32_t y0 = clampTo(sy, m_nH), y1 = clampTo(sy + iy, m_nH);
    SCellSums<uint64_t> sums;
    uint64_t n = 0;
    if (fShrinkX && fShrinkY) {
        n = x1 > 0 && y1 > 0 ? uint64_t(x1 - x0) * uint64_t(y1 - y0) : 0;
        for (int32_t y = y0; n && y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) {
                if (const CPaintCell* p = m_source.PeekCell(x, y))
                    sums.Add(*p, 1);
                // Sums the share that moves, the opposite of the mask value, over every cell of
                // the block, including absent ones.
                sums.nMask += 255 - MaskAt(x, y);
            }
    } else {
        const bool fAlongX = fShrinkX;
        const int32_t nFirst = fAlongX ? x0 : y0, nEnd = fAlongX ? x1 : y1;
        n = nEnd > 0 ? uint64_t(nEnd - nFirst) : 0;
        for (int32_t k = nFirst; n && k < nEnd; ++k) {
            // Steps over whole cells on the shrunk axis and keeps the fractional position on the
            // other, where SubSample interpolates.
            const float px = fAlongX ? float(k) : sx, py = fAlongX ? sy : float(k);
            const CPaintCell s = m_source.SubSample(px, py);
            if (!s.IsEmpty())
                sums.Add(s, 1);
            sums.nMask += 255 - MaskSample(px, py);
        }
    }
    if (n == 0)
        return kEmptyCell;
    CPaintCell t = kEmptyCell;
    // Alpha is divided by the count and colour by the alpha sum. One opaque cell of red 200 beside
    // an absent one gives alpha 127 but still red 200.
    if (sums.a != 0)
        t.m_nColour = uint32_t((sums.a / n) << 24 | (sums.r / sums.a) << 16 | (sums.g / sums.a) << 8 | sums.b / sums.a);
    t.m_nHeight = uint16_t(sums.nHeight / n);
    t.m_nGlossWet = uint8_t(((sums.nGloss / n) & 0xFE) | (sums.nWet > (n >> 1) ? 1 : 0));
    t.m_nMetallic = uint8_t(sums.nMetallic / n);
    return m_pMask ? Faded(t, uint32_t(255 - sums.nMask / n)) : t;
}

void CTransformWalk::QuadRows()
{
    // A copy, because mirroring is done by swapping its edges before the mapping is built.
    gCRRect rect = m_info.m_rcSource;
    if (m_info.m_fMirrorH)
        std::swap(rect.left, rect.right);
    if (m_info.m_fMirrorV)
        std::swap(rect.top, rect.bottom);
    CDistortion::CPerspective perspective, second;
    CDistortion::CBilinear bilinear;
    const CDistortion::CDistortionBase* pMain = &perspective;
    if (m_info.m_eMode == CDynamicTransformInfo::ePerspective) {
        perspective.CreateMapping(m_info.m_aQuad, rect);
    } else {
        bilinear.CreateMapping(m_info.m_aQuad, rect);
        pMain = &bilinear;
    }
    const gCRRect& rc2 = m_info.m_rcSource2;
    // The second quad takes part only when its source rectangle has an area.
    const bool fSecond = rc2.right > rc2.left && rc2.bottom > rc2.top;
    if (fSecond)
        second.CreateMapping(m_info.m_aQuad2, rc2);
    // Moves from the destination map's frame to the source map's with the centres aligned: 120
    // against 100 gives 10. The shift has to come between the main mapping and the second one.
    const float ox = float(m_nDW - m_nSW) / 2, oy = float(m_nDH - m_nSH) / 2;
    auto map = [&](float x, float y) {
        gCRPoint p = pMain->TransformUnclipped(gCRPoint{x, y});
        p = gCRPoint{p.x - ox, p.y - oy};
        return fSecond ? second.Reverse(p) : p;
    };
    // The mapped corners of one row of cells and of the next.
    const int32_t nWidth = std::max(m_dest.Width(), 0);
    // A row of n cells has n + 1 corners. The width is clamped to 0 first, since a negative one
    // would turn into a huge size.
    std::vector<gCRPoint> upper(size_t(nWidth) + 1), lower(size_t(nWidth) + 1);
    for (int32_t r = 0; r < m_dest.Height(); ++r) {
        const float Y = float(m_dest.Top() + r);
        for (int32_t c = 0; c <= nWidth; ++c) {
            const float X = float(m_dest.Left() + c);
            // Only the first row maps its upper corners; later rows find them already in place
            // through the swap below.
            upper[size_t(c)] = r == 0 ? map(X, Y) : upper[size_t(c)];
            lower[size_t(c)] = map(X, Y + 1);
        }
        StartRow(r);
        for (int32_t c = 0; c < nWidth; ++c) {
            // The order is top left, top right, bottom left, bottom right, and the side lengths in
            // QuadCell depend on it.
            const gCRPoint p[4] = {upper[size_t(c)], upper[size_t(c) + 1], lower[size_t(c)], lower[size_t(c) + 1]};
            Put(c, r, QuadCell(p), false);
        }
        upper.swap(lower);
    }
}

CPaintCell CTransformWalk::QuadCell(const gCRPoint p[4])
{
    // Written so that NaN falls outside too.
    for (int k = 0; k < 4; ++k)
        if (!(p[k].x >= 0 && p[k].x < float(m_nW) && p[k].y >= 0 && p[k].y < float(m_nH)))
            return kEmptyCell;
    // Half the extent of the mapped cell, as the mean over its four sides: an upright unit square
    // gives (0 + 0 + 1 + 1) / 4 = 0.5. Such a cell therefore takes the coverage path, not the
    // bilinear one.
    const float sx = (std::fabs(p[3].x - p[1].x) + std::fabs(p[2].x - p[0].x) + std::fabs(p[3].x - p[2].x) +
                      std::fabs(p[1].x - p[0].x)) / 4;
    const float sy = (std::fabs(p[3].y - p[1].y) + std::fabs(p[2].y - p[0].y) + std::fabs(p[3].y - p[2].y) +
                      std::fabs(p[1].y - p[0].y)) / 4;
    const float cx = (p[0].x + p[1].x + p[2].x + p[3].x) / 4, cy = (p[0].y + p[1].y + p[2].y + p[3].y) / 4;
    if (sx < 0.5f && sy < 0.5f) {
        // Corner coordinates put the middle of cell 3 at 3.5, while the sampler expects 3, hence
        // the half cell taken off.
        const CPaintCell t = m_source.SubSample(cx - 0.5f, cy - 0.5f);
        return m_pMask ? Faded(t, MaskSample(cx - 0.5f, cy - 0.5f)) : t;
    }
    return CoverageAverage(cx - sx, cx + sx, cy - sy, cy + sy, cx, cy, sx, sy);
}

// How much of cell k the span [lo, hi] covers along one axis.
float Cover(float lo, float hi, int32_t k)
{
    // For the span 2.25 to 4.5, cell 2 gives 0.75, cell 3 gives 1 and cell 4 gives 0.5.
    const float a = hi - float(k) > 0 ? std::min(hi - float(k), 1.0f) : 0.0f;
    const float b = lo - float(k) > 0 ? 1 - std::min(lo - float(k), 1.0f) : 1.0f;
    return a * b;
}

// The inclusive cell range of a span, clamped into 0..n - 1.
void Span(float lo, float hi, int32_t n, int32_t& k0, int32_t& k1)
{
    // n must be at least 1 for the clamp; QuadCell guarantees it by requiring the corners to lie
    // inside the source.
    k0 = std::clamp(TruncToInt(lo), 0, n - 1);
    // May include one cell too many: 2.25 to 4.5 ends at cell 5. Cover gives that cell 0, and add
    // ignores it.
    k1 = std::floor(lo) == std::floor(hi) ? k0 : std::clamp(TruncToInt(hi + 1), 0, n - 1);
}

CPaintCell CTransformWalk::CoverageAverage(float minx, float maxx, float miny, float maxy, float cx, float cy,
                                           float sx, float sy)
{
    int32_t x0, x1, y0, y1;
    Span(minx, maxx, m_nW, x0, x1);
    Span(miny, maxy, m_nH, y0, y1);
    SCellSums<double> sums;
    double T = 0;
    auto add = [&](const CPaintCell* p, double w, uint32_t nMaskHigh) {
        if (w == 0)
            return;
        if (p)
            sums.Add(*p, w);
        // Absent cells count toward the total weight, so paint fades out at its edges.
        T += w;
        sums.nMask += w * (255 - double(nMaskHigh));
    };
    if (sx >= 0.5f && sy >= 0.5f) {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                add(m_source.PeekCell(x, y), double(Cover(minx, maxx, x)) * double(Cover(miny, maxy, y)), MaskAt(x, y));
    } else {
        // QuadCell has already handled the case of both extents below 0.5, so exactly one axis is
        // wide here. Coverage is taken along it, and the other is interpolated at the centre.
        const bool fAlongX = sx >= 0.5f;
        for (int32_t k = fAlongX ? x0 : y0; k <= (fAlongX ? x1 : y1); ++k) {
            const float px = fAlongX ? float(k) : cx - 0.5f, py = fAlongX ? cy - 0.5f : float(k);
            const double w = fAlongX ? Cover(minx, maxx, k) : Cover(miny, maxy, k);
            const CPaintCell s = m_source.SubSample(px, py);
            add(s.IsEmpty() ? nullptr : &s, w, w == 0 ? 0 : MaskSample(px, py));
        }
    }
    // Guards the divisions below when no cell received any weight.
    if (T <= 0)
        return kEmptyCell;
    CPaintCell t = kEmptyCell;
    if (sums.a > 0)
        t.m_nColour = ChannelMean(sums.a, T) << 24 | ChannelMean(sums.r, sums.a) << 16 |
                      ChannelMean(sums.g, sums.a) << 8 | ChannelMean(sums.b, sums.a);
    t.m_nHeight = uint16_t(std::min(65535, RoundToInt(float(sums.nHeight / T))));
    // Gloss is cut to its upper seven bits and the low bit carries wetness, set only when more
    // than half of the weight is wet.
    t.m_nGlossWet = uint8_t((uint32_t(sums.nGloss / T) & 0xFE) | (sums.nWet / T > 0.5 ? 1 : 0));
    t.m_nMetallic = uint8_t(std::min(255.0, sums.nMetallic / T));
    return m_pMask ? Faded(t, uint32_t(255 - std::min(255, RoundToInt(float(sums.nMask / T))))) : t;
}

} // namespace

int CPaintCellNav::Transform(CPaintCellNav& source, const CDynamicTransformInfo& info, CImage16* pMask)
{
    if (!info.IsUsable())
        return kErrBadParam;
    // A missing map is treated as nothing to do, not as an error. The test must come before the
    // walk is built, because its constructor reads the map sizes.
    if (!source.Map() || !m_pMap)
        return kErrNone;
    CTransformWalk walk(*this, source, info, pMask);
    walk.Run();
    return kErrNone;
}
