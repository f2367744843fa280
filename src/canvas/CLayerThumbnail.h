#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "raster/CImage.h"

class CImage16;
class CPaintCellMap;
struct CPreviewUpdate;

// The small picture of a layer's paint that the layer list shows: the paint
// over a light checkerboard anchored at the picture's centre, sampled from
// the cells bilinearly when the picture is at most slightly smaller than the
// layer, else as alpha-weighted box averages in which every cell counts once.
class CLayerThumbnail {
public:
    // Below this layer-to-picture ratio in either axis, sampling is bilinear.
    static constexpr float kBoxThreshold = 1.125f;

    // 0 when the picture already has that size, else the sizing's code; the
    // picture is not drawn.
    int SetSize(int32_t width, int32_t height);
    CImage& Image() { return m_Image; }
    const CImage& Image() const { return m_Image; }

    // The picture, the cells and the layer (2 or more in either axis) all
    // have something to draw.
    bool CanDraw(const CPaintCellMap& cells, gCRPoint layerSize) const;

    // Redraws the rectangle of the picture (clipped to it) from the cells of
    // a layer of that size: 0 without drawing when the picture, the cells or
    // the layer (below 2 in either axis) have nothing to draw; 5 when the
    // picture cannot be locked. With a selection mask and a mask layer both
    // of the cells' size, the selected part shows the mask layer's paint;
    // otherwise they are ignored.
    int Update(const gCRect& rc, const CPaintCellMap& cells, gCRPoint layerSize, CImage16* mask = nullptr,
               const CPaintCellMap* maskLayer = nullptr);

    // Brings the request's widget up to date from the pending rectangle of
    // the layer (its cells and size), which ends empty: the pending part is
    // redrawn (the whole layer when the back changed; when nothing is
    // pending or the request forces it, the whole layer, redrawn only with
    // the request's redraw flag), then copied, with a pixel's margin, into
    // the widget's image. 0 when there is nothing to draw or copy; 5 when a
    // picture cannot be locked; else the redraw's or the copy's code.
    int UpdateWidget(const CPreviewUpdate& request, gCRect& pending, const CPaintCellMap& cells, gCRPoint layerSize);

    // The board's colour at a pixel of a picture of that size.
    static CPixel CheckerAt(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    CImage m_Image;
};
