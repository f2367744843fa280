/*
 * Draws a layer's small picture row by row and copies the changed part into a widget's image.
 * UpdateWidget turns the pending rectangle of layer cells into two image rectangles, has Update
 * redraw the first one in the picture when a redraw is due, then stretches that part into the
 * second and invalidates it. Update settles on one sampler for the whole call, fills a row of
 * paint and a row of checker, and joins the two in the locked picture. SetSize has to come first,
 * since CanDraw turns away a picture without a size.
 */
#include "canvas/CLayerThumbnail.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerBase.h"
#include "canvas/CLayerThumbnailSampling.h"
#include "canvas/CPreviewUpdate.h"
#include "canvas/CThumbnailRow.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImNav.h"
#include "raster/CImage16.h"
#include "raster/CStretcher.h"
#include "widgets/CImWidget.h"
#include "widgets/WidgetRects.h"

int CLayerThumbnail::SetSize(int32_t width, int32_t height)
{
    if (m_Image.Width() == width && m_Image.Height() == height)
        return kErrNone;
    return m_Image.SetSize(width, height);
}

CPixel CLayerThumbnail::CheckerAt(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t c = CLayerBase::m_nCheckerSize;
    // Without a positive square size the board is one flat colour, and the modulus below never
    // divides by zero.
    if (c <= 0)
        return CPixel(CLayerBase::m_pxCheckerB);
    const bool fRow = (height / 2 + y) % (2 * c) >= c;
    const bool fColumn = (width / 2 + x) % (2 * c) >= c;
    return CPixel(fRow != fColumn ? CLayerBase::m_pxCheckerA : CLayerBase::m_pxCheckerB);
}

namespace {

// The selection the picture shows, when the mask and the mask layer fit the
// cells and the mask can be read; the mask stays locked while it lives.
class CMaskLock {
public:
    CMaskLock(CImage16* mask, const CPaintCellMap* maskLayer, const gCRect& map)
    {
        const int32_t w = map.right - map.left, h = map.bottom - map.top;
        if (!mask || !maskLayer || mask->Width() != w || mask->Height() != h)
            return;
        const gCRect& other = maskLayer->Bounds();
        if (other.right - other.left != w || other.bottom - other.top != h)
            return;
        void* p = nullptr;
        if (mask->Lock(p) != kErrNone)
            return;
        // Set only once the lock has succeeded, so the destructor unlocks just what was locked
        // here. The earlier returns leave Mask() null, and the row is then sampled without a
        // selection.
        m_pImage = mask;
        if (p)
            m_Mask.emplace(static_cast<const uint16_t*>(p), mask->RowPixels(), *maskLayer);
    }
    ~CMaskLock()
    {
        if (m_pImage)
            m_pImage->Unlock();
    }
    // A copy would unlock the same image a second time.
    CMaskLock(const CMaskLock&) = delete;
    CMaskLock& operator=(const CMaskLock&) = delete;
    const CThumbnailMask* Mask() const { return m_Mask ? &*m_Mask : nullptr; }

private:
    CImage16* m_pImage = nullptr;
    std::optional<CThumbnailMask> m_Mask;
};

} // namespace

bool CLayerThumbnail::CanDraw(const CPaintCellMap& cells, gCRPoint layerSize) const
{
    return m_Image.Width() > 0 && m_Image.Height() > 0 && !IsEmptyArea(cells.Bounds()) && layerSize.x >= 2 &&
           layerSize.y >= 2;
}

