/*
 * Fills a widget's area with a linear, radial or angular gradient, one row of packed colours at a
 * time from RowColours. WidgetChanged(image) may store those rows in m_pGradientImage with their
 * alpha weighted by the widget's image; a rectangular form drops that image instead. RenderEffect
 * copies from the stored image when there is one, otherwise computes each row directly, then
 * scales alpha by the opacity and mixes the row into the target.
 */
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CLayerMix.h"
#include "raster/CMixRow.h"
#include "widgets/CCoWidget.h"
#include "widgets/CGradientRow.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectRecord.h"
#include "widgets/EffectMix.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

} // namespace

CWidgetEffectGradient::CWidgetEffectGradient() = default;
CWidgetEffectGradient::~CWidgetEffectGradient() = default;

uint32_t CWidgetEffectGradient::TypeID() const
{
    return gFourCC("grfx");
}

int CWidgetEffectGradient::Changed(int redraw)
{
    // Without an owner a setter still stores its value and succeeds.
    return m_pWidget ? m_pWidget->EffectChanged(this, redraw) : kErrNone;
}

int CWidgetEffectGradient::SetAngle(float angle, int redraw)
{
    m_rAngle = angle;
    return Changed(redraw);
}

int CWidgetEffectGradient::SetType(int32_t type, int redraw)
{
    m_nGradientType = type;
    return Changed(redraw);
}

int CWidgetEffectGradient::SetCentre(float x, float y, int redraw)
{
    m_rCentreX = x;
    m_rCentreY = y;
    return Changed(redraw);
}

int CWidgetEffectGradient::SetBlendMode(int32_t mode, int redraw)
{
    // The sign is tested before the cast; a refused mode keeps the current one and causes no
    // redraw.
    if (mode < 0 || uint32_t(mode) > CCoWidget::kLastBlendMode)
        return kErrBadParam;
    m_nBlendMode = mode;
    return Changed(redraw);
}

void CWidgetEffectGradient::ApplyRecord(const CWidgetEffectRecord& record)
{
    CWidgetEffectBase::ApplyRecord(record);
    m_rAngle = record.m_rAngle;
    // A mode without a mix procedure is refused: the fill stays in Over.
    if (record.m_nBlend >= 0 && uint32_t(record.m_nBlend) <= CCoWidget::kLastBlendMode)
        m_nBlendMode = record.m_nBlend;
    m_nGradientType = record.m_nGradientType;
    m_rCentreX = record.m_ptCentre.x;
    m_rCentreY = record.m_ptCentre.y;
    for (int i = 0; i < record.m_aPoints.GetSize(); ++i)
        m_grGradient.AddPoint(record.m_aPoints[i].m_pxColour, record.m_aPoints[i].m_rLocation);
}

bool CWidgetEffectGradient::RowColours(uint32_t* out, int32_t x0, int32_t y, int32_t n, int32_t w, int32_t h,
                                       bool predraw)
{
    const uint32_t* table = reinterpret_cast<const uint32_t*>(m_grGradient.Table());
    // The angular case needs the centre too, so these steps are worked out before the switch.
    const GradientRow::SRadial radial = GradientRow::RadialSteps(m_rCentreX, m_rCentreY, w, h);
    const int32_t cx = radial.m_nCX, cy = radial.m_nCY;
    switch (m_nGradientType) {
    case kLinear: {
        if (m_rAngle == 0) {
            std::fill(out, out + n, m_grGradient.GetColourAtPoint(y, h).m_nValue);
            return true;
        }
        const GradientRow::SAngled a = GradientRow::AngledSteps(m_rAngle, w, h, predraw ? 0x7FF7001u : 0x7FF8000u);
        // Unsigned products wrap on overflow, where signed ones would be undefined.
        GradientRow::Angled(out, table, int32_t(uint32_t(x0) * uint32_t(a.m_nDX) + uint32_t(y) * uint32_t(a.m_nDY) + a.m_nStart),
                            a.m_nDX, n);
        return true;
    }
    case kRadial: {
        GradientRow::RadialRow(out, table, x0, y, radial, n);
        return true;
    }
    case kAngular: {
        // m_rAngle counts whole turns. With base wrapped into one turn, the added pi makes up for
        // atan2 going down to -pi, so a single subtraction below is enough. For angle 0, base is
        // 0.75 turn plus pi, 7.854; a pixel right of the centre has atan2 0, wraps to 1.571 and
        // reads table entry 1024.
        float base = ((1 - m_rAngle) - 0.25f) * kTwoPi;
        if (base > kTwoPi)
            base -= kTwoPi;
        else if (base < 0)
            base += kTwoPi;
        base = float(double(base) + 3.14159265358979323846);
        for (int32_t i = 0; i < n; ++i) {
            float a = std::atan2(float(y) - float(cy), float(x0 + i) - float(cx)) + base;
            if (a > kTwoPi)
                a -= kTwoPi;
            out[i] = table[std::clamp(RoundToInt(a * 651.7395f), 0, GradientRow::kLastIndex)];
        }
        return true;
    }
    default:
        // An unknown type writes nothing to out, and both callers then stop with kErrNone.
        return false;
    }
}

