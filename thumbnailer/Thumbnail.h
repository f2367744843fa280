#pragma once
#include "PaintingPreview.h"
#include <cstdint>
#include <vector>

namespace thumb {

enum EThumbnailResult : int {
    kThumbnailDone = 0,
    // The file is no painting file, or holds no usable preview.
    kThumbnailNoPreview = 1,
    // The preview is no PNG that can be decoded, or too large.
    kThumbnailBadPicture = 2,
    kThumbnailCannotWrite = 3,
};

// The thumbnail of a painting file as a PNG: the preview fitted inside 600
// by 800 pixels over the painting's background colour, then inside side by
// side pixels, never enlarged.
int MakeThumbnail(const CByteSource& file, int side, std::vector<uint8_t>& png);

} // namespace thumb
