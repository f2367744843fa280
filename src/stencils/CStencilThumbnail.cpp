/*
 * Draws a stencil as a small 8-bit coverage picture. The shape is first measured at zoom 1 around
 * the origin, and that extent is fitted into the room to get the picture's size. It is then
 * rasterized at the matching zoom around the picture's centre, each row being copied in through a
 * sink. A circle needs no rasterizer and is drawn directly as a disc.
 */
#include "stencils/CStencilThumbnail.h"
#include "base/ErrorCodes.h"
#include "collections/CImageTilePane.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilRaster.h"
#include <algorithm>
#include <cstring>

namespace {

// A disc filling the picture.
void DrawDisc(CImNav8& nav, gCPoint size)
{
    const float r = float(size.x) / 2;
    for (int32_t y = 0; y < size.y; ++y) {
        uint8_t* row = nav.Row(y);
        for (int32_t x = 0; x < size.x; ++x) {
            // Pixels are judged by their centres: in a picture 4 wide, r is 2 and the corner's
            // 1.5² + 1.5² = 4.5 exceeds 4, so it stays 0.
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            row[x] = dx * dx + dy * dy <= r * r ? 255 : 0;
        }
    }
}

} // namespace

std::unique_ptr<CImage8> CStencilThumbnail::Draw(const CFrisketWidget& stencil, gCPoint room)
{
    const bool image = stencil.Type() == CFrisketWidget::kKindImage;
    const bool ruler = stencil.Type() == CFrisketWidget::kKindRuler;
    if ((image && stencil.LevelCount() < 2) || (!image && !ruler && stencil.Type() != CFrisketWidget::kKindCircle))
        return nullptr;
    // The shape's extent at one grid pixel per canvas pixel, turned as it lies.
    const gCRect bounds = image   ? CStencilRaster::ImageBounds(stencil.ImageIn({0, 0}, 1.0f, 0.0f))
                          : ruler ? CStencilRaster::BarBounds(stencil.BarIn({0, 0}, 1.0f, 0.0f))
                                  : gCRect{0, 0, room.y, room.y};
    const gCPoint whole{bounds.right - bounds.left, bounds.bottom - bounds.top};
    const gCPoint size = CImageTilePane::PreviewSize(whole, room);
    if (size.x < 1 || size.y < 1)
        return nullptr;
    auto picture = std::make_unique<CImage8>(size.x, size.y);
    CImNav8 nav(picture.get());
    if (!picture->IsValid() || !nav.m_pData)
        return nullptr;
    // Cleared first because the bar rasterizer sends no rows for lines the bar misses.
    for (int32_t y = 0; y < size.y; ++y)
        std::memset(nav.Row(y), 0, size_t(size.x));
    if (!image && !ruler) {
        DrawDisc(nav, size);
        return picture;
    }
    // The smaller ratio keeps the whole shape inside on both axes: 200 by 100 into 50 by 24 gives
    // 0.24, not 0.25.
    const float zoom = std::min(float(size.x) / float(whole.x), float(size.y) / float(whole.y));
    const gCRPoint centre{float(size.x) / 2, float(size.y) / 2};
    // Starting at 0, 0 with the picture's own size lets the sink use y as the picture's row and
    // copy exactly size.x bytes.
    const gCRect rect{0, 0, size.x, size.y};
    const auto sink = [&nav, &size](int32_t y, const uint8_t* coverage) {
        std::memcpy(nav.Row(y), coverage, size_t(size.x));
    };
    const int rc = image ? CStencilRaster::Image(stencil.ImageIn(centre, zoom, 0.0f), rect, sink)
                         : CStencilRaster::Bar(stencil.BarIn(centre, zoom, 0.0f), rect, sink);
    return rc == kErrNone ? std::move(picture) : nullptr;
}
