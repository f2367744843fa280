#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "base/gCGeometry.h"

class CPaintCellMap;

// Reads a cell map's colour words for the thumbnail: 0 outside the map or in
// a tile that does not exist.
class CThumbnailCellSource {
public:
    explicit CThumbnailCellSource(const CPaintCellMap& cells);
    uint32_t ColourAt(int32_t x, int32_t y) const;
    // Whether a position inside the map lies in an existing tile.
    bool Exists(int32_t x, int32_t y) const;
    const gCRect& Bounds() const { return m_rcBounds; }

private:
    const CPaintCellMap& m_Cells;
    gCRect m_rcBounds;
};

// The selection shown in a thumbnail: where the mask selects, the mask
// layer's paint takes the place of the layer's. Both are the layer's size.
class CThumbnailMask {
public:
    CThumbnailMask(const uint16_t* pixels, int32_t rowPixels, const CPaintCellMap& maskLayer);
    // The coverage 0..255 of the mask value at a position, 0 outside.
    uint32_t CoverageAt(int32_t x, int32_t y) const;
    // The pixel changed by the coverage m toward the mask layer's paint q.
    static CPixel Apply(CPixel px, CPixel q, uint32_t m);
    const CThumbnailCellSource& Layer() const { return m_Layer; }

private:
    const uint16_t* m_pPixels;
    int32_t m_nRowPixels;
    CThumbnailCellSource m_Layer;
};

// The two ways a thumbnail row is sampled (with a mask, or null). sx and sy are the layer's size
// over the picture's; the rows are written before going over the checker.
namespace ThumbnailSampling {
// Thumbnail pixels x0..x1 - 1 of row y, bilinearly from 16.16 positions.
void BilinearRow(const CThumbnailCellSource& cells, const CThumbnailMask* mask, float sx, float sy, int32_t x0,
                 int32_t x1, int32_t y, CPixel* pOut);
// Thumbnail pixels x0..x1 - 1 of row y of the rectangle whose top-left is
// (left, top): alpha-weighted averages of the covered cells; a pixel with
// nothing to show gets alpha 0.
void BoxRow(const CThumbnailCellSource& cells, const CThumbnailMask* mask, float sx, float sy, gCPoint origin,
            const gCRect& rc, int32_t y, CPixel* pOut);
} // namespace ThumbnailSampling
