/*
 * Paints the client colour through an 8-bit coverage mask. ReadRow delivers mask rows from plain
 * or run-length storage to drawing, hit testing, alpha export and effects. RenderArea combines
 * coverage with the colour's alpha and the opacity, whereas OpaquePixel, GetAlpha and
 * EffectChanged work on the mask values alone. SizeChanged keeps a mask of the widget's size,
 * filled by MakeContents, and a record is gathered in a holder before its mask is loaded.
 */
#include "widgets/CMaskWidget.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CLayerMix.h"
#include "raster/CRLE8.h"
#include "raster/gCImageList.h"
#include "base/gRound.h"
#include "widgets/CCoWidgetRecord.h"
#include "widgets/ImageRecord.h"
#include "widgets/CWidgetEffectBase.h"
#include "widgets/WidgetRects.h"


uint32_t CMaskWidget::TypeID() const
{
    return gFourCC("mkwg");
}

CMaskWidget* CMaskWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CMaskWidget>(id, file, index, scale);
}

CMaskWidget* CMaskWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CMaskWidget>(name, file, index, scale);
}

int CMaskWidget::SizeChanged()
{
    const int32_t W = Width(), H = Height();
    // An empty size returns early and leaves the present mask, if there is one, at its old size.
    if (W <= 0 || H <= 0)
        return kErrNone;
    if (int64_t(W) * int64_t(H) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    if (m_pImage) {
        if (m_pImage->Width() == W && m_pImage->Height() == H)
            return kErrNone;
        // A mask from the pool or the image list is exchanged for a new one, because SetSize would
        // alter it for whoever else uses it.
        if (m_pImage->IsPooled() || IsListFrame(m_pImage)) {
            m_pImage = new (std::nothrow) CImage8;
            if (!m_pImage)
                return kErrOutOfMemory;
        }
        if (const int rc = m_pImage->SetSize(W, H))
            return rc;
    } else {
        m_pImage = new (std::nothrow) CImage8(W, H);
        if (!m_pImage || !m_pImage->IsValid())
            return kErrOutOfMemory;
    }
    return MakeContents();
}

int CMaskWidget::MakeContents()
{
    if (!m_pImage)
        return kErrNone;
    CImNav8 nav(m_pImage);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // The fill value is the alpha byte of the client colour, so a colour of 0x80336699 gives a
    // uniform mask of 128.
    nav.Fill(uint8_t(m_pxClientColour.Alpha()));
    return kErrNone;
}

int CMaskWidget::SetImageByID(int id, int resize, int redraw)
{
    if (!m_pImageList)
        return kErrBadParam;
    return SetImage(m_pImageList->IndexFromImageID(id), resize, redraw);
}

int CMaskWidget::ImageIndex() const
{
    // The current frame is kept by the list itself, so a change made through the list shows up
    // here at once.
    return m_pImageList ? m_pImageList->m_nCurrentImage : 0;
}

// m_pImage must be set and the span must lie inside it. Although const, the method moves the
// run-length cursor or briefly changes the origin of the mask, so two reads of one mask must not
// overlap.
void CMaskWidget::ReadRow(int32_t x0, int32_t y, int32_t n, uint8_t* out) const
{
    if (CRLE8* rle = m_pImage->IsCompressed() ? m_pImage->RLE() : nullptr) {
        // A row that cannot be opened reads as zero coverage, so it draws nothing and out is still
        // fully set.
        if (rle->StartRLE(x0, y) != kErrNone) {
            std::fill(out, out + n, uint8_t(0));
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            out[i] = *rle->m_pCur;
            rle->NextPixel();
        }
        return;
    }
    const gCRect r{x0, y, x0 + n, y + 1};
    const gCPoint origin = m_pImage->Origin();
    m_pImage->SetOrigin(gCPoint{0, 0});
    CImNav8 nav(m_pImage, &r);
    m_pImage->SetOrigin(origin);
    if (!nav.m_fLocked) {
        std::fill(out, out + n, uint8_t(0));
        return;
    }
    std::copy(nav.Row(0), nav.Row(0) + n, out);
}

int CMaskWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    if (OpaqueBlit() || !m_pImage)
        return CCoWidget::RenderArea(rect, image, opacity);
    // Only the part of the area that the mask covers is read.
    const gCRect inside = IntersectRects(rect, gCRect{0, 0, m_pImage->Width(), m_pImage->Height()});
    if (IsEmptyArea(inside))
        return kErrNone;
    CImNav nav(image, &inside);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    const uint32_t C = m_pxClientColour.m_nValue, rgb = C & 0xFFFFFF, op = std::min(opacity, 255u) + 1;
    // Blend mode 0 leaves mix null, and the plain blend below is used then, as it is if
    // GetMixFunction returns null.
    const CLayerMix::MixProc mix = m_nBlendMode ? CLayerMix::GetMixFunction(m_nBlendMode) : nullptr;
    std::vector<uint8_t> values(size_t(nav.m_nWidth));
    for (int32_t r = 0; r < nav.m_nHeight; ++r) {
        ReadRow(x0, y0 + r, nav.m_nWidth, values.data());
        CPixel* p = nav.Row(r);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            // C >> 8 has the colour's alpha in its top byte, so the product with at most 256 fits
            // in 32 bits. Coverage 255 yields the colour's full alpha, 127 with alpha 255 yields
            // 127, and 0 yields 0.
            const uint32_t a1 = ((uint32_t(values[size_t(x)]) + 1) * (C >> 8)) >> 24;
            // The opacity is applied to a1 in a second step: a1 = 127 at opacity 127 gives (127 *
            // 128) >> 8 = 63. A reaches 255 just when a1 is 255 and the opacity is full.
            const uint32_t A = (a1 * op) >> 8;
            if (A == 0)
                continue;
            // A mix function receives the final A as the alpha of its first argument. The plain
            // blend takes A as a separate weight, and its colour carries a1, without the opacity.
            if (mix)
                p[x] = mix(CPixel((A << 24) | rgb), p[x]);
            else if (A == 255)
                p[x] = CPixel((a1 << 24) | rgb);
            else
                CPixel::m_pBlend255Proc(p + x, int(A), CPixel((a1 << 24) | rgb));
        }
    }
    return kErrNone;
}

