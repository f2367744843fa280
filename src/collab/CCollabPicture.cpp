/*
 * Scales pictures for the chat and lays them over white in images of their own, leaving the
 * source's pixels alone. Avatar builds on Fitted and centres its result on a white square; any
 * step that fails gives null.
 */
#include "collab/CCollabPicture.h"
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CPixelMix.h"
#include "raster/CStretcher.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

} // namespace

int CCollabPicture::FillWhite(CImage& image)
{
    CImNav nav(&image);
    // Pixels can be reached only while the image is locked, so a failed lock ends the fill before
    // the first row.
    if (!nav.m_fLocked)
        return kErrCreateObject;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            row[x] = CPixel(kWhite);
    }
    return kErrNone;
}

std::unique_ptr<CImage> CCollabPicture::Fitted(CImageBase& picture, int32_t width, int32_t height)
{
    if (picture.Width() < 1 || picture.Height() < 1 || width < 1 || height < 1)
        return nullptr;
    const gCRect fitted =
        gCRect::FitInside(gCRect{0, 0, picture.Width(), picture.Height()}, gCRect{0, 0, width, height});
    const int32_t w = fitted.right - fitted.left, h = fitted.bottom - fitted.top;
    auto scaled = std::make_unique<CImage>();
    auto result = std::make_unique<CImage>();
    // A very thin picture may shrink to a side below 1, for which no image is made.
    if (w < 1 || h < 1 || scaled->Create(w, h) != kErrNone || result->Create(w, h) != kErrNone)
        return nullptr;
    if (CStretcher::StretchBlit(scaled.get(), &picture, 1) != kErrNone)
        return nullptr;
    CImNav top(scaled.get()), out(result.get());
    // Mixing over white takes the transparency out, so the result looks the same on any
    // background.
    if (!top.m_fLocked || !out.m_fLocked || CPixelMix::Normal(&out, &top, CPixel(kWhite)) != kErrNone)
        return nullptr;
    return result;
}

std::unique_ptr<CImage> CCollabPicture::Avatar(CImageBase& picture)
{
    std::unique_ptr<CImage> fitted = Fitted(picture, kAvatarSide, kAvatarSide);
    auto avatar = std::make_unique<CImage>();
    if (!fitted || avatar->Create(kAvatarSide, kAvatarSide) != kErrNone || FillWhite(*avatar) != kErrNone)
        return nullptr;
    // Splits the spare room evenly: a picture of 120 by 60 is fitted to 60 by 30 and lands at left
    // 0, top 15.
    const int32_t left = (kAvatarSide - fitted->Width()) / 2, top = (kAvatarSide - fitted->Height()) / 2;
    const gCRect place{left, top, left + fitted->Width(), top + fitted->Height()};
    // Limited to the centred rectangle, so the margins keep the white filled in before.
    CImNav to(avatar.get(), &place), from(fitted.get());
    if (!to.m_fLocked || !from.m_fLocked || CPixelMix::Normal(&to, &from, CPixel(kWhite)) != kErrNone)
        return nullptr;
    return avatar;
}
