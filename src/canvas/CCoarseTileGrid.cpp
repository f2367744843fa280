/*
 * Reduces many rectangles to one bounding box per tile before they reach a region. Create sizes
 * the grid and must come first, since Add finds no tile in a grid of zero columns. Add clips each
 * rectangle to the tiles it meets and grows their boxes, and AddTo hands the boxes over without
 * clearing them.
 */
#include "canvas/CCoarseTileGrid.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "raster/CRegion.h"
#include "widgets/WidgetRects.h"

int CCoarseTileGrid::Create(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        return kErrBadParam;
    // The extra column and row take the remainder: width 600 gives 2 + 1 = 3 columns, and width 0
    // still gives one.
    const int32_t nColumns = (width >> kTileShift) + 1, nRows = (height >> kTileShift) + 1;
    if (!m_mbBoxes.Resize(uint64_t(nColumns) * uint64_t(nRows), 1))
        return kErrOutOfMemory;
    m_nColumns = nColumns;
    m_nRows = nRows;
    return kErrNone;
}

gCRect CCoarseTileGrid::TileRect(int32_t column, int32_t row) const
{
    const int32_t x = column << kTileShift, y = row << kTileShift;
    return gCRect{x, y, x + kTileSize, y + kTileSize};
}

void CCoarseTileGrid::Add(const gCRect& rc)
{
    if (IsEmptyArea(rc) || rc.right <= 0 || rc.bottom <= 0)
        return;
    // Right and bottom are exclusive, hence the - 1: a right edge of 256 stays in column 0. Edges
    // outside the grid are clamped to it.
    const int32_t c0 = std::max(rc.left, 0) >> kTileShift, c1 = std::min((rc.right - 1) >> kTileShift, m_nColumns - 1);
    const int32_t r0 = std::max(rc.top, 0) >> kTileShift, r1 = std::min((rc.bottom - 1) >> kTileShift, m_nRows - 1);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) {
            const gCRect part = IntersectRects(rc, TileRect(c, r));
            gCRect& box = m_mbBoxes.m_pData[int64_t(r) * m_nColumns + c];
            // The box is a bounding box, so it may also cover pixels between the parts that were
            // never added.
            box = IsEmptyArea(box) ? part : UniteRects(box, part);
        }
}

int CCoarseTileGrid::AddTo(CRegion& region) const
{
    // Decided once before the loop, because the first box appended would make a later test choose
    // the slow merge.
    const bool fFast = region.m_aRects.GetSize() == 0;
    for (uint64_t i = 0; i < m_mbBoxes.m_nCount; ++i) {
        const gCRect& box = m_mbBoxes.m_pData[i];
        if (IsEmptyArea(box))
            continue;
        if (const int rc = fFast ? region.AddRectFast(box) : region.AddRect(box))
            return rc;
    }
    return kErrNone;
}
