// Custom picker images: a picture read from a file or handed over becomes
// the main curve, flattened onto white, and is picked from directly.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "ui/CPV3PodColourPicker.h"
#include "widgets/CImWidget.h"
#include <memory>
#include <new>

namespace {

// A picture pixel flattened onto white: transparent is white, opaque keeps
// its colour, a partly transparent white stays white, anything else is
// mixed toward white by its alpha (scaled to 0..256).
uint32_t OnWhite(uint32_t pixel)
{
    // The result has a zero top byte; the caller adds the alpha it wants to keep.
    const uint32_t alpha = pixel >> 24, colour = pixel & 0xFFFFFFu;
    if (alpha == 0 || colour == 0xFFFFFFu)
        return 0xFFFFFFu;
    if (alpha == 255)
        return colour;
    // The multiply and shift stretch alpha by about 256 / 254, and the largest product, for alpha
    // 254, still fits in 32 bits. Alpha 128 gives 129, so black comes out as 255 - ((255 * 129 +
    // 127) >> 8) = 127.
    const uint32_t f = (alpha * 4227199u) >> 22;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const uint32_t c = (colour >> shift) & 0xFF;
        out |= (c == 255 ? 255u : 255u - (((255u - c) * f + 127u) >> 8)) << shift;
    }
    return out;
}

} // namespace

int CPV3PodColourPicker::LoadCustomPicker(gCStream* stream)
{
    if (!stream)
        return kErrBadParam;
    stream->Rewind();
    CImage picture;
    gCImageIO::CParamsForReadImage params;
    if (gCImageIO::ReadImage(*stream, picture, &params) != kErrNone) {
        ReportError(kErrCreateObject, AppString(kStrNotAnImage));
        return kErrNone;
    }
    // A failed resize is reported inside ActivateCustomPicker, which then answers kErrNone, so the
    // user does not get a second message here.
    if (ActivateCustomPicker(&picture, 1) != kErrNone)
        ReportError(kErrCreateObject, AppString(kStrCannotActivate));
    return kErrNone;
}

int CPV3PodColourPicker::ActivateCustomPicker(CImage* image, int redraw)
{
    CImage* curve = m_pMainCurve ? m_pMainCurve->Image() : nullptr;
    if (!image || !image->IsValid() || !curve)
        return kErrCreateObject;
    std::unique_ptr<CImage> stretched;
    // The copy loop below uses one width and height for both images, so they must match. The
    // stretched copy lives until the method returns.
    if (image->Width() != curve->Width() || image->Height() != curve->Height()) {
        stretched.reset(new (std::nothrow) CImage(curve->Width(), curve->Height()));
        if (!stretched || !stretched->IsValid() || CStretcher::StretchBlit(stretched.get(), image, 1) != kErrNone) {
            ReportError(kErrCreateObject, AppString(kStrCannotResize));
            return kErrNone;
        }
        image = stretched.get();
    }
    // This has to come before the pixels are copied and the flag is set: it redraws the main
    // curve, clears m_fCustomPicker and puts the curves back in place of a diamond.
    SetPickerType(2, 0);
    // When no stretching was needed, this unpacks the caller's own image in place.
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return kErrCreateObject;
    if (curve->IsCompressed() && curve->Decompress() != kErrNone)
        return kErrCreateObject;
    CImNav from(image), to(curve);
    if (!from.m_fLocked || !to.m_fLocked)
        return kErrCreateObject;
    for (int32_t y = 0; y < to.m_nHeight; ++y) {
        const CPixel* in = from.Row(y);
        CPixel* out = to.Row(y);
        for (int32_t x = 0; x < to.m_nWidth; ++x)
            out[x] = CPixel((out[x].m_nValue & 0xFF000000u) | OnWhite(in[x].m_nValue));
    }
    to.Unlock();
    if (m_pMainIndicator)
        m_pMainIndicator->SetVisibility(0, 0);
    // The flag is raised before the arc is drawn, because Mode() then answers 1, the lightness
    // arc.
    m_fCustomPicker = 1;
    RenderOuterArc(1);
    m_pMainCurve->AlphaChanged(0);
    m_pMainCurve->InvalidateClient(redraw);
    return kErrNone;
}
