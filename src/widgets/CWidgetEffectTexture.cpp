/*
 * Fills a widget's area with a tint or a repeated texture, limited to the widget's shape.
 * WidgetChanged prepares the shape: no matte for a plain rectangle, otherwise a copy of the
 * image's alpha in m_pMatte. RenderEffect then builds each row pixel by pixel through Source,
 * which combines texture, tint, matte and opacity, and mixes the finished row into the target with
 * the blend mode.
 */
#include <algorithm>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/EffectMix.h"

CWidgetEffectTexture::CWidgetEffectTexture() = default;

CWidgetEffectTexture::~CWidgetEffectTexture()
{
    ReleaseTexture();
}

uint32_t CWidgetEffectTexture::TypeID() const
{
    return gFourCC("txtr");
}

void CWidgetEffectTexture::ReleaseTexture()
{
    // Pooled images belong to their pool and are only let go; any other texture is owned by this
    // effect and deleted.
    if (m_pTexture && !m_pTexture->IsPooled())
        delete m_pTexture;
    m_pTexture = nullptr;
}

void CWidgetEffectTexture::SetTexture(CImageBase* texture, int redraw)
{
    // Setting the same texture again must not delete it. An image that is not pooled passes into
    // this effect's ownership.
    if (texture != m_pTexture)
        ReleaseTexture();
    m_pTexture = texture;
    if (m_pWidget)
        m_pWidget->EffectChanged(this, redraw);
}

void CWidgetEffectTexture::SetColour(CPixel tint, int redraw)
{
    m_pxTint = tint;
    if (m_pWidget)
        m_pWidget->EffectChanged(this, redraw);
}

int CWidgetEffectTexture::WidgetChanged()
{
    if (!CoverOwner())
        return kErrNone;
    // A missing matte means that the whole rectangle is covered, and Source then skips the shape.
    m_pMatte.reset();
    return kErrNone;
}

int CWidgetEffectTexture::WidgetChanged(CImage* image)
{
    if (RectangleForm(image))
        return WidgetChanged();
    if (!CoverOwner())
        return kErrNone;
    // Right and bottom serve as width and height, which relies on the effect's area starting at 0,
    // 0.
    const int32_t w = m_rcEffect.right, h = m_rcEffect.bottom;
    if (!m_pMatte)
        m_pMatte.reset(new (std::nothrow) CImage8(w, h));
    if (!m_pMatte)
        return kErrOutOfMemory;
    if (const int rc = m_pMatte->SetSize(w, h))
        return rc;
    // A kept matte still holds the previous shape, and the copy below may not reach all of it when
    // the image is smaller than the widget.
    m_pMatte->Zero();
    CImNav8 to(m_pMatte.get());
    CImNav from(image);
    if (!to.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < std::min(h, from.m_nHeight); ++y)
        for (int32_t x = 0; x < std::min(w, from.m_nWidth); ++x)
            to.Row(y)[x] = uint8_t(from.Row(y)[x].Alpha());
    return kErrNone;
}

namespace {

uint32_t TopByte(uint32_t v)
{
    return v & 0xFF000000u;
}

// The texture coordinate of local coordinate v: the texture centred on an
// area of the given length and repeated.
int32_t Wrapped(int32_t textureLength, int32_t areaLength, int32_t v)
{
    // A 64 wide texture on a 100 wide area gives (64 - 100) / 2 = -18 for local 0. The remainder
    // keeps the minus sign, so 64 is added and column 46 is read; local 50, the middle, reads
    // column 32.
    const int32_t t = ((textureLength - areaLength) / 2 + v) % textureLength;
    return t < 0 ? t + textureLength : t;
}

} // namespace