int CLayerThumbnail::Update(const gCRect& rcArea, const CPaintCellMap& cells, gCRPoint layerSize, CImage16* mask,
                            const CPaintCellMap* maskLayer)
{
    if (!CanDraw(cells, layerSize))
        return kErrNone;
    const int32_t tw = m_Image.Width(), th = m_Image.Height();
    const gCRect& map = cells.Bounds();
    const gCRect rc = IntersectRects(rcArea, gCRect{0, 0, tw, th});
    if (IsEmptyArea(rc))
        return kErrNone;
    void* p = nullptr;
    if (m_Image.Lock(p) != kErrNone || !p)
        return kErrOutOfMemory;
    const float sx = layerSize.x / float(tw), sy = layerSize.y / float(th);
    // One axis at or below the threshold is enough: a 1000 x 100 layer in a 100 x 100 picture has
    // ratios 10 and 1, so both axes are sampled bilinearly.
    const bool fBilinear = sx <= kBoxThreshold || sy <= kBoxThreshold;
    // The boxes are centred on the layer: the map's centre against the layer's.
    const gCPoint origin{int32_t(std::lround(layerSize.x / 2 - float((map.left + map.right) / 2))),
                         int32_t(std::lround(layerSize.y / 2 - float((map.top + map.bottom) / 2)))};
    const CThumbnailCellSource source(cells);
    const CMaskLock selection(mask, maskLayer, map);
    const int32_t n = rc.right - rc.left;
    std::vector<CPixel> row(static_cast<size_t>(n)), board(static_cast<size_t>(n));
    auto* pixels = static_cast<CPixel*>(p);
    for (int32_t y = rc.top; y < rc.bottom; ++y) {
        if (fBilinear)
            ThumbnailSampling::BilinearRow(source, selection.Mask(), sx, sy, rc.left, rc.right, y, row.data());
        else
            ThumbnailSampling::BoxRow(source, selection.Mask(), sx, sy, origin, rc, y, row.data());
        // The board takes picture coordinates and the full picture size, not those of rc, so a
        // partial redraw lines up with the squares around it.
        for (int32_t x = rc.left; x < rc.right; ++x)
            board[size_t(x - rc.left)] = CheckerAt(x, y, tw, th);
        // The two buffers start at rc.left, while the target is addressed from the picture's
        // origin by its row stride.
        ThumbnailOverCheckerRow(row.data(), board.data(), pixels + int64_t(y) * m_Image.RowPixels() + rc.left, n);
    }
    m_Image.Unlock();
    return kErrNone;
}

namespace {

// The rectangle of layer cells p of a w x h map as the pixels of an image of
// the size, a pixel wider on every side, clipped to the image.
gCRect MappedWithMargin(const gCRect& p, int64_t w, int64_t h, int32_t width, int32_t height)
{
    // The divisions truncate, and the margin makes up for it: cells 50 to 55 of a 1000-wide map in
    // a 100-wide image end at 5.5, cut to 5, then widened to 6.
    const gCRect rc{int32_t(width * p.left / w) - 1, int32_t(height * p.top / h) - 1,
                    int32_t(width * p.right / w) + 1, int32_t(height * p.bottom / h) + 1};
    return IntersectRects(rc, gCRect{0, 0, width, height});
}

} // namespace

int CLayerThumbnail::UpdateWidget(const CPreviewUpdate& request, gCRect& pending, const CPaintCellMap& cells,
                                  gCRPoint layerSize)
{
    const gCRect& map = cells.Bounds();
    bool fRedraw = true;
    // A changed back overrides the request: the whole layer is redrawn even when its redraw flag
    // is 0.
    if (CLayerBase::m_fBackChanged) {
        pending = map;
    } else if (IsEmptyArea(pending) || request.m_fForce) {
        pending = map;
        fRedraw = request.m_fRedraw != 0;
    }
    CImage* image = request.m_pWidget ? request.m_pWidget->Image() : nullptr;
    const int64_t mw = map.right - map.left, mh = map.bottom - map.top;
    // Returning before pending is cleared keeps the area for a later call, already widened to the
    // whole map if a branch above did so.
    if (!image || image->Width() <= 0 || image->Height() <= 0 || mw < 2 || mh < 2)
        return kErrNone;
    const gCRect rcThumb = MappedWithMargin(pending, mw, mh, m_Image.Width(), m_Image.Height());
    const gCRect rcWidget = MappedWithMargin(pending, mw, mh, image->Width(), image->Height());
    // Cleared only after both rectangles have been taken from it.
    pending = gCRect{};
    if (IsEmptyArea(rcThumb) || IsEmptyArea(rcWidget))
        return kErrNone;
    // Without a redraw the picture's present pixels are copied as they are.
    if (fRedraw) {
        const CPaintCellMap* maskLayer = request.m_pMaskLayer ? &request.m_pMaskLayer->m_Cells : nullptr;
        if (const int rc = Update(rcThumb, cells, layerSize, request.m_pMask, maskLayer))
            return rc;
    }
    // Opened after Update has returned, because Update locks and unlocks the same picture itself.
    CImNav thumb(&m_Image, &rcThumb);
    CImNav shown(image, &rcWidget);
    if (!thumb.m_fLocked || !shown.m_fLocked)
        return kErrOutOfMemory;
    if (const int rc = CStretcher::StretchBlit(&shown, &thumb, 0))
        return rc;
    // The widget cannot be null here, as a null one gave a null image and returned above.
    request.m_pWidget->InvalidateArea(rcWidget, 1);
    return kErrNone;
}
