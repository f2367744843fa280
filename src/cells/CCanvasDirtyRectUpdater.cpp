/*
 * Keeps the widget's picture of the canvas current by invalidating, painting and copying.
 * Invalidation turns a canvas area into upright bounds or, for larger areas under rotation, into
 * horizontal slices, and then asks the host to redraw. Painting splits a dirty rectangle into
 * bands, and each band is clipped, cleared if this canvas is in front, and passed to the plain or
 * the rotated render. Both roads depend on the shadow rectangle, which sets the size of the two
 * shadow tables, so it has to be current before RebuildShadowLUT runs. Moving the view copies the
 * inner slices and repaints only the ring around them.
 */
#include "cells/CCanvasDirtyRectUpdater.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "cells/CCanvasViewHost.h"
#include "cells/CRectBands.h"
#include "cells/CRenderBands.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "base/CLine.h"
#include "raster/CRegion.h"
#include "base/gRound.h"
#include "widgets/WidgetRects.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

// The rectangle's corners turned by the view rotation about the canvas
// rectangle's integer centre.
void RotatedCorners(const gCRect& rc, const SCanvasView& view, gCRPoint* out)
{
    const gCRect& rcCanvas = view.m_rcCanvas;
    const gCRPoint centre{float((rcCanvas.left + rcCanvas.right) >> 1), float((rcCanvas.top + rcCanvas.bottom) >> 1)};
    rc.Rotate(kTwoPi * view.m_rRotation, centre, out);
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// One ramp of a shadow profile: entries rising from both ends to full.
void FillProfile(uint32_t* p, int32_t n, int32_t nRamp, double rStep, uint32_t nFull)
{
    // The ramps are written from their inner ends outward: with n = 10 and nRamp = 3, entries 2
    // and 7 are full and 0 and 9 the faintest. A table too short for two ramps loses their faint
    // outer ends, not the full middle.
    const int32_t m = std::min((n + 1) / 2, nRamp);
    std::fill(p, p + n, nFull);
    for (int32_t i = 0; i < m; ++i) {
        const double g = std::exp(-0.5 * (i * rStep) * (i * rStep));
        const uint32_t v = uint32_t(std::lround(g * nFull));
        p[n - m + i] = v;
        p[m - 1 - i] = v;
    }
}

// Moves the image's pixels by delta in place, wrapping around.
void PanImage(CImage& image, gCPoint delta)
{
    CImNav nav(&image);
    const int32_t w = nav.m_nWidth, h = nav.m_nHeight;
    if (!nav.m_pData || w == 0 || h == 0)
        return;
    // The second remainder makes negative moves positive: -3 on a width of 10 becomes 7, the same
    // place once the row wraps.
    const int32_t dx = ((delta.x % w) + w) % w, dy = ((delta.y % h) + h) % h;
    for (int32_t y = 0; y < h && dx != 0; ++y) {
        CPixel* pRow = nav.Row(y);
        std::rotate(pRow, pRow + (w - dx), pRow + w);
    }
    if (dy == 0)
        return;
    // Rows go through a full copy because writing them straight to their new places would
    // overwrite rows not yet moved.
    std::vector<CPixel> aRows(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        std::copy(nav.Row(y), nav.Row(y) + w, aRows.begin() + ptrdiff_t((y + dy) % h) * w);
    for (int32_t y = 0; y < h; ++y)
        std::copy(aRows.begin() + ptrdiff_t(y) * w, aRows.begin() + ptrdiff_t(y + 1) * w, nav.Row(y));
}

} // namespace

int32_t CCanvasDirtyRectUpdater::ShadowMargin() const { return TruncToInt(2.4f * m_rShadowSize); }

void CCanvasDirtyRectUpdater::CalcShadowRect(const gCRect& rcCanvas)
{
    // The offset is turned against the view rotation because the shadow rectangle is later turned
    // with the view; the shadow so keeps its direction on screen. At a quarter turn the offset (2,
    // 2) becomes (2, -2) here.
    const double rAngle = -double(kTwoPi) * m_pCanvas->View().m_rRotation;
    const double s = std::sin(rAngle), c = std::cos(rAngle);
    const int32_t rx = int32_t(std::lround(m_ptShadowOffset.x * c - m_ptShadowOffset.y * s));
    const int32_t ry = int32_t(std::lround(m_ptShadowOffset.x * s + m_ptShadowOffset.y * c));
    const int32_t m = ShadowMargin();
    m_rcShadow = gCRect{rcCanvas.left + rx - m, rcCanvas.top + ry - m, rcCanvas.right + rx + m, rcCanvas.bottom + ry + m};
    m_rcEffectArea = UniteRects(rcCanvas, m_rcShadow);
}

void CCanvasDirtyRectUpdater::CalcCanvasEffectArea()
{
    if (m_pCanvas)
        CalcShadowRect(m_pCanvas->View().m_rcCanvas);
}

void CCanvasDirtyRectUpdater::RebuildShadowLUT()
{
    const int32_t w = m_rcShadow.right - m_rcShadow.left;
    const int32_t h = m_rcShadow.bottom - m_rcShadow.top;
    // The shadow rectangle can change size without a scale change (a
    // document resize): tables of another size are rebuilt too, so that no
    // render reads past them.
    const bool fSizesDiffer = m_mbShadowX.m_nCount != uint64_t(std::max(w, 0)) ||
                              m_mbShadowY.m_nCount != uint64_t(std::max(h, 0));
    // An empty shadow rectangle leaves the stale mark set, so the tables are built once there is
    // an area for them.
    if ((!m_fShadowTablesStale && !fSizesDiffer) || w <= 0 || h <= 0)
        return;
    // Without tables the shadow rectangle is drawn in to the canvas rectangle, which leaves no
    // margin around it. The early return also keeps a stale mark for the next call.
    if (!m_mbShadowX.Resize(uint64_t(w), 0) || !m_mbShadowY.Resize(uint64_t(h), 0)) {
        if (m_pCanvas)
            m_rcShadow = m_pCanvas->View().m_rcCanvas;
        return;
    }
    const float r = 3.5f * m_rShadowSize;
    const int32_t n = RoundToInt(r);
    // The step spreads 3.5 deviations over the ramp: size 4 gives r = 14 and a step of 0.25, so
    // the outermost entry lies at 3.25 deviations. The lower bound of 0.5 prevents a division by
    // zero at size 0.
    const double k = 3.5 / std::max(0.5f, r);
    FillProfile(m_mbShadowX.m_pData, w, n, k, 65536);
    // Only this table carries the colour's alpha, widened to 16 bits (96 becomes 24672), while the
    // other peaks at 65536. Even at alpha 255 the product of two entries, 65536 x 65535, still
    // fits 32 bits.
    FillProfile(m_mbShadowY.m_pData, h, n, k, m_pxShadowColour.Alpha() * 257);
    m_fShadowTablesStale = 0;
}

gCRect CCanvasDirtyRectUpdater::GetCanvasAreaBoundsInBackdrop(const gCRect& rcView) const
{
    if (!m_pCanvas)
        return gCRect{};
    const SCanvasView& view = m_pCanvas->View();
    const gCRect& rcCanvas = view.m_rcCanvas;
    gCRect rc = rcView;
    if (view.m_fFlipH) {
        const int32_t wv = rcCanvas.right - rcCanvas.left;
        // A flip swaps the two edges as well as mirroring them, so left stays below right: on a
        // canvas 100 wide, 10..30 becomes 70..90.
        rc.left = wv - rcView.right;
        rc.right = wv - rcView.left;
    }
    if (view.m_fFlipV) {
        const int32_t hv = rcCanvas.bottom - rcCanvas.top;
        rc.top = hv - rcView.bottom;
        rc.bottom = hv - rcView.top;
    }
    // The clip to the canvas comes before the rotation, while the canvas is still an upright
    // rectangle.
    rc = IntersectRects(MovedRect(rc, rcCanvas.left, rcCanvas.top), rcCanvas);
    if (IsEmptyArea(rc))
        return gCRect{};
    if (view.m_rRotation == 0)
        return rc;
    gCRPoint aCorner[4];
    RotatedCorners(rc, view, aCorner);
    float x0 = aCorner[0].x, x1 = x0, y0 = aCorner[0].y, y1 = y0;
    for (const gCRPoint& p : aCorner) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const float w = float(view.m_ptWidgetSize.x), h = float(view.m_ptWidgetSize.y);
    // The edges are pushed outward before rounding so that partly covered pixels are included:
    // 10.8 as a left edge gives 10, 20.4 as a right edge gives 21.
    return gCRect{RoundToInt(Clamp(x0 - 0.5f, 0, w - 1)), RoundToInt(Clamp(y0 - 0.5f, 0, h - 1)),
                  RoundToInt(Clamp(x1 + 1, 0, w)), RoundToInt(Clamp(y1 + 1, 0, h))};
}

int CCanvasDirtyRectUpdater::GetSlices(const gCRect& rc, CRegion& region, int fOuter) const
{
    // The region is emptied first, so a caller without a canvas gets success and no rectangles,
    // not old ones.
    region.Reset();
    if (!m_pCanvas)
        return kErrNone;
    const SCanvasView& view = m_pCanvas->View();
    if (view.m_rRotation == 0)
        return region.AddRect(rc);
    gCRPoint aCorner[4];
    RotatedCorners(rc, view, aCorner);
    float rMinY = aCorner[0].y, rMaxY = rMinY;
    for (const gCRPoint& p : aCorner) {
        rMinY = std::min(rMinY, p.y);
        rMaxY = std::max(rMaxY, p.y);
    }
    const float y0 = Clamp(rMinY - 0.5f, 0, float(view.m_ptWidgetSize.y - 1));
    const float y1 = Clamp(rMaxY + 1, 0, float(view.m_ptWidgetSize.y));
    const float rSpan = y1 - y0;
    for (int k = 0; k < 10; ++k) {
        const int32_t nTop = TruncToInt(k * rSpan / 10 + y0);
        // The bottom uses the same formula as the next slice's top, so neighbours meet without gap
        // or overlap: a span of 25 from 0 cuts at 0, 2, 5, 7, 10 and so on.
        const int32_t nBottom = TruncToInt((k + 1) * rSpan / 10 + y0);
        float aLo[2] = {1e20f, 1e20f}, aHi[2] = {-1e20f, -1e20f};
        float rCornerLo = 1e20f, rCornerHi = -1e20f;
        for (int i = 0; i < 4; ++i) {
            const gCRPoint a = aCorner[i], b = aCorner[(i + 1) & 3];
            const float aLine[2] = {float(nTop), float(nBottom)};
            for (int l = 0; l < 2; ++l) {
                const float x = CLine::YIntersection(a, b, aLine[l]);
                if (x == CLine::kNoAnswer)
                    continue;
                aLo[l] = std::min(aLo[l], x);
                aHi[l] = std::max(aHi[l], x);
            }
            // A corner between the two lines can reach further out than either crossing; an outer
            // slice that ignored it would cut off the tip.
            if (a.y >= float(nTop) && a.y <= float(nBottom)) {
                rCornerLo = std::min(rCornerLo, a.x);
                rCornerHi = std::max(rCornerHi, a.x);
            }
        }
        gCRect rcSlice{0, nTop, 0, nBottom};
        // The turned rectangle is convex, so its widest reach within a slice lies on one of the
        // two lines or at a corner. For the inner slice the narrower limits of the two lines are
        // enough, and corners play no part.
        if (fOuter) {
            rcSlice.left = TruncToInt(std::min({rCornerLo, aLo[0], aLo[1]}) - 1);
            rcSlice.right = TruncToInt(std::max({rCornerHi, aHi[0], aHi[1]}) + 1);
        } else {
            rcSlice.left = TruncToInt(std::max(aLo[0], aLo[1]) + 1);
            rcSlice.right = TruncToInt(std::min(aHi[0], aHi[1]) + 1);
        }
        // A span of fewer than ten rows gives slices of no height, and near a tip the inner sides
        // can cross; both kinds are dropped.
        if (rcSlice.left < rcSlice.right && rcSlice.top < rcSlice.bottom)
            if (const int nResult = region.AddRectFast(rcSlice); nResult != kErrNone)
                return nResult;
    }
    return kErrNone;
}

void CCanvasDirtyRectUpdater::InvalidateSlices(const gCRect& rc)
{
    CRegion region;
    if (IsEmptyArea(rc) || GetSlices(rc, region, 1) != kErrNone)
        return;
    // Without a canvas the region comes back empty, so the null pointer is not reached here.
    for (int32_t i = 0; i < region.m_aRects.GetSize(); ++i)
        m_pCanvas->InvalidateArea(region.m_aRects[i]);
}

void CCanvasDirtyRectUpdater::InvalidateVCanvasArea(const gCRect& rc, int fRedraw)
{
    if (!m_pCanvas || IsEmptyArea(m_pCanvas->View().m_rcCanvas))
        return;
    RebuildShadowLUT();
    // One upright box serves for a changed area, even under rotation, where it may take in pixels
    // outside the turned area. The whole-canvas calls use slices to keep that excess small.
    const gCRect rcBounds = GetCanvasAreaBoundsInBackdrop(rc);
    if (!IsEmptyArea(rcBounds))
        m_pCanvas->InvalidateArea(rcBounds);
    if (fRedraw)
        m_pCanvas->PassRedraw(0);
}

void CCanvasDirtyRectUpdater::SliceInvalidationArea(const gCRect& rc, int fRedraw)
{
    if (!m_pCanvas)
        return;
    InvalidateSlices(rc);
    if (fRedraw)
        m_pCanvas->PassRedraw(1);
}

void CCanvasDirtyRectUpdater::InvalidateVCanvasClient(int fRedraw)
{
    if (!m_pCanvas)
        return;
    RebuildShadowLUT();
    SliceInvalidationArea(m_pCanvas->View().m_rcCanvas, fRedraw);
}

void CCanvasDirtyRectUpdater::InvalidateVCanvasTotal(int fRedraw)
{
    if (!m_pCanvas)
        return;
    // This comes before the empty check, so the surroundings are invalidated even when the canvas
    // rectangle has no area, though no redraw is then asked for.
    m_pCanvas->InvalidateCanvasSurroundings();
    if (IsEmptyArea(m_pCanvas->View().m_rcCanvas))
        return;
    // The order matters: this sets the shadow rectangle from which the tables take their size, and
    // the effect area that is sliced last.
    CalcCanvasEffectArea();
    RebuildShadowLUT();
    SliceInvalidationArea(m_rcEffectArea, fRedraw);
}

std::vector<gCRect> CCanvasDirtyRectUpdater::PaintBands(const gCRect& rc, int32_t nProcessors, bool fMultiThread)
{
    const int32_t w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (nProcessors < 2 || !fMultiThread || w < 80 || h < 80)
        return {rc};
    const int32_t nJobs = CRenderBands::JobCount(nProcessors);
    // The added row rounds the height up so that the bands do not outnumber the jobs: 800 rows and
    // 9 jobs give 101 rows each, hence 8 bands. The minimum of 20 keeps low rectangles from being
    // cut too fine.
    return SplitRectIntoBands(rc, std::max(h / (nJobs - 1) + 1, 20), nJobs);
}

namespace {

struct SPaint {
    CCanvasDirtyRectUpdater* m_pUpdater;
    CImage* m_pTarget;
    const std::vector<gCRect>* m_pBands;
    int m_fFront;
    int m_fBack;
};

// A band's failure is not reported: the other bands still draw.
int PaintBand(void* pUser, int32_t nBand, const CRenderBands::SBand&)
{
    const SPaint& paint = *static_cast<SPaint*>(pUser);
    paint.m_pUpdater->CanvasRenderProcChunk((*paint.m_pBands)[size_t(nBand)], paint.m_pTarget, paint.m_fFront,
                                            paint.m_fBack);
    return kErrNone;
}

} // namespace

int CCanvasDirtyRectUpdater::CanvasRenderProc(const gCRect& rc, CImage* pTarget)
{
    if (!m_pCanvas)
        return kErrCreateObject;
    // The tables are brought up to date here, before the bands start, because the chunks
    // themselves do not rebuild them and may run at the same time.
    RebuildShadowLUT();
    int fFront = 1, fBack = 1;
    m_pCanvas->RenderRoles(fFront, fBack);
    const SCanvasView& view = m_pCanvas->View();
    if (view.m_fDisplayScale && (!pTarget || !view.m_pCanvasImage || pTarget->Width() != view.m_pCanvasImage->Width() ||
                                 pTarget->Height() != view.m_pCanvasImage->Height()))
        return kErrInvalidObject;
    const std::vector<gCRect> bands =
        PaintBands(rc, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0);
    if (bands.size() == 1) {
        if (const int nResult = CanvasRenderProcChunk(rc, pTarget, fFront, fBack); nResult != kErrNone)
            return nResult;
    } else {
        // The jobs read this struct and the band list by address, so both locals have to outlive
        // the last band.
        SPaint paint{this, pTarget, &bands, fFront, fBack};
        std::vector<CRenderBands::SBand> rows;
        for (const gCRect& band : bands)
            rows.push_back({band.top, band.bottom - 1});
        CRenderBands::Run(rows, PaintBand, &paint, m_pPool);
    }
    if (view.m_nCanvasType == 0)
        m_pCanvas->RenderViewOverlays(rc, pTarget);
    return kErrNone;
}

int CCanvasDirtyRectUpdater::CanvasRenderProcChunk(const gCRect& rcDirty, CImage* pTarget, int fFront, int fBack)
{
    if (!m_pCanvas || !pTarget)
        return kErrNone;
    const gCRect rc = IntersectRects(rcDirty, gCRect{0, 0, pTarget->Width(), pTarget->Height()});
    if (IsEmptyArea(rc))
        return kErrNone;
    // A canvas that is not in front must not clear, since the target already holds what was
    // painted before it and later pixels are placed under that.
    if (fFront) {
        CImNav nav(pTarget, &rc);
        if (!nav.m_pData)
            return kErrOutOfMemory;
        nav.Fill(CPixel(0));
    }
    if (m_pCanvas->View().m_rRotation == 0)
        CanvasRenderNoRotation(rc, pTarget, fFront, fBack);
    else
        CanvasRenderWithRotation(rc, pTarget, fFront, fBack);
    return kErrNone;
}

void CCanvasDirtyRectUpdater::DirectBlitCanvasTo(gCPoint pt)
{
    if (!m_pCanvas)
        return;
    RebuildShadowLUT();
    const SCanvasView& view = m_pCanvas->View();
    const gCRect rcOld = view.m_rcCanvas;
    // The shadow is recalculated for the old place first, so that the outer slices match what the
    // widget shows before the move.
    CalcShadowRect(rcOld);
    if (view.m_fDisplayScale && view.m_pCanvasImage)
        PanImage(*view.m_pCanvasImage, gCPoint{pt.x - rcOld.left, pt.y - rcOld.top});
    CRegion outer, inner;
    // Inner slices hold canvas pixels that can be copied; the outer ones also take in shadow and
    // slanted edges. If either set fails, the canvas rectangle stays where it was and only the
    // redraw below follows.
    if (GetSlices(m_rcEffectArea, outer, 1) == kErrNone && GetSlices(rcOld, inner, 0) == kErrNone) {
        gCRect rc = MovedRect(rcOld, pt.x - rcOld.left, pt.y - rcOld.top);
        // Held within the parent as the canvas holds itself.
        const gCRect rcBounds = rc.GetBoundsRotate(kTwoPi * view.m_rRotation);
        const int32_t bw = rcBounds.right - rcBounds.left, bh = rcBounds.bottom - rcBounds.top;
        // The turned bounds share the rectangle's centre, so they reach beyond it by half this
        // excess on each side; it is negative where turning makes the canvas narrower.
        const int32_t ex = bw - (rc.right - rc.left), ey = bh - (rc.bottom - rc.top);
        const gCPoint parent = m_pCanvas->ParentSize();
        auto hold = [](int32_t nFirst, int32_t nLast, int32_t nParent, int32_t nBounds, int32_t e) {
            // The limits apply to the turned bounds and are shifted by e / 2 for the unturned
            // edge. With a parent of 1000, bounds of 400 and no rotation, the first edge may go up
            // to 600 and the last down to 400, so the canvas stays wholly inside; a first edge of
            // 700 returns -100. Bounds of 1600 may move until an edge reaches the middle, 500.
            const int32_t nLimitFirst = std::max(nParent / 2, nParent - nBounds) + e / 2;
            if (nLimitFirst < nFirst)
                return nLimitFirst - nFirst;
            const int32_t nLimitLast = std::min(nParent / 2, nBounds) - e / 2;
            return nLast < nLimitLast ? nLimitLast - nLast : 0;
        };
        rc = MovedRect(rc, hold(rc.left, rc.right, parent.x, bw, ex), hold(rc.top, rc.bottom, parent.y, bh, ey));
        const gCPoint delta{rc.left - rcOld.left, rc.top - rcOld.top};
        const gCRect rcEffectArea = MovedRect(m_rcEffectArea, delta.x, delta.y);
        const gCRect rcShadow = MovedRect(m_rcShadow, delta.x, delta.y);
        // The canvas may recompute the shadow for its new place meanwhile
        // (the same rectangles): they are set, not moved a second time.
        m_pCanvas->SetCanvasRect(rc);
        m_rcEffectArea = rcEffectArea;
        m_rcShadow = rcShadow;
        m_pCanvas->DirectBlit(inner, delta);
        CRegion ring(outer);
        if (ring.Subtract(inner) == kErrNone)
            for (int32_t i = 0; i < ring.m_aRects.GetSize(); ++i) {
                m_pCanvas->InvalidateArea(ring.m_aRects[i]);
                m_pCanvas->InvalidateArea(MovedRect(ring.m_aRects[i], delta.x, delta.y));
            }
    }
    m_pCanvas->PassRedraw(0);
}
