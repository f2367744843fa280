// Reading the selection: its extent above a coverage threshold and its
// coverage cut out as an 8-bit alpha map.
#include "tools/CSelectionUtils.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <memory>

// Scans the whole mask, where a high byte of 0 means fully selected, and returns the box with
// right and bottom exclusive. No canvas or no pixel data gives a zero rectangle; no mask in force
// or no pixel above the threshold gives all -1. Both have zero width, which
// CreateAlphaMapFromSelection takes as nothing to cut out.
gCRect CSelectionUtils::SelectionExtents(CCanvas* canvas, uint32_t threshold)
{
    if (!canvas)
        return gCRect{};
    const gCRect none{-1, -1, -1, -1};
    if (!canvas->m_fHasSelectionMask)
        return none;
    CImNav16 nav(canvas->MaskImage());
    if (!nav.m_pData)
        return gCRect{};
    // c > t, that is m < 255 - t; a threshold of 255 or more counts nothing.
    const int64_t below = 255 - int64_t(threshold);
    gCRect box{nav.m_nWidth, nav.m_nHeight, -1, -1};
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        const uint16_t* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            if (int64_t(row[x] >> 8) < below) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = y;
            }
    }
    if (box.right < 0)
        return none;
    // The scan kept inclusive maxima, so a lone pixel at (5, 7) becomes {5, 7, 6, 8}.
    return gCRect{box.left, box.top, box.right + 1, box.bottom + 1};
}

CImage8* CSelectionUtils::CreateAlphaMapFromSelection(CCanvas* canvas, int32_t border, gCPoint& origin)
{
    MergeStencilEdit();
    const gCRect extent = SelectionExtents(canvas, 0);
    const int64_t width = int64_t(extent.right) - extent.left, height = int64_t(extent.bottom) - extent.top;
    // A null canvas ends here too, since its extent is empty, so the MaskImage call below has a
    // canvas.
    if (width <= 0 || height <= 0 || extent.left < 0 || border < 0)
        return nullptr;
    CImNav16 nav(canvas->MaskImage(), &extent);
    if (!nav.m_pData)
        return nullptr;
    // 64-bit sums keep a huge border from overflowing before the side limit is checked.
    const int64_t outWidth = width + 2 * int64_t(border), outHeight = height + 2 * int64_t(border);
    if (outWidth > CImage8::kMaxSide || outHeight > CImage8::kMaxSide)
        return nullptr;
    auto image = std::make_unique<CImage8>(int32_t(outWidth), int32_t(outHeight));
    if (!image->IsValid())
        return nullptr;
    CImNav8 out(image.get());
    if (!out.m_pData)
        return nullptr;
    out.Fill(0);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        const uint16_t* row = nav.Row(y);
        uint8_t* to = out.Row(y + border) + border;
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            to[x] = uint8_t(255u - (row[x] >> 8));
    }
    // Set on success only, and negative when the border passes the canvas edge: left 3 with border
    // 5 gives -2. The caller owns the returned image.
    origin = gCPoint{extent.left - border, extent.top - border};
    return image.release();
}
