// A stencil's drop shadow: settings, and the blurred alpha it keeps.
#include "stencils/CWidgetEffectFrisketShadow.h"
#include "base/ErrorCodes.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRLE8.h"
#include "stencils/ShadowRow.h"
#include "widgets/CEffectRow.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <new>

CWidgetEffectFrisketShadow::CWidgetEffectFrisketShadow()
{
    // About 71 percent of 255; ComposeRow clamps the value to 0..255 before it uses it.
    m_nOpacity = 180;
}

CWidgetEffectFrisketShadow::~CWidgetEffectFrisketShadow()
{
    // The widget draws its own pixels again.
    if (m_pWidget)
        m_pWidget->SetRenderProc(nullptr, nullptr);
}

int CWidgetEffectFrisketShadow::WidgetRenderProc(void*, CWidget*, const gCRect&, CImage*, uint32_t)
{
    return kErrNone;
}

// Null without a widget or when it is not an image widget; WidgetChanged and RenderEffect then do
// nothing and report success.
CImWidget* CWidgetEffectFrisketShadow::Owner() const
{
    return dynamic_cast<CImWidget*>(m_pWidget);
}

int32_t CWidgetEffectFrisketShadow::Margin() const
{
    // Radius 7 gives 18.9, so 18 pixels. A negative, NaN or too large product gives 0, which also
    // keeps the cast within range.
    const float g = 2.7f * (m_fDoB ? m_rRadiusB : m_rRadiusA);
    return g > 0 && g < 4096.0f ? int32_t(g) : 0;
}

int CWidgetEffectFrisketShadow::Changed(int redraw)
{
    // The rebuild is asked for through the widget, and its code goes back to the setter that was
    // called.
    return m_pWidget ? m_pWidget->EffectChanged(this, redraw) : int(kErrNone);
}

int CWidgetEffectFrisketShadow::Redraw(int redraw)
{
    // For settings of the shadow not in use: the kept mask is still right, so a redraw is enough.
    if (redraw && m_pWidget)
        m_pWidget->PassRedraw();
    return kErrNone;
}

int CWidgetEffectFrisketShadow::SetDoB(int useB, int redraw)
{
    // Brought to 0 or 1 first, so that two different non-zero values do not count as a switch.
    const int32_t b = useB ? 1 : 0;
    if (b == m_fDoB)
        return Redraw(redraw);
    m_fDoB = b;
    return Changed(redraw);
}

