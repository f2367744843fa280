/*
 * Shows a 32-bit image as a widget and answers hit tests and alpha queries from the same pixels.
 * ReadRow is the common way to those pixels for RenderArea, GetAlpha and AlphaAt, so plain and
 * run-length images behave alike there. SizeChanged provides an image of the widget's size and has
 * MakeContents fill it. A record takes another path: SetFromResData gathers its chunks through
 * ParseResData and loads the image once they have all been read.
 */
#include "widgets/CImWidget.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLE.h"
#include "raster/gCImageList.h"
#include "base/gRound.h"
#include "widgets/CCoWidgetRecord.h"
#include "widgets/ImageRecord.h"
#include "widgets/CWidgetEffectBase.h"
#include "widgets/WidgetRects.h"

namespace {

// Reads the pixels of row y of an image, plain or in run-length form, from
// column x0 (both inside the image) into out.
void ReadRow(CImage& image, int32_t x0, int32_t y, int32_t n, CPixel* out)
{
    // The run-length reader is a cursor: StartRLE places it on (x0, y), m_pCur is the current
    // pixel and NextPixel moves on. If it cannot be placed, the row reads as transparent zeros
    // instead of leaving out unset.
    if (CRLE* rle = image.IsCompressed() ? image.RLE() : nullptr) {
        if (rle->StartRLE(x0, y) != kErrNone) {
            std::fill(out, out + n, CPixel(0));
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            out[i] = CPixel(*rle->m_pCur);
            rle->NextPixel();
        }
        return;
    }
    const gCRect r{x0, y, x0 + n, y + 1};
    const gCPoint origin = image.Origin();
    // The lock rectangle is in the image's own pixels, so the origin is set to zero while the
    // navigator is built. It is put back before the lock is tested, so the early return below
    // cannot leave a shifted image behind.
    image.SetOrigin(gCPoint{0, 0});
    CImNav nav(&image, &r);
    image.SetOrigin(origin);
    if (!nav.m_fLocked) {
        std::fill(out, out + n, CPixel(0));
        return;
    }
    std::copy(nav.Row(0), nav.Row(0) + n, out);
}

} // namespace

uint32_t CImWidget::TypeID() const
{
    return gFourCC("imwg");
}

CImWidget* CImWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CImWidget>(id, file, index, scale);
}

CImWidget* CImWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CImWidget>(name, file, index, scale);
}

