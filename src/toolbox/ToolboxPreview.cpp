/*
 * Scales an image into a new one whose size comes from FitInside, and gives null when any step
 * fails.
 */
#include "toolbox/ToolboxPreview.h"
#include "base/gCGeometry.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include <new>

std::unique_ptr<CImage> FittedPreview(const CImage& image, int32_t side)
{
    if (image.Width() <= 0 || image.Height() <= 0 || side <= 0)
        return nullptr;
    const gCRect fitted = gCRect::FitInside(gCRect{0, 0, image.Width(), image.Height()}, gCRect{0, 0, side, side});
    const int32_t w = fitted.right - fitted.left, h = fitted.bottom - fitted.top;
    if (w <= 0 || h <= 0)
        return nullptr;
    auto preview = std::unique_ptr<CImage>(new (std::nothrow) CImage(w, h));
    // The constructor returns no code, so the width is compared to tell whether the image was
    // really made.
    if (!preview || preview->Width() != w ||
        CStretcher::StretchBlit(preview.get(), const_cast<CImage*>(&image), 1) != 0)
        return nullptr;
    return preview;
}