int CWidgetEffectTexture::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    CImNav nav(image, &rect);
    if (opacity == 0)
        return kErrNone;
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const uint32_t op = std::min(opacity, 255u) + 1;
    // The shift moves the alpha down a byte so that multiplying by up to 256 still fits 32 bits
    // and brings it back to the top. Alpha 128 at op 128 becomes 64. The tint now carries the
    // opacity.
    const uint32_t tint = TopByte((m_pxTint.m_nValue >> 8) * op) | (m_pxTint.m_nValue & 0xFFFFFF);
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    // The size must be above zero because Wrapped divides by it.
    const bool textured = m_pTexture && m_pTexture->IsValid() && m_pTexture->Width() > 0 && m_pTexture->Height() > 0 &&
                          (m_pTexture->BitsPerPixel() == 32 || m_pTexture->BitsPerPixel() == 8);
    std::vector<CPixel> row(size_t(nav.m_nWidth));
    for (int32_t r = 0; r < nav.m_nHeight; ++r) {
        for (int32_t i = 0; i < nav.m_nWidth; ++i) {
            const int32_t x = x0 + i, y = y0 + r;
            const int32_t tx = textured ? Wrapped(m_pTexture->Width(), m_rcEffect.right - m_rcEffect.left, x) : 0;
            const int32_t ty = textured ? Wrapped(m_pTexture->Height(), m_rcEffect.bottom - m_rcEffect.top, y) : 0;
            row[size_t(i)] = Source(tx, ty, x, y, op, tint);
        }
        // If a row fails to mix, the rows before it stay drawn.
        if (const int rc = EffectMix::Over(nav.Row(r), row.data(), m_nBlendMode, nav.m_nWidth))
            return rc;
    }
    return kErrNone;
}

// The source pixel at local (x, y): the tint or the texture pixel (tx, ty),
// with its alpha scaled by the opacity and the widget's matte. Outside the
// matte the widget has no shape.
CPixel CWidgetEffectTexture::Source(int32_t tx, int32_t ty, int32_t x, int32_t y, uint32_t op, uint32_t tint) const
{
    const bool textured = m_pTexture && m_pTexture->IsValid() && m_pTexture->Width() > 0 && m_pTexture->Height() > 0;
    const bool is8 = textured && m_pTexture->BitsPerPixel() == 8;
    uint32_t t = 0;
    if (textured) {
        void* p = nullptr;
        const gCRect one{tx, ty, tx + 1, ty + 1};
        const gCPoint origin = m_pTexture->Origin();
        // With the origin at zero, tx and ty address the texture's own pixels; it is restored
        // below. If the lock fails, t stays 0 and every textured case ends with alpha 0.
        const_cast<CImageBase*>(m_pTexture)->SetOrigin(gCPoint{0, 0});
        if (const_cast<CImageBase*>(m_pTexture)->Lock(p, &one) == 0 && p) {
            t = is8 ? *static_cast<const uint8_t*>(p) : *static_cast<const uint32_t*>(p);
            const_cast<CImageBase*>(m_pTexture)->Unlock(&one);
        }
        const_cast<CImageBase*>(m_pTexture)->SetOrigin(origin);
    }
    const uint32_t T8 = tint >> 8;
    if (!m_pMatte) {
        if (!textured)
            return CPixel(tint);
        if (is8) // the texture value as the coverage of the tint
            return CPixel(TopByte((t + 1) * T8) | (tint & 0xFFFFFF));
        // A 32-bit texture brings its own colour and alpha, so the opacity is applied here and the
        // tint is not used.
        return CPixel(TopByte((t >> 8) * op) | (t & 0xFFFFFF));
    }
    uint32_t m = 0;
    if (x >= 0 && y >= 0 && x < m_pMatte->Width() && y < m_pMatte->Height()) {
        CImNav8 matte(const_cast<CImage8*>(m_pMatte.get()));
        m = matte.m_fLocked ? matte.Row(y)[x] : 0;
    }
    if (!textured)
        return CPixel(TopByte((m + 1) * T8) | (tint & 0xFFFFFF));
    // Texture value and matte multiply into one coverage: 255 and 255 give 255, and the added 1
    // makes 256, which keeps the tint's alpha whole. The opacity is already in the tint.
    if (is8)
        return CPixel(TopByte(((((t + 1) * m) >> 8) + 1) * T8) | (tint & 0xFFFFFF));
    // Matte 255 at op 256 gives a factor of 256 and keeps the texture's alpha. Matte 0 leaves a
    // factor of 1, too small to reach the top byte, so the pixel is clear.
    return CPixel(TopByte((((m * op) >> 8) + 1) * (t >> 8)) | (t & 0xFFFFFF));
}
