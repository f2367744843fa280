#include "canvas/CLayerThumbnail.h"

#include <cmath>
#include <optional>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CLayerBase.h"
#include "canvas/CLayerThumbnailSampling.h"
#include "canvas/CThumbnailRow.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImage16.h"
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
        m_pImage = mask;
        if (p)
            m_Mask.emplace(static_cast<const uint16_t*>(p), mask->RowPixels(), *maskLayer);
    }
    ~CMaskLock()
    {
        if (m_pImage)
            m_pImage->Unlock();
    }
    CMaskLock(const CMaskLock&) = delete;
    CMaskLock& operator=(const CMaskLock&) = delete;
    const CThumbnailMask* Mask() const { return m_Mask ? &*m_Mask : nullptr; }

private:
    CImage16* m_pImage = nullptr;
    std::optional<CThumbnailMask> m_Mask;
};

} // namespace

int CLayerThumbnail::Update(const gCRect& rcArea, const CPaintCellMap& cells, gCRPoint layerSize, CImage16* mask,
                            const CPaintCellMap* maskLayer)
{
    const int32_t tw = m_Image.Width(), th = m_Image.Height();
    const gCRect& map = cells.Bounds();
    if (tw <= 0 || th <= 0 || IsEmptyArea(map) || !(layerSize.x >= 2) || !(layerSize.y >= 2))
        return kErrNone;
    const gCRect rc = IntersectRects(rcArea, gCRect{0, 0, tw, th});
    if (IsEmptyArea(rc))
        return kErrNone;
    void* p = nullptr;
    if (m_Image.Lock(p) != kErrNone || !p)
        return kErrOutOfMemory;
    const float sx = layerSize.x / float(tw), sy = layerSize.y / float(th);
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
        for (int32_t x = rc.left; x < rc.right; ++x)
            board[size_t(x - rc.left)] = CheckerAt(x, y, tw, th);
        ThumbnailOverCheckerRow(row.data(), board.data(), pixels + int64_t(y) * m_Image.RowPixels() + rc.left, n);
    }
    m_Image.Unlock();
    return kErrNone;
}
