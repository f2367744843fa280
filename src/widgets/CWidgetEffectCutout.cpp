#include <algorithm>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLE8.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectRecord.h"

CWidgetEffectCutout::CWidgetEffectCutout() = default;
CWidgetEffectCutout::~CWidgetEffectCutout() = default;

uint32_t CWidgetEffectCutout::TypeID() const
{
    return gFourCC("ctfx");
}

int CWidgetEffectCutout::ShadowOffset(const gCPoint& offset, int redraw)
{
    m_ptCutoutOffset = ScaledPoint(offset, m_rUIScale);
    const int rc = RegenShadow();
    if (rc == kErrNone && m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
    return rc;
}

void CWidgetEffectCutout::CutoutColour(CPixel colour, int redraw)
{
    m_pxCutoutColour = CPixel((m_pxCutoutColour.m_nValue & 0xFF000000u) | (colour.m_nValue & 0xFFFFFF));
    if (m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
}

void CWidgetEffectCutout::CutoutRadius(float radius, int redraw)
{
    m_rCutoutRadius = radius * m_rUIScale;
    if (m_pWidget)
        m_pWidget->EffectChanged(this, redraw);
}

void CWidgetEffectCutout::LocalAdjustForScaleChange(float oldScale)
{
    const float factor = m_rUIScale / oldScale;
    m_rCutoutRadius *= factor;
    m_ptCutoutOffset = ScaledPoint(m_ptCutoutOffset, factor);
}

void CWidgetEffectCutout::ApplyRecord(const CWidgetEffectRecord& record)
{
    CWidgetEffectBase::ApplyRecord(record);
    m_pxCutoutColour = CPixel(0xFF000000u | (record.m_pxColour.m_nValue & 0xFFFFFF));
    m_rCutoutRadius = record.m_rRadius * m_rUIScale;
    m_ptCutoutOffset = ScaledPoint(record.m_ptOffset, m_rUIScale);
}

int CWidgetEffectCutout::WidgetChanged()
{
    if (!CoverOwner())
        return kErrNone;
    const int32_t w = m_rcEffect.right, h = m_rcEffect.bottom;
    CImage8 full(w, h);
    if (!full.IsValid())
        return kErrOutOfMemory;
    CImNav8(&full).Fill(255);
    if (!m_pShape)
        m_pShape.reset(new (std::nothrow) CRLE8);
    if (!m_pShape)
        return kErrOutOfMemory;
    if (const int rc = m_pShape->CreateFromImage(&full))
        return rc;
    return RegenShadow();
}

int CWidgetEffectCutout::WidgetChanged(CImage* image)
{
    if (RectangleForm(image))
        return WidgetChanged();
    if (!CoverOwner())
        return kErrNone;
    const int32_t w = m_rcEffect.right, h = m_rcEffect.bottom;
    // The shape covers the widget's rectangle: where the image is smaller it is clear.
    CImage alpha(w, h);
    if (!alpha.IsValid())
        return kErrOutOfMemory;
    alpha.Zero();
    {
        CImNav to(&alpha), from(image);
        if (!to.m_fLocked || !from.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < std::min(h, from.m_nHeight); ++y)
            std::copy(from.Row(y), from.Row(y) + std::min(w, from.m_nWidth), to.Row(y));
    }
    if (!m_pShape)
        m_pShape.reset(new (std::nothrow) CRLE8);
    if (!m_pShape)
        return kErrOutOfMemory;
    if (const int rc = m_pShape->CreateFromImage16(&alpha, 1))
        return rc;
    return RegenShadow();
}

int CWidgetEffectCutout::RegenShadow()
{
    if (!m_pShape)
        return kErrNone;
    const float extent = m_rCutoutRadius * 2.2f;
    const int32_t e = extent > 0 && extent < 65536.0f ? int32_t(extent) : 0;
    const int32_t W = m_rcEffect.right - m_rcEffect.left, H = m_rcEffect.bottom - m_rcEffect.top;
    if (W <= 0 || H <= 0 || W != m_pShape->m_nWidth || H != m_pShape->m_nHeight)
        return kErrNone;
    if (int64_t(W + 2 * e) * int64_t(H + 2 * e) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    CImage work(W + 2 * e, H + 2 * e);
    CImage8 result(W, H);
    if (!work.IsValid() || !result.IsValid())
        return kErrOutOfMemory;
    work.Zero();
    {
        const gCRect inner{e, e, W + e, H + e};
        CImNav to(&work, &inner);
        CImNav8 out(&result);
        if (!to.m_fLocked || !out.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < H; ++y) {
            if (m_pShape->StartRLE(0, y) != kErrNone)
                return kErrBadParam;
            for (int32_t x = 0; x < W; ++x) {
                const uint8_t s = *m_pShape->m_pCur;
                m_pShape->NextPixel();
                to.Row(y)[x] = CPixel(uint32_t(s) * 257);
                out.Row(y)[x] = s;
            }
        }
    }
    if (CBlur::GaussianBlur(&work, m_rCutoutRadius, 0) == 0)
        return kErrOutOfMemory;
    {
        CImNav blurred(&work);
        CImNav8 out(&result);
        if (!blurred.m_fLocked || !out.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x) {
                const int32_t sy = y + e - m_ptCutoutOffset.y, sx = x + e - m_ptCutoutOffset.x;
                uint8_t& v = out.Row(y)[x];
                if (sy < 0 || sy >= blurred.m_nHeight || sx < 0 || sx >= blurred.m_nWidth) {
                    v = 255;
                    continue;
                }
                const uint32_t b = blurred.Row(sy)[sx].m_nValue & 0xFFFF;
                v = uint8_t(((65535 - b) * (uint32_t(v) + 1)) >> 16);
            }
    }
    if (!m_pCutout)
        m_pCutout.reset(new (std::nothrow) CRLE8);
    if (!m_pCutout)
        return kErrOutOfMemory;
    return m_pCutout->CreateFromImage(&result);
}

int CWidgetEffectCutout::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0 || !m_pCutout)
        return kErrNone;
    CImNav nav(image, &rect);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    const int32_t op = int32_t(std::min(opacity, 255u)) + 1;
    CRLE8& coverage = *m_pCutout;
    for (int32_t r = 0; r < nav.m_nHeight; ++r) {
        const int32_t y = y0 + r;
        const int32_t first = std::max(0, -x0), last = std::min(nav.m_nWidth, coverage.m_nWidth - x0);
        if (y < 0 || y >= coverage.m_nHeight || first >= last || coverage.StartRLE(x0 + first, y) != kErrNone)
            continue;
        CPixel* p = nav.Row(r);
        for (int32_t x = first; x < last; ++x) {
            CPixel::m_pBlend255Proc(p + x, (int32_t(*coverage.m_pCur) * op) >> 8, m_pxCutoutColour);
            coverage.NextPixel();
        }
    }
    return kErrNone;
}
