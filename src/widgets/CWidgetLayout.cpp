#include "widgets/CWidget.h"

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "widgets/PositionerAxis.h"
#include "widgets/WidgetRects.h"

namespace {

// Moves the span [near, near + size) inside [0, far) when it sticks out.
int64_t KeepInside(int64_t nNear, int64_t nSize, int64_t nFar)
{
    if (nNear < 0)
        return 0;
    if (nNear + nSize > nFar)
        return nNear - (nNear + nSize - nFar);
    return nNear;
}

} // namespace

// --- Setters ---

int CWidget::SetSize(int width, int height, int redraw)
{
    m_Positioner.m_rWidth = float(width);
    m_Positioner.m_fWidthFraction = m_Positioner.m_fWidthLess = 0;
    m_Positioner.m_rHeight = float(height);
    m_Positioner.m_fHeightFraction = m_Positioner.m_fHeightLess = 0;
    return ApplySize(redraw);
}

int CWidget::SetWidth(int width, int redraw)
{
    m_Positioner.m_rWidth = float(width);
    m_Positioner.m_fWidthFraction = m_Positioner.m_fWidthLess = 0;
    return ApplySize(redraw);
}

int CWidget::SetHeight(int height, int redraw)
{
    m_Positioner.m_rHeight = float(height);
    m_Positioner.m_fHeightFraction = m_Positioner.m_fHeightLess = 0;
    return ApplySize(redraw);
}

// The layout after a size setter, then the whole widget invalidated.
int CWidget::ApplySize(int redraw)
{
    if (const int rc = RecalcSizePosition(0))
        return rc;
    if (TypeID() != gFourCC("drwg"))
        InvalidateTotal(0);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CWidget::SetPosition(int x, int y, int redraw)
{
    m_Positioner.m_rX = float(x);
    m_Positioner.m_rY = float(y);
    m_Positioner.m_fCentreH = m_Positioner.m_fCentreV = 0;
    m_Positioner.m_fXFraction = m_Positioner.m_fYFraction = 0;
    return RecalcSizePosition(redraw);
}

int CWidget::SetXPos(int x, int redraw)
{
    m_Positioner.m_rX = float(x);
    m_Positioner.m_fCentreH = m_Positioner.m_fXFraction = 0;
    return RecalcSizePosition(redraw);
}

int CWidget::SetYPos(int y, int redraw)
{
    m_Positioner.m_rY = float(y);
    m_Positioner.m_fCentreV = m_Positioner.m_fYFraction = 0;
    return RecalcSizePosition(redraw);
}

int CWidget::MoveRelative(int dx, int dy, int redraw)
{
    return SetPosition(m_rRect.left + dx, m_rRect.top + dy, redraw);
}

const gCRect* CWidget::UIClientArea()
{
    m_rUIClientArea = gCRect{RoundToInt(float(m_rRect.left) / m_rUIScale), RoundToInt(float(m_rRect.top) / m_rUIScale),
                             RoundToInt(float(m_rRect.right) / m_rUIScale),
                             RoundToInt(float(m_rRect.bottom) / m_rUIScale)};
    return &m_rUIClientArea;
}

// --- Layout ---

// The positioner against the parent's area, in the parent's UI units; 1
// when a widget without a parent uses a relative setting (it keeps its
// rectangle then).
int CWidget::LayoutRect(gCRect& ui)
{
    const SPositioner& p = m_Positioner;
    int64_t l = 0, t = 0, r = 0, b = 0;
    if (m_pParent) {
        const gCRect area = *m_pParent->UIClientArea();
        const int ps = m_pParent->IntegerScale();
        l = area.left - m_pParent->m_rRect.left / ps;
        r = area.right - m_pParent->m_rRect.left / ps;
        t = area.top - m_pParent->m_rRect.top / ps;
        b = area.bottom - m_pParent->m_rRect.top / ps;
    } else if (p.m_fXFraction || p.m_fYFraction || p.m_fXFromRight || p.m_fYFromBottom || p.m_fWidthFraction ||
               p.m_fHeightFraction || p.m_fWidthLess || p.m_fHeightLess || p.m_fXPlacesRight ||
               p.m_fYPlacesBottom || p.m_fCentreH || p.m_fCentreV) {
        return 1;
    }
    const bool hasParent = m_pParent != nullptr;
    int64_t w = 0, h = 0;
    int64_t x = LayoutAxis(HorizontalAxis(p), hasParent, r, r - l, w);
    int64_t y = LayoutAxis(VerticalAxis(p), hasParent, b, b - t, h);
    if (hasParent && m_fStayInParent) {
        if (!p.m_fCentreH)
            x = KeepInside(x, w, r);
        if (!p.m_fCentreV)
            y = KeepInside(y, h, b);
    }
    ui = gCRect{ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + w), ClampCoordinate(y + h)};
    return 0;
}

