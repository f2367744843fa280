#include "canvas/CLayerThumbnail.h"

#include <cmath>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CLayerBase.h"
#include "canvas/CLayerThumbnailSampling.h"
#include "canvas/CThumbnailRow.h"
#include "cells/CPaintCellMap.h"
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

int CLayerThumbnail::Update(const gCRect& rcArea, const CPaintCellMap& cells, gCRPoint layerSize)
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
    const int32_t n = rc.right - rc.left;
    std::vector<CPixel> row(static_cast<size_t>(n)), board(static_cast<size_t>(n));
    auto* pixels = static_cast<CPixel*>(p);
    for (int32_t y = rc.top; y < rc.bottom; ++y) {
        if (fBilinear)
            ThumbnailSampling::BilinearRow(source, sx, sy, rc.left, rc.right, y, row.data());
        else
            ThumbnailSampling::BoxRow(source, sx, sy, origin, rc, y, row.data());
        for (int32_t x = rc.left; x < rc.right; ++x)
            board[size_t(x - rc.left)] = CheckerAt(x, y, tw, th);
        ThumbnailOverCheckerRow(row.data(), board.data(), pixels + int64_t(y) * m_Image.RowPixels() + rc.left, n);
    }
    m_Image.Unlock();
    return kErrNone;
}
