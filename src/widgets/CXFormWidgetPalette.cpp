// The transform widget driving the palette window that holds it: the
// window always fits the turned and zoomed content with its effects.
#include "widgets/CXFormWidget.h"
#include "widgets/WidgetRects.h"
#include "widgets/XFormRounding.h"

#include <algorithm>
#include <cmath>

#include "base/gFourCC.h"
#include "framework/DesktopRects.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"

using XForm::Round;
using XForm::Trunc;

namespace {




} // namespace

CPaletteWindow* CXFormWidget::Palette() const
{
    // The type code is checked before the static_cast below, which would be invalid for any other
    // parent. The result is null without a parent, under another kind of parent, or in a window
    // that is not a palette.
    if (!Parent() || Parent()->TypeID() != gFourCC("bkdp"))
        return nullptr;
    return dynamic_cast<CPaletteWindow*>(static_cast<CBackdrop*>(Parent())->Window());
}

int CXFormWidget::Managing() const
{
    // The flag may be set before the widget sits in a palette window; managing begins only once
    // both hold.
    return m_fManagePaletteWindow && Palette() != nullptr;
}

int CXFormWidget::SetManagePaletteWindow(int manage, int redraw)
{
    if (manage == m_fManagePaletteWindow) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    // Switching modes changes what the centre is measured from, so the image is marked stale
    // before RebuildContents runs, even if scale and rotation stayed the same.
    m_fNeedsRebuild = 1;
    m_fManagePaletteWindow = manage;
    return RebuildContents(redraw);
}

int CXFormWidget::SetVisibility(int visible, int redraw)
{
    // The state is read before and after the base call, so the window is shown or hidden only on a
    // real change and follows the state that resulted, not the one requested.
    const int was = Visible();
    const int rc = CImWidget::SetVisibility(visible, redraw);
    if (was != Visible() && Managing())
        Palette()->ShowWindow(Visible());
    return rc;
}

// The centre is kept relative to the widget, which stays at the backdrop's
// origin; the window is sized around the content in desktop units.
int CXFormWidget::RebuildInWindow(int redraw)
{
    CPaletteWindow* window = Palette();
    const float scale = UIScale();
    if (m_rRect.left != 0 || m_rRect.top != 0) {
        m_ptCentre = gCRPoint{m_ptCentre.x - float(m_rRect.left), m_ptCentre.y - float(m_rRect.top)};
        SetPosition(0, 0, 0);
        m_fNeedsRebuild = 1;
    }
    const gCRect client = window->ClientArea();
    // The client area is in desktop units and the centre in pixels, so the window's corner is
    // multiplied by the UI scale before the two are added.
    const gCRPoint desktop{float(client.left) * scale + m_ptCentre.x, float(client.top) * scale + m_ptCentre.y};
    gCRPoint outline[4];
    Outline(outline, desktop);
    float minX = outline[0].x, maxX = outline[0].x, minY = outline[0].y, maxY = outline[0].y;
    for (const gCRPoint& p : outline)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    // The box gets a margin of at least a pixel on every side for the soft edges: corners from
    // 10.4 to 20.6 give L = 9 and R = 22.
    int32_t L = Trunc(minX) - 1, T = Trunc(minY) - 1, R = Trunc(maxX) + 2, B = Trunc(maxY) + 2;
    // The centre is expressed from the new corner, so the content stays where it was on the
    // desktop when the box grows or shrinks.
    m_ptCentre = gCRPoint{desktop.x - float(L), desktop.y - float(T)};
    int changed = 0;
    if (R - L != Width() || B - T != Height()) {
        m_fNeedsRebuild = 1;
        changed = 1;
        // Width and Height are pixels but SetSize takes UI units: at UI scale 2, a box 100 pixels
        // wide is set as 50.
        SetSize(int(float(R - L) / scale), int(float(B - T) / scale), 0);
    }
    // Size and centre must be final before resampling, as both decide where pixels land. On
    // failure the rebuild flag stays set, so a later call tries again.
    if (m_fNeedsRebuild)
        if (const int rc = ResampleAll())
            return rc;
    // The window holds the content together with its effects.
    const gCRect total = m_rTotalArea;
    SetPosition(int(float(m_rRect.left - total.left) / scale), int(float(m_rRect.top - total.top) / scale), 0);
    L -= m_rRect.left - total.left;
    T -= m_rRect.top - total.top;
    R += total.right - m_rRect.right;
    B += total.bottom - m_rRect.bottom;
    if (changed)
        InvalidateTotal(0);
    const float w = float(R - L) / scale, h = float(B - T) / scale;
    const float cx = float(L + R) / 2 / scale, cy = float(T + B) / 2 / scale;
    // Back in desktop units, each edge is rounded by itself: at UI scale 1.5, pixels 10 to 40
    // become 7 to 27. The bounds are only recorded here; ApplyPendingBounds or MoveWindowToPending
    // hands them to the window.
    const gCRect bounds{Round(cx - w / 2), Round(cy - h / 2), Round(cx + w / 2), Round(cy + h / 2)};
    if (!SameRect(bounds, client))
        m_rcPendingWindowBounds = bounds;
    if (redraw)
        PassRedraw();
    m_fNeedsRebuild = 0;
    return kErrNone;
}

void CXFormWidget::ApplyPendingBounds()
{
    CPaletteWindow* window = Palette();
    const gCRect bounds = m_rcPendingWindowBounds;
    // Cleared before anything else is called, so code reached from the calls below finds no move
    // pending. Callers must have bounds waiting: an empty rectangle would size the backdrop to
    // nothing.
    m_rcPendingWindowBounds = gCRect{};
    if (!window || SameRect(bounds, window->ClientArea()))
        return;
    auto* backdrop = static_cast<CBackdrop*>(Parent());
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // A move without a change of size skips the backdrop's resize and redraw.
    if (w != backdrop->UIWidth() || h != backdrop->UIHeight()) {
        backdrop->SetSize(w, h, 0);
        backdrop->RedrawNoShow();
        backdrop->ResetInvalidationRegion();
    }
    m_wgContainer.InvalidateClient(0);
    RedrawContainerChildren();
    AlphaChanged(1);
    // The window changes last, when the backdrop and the content have already been redrawn for the
    // new size.
    window->SetMacBounds(bounds);
}

void CXFormWidget::MoveWindowToPending()
{
    const gCRect bounds = m_rcPendingWindowBounds;
    m_rcPendingWindowBounds = gCRect{};
    CPaletteWindow* window = Palette();
    if (window && !SameRect(bounds, window->ClientArea()))
        window->SetMacBounds(bounds);
}

// Moved with the pan and kept inside the frame of the screen showing it.
void CXFormWidget::MoveWindowBy(gCRPoint delta)
{
    CPaletteWindow* window = Palette();
    gCRect r = window->ClientArea();
    const int dx = Round(delta.x), dy = Round(delta.y);
    r = gCRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    gCRect screen;
    gDesktopRect(screen, window);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The left edge is applied last, so it wins when the window is wider than the screen. On a
    // screen from 0 to 1000, a window 300 wide at 800 moves to 700, and one 1200 wide starts at 0.
    const int left = std::max(std::min(r.left, screen.right - w), screen.left);
    const int top = std::max(std::min(r.top, screen.bottom - h), screen.top);
    window->SetMacBounds(gCRect{left, top, left + w, top + h});
}