int CWidgetEffectFrisketShadow::WidgetChanged(CImage* image)
{
    if (!image || !Owner())
        return kErrNone;
    m_pWidget->SetRenderProc(&WidgetRenderProc, this);
    const int32_t w = m_pWidget->Width(), h = m_pWidget->Height();
    if (w <= 0 || h <= 0)
        return kErrNone;
    const int32_t g = Margin();
    // A shadow larger than any image the system reads from outside is refused.
    if (int64_t(w + 2 * g) * int64_t(h + 2 * g) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    // Kept so that a failed rebuild can put back the area that belongs to the old shadow.
    const gCRect area = m_rcEffect;
    m_rcEffect = gCRect{-g, -g, w + g, h + g};
    // ShadowValues keeps two widened mask rows under this number; without the reset it could go on
    // drawing rows of the old mask.
    m_nQuadRow = -1;
    const int rc = m_fDoB ? RebuildB(*image, w, h, g) : RebuildA(*image, w, h, g);
    // A 100 x 50 widget with radius 7 and offset (8, 8) has g = 18 and the area -10, -10, 126, 76.
    const gCPoint o = m_fDoB ? m_ptOffsetB : m_ptOffsetA;
    // The effect draws the widget's pixels too, so its area always holds them.
    m_rcEffect = rc ? area
                    : gCRect{std::min(0, -g + o.x), std::min(0, -g + o.y), std::max(w, w + g + o.x),
                             std::max(h, h + g + o.y)};
    return rc;
}

// The alpha as 16-bit values, blurred, its upper byte kept.
int CWidgetEffectFrisketShadow::RebuildA(CImage& image, int32_t w, int32_t h, int32_t g)
{
    CImage work(w + 2 * g, h + 2 * g);
    CImNav to(&work);
    CImNav from(&image);
    if (!to.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    // The cleared border of g pixels gives the blur room to spread beyond the widget.
    to.Fill(CPixel(0u));
    // The image may differ in size from the widget, so only the part they share is copied.
    const int32_t cw = std::min(w, from.m_nWidth), ch = std::min(h, from.m_nHeight);
    for (int32_t y = 0; y < ch; ++y)
        EffectRow::WideAlphas(reinterpret_cast<uint32_t*>(to.Row(y + g) + g),
                              reinterpret_cast<const uint32_t*>(from.Row(y)), cw);
    if (CBlur::GaussianBlur(to, m_rRadiusA, 0) == 0)
        return kErrOutOfMemory;
    std::unique_ptr<CRLE8> shadow(new (std::nothrow) CRLE8);
    if (!shadow)
        return kErrOutOfMemory;
    if (const int rc = shadow->CreateUncompressedBlank(to.m_nWidth, to.m_nHeight))
        return rc;
    for (int32_t y = 0; y < to.m_nHeight; ++y)
        EffectRow::HighBytes(shadow->m_pData + size_t(y) * size_t(to.m_nWidth),
                             reinterpret_cast<const uint32_t*>(to.Row(y)), to.m_nWidth);
    // Replaced only after each step has succeeded, so the returns above leave the old shadow in
    // place.
    m_pShadow = std::move(shadow);
    return kErrNone;
}

// Averages of 4 x 4 pixels, blurred at a quarter of the radius.
int CWidgetEffectFrisketShadow::RebuildB(CImage& image, int32_t w, int32_t h, int32_t g)
{
    std::unique_ptr<CRLE8> shadow(new (std::nothrow) CRLE8);
    if (!shadow)
        return kErrOutOfMemory;
    // For w = 100 and g = 18 the mask is 34 wide and the image starts at column q = 4.
    const int32_t mw = (w + 2 * g) / 4, mh = (h + 2 * g) / 4, q = g / 4;
    if (const int rc = shadow->CreateUncompressedBlank(mw, mh))
        return rc;
    CImNav from(&image);
    if (!from.m_fLocked)
        return kErrOutOfMemory;
    // A side of 2 or less cannot hold a block that starts at pixel 2.
    if (from.m_nWidth > 2 && from.m_nHeight > 2) {
        // Blocks from (4 (X - q) + 2, 4 (Y - q) + 2), only those inside the image.
        const int32_t nx = std::min((w + g) / 4 - 1 - q, (from.m_nWidth - 2) / 4);
        // Both limits count whole blocks. With a side of 100 and g = 18 they are 24 and 24; the
        // last block covers pixels 94 to 97.
        const int32_t ny = std::min((h + g) / 4 - 1 - q, (from.m_nHeight - 2) / 4);
        // nx can be 0 or less for a narrow image, and then no row is averaged.
        for (int32_t k = 0; k < ny && nx > 0; ++k)
            ShadowRow::BoxAlphas(shadow->m_pData + size_t(k + q) * size_t(mw) + size_t(q),
                                 reinterpret_cast<const uint32_t*>(from.Row(4 * k + 2) + 2), size_t(from.m_nRowPixels),
                                 nx);
    }
    // One mask pixel stands for four widget pixels, so the radius shrinks by the same factor.
    if (GaussianBlur(shadow.get(), m_rRadiusB / 4) == 0)
        return kErrOutOfMemory;
    m_pShadow = std::move(shadow);
    return kErrNone;
}

// The values ride in the low 16 bits of words, where CBlur's cascade gives
// on bytes exactly what it would on 8-bit samples.
int CWidgetEffectFrisketShadow::GaussianBlur(CRLE8* mask, float radius)
{
    // Too small to soften anything: success with the mask untouched, decided before the mask is
    // looked at.
    if (radius < 1e-6f)
        return 1;
    if (!mask || mask->m_fCompressed)
        return 0;
    if (mask->m_nWidth <= 0 || mask->m_nHeight <= 0)
        return 1;
    CImage work(mask->m_nWidth, mask->m_nHeight);
    CImNav nav(&work);
    if (!nav.m_fLocked)
        return 0;
    // The mask's rows follow each other without padding, so the width is also the row step.
    const size_t w = size_t(mask->m_nWidth);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        ShadowRow::WidenBytes(reinterpret_cast<uint32_t*>(nav.Row(y)), mask->m_pData + size_t(y) * w, nav.m_nWidth);
    if (CBlur::GaussianBlur(nav, radius, 0) == 0)
        return 0;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        ShadowRow::LowBytes(mask->m_pData + size_t(y) * w, reinterpret_cast<const uint32_t*>(nav.Row(y)), nav.m_nWidth);
    return 1;
}
