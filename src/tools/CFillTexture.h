#pragma once
#include <cstdint>
#include <memory>

#include "raster/CGaussianPyramid.h"
#include "raster/CImage.h"

class gCStream;

// A fill texture as the fill reads it: a 32-bit image and its Gaussian
// pyramid, the prefiltered copies that minified fills sample. Read-only
// once set, so the fill's bands may sample it on several threads at once.
class CFillTexture {
public:
    CFillTexture() = default;
    CFillTexture(const CFillTexture&) = delete;
    CFillTexture& operator=(const CFillTexture&) = delete;

    // Takes the image and builds its pyramid: 0, kErrBadParam for a missing
    // or empty image (the texture is then left as it was), or the pyramid's
    // error (the texture is then empty).
    int SetImage(std::unique_ptr<CImage> pImage);

    // Loads the image file at the stream's position (PNG, JPEG, TIFF, GIF,
    // BMP, a painting's preview), refused before decoding above the image
    // reader's size limits: 0; kErrBadParam for data that is not a
    // readable image or of a refused size; or the reader's or SetImage's
    // error. On failure the texture is left as it was.
    int SetImageFile(gCStream& stream);

    // The texture as a payload: its image as a PNG file; nothing without one.
    int Save(gCStream& stream) const;
    // Reads a payload of length bytes at the stream's position and leaves
    // the position after it: 0 (an empty payload changes nothing);
    // kErrInvalidFile for a payload that runs past the stream or is not an
    // image; or kErrOutOfMemory.
    int Load(gCStream& stream, int64_t nLength);

    // Null until an image is set.
    const CImage* Image() const { return m_pImage.get(); }
    int32_t Width() const { return m_pImage ? m_pImage->Width() : 0; }
    int32_t Height() const { return m_pImage ? m_pImage->Height() : 0; }
    const CGaussianPyramid& Pyramid() const { return m_Pyramid; }

private:
    std::unique_ptr<CImage> m_pImage;
    CGaussianPyramid m_Pyramid;
};
