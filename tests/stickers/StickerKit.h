#pragma once
// Small stickers and sheets for the sticker tests.
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stickers/CStickerSheet.h"
#include <memory>

// Points compared whole in the sticker tests.
inline bool operator==(const gCPoint& a, const gCPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const gCRPoint& a, const gCRPoint& b) { return a.x == b.x && a.y == b.y; }

namespace stickerkit {

inline void InstallCodec() { gCImageCodec::Install(&gCImageIO::Codec()); }

// A w x h colour map of one pixel value, with (x, y) -> value(x, y) when given.
template <class F>
CImage* Colour(int32_t w, int32_t h, F value)
{
    auto* image = new CImage(w, h);
    CImNav nav(image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(value(x, y));
    return image;
}

inline CImage* Colour(int32_t w, int32_t h, uint32_t px)
{
    return Colour(w, h, [px](int32_t, int32_t) { return px; });
}

inline CImage8* Grey(int32_t w, int32_t h, uint8_t v)
{
    auto* image = new CImage8(w, h);
    CImNav8 nav(image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = v;
    return image;
}

inline uint32_t At(CImage& image, int32_t x, int32_t y)
{
    CImNav nav(&image);
    return nav.Row(y)[x].m_nValue;
}

// A sheet of one sticker per colour map, in a row, with its size and largest sticker set.
inline std::unique_ptr<CStickerSheet> Sheet(std::initializer_list<CImage*> maps)
{
    auto sheet = std::make_unique<CStickerSheet>();
    int index = 0;
    gCPoint largest{0, 0}, size{0, 0};
    for (CImage* map : maps) {
        largest = gCPoint{std::max(largest.x, map->Width()), std::max(largest.y, map->Height())};
        size = gCPoint{size.x + map->Width(), std::max(size.y, map->Height())};
        (void)sheet->SetImage(index, CSticker::kBaseColour, map);
        sheet->Sticker(index)->SetPosition(gCRPoint{(index + 0.5f) / float(maps.size()), 0.5f});
        ++index;
    }
    sheet->SetLargestSticker(largest);
    sheet->SetSize(size);
    return sheet;
}

} // namespace stickerkit