int CMaskWidget::OpaquePixel(gCPoint& point)
{
    if (OpaqueThreshold() == 0)
        return 1;
    if (!m_pImage || point.x < 0 || point.y < 0 || point.x >= m_pImage->Width() || point.y >= m_pImage->Height())
        return 0;
    uint8_t v = 0;
    ReadRow(point.x, point.y, 1, &v);
    // The threshold is compared with the bare coverage, so a faint client colour does not make the
    // widget harder to hit.
    return v >= OpaqueThreshold();
}

int CMaskWidget::GetAlpha(CImage8* mask)
{
    if (!mask || !mask->IsValid() || mask->IsCompressed())
        return kErrNone;
    if (OpaqueBlit())
        return FillAlpha(mask, Width(), Height(), 255);
    if (!m_pImage || !m_pImage->IsValid())
        return CCoWidget::GetAlpha(mask);
    const gCRect r{0, 0, std::min(m_pImage->Width(), mask->Width()), std::min(m_pImage->Height(), mask->Height())};
    if (IsEmptyArea(r))
        return CCoWidget::GetAlpha(mask);
    const gCPoint origin = mask->Origin();
    mask->SetOrigin(gCPoint{0, 0});
    CImNav8 nav(mask, &r);
    mask->SetOrigin(origin);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // Both sides hold 8-bit values, so the rows are read straight into the locked mask without a
    // buffer. The client colour's alpha is not applied.
    for (int32_t y = 0; y < r.bottom; ++y)
        ReadRow(0, y, r.right, nav.Row(y));
    return kErrNone;
}

int CMaskWidget::EffectChanged(CWidgetEffectBase* effect, int redraw)
{
    if (!effect)
        return kErrNone;
    // This covers the extent from before the change; the call after the rebuild covers the new
    // one.
    InvalidateTotal(0);
    if (m_pImage) {
        const int32_t w = m_pImage->Width(), h = m_pImage->Height();
        // The effect works on a 32-bit image, so a temporary one is built with the coverage as
        // alpha: 0x80 under the client colour 0xFF336699 becomes 0x80336699. It is destroyed on
        // leaving the block, so it can be used during WidgetChanged only.
        CImage shape(w, h);
        CImNav nav(&shape);
        if (!shape.IsValid() || !nav.m_fLocked)
            return kErrOutOfMemory;
        std::vector<uint8_t> values(static_cast<size_t>(w));
        const uint32_t rgb = m_pxClientColour.m_nValue & 0xFFFFFF;
        for (int32_t y = 0; y < h; ++y) {
            ReadRow(0, y, w, values.data());
            for (int32_t x = 0; x < w; ++x)
                nav.Row(y)[x] = CPixel((uint32_t(values[size_t(x)]) << 24) | rgb);
        }
        // The lock is given up before the effect receives the image, since nav would otherwise
        // hold it until the block ends.
        nav.Unlock();
        if (const int rc = effect->WidgetChanged(&shape))
            return rc;
    }
    RebuildTotalAreaRect();
    InvalidateTotal(redraw);
    return kErrNone;
}

int CMaskWidget::AdjustForScaleChange(float oldScale, int recalc)
{
    return ReloadAtScale(oldScale, recalc, SFrameReload{false, 0});
}

// --- The record ---

int CMaskWidget::SetFromResData(gCFile* file)
{
    static const ImageRecord::STexts kTexts = {u"MaskWidget image load failed!", u"MaskWidget assign image failed.",
                                               u"MaskWidget image list load failed!", u"MaskWidget assign image list failed.",
                                               u"MaskWidget change image idx failed."};
    CMaskWidgetDataHolder holder;
    // Each chunk goes through ParseResData into the holder; if reading fails, the error is
    // returned and Load is not reached.
    if (const int rc = ReadRecord(file, holder, [this](int code, gCMemFile* stream, CMaskWidgetDataHolder* h) {
            return ParseResData(code, stream, h);
        }))
        return rc;
    return ImageRecord::Load<CImage8, gCImageList8>(*this, holder, file, kTexts);
}

int CMaskWidget::ParseResData(int code, gCMemFile* stream, CMaskWidgetDataHolder* holder)
{
    const int rc = ImageRecord::Parse(code, stream, holder, u"MaskWidget ");
    // A code that the image parser does not claim is offered to the base class with the same
    // holder, which therefore has to suit both parsers.
    return rc == ImageRecord::kOtherChunk ? CCoWidget::ParseResData(code, stream, holder) : rc;
}
