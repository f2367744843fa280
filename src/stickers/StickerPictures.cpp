/*
 * Fits a sticker picture centred into a thumbnail and stretches its pixels there through locked
 * navigators.
 */
#include "stickers/StickerPictures.h"

#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"

gCRect FittedRect(const CImageBase& source, const CImageBase& dest)
{
    return gCRect::FitInside(gCRect{0, 0, source.Width(), source.Height()}, gCRect{0, 0, dest.Width(), dest.Height()});
}

int StretchInto(CImage& dest, const gCRect& target, CImage& source)
{
    // Nothing to draw counts as success.
    if (target.IsEmpty())
        return kErrNone;
    CImNav nav(&dest, &target);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    // Run-length data goes to the stretcher as the image itself; only a plain source is locked.
    if (source.IsCompressed())
        return CStretcher::StretchBlitCompressed(&nav, &source, 1);
    CImNav from(&source);
    return from.m_pData ? CStretcher::StretchBlit(&nav, &from, 1) : int(kErrOutOfMemory);
}
