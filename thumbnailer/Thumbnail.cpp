/*
 * Chains the preview search, decoding, fitting, drawing and encoding, stopping at the first
 * failure with that step's own result code.
 */
#include "Thumbnail.h"
#include "PreviewImage.h"

namespace thumb {

int MakeThumbnail(const CByteSource& file, int side, std::vector<uint8_t>& png) {
    uint32_t colour = kDefaultBackground;
    const SPicture bytes = GeneratePreviewBase(file, colour, kFitWidth);
    if (bytes.m_nSize == 0)
        return kThumbnailNoPreview;
    SImage picture;
    if (!DecodePng(bytes.m_pData.get(), bytes.m_nSize, picture))
        return kThumbnailBadPicture;
    int width = picture.m_nWidth;
    int height = picture.m_nHeight;
    FitInside(width, height, kFitWidth, kFitHeight);
    // Starts from the size already fitted: 1200 by 2000 became 480 by 800, and side 256 makes it
    // 153 by 256.
    FitInside(width, height, side, side);
    return EncodePng(DrawOver(picture, width, height, colour), png) ? kThumbnailDone : kThumbnailCannotWrite;
}

} // namespace thumb
