// The warp pane's vector map: dabs and restore steps change it in bands of
// rows on the worker threads, and the layer's cells are re-sampled through
// it into the preview layer or, on accept, into the layer itself.
#include "filters/CWarpDlg.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "tools/CToolBands.h"
#include "tools/CWarpRow.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// What one band works in, kept per worker thread from dab to dab.
struct SRowScratch {
    // Entry i of each array belongs to column left + i of the row in hand, so one index ties an
    // element to its vector, its source position and its changed flag.
    std::vector<float> vx, vy;
    std::vector<int32_t> sx, sy;
    std::vector<uint8_t> changed;
    std::vector<gCRPoint*> elements;

    // Resizing to a narrower row keeps the capacity, so a thread stops allocating once it has met
    // its widest row. Old values are not cleared: an entry must be written before it is read.
    // There is at least one entry even when n is zero.
    void Size(int32_t n)
    {
        const size_t k = size_t(std::max(n, 1));
        vx.resize(k), vy.resize(k), sx.resize(k), sy.resize(k), changed.resize(k), elements.resize(k);
    }
};

SRowScratch& Scratch()
{
    // Each worker has its own scratch and needs no lock for it. A second user on the same thread
    // would get the same arrays, so a chunk must be done with them before another starts there.
    thread_local SRowScratch scratch;
    return scratch;
}

// The bands of rows [top, bottom) that one operation shares out.
std::vector<CRenderBands::SBand> Bands(const gCRect& rect)
{
    // Each band names its first and last row inclusively, which is why the jobs made from it use
    // m_nLast + 1 as their open bottom edge.
    return SplitAppToolRows(rect.top, rect.bottom, CWarpDlg::kMinBandRows, CWarpDlg::kMinBandRows);
}

gCRect Joined(const gCRect& a, const gCRect& b)
{
    // An empty rectangle drops out here, so its coordinates cannot stretch the joined area.
    return a.IsEmpty() ? b : b.IsEmpty() ? a : gCRect::Union(a, b);
}

// The element of the map at (x, y), (0, 0) where it has no tile.
gCRPoint ElementAt(CWarpDlg::CVectorMap& map, int32_t x, int32_t y)
{
    // The 1 asks for an existing tile only; reading the map this way does not fill it with zero
    // tiles.
    CWarpDlg::CVectorMap::CMapTile* tile = map.GetTile(map.SlotOf(x, y), 1);
    const gCRPoint* p = tile ? tile->Elements() : nullptr;
    if (!p)
        return {};
    const gCRPoint v = p[(y & CWarpDlg::CVectorMap::kTileMask) * CWarpDlg::CVectorMap::kTileSize +
                         (x & CWarpDlg::CVectorMap::kTileMask)];
    // The element has been copied by now, so nothing points into the tile once it is unlocked.
    tile->Unlock();
    return v;
}

// The map read bilinearly at the place of layer cell (x, y) when the map
// has another size than the layer: positions scaled by (map side - 1) /
// (layer side - 1), the right and lower neighbours clamped.
gCRPoint ScaledElement(CWarpDlg::CVectorMap& map, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const int32_t mw = map.Width(), mh = map.Height();
    // With a layer 101 wide and a map 51 wide, x = 25 gives 25 * 50 / 100 = 12.5, halfway between
    // columns 12 and 13, and the last cell, x = 100, lands exactly on column 50. A layer side of
    // one cell would divide by zero and reads position 0 instead. The vectors are blended but
    // their lengths are not rescaled.
    const float fx = w > 1 ? float(x) * float(mw - 1) / float(w - 1) : 0.0f;
    const float fy = h > 1 ? float(y) * float(mh - 1) / float(h - 1) : 0.0f;
    const int32_t x0 = std::min(int32_t(fx), mw - 1), y0 = std::min(int32_t(fy), mh - 1);
    const int32_t x1 = std::min(x0 + 1, mw - 1), y1 = std::min(y0 + 1, mh - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    const gCRPoint a = ElementAt(map, x0, y0), b = ElementAt(map, x1, y0);
    const gCRPoint c = ElementAt(map, x0, y1), d = ElementAt(map, x1, y1);
    const auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
    return {lerp(lerp(a.x, b.x, tx), lerp(c.x, d.x, tx), ty), lerp(lerp(a.y, b.y, tx), lerp(c.y, d.y, tx), ty)};
}

} // namespace

