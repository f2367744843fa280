#include "widgets/PositionerAxis.h"

#include "base/gRound.h"

SPositionerAxis HorizontalAxis(const CWidget::SPositioner& p)
{
    return {p.m_rX, p.m_fXFraction, p.m_fXFromRight, p.m_rWidth, p.m_fWidthFraction,
            p.m_fWidthLess, p.m_fXPlacesRight, p.m_fCentreH};
}

SPositionerAxis VerticalAxis(const CWidget::SPositioner& p)
{
    return {p.m_rY, p.m_fYFraction, p.m_fYFromBottom, p.m_rHeight, p.m_fHeightFraction,
            p.m_fHeightLess, p.m_fYPlacesBottom, p.m_fCentreV};
}

int64_t LayoutAxis(const SPositionerAxis& a, bool hasParent, int64_t nFar, int64_t nSpan, int64_t& nSize)
{
    if (hasParent && a.fSizeLess) {
        nSize = nSpan - RoundToInt(a.rSize);
    } else {
        const float v = a.fSizeFraction ? a.rSize * float(nSpan) : a.rSize;
        nSize = RoundToInt(v);
    }
    int64_t nPos;
    if (a.fCentre) {
        nPos = RoundToInt(float(nSpan - nSize) * 0.5f);
    } else {
        nPos = RoundToInt(a.fPosFraction ? a.rPos * float(nSpan) : a.rPos);
        if (a.fFromFar)
            nPos = nFar - nPos;
        if (a.fPlacesFar)
            nPos -= nSize;
    }
    if (nSize < 0)
        nSize = 0;
    return nPos;
}