int CWidgetEffectGradient::WidgetChanged()
{
    if (!CoverOwner())
        return kErrNone;
    m_pGradientImage.reset();
    return kErrNone;
}

int CWidgetEffectGradient::WidgetChanged(CImage* image)
{
    if (RectangleForm(image))
        return WidgetChanged();
    if (!CoverOwner())
        return kErrNone;
    const int32_t w = m_rcEffect.right, h = m_rcEffect.bottom;
    if (!m_pGradientImage)
        m_pGradientImage.reset(new (std::nothrow) CImage);
    if (!m_pGradientImage)
        return kErrOutOfMemory;
    if (const int rc = m_pGradientImage->SetSize(w, h))
        return rc;
    // The image may be reused from an earlier build, so pixels the loop doesn't reach must be
    // cleared.
    m_pGradientImage->Zero();
    CImNav to(m_pGradientImage.get()), from(image);
    if (!to.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    // Where the widget's image is smaller, the gradient stays clear.
    for (int32_t y = 0; y < std::min(h, from.m_nHeight); ++y) {
        if (!RowColours(row.data(), 0, y, w, w, h, true))
            return kErrNone;
        for (int32_t x = 0; x < std::min(w, from.m_nWidth); ++x) {
            // Shifting c down first leaves room for a factor of up to 256 in 32 bits, and the
            // product's top byte is the new alpha. Alpha 255 with a = 127 gives (128 * 255) >> 8 =
            // 127, while a = 255 changes nothing.
            const uint32_t a = from.Row(y)[x].Alpha(), c = row[size_t(x)];
            to.Row(y)[x] = CPixel((((a + 1) * (c >> 8)) & 0xFF000000u) | (c & 0xFFFFFF));
        }
    }
    return kErrNone;
}

int CWidgetEffectGradient::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    CImNav nav(image, &rect);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // The lock rectangle is in image pixels; taking off the origin gives the coordinates
    // RowColours expects.
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    const int32_t w = m_rcEffect.right - m_rcEffect.left, h = m_rcEffect.bottom - m_rcEffect.top;
    const uint32_t op = std::min(opacity, 255u) + 1;
    std::vector<uint32_t> row(size_t(nav.m_nWidth));
    for (int32_t r = 0; r < nav.m_nHeight; ++r) {
        const int32_t y = y0 + r;
        if (m_pGradientImage) {
            // A row is skipped whole unless its full width lies in the stored image, which keeps
            // the copy below within bounds.
            const bool inside = y >= 0 && y < m_pGradientImage->Height() && x0 >= 0 &&
                                x0 + nav.m_nWidth <= m_pGradientImage->Width();
            if (!inside)
                continue;
            CImNav pre(m_pGradientImage.get());
            std::copy(reinterpret_cast<uint32_t*>(pre.Row(y)) + x0, reinterpret_cast<uint32_t*>(pre.Row(y)) + x0 + nav.m_nWidth,
                      row.begin());
        } else if (!RowColours(row.data(), x0, y, nav.m_nWidth, w, h, false)) {
            return kErrNone;
        }
        // Only alpha is scaled. The row is refilled on each pass, so the scaling doesn't build up.
        for (uint32_t& c : row)
            c = (((c >> 8) * op) & 0xFF000000u) | (c & 0xFFFFFF);
        if (const int rc = EffectMix::Over(nav.Row(r), reinterpret_cast<const CPixel*>(row.data()), m_nBlendMode, nav.m_nWidth))
            return rc;
    }
    return kErrNone;
}