// Lays one dab on the map and returns the clipped rectangle it may have touched, for
// UpdateChangedDabArea to show. The rectangle is empty when nothing was done; it is not narrowed
// to the elements that really changed.
gCRect CWarpDlg::AddDab(gCRPoint centre, gCRPoint motion, float radius, int reverse)
{
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(radius))
        return gCRect{};
    const gCRect bounds = m_tmVectorMap.m_rcBounds;
    // The limits lie inside the int32_t range, so a huge centre or radius still converts with a
    // defined result before it is clipped to the map.
    const auto clampInt = [](double v) { return int32_t(std::clamp(v, -2.0e9, 2.0e9)); };
    // The right and bottom edges are open, hence the extra 1: a centre of 10.5 with radius 3 gives
    // trunc(7.5) = 7 to trunc(14.5) = 14, which is columns 7 to 13.
    const gCRect rect{std::max(clampInt(std::trunc(double(centre.x) - radius)), bounds.left),
                      std::max(clampInt(std::trunc(double(centre.y) - radius)), bounds.top),
                      std::min(clampInt(std::trunc(double(centre.x) + radius + 1)), bounds.right),
                      std::min(clampInt(std::trunc(double(centre.y) + radius + 1)), bounds.bottom)};
    if (rect.IsEmpty())
        return rect;
    const auto prepare = [&](SDabProcThreadData& job, const CRenderBands::SBand& band) {
        job = SDabProcThreadData{centre, gCRect{rect.left, band.m_nFirst, rect.right, band.m_nLast + 1}, motion,
                                 radius, reverse ? 1 : 0, kErrNone};
        return kErrNone;
    };
    const std::vector<CRenderBands::SBand> bands = Bands(rect);
    // Without room for its jobs the dab does nothing.
    if (PrepareBandJobs(m_aDabThreadData, bands, prepare) != kErrNone)
        return gCRect{};
    // A band that ran out of memory for a tile leaves those elements as they were.
    (void)RunPreparedBandJobs(m_aDabThreadData, int32_t(bands.size()),
                              [this](SDabProcThreadData& job) { return AddDabChunk(job); });
    return rect;
}

// Works row by row: the elements are gathered into flat arrays, WarpRow computes on those, and the
// changed ones are written back. Running out of memory for a tile is remembered in rc, but the
// remaining elements are still warped.
int CWarpDlg::AddDabChunk(const SDabProcThreadData& job)
{
    const float hardness = std::isfinite(m_Info.m_rHardness) ? std::clamp(m_Info.m_rHardness, 0.0f, 1.0f) : 0.5f;
    const auto unit = [](float f) { return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f; };
    const float move = unit(m_Info.m_rMove) * 0.8f;
    SWarpDab dab;
    dab.cx = job.ptCentre.x;
    dab.cy = job.ptCentre.y;
    dab.r2 = job.rRadius * job.rRadius;
    dab.strength = 1.0f;
    // Hardness 0.5 gives 1 / 0.5 - 2 = 0, a neutral bias; 0 gives 198 and 1 gives about -0.995.
    // The added 0.005 keeps the divisor above zero.
    dab.bias = 1.0f / (0.99f * hardness + 0.005f) - 2.0f;
    dab.px = job.ptMotion.x * move;
    dab.py = job.ptMotion.y * move;
    dab.expand = unit(m_Info.m_rExpand) / -20.0f;
    dab.twist = unit(m_Info.m_rSwirl) / -20.0f;
    // A side under two elements has nothing to move along: any finite scale does.
    dab.wd = float(std::max(1, m_tmVectorMap.Width() - 1));
    dab.hd = float(std::max(1, m_tmVectorMap.Height() - 1));
    dab.fRestore = job.fReverse;

    const gCRect& band = job.rect;
    const int32_t w = band.right - band.left;
    SRowScratch& row = Scratch();
    row.Size(w);
    CTileMapNavBase<gCRPoint> elements(&m_tmVectorMap, nullptr);
    int rc = kErrNone;
    for (int32_t y = band.top; y < band.bottom; ++y) {
        // Reverse dabs only shrink what exists: they make no tiles.
        for (int32_t i = 0; i < w; ++i) {
            // The navigator is placed once per row and then stepped, so Next must be called for
            // every column, even after a null element, or the later ones would be off by a column.
            gCRPoint* p = i == 0 ? elements.MoveTo(band.left, y, dab.fRestore) : elements.Next(dab.fRestore);
            if (!p && !dab.fRestore)
                rc = kErrOutOfMemory;
            row.elements[size_t(i)] = p;
            row.vx[size_t(i)] = p ? p->x : 0.0f;
            row.vy[size_t(i)] = p ? p->y : 0.0f;
        }
        WarpRow(dab, y, band.left, w, row.vx.data(), row.vy.data(), nullptr, row.sx.data(), row.sy.data(),
                row.changed.data());
        // Only flagged elements are stored; a missing one was read as zero and has nowhere to go.
        // The pointers lead into the map's tiles, so the row is unlocked after this loop.
        for (int32_t i = 0; i < w; ++i)
            if (gCRPoint* p = row.elements[size_t(i)]; p && row.changed[size_t(i)])
                *p = gCRPoint{row.vx[size_t(i)], row.vy[size_t(i)]};
        elements.Unlock();
    }
    return rc;
}

