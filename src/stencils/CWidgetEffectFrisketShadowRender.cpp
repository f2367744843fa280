// Drawing a stencil's shadow and the stencil over it in one pass: inside
// the widget's image the widget's pixel is laid over the shadow and the
// two take the widget's opacity; around it only the shadow is laid down.
#include "base/CPixel.h"
#include "base/ErrorCodes.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRLE8.h"
#include "stencils/CWidgetEffectFrisketShadow.h"
#include "stencils/ShadowRow.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cstring>

void CWidgetEffectFrisketShadow::ShadowValues(int32_t y, int32_t x0, int32_t n, uint8_t* out)
{
    std::fill(out, out + n, uint8_t(0));
    const CRLE8& mask = *m_pShadow;
    const int32_t mw = mask.m_nWidth, mh = mask.m_nHeight;
    const uint8_t* source = nullptr;
    int32_t from = 0, length = 0;
    if (!m_fDoB) {
        // Shadow A: the mask pixel under the moved point.
        const int32_t g = Margin(), sy = y + g - m_ptOffsetA.y;
        if (sy < 0 || sy >= mh)
            return;
        source = mask.m_pData + size_t(sy) * size_t(mw);
        from = x0 + g - m_ptOffsetA.x, length = mw;
    } else {
        // Shadow B: quarter pixels between the mask's pixels, along the
        // two rows and then between them.
        const int32_t g = Margin(), sy = y + g - m_ptOffsetB.y - 4;
        if (sy < 0 || (sy >> 2) >= mh - 1 || mw < 2)
            return;
        length = 4 * (mw - 1);
        // Four rows of the view share a pair of mask rows.
        if (m_nQuadRow != sy >> 2 || m_aQuad.size() != 3 * size_t(length)) {
            const uint8_t* top = mask.m_pData + size_t(sy >> 2) * size_t(mw);
            m_aQuad.resize(3 * size_t(length));
            ShadowRow::Quadruple(m_aQuad.data(), top, mw - 1);
            ShadowRow::Quadruple(m_aQuad.data() + length, top + mw, mw - 1);
            m_nQuadRow = sy >> 2;
        }
        uint8_t* lerped = m_aQuad.data() + 2 * length;
        ShadowRow::LerpRows(lerped, m_aQuad.data(), m_aQuad.data() + length, uint32_t(sy & 3) * 64, length);
        source = lerped;
        from = x0 + g - m_ptOffsetB.x - 4;
    }
    const int32_t first = std::max(0, -from), last = std::min(n, length - from);
    if (first < last)
        std::memcpy(out + first, source + from + first, size_t(last - first));
}

void CWidgetEffectFrisketShadow::ComposeRow(const CImNav& widget, int32_t y, int32_t x0, int32_t n, uint32_t opacity,
                                            uint32_t* out)
{
    m_aValues.resize(size_t(n));
    uint8_t* s = m_aValues.data();
    ShadowValues(y, x0, n, s);
    ShadowRow::ShadowPixels(out, s, opacity + 1, n);
    const int32_t first = std::max(x0, 0) - x0, last = std::min(x0 + n, widget.m_nWidth) - x0;
    if (y < 0 || y >= widget.m_nHeight || first >= last)
        return;
    const uint32_t own = uint32_t(std::clamp(m_nOpacity, 0, 255));
    const uint32_t k = (own ? std::min(255u, opacity * 256 / own) : 255u) + 1;
    ShadowRow::ShadowPixels(out + first, s + first, own, last - first);
    CPixel::AlphaBlendRow(reinterpret_cast<CPixel*>(out + first), widget.Row(y) + x0 + first, last - first);
    ShadowRow::ScaleAlphas(out + first, k, last - first);
}

int CWidgetEffectFrisketShadow::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    CImWidget* owner = Owner();
    if (opacity == 0 || !m_pShadow || !owner || !image)
        return kErrNone;
    CImage* widget = owner->Image();
    if (!widget || !widget->IsValid() || widget->Width() <= 0 || widget->Height() <= 0)
        return kErrOutOfMemory;
    CImNav source(widget);
    CImNav nav(image, &rect);
    if (!source.m_fLocked || !nav.m_fLocked)
        return kErrOutOfMemory;
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    const uint32_t a = std::min(opacity, 255u);
    m_aRow.resize(size_t(std::max(nav.m_nWidth, 1)));
    const bool plain = CPixel::m_pBlendProc == &CPixel::BlendProc;
    for (int32_t row = 0; row < nav.m_nHeight; ++row) {
        ComposeRow(source, y0 + row, x0, nav.m_nWidth, a, m_aRow.data());
        CPixel* target = nav.Row(row);
        const CPixel* composed = reinterpret_cast<const CPixel*>(m_aRow.data());
        // Black by a coverage blends as black with that alpha under both
        // pairs of procedures, so one pass lays down shadow and widget.
        if (plain) {
            CPixel::BlendRow(target, composed, nav.m_nWidth);
            continue;
        }
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            CPixel::m_pBlendProc(target + x, composed[x]);
    }
    return kErrNone;
}
