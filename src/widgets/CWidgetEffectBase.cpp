#include "widgets/CWidgetEffectBase.h"

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectRecord.h"
#include "widgets/WidgetRects.h"

uint32_t CWidgetEffectBase::TypeID() const
{
    return gFourCC("wgfx");
}

int CWidgetEffectBase::Opacity(int32_t opacity, int redraw)
{
    m_nOpacity = opacity;
    if (m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
    return kErrNone;
}

void CWidgetEffectBase::ApplyRecord(const CWidgetEffectRecord& record)
{
    Opacity(record.m_nOpacity, 0);
}

void CWidgetEffectBase::SetUIScale(float scale)
{
    const float old = m_rUIScale;
    m_rUIScale = scale;
    if (scale != old || scale != scale || old != old)
        AdjustForScaleChange(old);
}

int CWidgetEffectBase::AdjustForScaleChange(float oldScale)
{
    gCArray<gCRect> rects;
    if (m_rgnExclusion.GetRects(rects) == kErrNone && rects.GetSize() > 0) {
        const float k = m_rUIScale / oldScale;
        m_rgnExclusion.Reset();
        for (int i = 0; i < rects.GetSize(); ++i) {
            const gCRect& r = rects[i];
            m_rgnExclusion.AddRect(gCRect{RoundToInt(float(r.left) * k), RoundToInt(float(r.top) * k),
                                          RoundToInt(float(r.right) * k), RoundToInt(float(r.bottom) * k)});
        }
    }
    LocalAdjustForScaleChange(oldScale);
    return kErrNone;
}

gCRect CWidgetEffectBase::ScaledByOwner(const gCRect& r) const
{
    if (!m_pWidget)
        return r;
    const float s = m_pWidget->UIScale();
    return gCRect{RoundToInt(float(r.left) * s), RoundToInt(float(r.top) * s), RoundToInt(float(r.right) * s),
                  RoundToInt(float(r.bottom) * s)};
}

void CWidgetEffectBase::InvalidateExcluded(const gCRect& scaled, int redraw)
{
    if (!m_pWidget)
        return;
    const gCRect& rect = m_pWidget->Rect();
    const gCRect total = MovedRect(m_pWidget->TotalArea(), -rect.left, -rect.top);
    const gCRect part = IntersectRects(total, scaled);
    if (!IsEmptyArea(part))
        m_pWidget->PassInvalidatedAreaToParent(part, 0);
    if (redraw)
        m_pWidget->PassRedraw();
}

int CWidgetEffectBase::AddExclusion(const gCRect& rect, int redraw)
{
    const gCRect scaled = ScaledByOwner(rect);
    if (const int rc = m_rgnExclusion.AddRect(scaled))
        return rc;
    InvalidateExcluded(scaled, redraw);
    return kErrNone;
}

int CWidgetEffectBase::RemoveExclusion(const gCRect& rect, int redraw)
{
    const gCRect scaled = ScaledByOwner(rect);
    if (const int rc = m_rgnExclusion.RemoveRect(scaled))
        return rc;
    InvalidateExcluded(scaled, redraw);
    return kErrNone;
}

void CWidgetEffectBase::ResetExclusion(int redraw)
{
    m_rgnExclusion.Reset();
    if (m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
}

bool CWidgetEffectBase::CoverOwner()
{
    if (!m_pWidget || m_pWidget->Width() <= 0 || m_pWidget->Height() <= 0)
        return false;
    m_rcEffect = gCRect{0, 0, m_pWidget->Width(), m_pWidget->Height()};
    return true;
}

bool CWidgetEffectBase::RectangleForm(const CImage* image) const
{
    return !image || !m_pWidget || m_pWidget->OpaqueBlit();
}

gCPoint CWidgetEffectBase::ScaledPoint(const gCPoint& point, float k)
{
    return gCPoint{RoundToInt(float(point.x) * k), RoundToInt(float(point.y) * k)};
}