// One relaxing step over the part of the map that has tiles, followed by a redraw of what moved.
// Calling it repeatedly, as the held button does, brings the warp gradually towards nothing.
int CWarpDlg::Restore()
{
    const gCRect bounds = m_tmVectorMap.GetActiveBlocksBounds();
    if (bounds.IsEmpty())
        return kErrNone;
    const auto prepare = [&](SRestoreProcThreadData& job, const CRenderBands::SBand& band) {
        job = SRestoreProcThreadData{gCRect{bounds.left, band.m_nFirst, bounds.right, band.m_nLast + 1}, {}, 0};
        return kErrNone;
    };
    const std::vector<CRenderBands::SBand> bands = Bands(bounds);
    if (const int rc = RunBandJobs(m_aRestoreThreadData, bands, prepare, [this](SRestoreProcThreadData& job) {
            // Each band reports into its own job, so the workers share no rectangle; the results
            // are joined below, after all the bands have run.
            job.changed = RestoreChunk(job.rect);
            return kErrNone;
        }))
        return rc;
    gCRect changed;
    for (int32_t i = 0; i < int32_t(bands.size()); ++i)
        changed = Joined(changed, m_aRestoreThreadData[i].changed);
    return UpdateChangedDabArea(changed);
}

gCRect CWarpDlg::RestoreChunk(const gCRect& rect)
{
    // The bounds start inside out, so the first changed element sets all four sides. If none
    // changes, right stays at or below left and the empty rectangle is returned.
    int32_t left = rect.right, top = rect.bottom, right = rect.left, bottom = rect.top;
    CTileMapNavBase<gCRPoint> elements(&m_tmVectorMap, nullptr);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            gCRPoint* p = x == rect.left ? elements.MoveTo(x, y, 1) : elements.Next(1);
            // An element displaced along one axis only stays as it is.
            if (!p || p->x == 0 || p->y == 0)
                continue;
            // Each step keeps 95 percent: a displacement of 10 becomes 9.5, then 9.025, and about
            // half is left after 14 steps.
            p->x *= 0.95f;
            p->y *= 0.95f;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
        elements.Unlock();
    }
    return right > left ? gCRect{left, top, right, bottom} : gCRect{};
}

