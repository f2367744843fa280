#pragma once
#include <cstdint>
#include <memory>

class CImage;
class CImageBase;

// Pictures of the chat: a picture fitted into a box, keeping its shape and
// never enlarged, laid over opaque white.
class CCollabPicture {
public:
    static constexpr int32_t kAvatarSide = 60;
    // The picture scaled into the largest size that fits the box (its own
    // when it fits), over white; null when it cannot be made.
    static std::unique_ptr<CImage> Fitted(CImageBase& picture, int32_t width, int32_t height);
    // A kAvatarSide square of white with the fitted picture at its centre.
    static std::unique_ptr<CImage> Avatar(CImageBase& picture);
    // Fills the whole image with opaque white: 0 or kErrCreateObject.
    static int FillWhite(CImage& image);
};
