/*
 * Turns the pixels a plug-in offers as a preview into opaque 32-bit colours and draws them on the
 * main window's back buffer. Compose checks the map and the area, blends each pixel with its mask
 * and overlay, and lays it over a checkerboard; its result goes to Show, which clips it to the
 * buffer and presents that part. A shared flag records that something was drawn, so that Forget
 * asks for a repaint only when there is a preview to remove.
 */
#include "filters/CPSPreviewPixels.h"
#include "framework/CWindowBase.h"
#include "raster/CImage.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Wider than any preview a plug-in shows in a dialog.
constexpr int32_t kMaxSide = 1 << 14;

bool g_fShown = false;

const uint8_t* At(const void* base, int32_t rowBytes, int32_t colBytes, int32_t x, int32_t y)
{
    return static_cast<const uint8_t*>(base) + int64_t(y) * rowBytes + int64_t(x) * colBytes;
}

// c moved toward the overlay's colour o by weight w of 255.
int32_t Over(int32_t c, int32_t o, int32_t w)
{
    // Weight 0 keeps c and 255 gives o: 100 moved toward 200 by 128 becomes 150.
    return c + (o - c) * w / 255;
}

struct SPixel {
    int32_t r = 0, g = 0, b = 0, a = 255;
};

SPixel Read(const PSPixelMap& map, int32_t x, int32_t y)
{
    const int32_t width = map.bounds.right - map.bounds.left;
    // A map may leave its column step at 0; it then follows from the row: 300 bytes for 100 pixels
    // give 3.
    const int32_t colBytes = map.colBytes ? map.colBytes : (width > 0 ? map.rowBytes / width : 0);
    const int32_t planeBytes = map.planeBytes ? map.planeBytes : 1;
    const uint8_t* p = At(map.baseAddr, map.rowBytes, colBytes, x, y);
    SPixel px;
    if (map.imageMode == plugInModeGrayScale)
        px.r = px.g = px.b = p[0];
    else
        px = SPixel{p[0], p[planeBytes], p[2 * planeBytes], 255};
    if (const PSPixelMask* mask = map.masks; mask && mask->maskData) {
        const int32_t v = *At(mask->maskData, mask->rowBytes, mask->colBytes, x, y);
        // Description 4 reverses the mask: 0 becomes 255, opaque, and 255 becomes 0. Only the
        // first mask of the map is used.
        px.a = mask->maskDescription == 4 ? (256 - v) * 255 / 256 : v;
    }
    if (const PSPixelOverlay* overlay = map.version >= 2 ? map.pixelOverlays : nullptr; overlay && overlay->data) {
        const int32_t v = *At(overlay->data, overlay->rowBytes, overlay->colBytes, x, y);
        // Algorithm 1 lets high overlay values colour the pixel, the others low ones. At opacity
        // 255, a value of 255 gives weight 255 or 0.
        const int32_t w = overlay->overlayAlgorithm == 1 ? (v + 1) * overlay->opacity / 256
                                                         : (256 - v) * overlay->opacity / 256;
        px.r = Over(px.r, overlay->r, w);
        px.g = Over(px.g, overlay->g, w);
        px.b = Over(px.b, overlay->b, w);
    }
    return px;
}

uint32_t OverChecks(const SPixel& px, uint32_t column, uint32_t row)
{
    // Squares of 4 by 4 pixels alternate: (0, 0) is 0xE0, (4, 0) is 0xF0 and (4, 4) is 0xE0 again.
    const int32_t check = ((column ^ row) & 4) ? 0xF0 : 0xE0;
    const auto mix = [&](int32_t c) { return uint32_t(check + (c - check) * px.a / 255); };
    return 0xFF000000u | mix(px.r) << 16 | mix(px.g) << 8 | mix(px.b);
}

} // namespace

namespace pluginpreview {

bool Compose(const PSPixelMap& map, const VRect& source, int32_t row, int32_t column, std::vector<uint32_t>& out)
{
    const VRect& b = map.bounds;
    // Read does no bounds check of its own, so the area must lie wholly within the map and not be
    // empty.
    const bool inside = source.left >= b.left && source.top >= b.top && source.right <= b.right &&
                        source.bottom <= b.bottom && source.left < source.right && source.top < source.bottom;
    if (!map.baseAddr || !inside || (map.imageMode != plugInModeGrayScale && map.imageMode != plugInModeRGBColor))
        return false;
    const int32_t w = source.right - source.left, h = source.bottom - source.top;
    if (w > kMaxSide || h > kMaxSide)
        return false;
    out.resize(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out[size_t(y) * size_t(w) + size_t(x)] =
                OverChecks(Read(map, source.left - b.left + x, source.top - b.top + y), uint32_t(column) + uint32_t(x),
                           uint32_t(row) + uint32_t(y));
    return true;
}

// Expects w * h pixels in rows, as Compose leaves them.
void Show(const std::vector<uint32_t>& pixels, int32_t w, int32_t h, int32_t row, int32_t column)
{
    auto* backdrop = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->MainBackdrop() : nullptr;
    CImage* buffer = backdrop ? backdrop->BackBufferImage() : nullptr;
    void* first = nullptr;
    if (!buffer || !backdrop->Window() || buffer->Lock(first) || !first)
        return;
    // At column -10 with width 100, columns 0 to 89 are drawn, starting from source pixel 10.
    const int64_t left = std::max<int64_t>(column, 0), top = std::max<int64_t>(row, 0);
    const int64_t right = std::min<int64_t>(int64_t(column) + w, buffer->Width());
    const int64_t bottom = std::min<int64_t>(int64_t(row) + h, buffer->Height());
    if (left >= right || top >= bottom)
        return;
    for (int64_t y = top; y < bottom; ++y)
        std::memcpy(static_cast<uint8_t*>(first) + y * buffer->RowBytes() + left * 4,
                    &pixels[size_t(y - row) * size_t(w) + size_t(left - column)], size_t(right - left) * 4);
    g_fShown = true;
    backdrop->Window()->PresentBackBuffer(gCRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)});
}

void Forget()
{
    // Tests and clears the flag in one step, so a second call does nothing until Show has drawn
    // again.
    if (!std::exchange(g_fShown, false))
        return;
    if (auto* backdrop = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->MainBackdrop() : nullptr)
        backdrop->InvalidateClient(1);
}

} // namespace pluginpreview