// Brings the preview up to date with a changed part of the map: AdjustLayerRect first, then a copy
// of the canvas image's pixels into the preview's image. Having no canvas or canvas image counts
// as success, while a missing preview is an error.
int CWarpDlg::UpdateChangedDabArea(gCRect rect)
{
    if (rect.IsEmpty())
        return kErrNone;
    if (const int rc = AdjustLayerRect(rect, 1, 0))
        return rc;
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrNone;
    CImWidget* view = PreviewView();
    CImage* shown = PreviewImage();
    CImage* source = canvas->CanvasImage();
    if (!view || !shown)
        return kErrResourceNotFound;
    if (!source)
        return kErrNone;
    gCPoint origin;
    (void)PreviewToCanvas(gCPoint{0, 0}, origin);
    // The area in the preview's image: clipped to the canvas image, then to the preview.
    const gCRect onCanvas{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, source->Width()),
                          std::min(rect.bottom, source->Height())};
    // Moves the area into the preview's coordinates. With origin.x = 100, canvas columns 90 to 130
    // become -10 to 30 and are clipped to 0 to 30; the copy adds the origin again to find the
    // source pixel.
    const gCRect area{std::max(onCanvas.left - origin.x, 0), std::max(onCanvas.top - origin.y, 0),
                      std::min(onCanvas.right - origin.x, shown->Width()),
                      std::min(onCanvas.bottom - origin.y, shown->Height())};
    if (area.IsEmpty())
        return kErrNone;
    void* to = nullptr;
    void* from = nullptr;
    if (shown->Lock(to) != kErrNone || !to || source->Lock(from) != kErrNone || !from)
        return kErrOutOfMemory;
    // Pixels are copied one to one at four bytes each, with no scaling. The two images have row
    // strides of their own, so every row is addressed separately.
    for (int32_t y = area.top; y < area.bottom; ++y)
        std::memcpy(static_cast<uint8_t*>(to) + int64_t(y) * shown->SW() + int64_t(area.left) * 4,
                    static_cast<const uint8_t*>(from) + int64_t(y + origin.y) * source->SW() +
                        int64_t(area.left + origin.x) * 4,
                    size_t(area.right - area.left) * 4);
    view->InvalidateArea(area, 0);
    view->PassRedraw();
    return kErrNone;
}

int CWarpDlg::DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview)
{
    // ClipToLayer narrows rect in place, and the bands are cut from the clipped rectangle. Nothing
    // left to draw is not an error.
    if (!destination || !source || !ClipToLayer(rect, *destination))
        return kErrNone;
    const auto prepare = [&](SDrawProcThreadData& job, const CRenderBands::SBand& band) {
        job = SDrawProcThreadData{destination, source, gCRect{rect.left, band.m_nFirst, rect.right, band.m_nLast + 1},
                                  preview, kErrNone};
        return kErrNone;
    };
    return RunBandJobs(m_aDrawThreadData, Bands(rect), prepare, [this](SDrawProcThreadData& job) {
        return DrawVectorChunk(job.pDestination, job.pSource, job.rect, job.nFlag);
    });
}

int CWarpDlg::DrawVectorChunk(CLayer* destination, CLayer* source, gCRect rect, int)
{
    const int32_t w = destination->m_Cells.Width(), h = destination->m_Cells.Height();
    // With equal sizes each cell has its own element and the navigator can step along the row.
    // Otherwise each cell is interpolated from four elements, and a map without any size leaves
    // the vectors at zero.
    const bool sameSize = m_tmVectorMap.Width() == w && m_tmVectorMap.Height() == h;
    const bool mapped = m_tmVectorMap.Width() > 0 && m_tmVectorMap.Height() > 0;
    const int32_t n = rect.right - rect.left;
    SRowScratch& row = Scratch();
    row.Size(n);
    CTileMapNavBase<gCRPoint> elements(&m_tmVectorMap, nullptr);
    // A cell may come from anywhere in the source, also from rows that belong to other bands, so
    // the source must not change while the bands run.
    CPaintCellNav from(&source->m_Cells, nullptr);
    CPaintCellNav to(&destination->m_Cells, nullptr);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = rect.left + i;
            gCRPoint v;
            if (sameSize) {
                const gCRPoint* p = i == 0 ? elements.MoveTo(x, y, 1) : elements.Next(1);
                v = p ? *p : gCRPoint{};
            } else if (mapped) {
                v = ScaledElement(m_tmVectorMap, x, y, w, h);
            }
            row.vx[size_t(i)] = v.x;
            row.vy[size_t(i)] = v.y;
        }
        elements.Unlock();
        // Turns the row's vectors into source positions in sx and sy, which SubSample then reads.
        // The destination is written strictly left to right, as SetNext advances by itself.
        WarpSourceRow(SWarpSource{w, h}, y, rect.left, n, row.vx.data(), row.vy.data(), row.sx.data(),
                      row.sy.data());
        to.StartAt(rect.left, y);
        for (int32_t i = 0; i < n; ++i) {
            const CPaintCell cell = from.SubSample(row.sx[size_t(i)], row.sy[size_t(i)]);
            to.SetNext(&cell);
        }
    }
    from.Unlock();
    to.Unlock();
    return kErrNone;
}