int CImWidget::SizeChanged()
{
    const int32_t W = std::max(Width(), 0), H = std::max(Height(), 0);
    // The product is taken in 64 bits, since two large 32-bit sides could overflow before the
    // limit is compared.
    if (int64_t(W) * int64_t(H) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    if (m_pImage) {
        // A valid image that already has the right size is kept with its contents; MakeContents is
        // not run, so anything drawn into it survives.
        if (m_pImage->Width() == W && m_pImage->Height() == H && m_pImage->IsValid())
            return kErrNone;
        // Pooled images and list frames may be in use elsewhere, and resizing one in place would
        // change it for its other users.
        if (m_pImage->IsPooled() || IsListFrame(m_pImage)) {
            // A private image replaces the shared one or the frame.
            auto* own = new (std::nothrow) CImage;
            if (!own)
                return kErrOutOfMemory;
            m_pImage = own;
        }
        if (const int rc = m_pImage->SetSize(W, H))
            return rc;
    } else {
        m_pImage = new (std::nothrow) CImage(W, H);
        if (!m_pImage || !m_pImage->IsValid())
            return kErrOutOfMemory;
    }
    // An empty widget still gets its 0-sized image, but there is nothing to lock or fill, so
    // MakeContents is skipped.
    return W > 0 && H > 0 ? MakeContents() : kErrNone;
}

int CImWidget::MakeContents()
{
    if (!m_pImage)
        return kErrNone;
    CImNav nav(m_pImage);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // The alpha of the client colour is overridden: 0x00336699 fills the image with 0xFF336699.
    nav.Fill(CPixel(m_pxClientColour.m_nValue | 0xFF000000u));
    return kErrNone;
}

int CImWidget::LerpImage(CImage* first, CImage* second, float amount, int updateEffects, int redraw)
{
    // The clamp holds amounts outside 0..1 to the end weights; 0.2 gives 51.
    const uint32_t w = uint32_t(std::clamp(RoundToInt(amount * 255.0f), 0, 255));
    // When an image is missing, invalid or, for the target, compressed, the blend is skipped
    // without an error and a requested redraw still takes place.
    if (first && second && m_pImage && first->IsValid() && second->IsValid() && m_pImage->IsValid() &&
        !m_pImage->IsCompressed()) {
        const gCRect r{0, 0, std::min({first->Width(), second->Width(), m_pImage->Width()}),
                       std::min({first->Height(), second->Height(), m_pImage->Height()})};
        CImNav a(first, &r), b(second, &r), out(m_pImage, &r);
        if (!a.m_fLocked || !b.m_fLocked || !out.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < out.m_nHeight; ++y)
            for (int32_t x = 0; x < out.m_nWidth; ++x) {
                // The pixel is blended in a copy, so first and second stay unchanged unless one of
                // them is also the widget's image.
                CPixel p = a.Row(y)[x];
                p.AlphaMasked(w, b.Row(y)[x]);
                out.Row(y)[x] = p;
            }
        if (updateEffects)
            if (const int rc = UpdateAllEffects())
                return rc;
        InvalidateTotal(0);
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CImWidget::LerpImage(int first, int second, float amount, int updateEffects, int redraw)
{
    // An index past the end is not an error: the image stays as it is. Negative indexes pass this
    // test and are raised to frame 0 when the images are fetched.
    if (!m_pImageList || first >= m_pImageList->GetCount() || second >= m_pImageList->GetCount()) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    m_pImageList->m_nCurrentImage = first;
    m_pImageList->m_nCurrentImage = second;
    return LerpImage(m_pImageList->GetImage(std::max(first, 0)), m_pImageList->GetImage(std::max(second, 0)), amount,
                     updateEffects, redraw);
}

int CImWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    if (!m_pImage)
        return CCoWidget::RenderArea(rect, image, opacity);
    // Only the part of the area that the image covers is read.
    const gCRect inside = IntersectRects(rect, gCRect{0, 0, m_pImage->Width(), m_pImage->Height()});
    if (IsEmptyArea(inside))
        return kErrNone;
    CImNav nav(image, &inside);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // The start is taken from the area actually locked, not from inside, and taking off the
    // target's origin turns it into local coordinates, which are also image pixels.
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    const uint32_t op = std::min(opacity, 255u) + 1;
    std::unique_ptr<CPixel[]> row(new (std::nothrow) CPixel[size_t(std::max(nav.m_nWidth, 1))]);
    if (!row)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* p = nav.Row(y);
        ReadRow(*m_pImage, x0, y0 + y, nav.m_nWidth, row.get());
        // An opaque blit copies the pixels with their alpha and disregards any opacity other than
        // 0.
        if (OpaqueBlit()) {
            std::copy(row.get(), row.get() + nav.m_nWidth, p);
            continue;
        }
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const CPixel s = row[size_t(x)];
            // The top byte of e is alpha * op / 256. Alpha 128 at opacity 127 gives 128 * 128 *
            // 65536, so e >> 24 is 64. The largest product, 255 * 256 * 65536 = 0xFF000000, just
            // fits in 32 bits and is reached at full alpha and full opacity alone.
            const uint32_t e = s.Alpha() * op * 65536u;
            if (e <= 0xFFFFFFu)
                continue;
            if (e >= 0xFF000000u)
                p[x] = s;
            else
                CPixel::m_pBlend255Proc(p + x, int(e >> 24), s);
        }
    }
    return kErrNone;
}

// There is no check here: the caller must have made sure that m_pImage is set and the point lies
// inside it, as OpaquePixel does.
uint32_t CImWidget::AlphaAt(int32_t x, int32_t y) const
{
    CPixel p;
    ReadRow(*m_pImage, x, y, 1, &p);
    return p.Alpha();
}

int CImWidget::OpaquePixel(gCPoint& point)
{
    // A threshold of 0 makes each point a hit, even outside the image or without one, so this test
    // precedes the bounds check.
    if (OpaqueThreshold() == 0)
        return 1;
    if (!m_pImage || point.x < 0 || point.y < 0 || point.x >= m_pImage->Width() || point.y >= m_pImage->Height())
        return 0;
    return AlphaAt(point.x, point.y) >= OpaqueThreshold();
}