int CWidget::RecalcSizePosition(int redraw)
{
    gCRect ui;
    if (LayoutRect(ui))
        return kErrNone;
    const auto pixels = [this](int32_t v) { return ClampCoordinate(RoundToInt(float(v) * m_rUIScale)); };
    const gCRect rect{pixels(ui.left), pixels(ui.top), pixels(ui.right), pixels(ui.bottom)};
    if (SameRect(rect, m_rRect)) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    const gCRect oldRect = m_rRect, oldTotal = m_rTotalArea;
    const bool container = TypeID() == gFourCC("wdgt");
    if (container && m_fVisible)
        InvalidateContainerChildren(0);
    m_rRect = rect;
    const bool pureMove = Width() == oldRect.right - oldRect.left && Height() == oldRect.bottom - oldRect.top;
    if (pureMove) {
        m_rTotalArea = MovedRect(oldTotal, rect.left - oldRect.left, rect.top - oldRect.top);
    } else {
        m_rTotalArea = rect;
        if (const int rc = SizeChanged())
            return rc;
        if (const int rc = UpdateAllEffects())
            return rc;
        for (int i = 0; i < m_aChildren.GetSize(); ++i)
            if (const int rc = m_aChildren[i]->RecalcSizePosition(0))
                return rc;
    }
    if (container && m_fVisible)
        InvalidateContainerChildren(0);
    if (m_fVisible) {
        if (m_fDirectBlit && pureMove) {
            if (const int rc = DirectBlit(oldRect, rect))
                return rc;
            CRegion fringes;
            fringes.AddRect(oldTotal);
            fringes.AddRect(m_rTotalArea);
            fringes.RemoveRect(oldRect);
            fringes.RemoveRect(rect);
            if (const int rc = ChangeCoverage(fringes))
                return rc;
        } else if (!container) {
            if (!IsEmptyArea(oldTotal))
                PassChangeCoverageToParent(oldTotal, 0);
            if (!IsEmptyArea(m_rTotalArea))
                PassChangeCoverageToParent(m_rTotalArea, 0);
        }
        if (!IsEmptyArea(oldRect))
            EffectParentMoved(this, oldRect);
        if (!IsEmptyArea(rect))
            EffectParentMoved(this, rect);
    }
    if (const int rc = SizeChangedComplete())
        return rc;
    if (redraw)
        PassRedraw();
    return kErrNone;
}

// Each rectangle of the region (in the parent's pixels) as a change of coverage.
int CWidget::ChangeCoverage(const CRegion& region)
{
    gCArray<gCRect> rects;
    if (const int rc = region.GetRects(rects))
        return rc;
    for (int i = 0; i < rects.GetSize(); ++i)
        PassChangeCoverageToParent(rects[i], 0);
    return kErrNone;
}

// --- Coordinates ---

namespace {

// A rectangle converted corner by corner with a point conversion.
template <class Convert>
void ConvertCorners(gCRect& r, Convert convert)
{
    gCPoint a{r.left, r.top}, b{r.right, r.bottom};
    convert(a);
    convert(b);
    r = gCRect{a.x, a.y, b.x, b.y};
}

} // namespace

void CWidget::LocalToParent(gCPoint& p)
{
    p.x += m_rRect.left;
    p.y += m_rRect.top;
}

void CWidget::ParentToLocal(gCPoint& p)
{
    p.x -= m_rRect.left;
    p.y -= m_rRect.top;
}

void CWidget::LocalToBackdrop(gCPoint& p)
{
    if (!m_pParent)
        return;
    LocalToParent(p);
    m_pParent->LocalToBackdrop(p);
}

void CWidget::BackdropToLocal(gCPoint& p)
{
    if (!m_pParent)
        return;
    m_pParent->BackdropToLocal(p);
    ParentToLocal(p);
}

void CWidget::LocalToDesktop(gCPoint& p)
{
    if (!m_pParent)
        return;
    LocalToParent(p);
    m_pParent->LocalToDesktop(p);
}

void CWidget::DesktopToLocal(gCPoint& p)
{
    if (!m_pParent)
        return;
    m_pParent->DesktopToLocal(p);
    ParentToLocal(p);
}

void CWidget::UILocalToParent(gCPoint& p)
{
    p.x += m_rRect.left / IntegerScale();
    p.y += m_rRect.top / IntegerScale();
}

void CWidget::UIParentToLocal(gCPoint& p)
{
    p.x -= m_rRect.left / IntegerScale();
    p.y -= m_rRect.top / IntegerScale();
}

void CWidget::UILocalToDesktop(gCPoint& p)
{
    p = gCPoint{RoundToInt(float(p.x) * m_rUIScale), RoundToInt(float(p.y) * m_rUIScale)};
    LocalToDesktop(p);
}

void CWidget::DesktopToUILocal(gCPoint& p)
{
    DesktopToLocal(p);
    p = gCPoint{RoundToInt(float(p.x) / m_rUIScale), RoundToInt(float(p.y) / m_rUIScale)};
}

void CWidget::UILocalToOtherWidgetLocal(gCPoint& p, CWidget* other)
{
    if (!other)
        return;
    UILocalToDesktop(p);
    other->DesktopToUILocal(p);
}

void CWidget::LocalToParent(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { LocalToParent(p); }); }
void CWidget::ParentToLocal(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { ParentToLocal(p); }); }
void CWidget::LocalToBackdrop(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { LocalToBackdrop(p); }); }
void CWidget::BackdropToLocal(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { BackdropToLocal(p); }); }
void CWidget::LocalToDesktop(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { LocalToDesktop(p); }); }
void CWidget::DesktopToLocal(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { DesktopToLocal(p); }); }
void CWidget::UILocalToParent(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { UILocalToParent(p); }); }
void CWidget::UIParentToLocal(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { UIParentToLocal(p); }); }
void CWidget::UILocalToDesktop(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { UILocalToDesktop(p); }); }
void CWidget::DesktopToUILocal(gCRect& r) { ConvertCorners(r, [this](gCPoint& p) { DesktopToUILocal(p); }); }

void CWidget::UILocalToOtherWidgetLocal(gCRect& r, CWidget* other)
{
    ConvertCorners(r, [this, other](gCPoint& p) { UILocalToOtherWidgetLocal(p, other); });
}
