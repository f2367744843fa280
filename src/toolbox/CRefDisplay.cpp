/*
 * Draws a reference window's display image and its thumbnail. Rebuild works out which source
 * pixels the view covers, trims that rectangle and its destination together at the image's edges
 * and at the requested area, stretches the picture in, lays the optional grid over it and fills
 * the rest of the area. CRefGrid holds a copy of the painting's grid, so CopyFrom has to run
 * before Render can show that painting's lines. Thumbnail fits a finished display image, centred,
 * into a cleared target.
 */
#include "toolbox/CRefDisplay.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "cells/CCanvasViewHost.h"
#include "documents/CDocument.h"
#include "guides/CCanvasGridManager.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <algorithm>

namespace {

int32_t Rnd(double v) { return RoundHalfAway(v); }

// The destination and source rectangles cut back where the view leaves the source.
void CutToSource(gCRect& dst, gCRRect& src, const gCRPoint& size, double kx, double ky)
{
    // The top and left edges are assigned, not added, which is right only while dst starts at 0,0
    // as Rebuild passes it. With kx 1 and src.left -100, dst.left becomes 100 and src.left 0.
    if (src.top < 0) {
        dst.top = Rnd(-ky * src.top);
        src.top = 0;
    }
    if (src.left < 0) {
        dst.left = Rnd(-kx * src.left);
        src.left = 0;
    }
    if (src.bottom > size.y) {
        dst.bottom -= Rnd((src.bottom - size.y) * ky);
        src.bottom = size.y;
    }
    if (src.right > size.x) {
        dst.right -= Rnd((src.right - size.x) * kx);
        src.right = size.x;
    }
}

// Both cut to the area scaled onto the display image; the source follows each edge.
void CutToArea(gCRect& dst, gCRRect& src, const gCRect& area, double kx, double ky)
{
    // Each source edge moves by the same distance divided by the scale, so the stretch ratio stays
    // the same and a partial redraw lines up with its surroundings. At kx 2, moving dst.left from
    // 0 to 50 moves src.left by 25.
    if (dst.left < area.left) {
        src.left += float((area.left - dst.left) / kx);
        dst.left = area.left;
    }
    if (dst.top < area.top) {
        src.top += float((area.top - dst.top) / ky);
        dst.top = area.top;
    }
    if (dst.right > area.right) {
        src.right -= float((dst.right - area.right) / kx);
        dst.right = area.right;
    }
    if (dst.bottom > area.bottom) {
        src.bottom -= float((dst.bottom - area.bottom) / ky);
        dst.bottom = area.bottom;
    }
}

gCRect Intersect(const gCRect& a, const gCRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

int FillOutside(CImage& dest, const gCRect& whole, const gCRect& drawn)
{
    gCRect parts[4];
    // With nothing drawn, the whole rectangle is the single part; otherwise up to four strips
    // around the drawn part are filled, and the picture itself is not touched.
    const int count = drawn.IsEmpty() ? (parts[0] = whole, 1) : gCRect::Difference(whole, drawn, parts);
    for (int i = 0; i < count; ++i) {
        if (parts[i].IsEmpty())
            continue;
        CImNav nav(&dest, &parts[i]);
        if (!nav.m_pData)
            return kErrOutOfMemory;
        nav.Fill(CPixel(RefDisplay::kOutside));
    }
    return kErrNone;
}

} // namespace

int CRefGrid::CopyFrom(CDocument& document)
{
    const CDrawingAidSet& live = document.Live(CDrawingAidSet::kGrid);
    // Worked out here while the document is at hand, so that Render needs only the stored set and
    // divisions.
    m_ptDivisions = document.GridDivisions(live);
    return m_Set.Copy(live);
}

int CRefGrid::Render(CImage& dest, const CRefGeometry& view, const gCRect& drawn) const
{
    if (!m_Set.Visible() || drawn.IsEmpty() || !view.Valid())
        return kErrNone;
    const gCPoint size{int32_t(view.ptSource.x), int32_t(view.ptSource.y)};
    const CCanvasGridManager grid(m_Set, size, m_ptDivisions);
    SCanvasView canvas;
    // Display pixels per source pixel, taken from the horizontal axis for both directions.
    canvas.m_rScale = double(view.ptDisplay.x / view.ptSource.x) * view.rZoom;
    // The drawn rectangle measured from the source's origin on the display.
    const gCPoint o{Rnd(view.ptOffset.x * canvas.m_rScale), Rnd(view.ptOffset.y * canvas.m_rScale)};
    // Moves the rectangle from display to canvas coordinates: at scale 2 and offset 50, display x
    // 0 lies at canvas x 100.
    const gCRect onCanvas{drawn.left + o.x, drawn.top + o.y, drawn.right + o.x, drawn.bottom + o.y};
    CImNav nav(&dest, &drawn);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    const int rc = grid.RenderGridOverlay(canvas, onCanvas, nav);
    // Lines too close to draw leave the picture as it is.
    return rc == kErrInvalidObject ? int(kErrNone) : rc;
}

namespace RefDisplay {

int Rebuild(CImage& dest, CImage& source, const CRefGeometry& view, const gCRRect& area, const CRefGrid* grid)
{
    if (!view.Valid() || dest.Width() < 1 || dest.Height() < 1)
        return kErrNone;
    const gCRPoint& S = view.ptSource;
    // kx and ky are display pixels per source pixel. A source 800 wide on a display 400 wide at
    // zoom 2 gives kx 1, and the view spans 800 / 2 = 400 source pixels.
    const double z = view.rZoom, kx = double(view.ptDisplay.x) / S.x * z, ky = double(view.ptDisplay.y) / S.y * z;
    const gCRPoint o = view.ClampedOffset();
    gCRRect src{o.x, o.y, float(o.x + S.x / z), float(o.y + S.y / z)};
    const gCRect whole{0, 0, dest.Width(), dest.Height()};
    gCRect dst = whole;
    CutToSource(dst, src, S, kx, ky);
    // The area is relative to the content offset, so scaling alone gives display pixels; adding
    // the offset would shift it twice.
    const gCRect scaled{Rnd(area.left * kx), Rnd(area.top * ky), Rnd(area.right * kx), Rnd(area.bottom * ky)};
    CutToArea(dst, src, scaled, kx, ky);
    // Empty when the requested area lies wholly beside the picture. The source rectangle may then
    // be inverted, so no stretch is tried.
    if (!dst.IsEmpty()) {
        CImNav nav(&dest, &dst);
        if (!nav.m_pData)
            return kErrOutOfMemory;
        if (const int rc = CAlphaStretcher::StretchR(&nav, &source, src); rc)
            return rc;
    }
    // Drawn after the stretch, which would otherwise cover the lines.
    if (grid) {
        CRefGeometry clamped = view;
        clamped.ptOffset = {float(RoundHalfAway(view.ptOffset.x)), float(RoundHalfAway(view.ptOffset.y))};
        if (const int rc = grid->Render(dest, clamped, dst); rc)
            return rc;
    }
    // Limited to the requested area, so display pixels beyond it keep their earlier contents.
    return FillOutside(dest, Intersect(whole, scaled), dst.IsEmpty() ? gCRect{} : dst);
}

int Rebuild(CImage& dest, CImage& source, const CRefGeometry& view, const CRefGrid* grid)
{
    return Rebuild(dest, source, view, gCRRect{0, 0, view.ptSource.x, view.ptSource.y}, grid);
}

gCRect ThumbnailRect(gCPoint picture, gCPoint target)
{
    if (picture.x < 1 || picture.y < 1 || target.x < 1 || target.y < 1)
        return {};
    // Cross-multiplied so that a picture a little taller than wide is never
    // given the full width and cropped.
    const bool tall = int64_t(picture.x) * target.y < int64_t(picture.y) * target.x;
    // A 300 by 400 picture in a 100 by 100 target is tall: 75 by 100, placed at x 13 to 88. The
    // 64-bit products avoid overflow. A very thin picture can round to a side of 0, which
    // Thumbnail treats as nothing to draw.
    const gCPoint size = tall ? gCPoint{int32_t(int64_t(target.y) * picture.x / picture.y), target.y}
                              : gCPoint{target.x, int32_t(int64_t(target.x) * picture.y / picture.x)};
    const int32_t left = target.x / 2 - size.x / 2, top = target.y / 2 - size.y / 2;
    return {left, top, left + size.x, top + size.y};
}

int Thumbnail(CImage& target, CImage& display, gCPoint area)
{
    if (target.Width() < 1 || target.Height() < 1 || display.Width() < 1 || display.Height() < 1)
        return kErrNone;
    {
        // The inner block ends this CImNav before another one is opened on the same target.
        CImNav all(&target);
        if (!all.m_pData)
            return kErrOutOfMemory;
        all.Fill(CPixel(0));
    }
    // The proportions come from area, not from the display image, which is stretched whole into
    // the place.
    const gCRect place = ThumbnailRect(area, {target.Width(), target.Height()});
    if (place.IsEmpty())
        return kErrNone;
    CImNav to(&target, &place);
    CImNav from(&display);
    if (!to.m_pData || !from.m_pData)
        return kErrOutOfMemory;
    return CAlphaStretcher::StretchHiQ(&to, &from);
}

} // namespace RefDisplay