int CImWidget::OpaquePixelArea(gCPoint& point)
{
    const int32_t x = point.x, y = point.y, W = Width(), H = Height();
    const auto op = [this](int32_t px, int32_t py) {
        gCPoint p{px, py};
        return OpaquePixel(p) != 0;
    };
    // The first hit along (dx, dy) from the point, k from 1 below the limit.
    const auto hitAlong = [&](int32_t dx, int32_t dy, int32_t limit) {
        for (int32_t k = 1; k < limit; ++k)
            if (op(x + k * dx, y + k * dy))
                return true;
        return false;
    };
    if (op(x, y))
        return 1;
    // Both opposite directions must meet an opaque pixel, so a hole in a ring counts as part of
    // the shape, while a notch open to one side has to be closed along another line.
    if (hitAlong(1, 0, W - x) && hitAlong(-1, 0, x + 1))
        return 1;
    if (hitAlong(0, 1, H - y) && hitAlong(0, -1, y + 1))
        return 1;
    if (hitAlong(1, 1, std::min(W - x, H - y)) && hitAlong(-1, -1, std::min(x, y)))
        return 1;
    if (hitAlong(-1, 1, std::min(x, H - y)) && hitAlong(1, -1, std::min(W - x, y)))
        return 1;
    return 0;
}

int CImWidget::GetAlpha(CImage8* mask)
{
    if (!mask || !mask->IsValid() || mask->IsCompressed())
        return kErrNone;
    if (OpaqueBlit())
        return FillAlpha(mask, Width(), Height(), 255);
    if (!m_pImage || !m_pImage->IsValid())
        return CCoWidget::GetAlpha(mask);
    // Only the overlap of image and mask is written; mask pixels beyond it keep their values.
    const gCRect r{0, 0, std::min(m_pImage->Width(), mask->Width()), std::min(m_pImage->Height(), mask->Height())};
    if (IsEmptyArea(r))
        return CCoWidget::GetAlpha(mask);
    const gCPoint origin = mask->Origin();
    mask->SetOrigin(gCPoint{0, 0});
    CImNav8 nav(mask, &r);
    mask->SetOrigin(origin);
    std::unique_ptr<CPixel[]> row(new (std::nothrow) CPixel[size_t(r.right)]);
    if (!nav.m_fLocked || !row)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < r.bottom; ++y) {
        ReadRow(*m_pImage, 0, y, r.right, row.get());
        for (int32_t x = 0; x < r.right; ++x)
            nav.Row(y)[x] = uint8_t(row[size_t(x)].Alpha());
    }
    return kErrNone;
}

int CImWidget::EffectChanged(CWidgetEffectBase* effect, int redraw)
{
    if (!effect)
        return kErrNone;
    // The area is invalidated before and after the rebuild: this call covers the old extent, the
    // one after RebuildTotalAreaRect the new one. An error in between returns with the old
    // rectangle still in place.
    InvalidateTotal(0);
    if (m_pImage) {
        std::unique_ptr<CImage> expanded;
        CImage* image = m_pImage;
        // The effect is given an expanded copy in place of a compressed image. The copy is freed
        // at the end of this block, so its pointer is good for the duration of WidgetChanged only.
        if (m_pImage->IsCompressed()) {
            expanded.reset(new (std::nothrow) CImage(m_pImage));
            if (!expanded || !expanded->IsValid())
                return kErrOutOfMemory;
            image = expanded.get();
        }
        if (const int rc = effect->WidgetChanged(image))
            return rc;
    }
    RebuildTotalAreaRect();
    InvalidateTotal(redraw);
    return kErrNone;
}

int CImWidget::AdjustForScaleChange(float oldScale, int recalc)
{
    return ReloadAtScale(oldScale, recalc, SFrameReload{true, 1});
}

// --- The record ---

int CImWidget::SetFromResData(gCFile* file)
{
    static const ImageRecord::STexts kTexts = {u"ImWidget image load failed!", u"ImWidget assign image failed.",
                                               u"ImWidget image list load failed!", u"ImWidget assign image list failed.",
                                               u"ImWidget change image idx failed."};
    // The holder collects the whole record first, so the load does not depend on the order in
    // which the chunks arrive.
    CImWidgetDataHolder holder;
    if (const int rc = ReadRecord(file, holder, [this](int code, gCMemFile* stream, CImWidgetDataHolder* h) {
            return ParseResData(code, stream, h);
        }))
        return rc;
    return ImageRecord::Load<CImage, gCImageList>(*this, holder, file, kTexts);
}

int CImWidget::ParseResData(int code, gCMemFile* stream, CImWidgetDataHolder* holder)
{
    const int rc = ImageRecord::Parse(code, stream, holder, u"ImWidget ");
    // Image chunks are tried first and the base class sees just the codes that Parse does not
    // know; other results, errors included, go straight back to the reader.
    return rc == ImageRecord::kOtherChunk ? CCoWidget::ParseResData(code, stream, holder) : rc;
}
