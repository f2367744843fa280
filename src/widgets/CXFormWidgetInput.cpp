// How the transform widget's content container stands in for its owner in
// the tree, how input reaches the content through the inverse transform,
// and the widget's own trackpad gestures.
#include "widgets/CXFormWidget.h"
#include "widgets/WidgetRects.h"
#include "widgets/XFormRounding.h"

#include <algorithm>
#include <cmath>

#include "framework/DesktopRects.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"

using XForm::Round;
using XForm::Trunc;

namespace {


// Each coordinate is rounded on its own, so a trip through the transform and back need not return
// the starting pixel: at scale 0.5, neighbouring container points land half a pixel apart and can
// share one result.
gCPoint Rounded(gCRPoint p)
{
    return gCPoint{Round(p.x), Round(p.y)};
}

gCRPoint Real(gCPoint p)
{
    return gCRPoint{float(p.x), float(p.y)};
}

} // namespace

// --- The container: conversions through the owner's transform

CBackdrop* CXFormWidget::CXFWContainer::Backdrop()
{
    // The container keeps no backdrop of its own; without an owner the answer is null, which a
    // caller has to allow for.
    return m_pOwner ? m_pOwner->Backdrop() : nullptr;
}

void CXFormWidget::CXFWContainer::LocalToParent(gCPoint& p)
{
    // The container's parent space is the owner's own pixels, not those of the owner's parent.
    // Without an owner the point stays unchanged, as in the other conversions here.
    if (m_pOwner)
        p = Rounded(m_pOwner->ContainerToLocal(Real(p)));
}

void CXFormWidget::CXFWContainer::LocalToParent(gCRect& r)
{
    if (!m_pOwner)
        return;
    // The result is an upright rectangle, so it cannot follow the tilted edges of turned content.
    // Where the exact outline matters, the overload that fills four corners is the one to use.
    const gCRRect box = m_pOwner->ContainerToLocal(gCRRect{float(r.left), float(r.top), float(r.right), float(r.bottom)});
    r = gCRect{Round(box.left), Round(box.top), Round(box.right), Round(box.bottom)};
}

void CXFormWidget::CXFWContainer::ParentToLocal(gCPoint& p)
{
    if (m_pOwner)
        p = Rounded(m_pOwner->LocalToContainer(Real(p)));
}

void CXFormWidget::CXFWContainer::DesktopToLocal(gCPoint& p)
{
    if (!m_pOwner)
        return;
    // The order matters: the owner first brings the point into its own pixels, and only then can
    // the inverse transform take it into the container.
    m_pOwner->DesktopToLocal(p);
    ParentToLocal(p);
}

void CXFormWidget::CXFWContainer::BackdropToLocal(gCPoint& p)
{
    if (!m_pOwner)
        return;
    m_pOwner->BackdropToLocal(p);
    ParentToLocal(p);
}

void CXFormWidget::CXFWContainer::LocalToBackdrop(gCPoint& p)
{
    if (!m_pOwner)
        return;
    // The mirror of BackdropToLocal: the transform is applied first, because the owner's
    // conversion expects a point in the owner's pixels.
    LocalToParent(p);
    m_pOwner->LocalToBackdrop(p);
}

void CXFormWidget::CXFWContainer::LocalToDesktop(gCPoint& p)
{
    if (!m_pOwner)
        return;
    LocalToParent(p);
    m_pOwner->LocalToDesktop(p);
}

// --- The container: invalidation gathers in the owner's dirty region

void CXFormWidget::CXFWContainer::AddDirty(const gCRect& rect, const gCRect& clip, int redraw)
{
    if (!m_pOwner)
        return;
    // Areas are gathered in container pixels, before the transform, and cut to the clip: a span of
    // -10 to 50 against a clip of 0 to 100 adds 0 to 50.
    const gCRect r = IntersectRects(rect, clip);
    if (!CRegion::IsEmptyRect(r))
        m_pOwner->m_rgnContainerDirty.AddRect(r);
    // The redraw is passed on even when the clipped area came out empty, since areas added earlier
    // without a redraw may still be waiting in the region.
    if (redraw)
        m_pOwner->PassRedraw();
}

void CXFormWidget::CXFWContainer::PassInvalidatedAreaToParent(const gCRect& rect, int redraw)
{
    // The clip here is the total area, while InvalidateArea and PassChangeCoverageToParent cut to
    // the container's plain rectangle.
    AddDirty(rect, TotalArea(), redraw);
}

void CXFormWidget::CXFWContainer::InvalidateArea(const gCRect& rect, int redraw)
{
    AddDirty(rect, Rect(), redraw);
}

void CXFormWidget::CXFWContainer::PassChangeCoverageToParent(const gCRect& rect, int redraw)
{
    // Without an owner this path ends in AddDirty, which returns at once, so nothing is recorded.
    if (!m_pOwner) {
        PassInvalidatedAreaToParent(rect, redraw);
        return;
    }
    AddDirty(rect, Rect(), redraw);
}

void CXFormWidget::CXFWContainer::PassRedraw()
{
    if (m_pOwner)
        m_pOwner->PassRedraw();
}

int CXFormWidget::CXFWContainer::MakeContents()
{
    // The content is composited onto this image, so it has to start cleared or old pixels would
    // show through. Having no image yet counts as success.
    if (Image())
        Image()->Zero();
    return kErrNone;
}

// --- The container: searches up the tree start at the owner

int CXFormWidget::CXFWContainer::IsInHierarchy(const CWidget* widget) const
{
    // The owner itself counts as part of the hierarchy, and then its own ancestors are asked. A
    // container without an owner belongs to none.
    return m_pOwner && (widget == m_pOwner || m_pOwner->IsInHierarchy(widget));
}

CWidget* CXFormWidget::CXFWContainer::FindInHierarchy(const gCString& name) const
{
    if (!m_pOwner)
        return nullptr;
    // The owner's name is compared before the search moves further up, so the nearest match wins
    // and the owner can be found from inside its content.
    return m_pOwner->ResourceName() == name ? m_pOwner : m_pOwner->FindInHierarchy(name);
}

CWidget* CXFormWidget::CXFWContainer::FindInHierarchy(uint32_t id) const
{
    if (!m_pOwner)
        return nullptr;
    return m_pOwner->ResourceID() == id ? m_pOwner : m_pOwner->FindInHierarchy(id);
}

int CXFormWidget::CXFWContainer::IsInHierarchy(const gCString& name) const
{
    // Built on FindInHierarchy, so the two can never disagree about the same name.
    return FindInHierarchy(name) != nullptr;
}

int CXFormWidget::CXFWContainer::IsInHierarchy(uint32_t id) const
{
    return FindInHierarchy(id) != nullptr;
}

void CXFormWidget::CXFWContainer::PropagateSetFocus(CWidget* child, CWidget* focused, int redraw)
{
    // The container settles the focus among its own children first. The owner is then told that
    // the container is the child holding it, while the focused widget is passed up unchanged.
    CWidget::PropagateSetFocus(child, focused, redraw);
    if (m_pOwner)
        m_pOwner->PropagateSetFocus(this, focused, redraw);
}

// --- The content: the tree operations run on the container

int CXFormWidget::AddChild(CWidget* child, int redraw) { return m_wgContainer.AddChild(child, redraw); }
// Indices count the container's children, so an index has to come from the container's list, not
// from the widget's own.
int CXFormWidget::RemoveChild(int index, int redraw) { return m_wgContainer.RemoveChild(index, redraw); }
int CXFormWidget::RemoveChildByName(const gCString& name, int redraw) { return m_wgContainer.RemoveChildByName(name, redraw); }
int CXFormWidget::RemoveChildByID(uint32_t id, int redraw) { return m_wgContainer.RemoveChildByID(id, redraw); }
int CXFormWidget::RemoveChildren(int redraw) { return m_wgContainer.RemoveChildren(redraw); }
int CXFormWidget::RemoveChildNoDelete(int index, int redraw) { return m_wgContainer.RemoveChildNoDelete(index, redraw); }
int CXFormWidget::RemoveChildNoDelete(CWidget* child, int redraw) { return m_wgContainer.RemoveChildNoDelete(child, redraw); }
void CXFormWidget::SetFocus(int redraw) { m_wgContainer.SetFocus(redraw); }
void CXFormWidget::SetTabFocus(int redraw) { m_wgContainer.SetTabFocus(redraw); }

// Removing a content widget by pointer always redraws.
int CXFormWidget::RemoveChild(CWidget* child, int)
{
    return m_wgContainer.RemoveChild(child, 1);
}

CWidget* CXFormWidget::FindByName(const gCString& name)
{
    // The widget's own search goes first, so on a duplicate name its result hides one inside the
    // content.
    CWidget* found = CWidget::FindByName(name);
    return found ? found : m_wgContainer.FindByName(name);
}

CWidget* CXFormWidget::FindByID(uint32_t id)
{
    CWidget* found = CWidget::FindByID(id);
    return found ? found : m_wgContainer.FindByID(id);
}

CWidget* CXFormWidget::WidgetAtPoint(const gCPoint& point)
{
    if (!Visible() || !Active())
        return nullptr;
    return m_wgContainer.WidgetAtPoint(Rounded(LocalToContainer(Real(point))));
}

// --- Input: the content first, at its own coordinates, then the widget

gCPoint CXFormWidget::ToContainer(const gCPoint& p) const
{
    // Incoming points are in the parent's pixels, so the widget's corner is taken off before the
    // inverse transform. With the rectangle starting at (100, 50), the point (130, 90) becomes
    // (30, 40) and is then mapped into the container.
    return Rounded(LocalToContainer(gCRPoint{float(p.x - m_rRect.left), float(p.y - m_rRect.top)}));
}

// Stops at the first of three outcomes: a non-zero answer from the content is returned as it is; a
// zero answer with taker set also ends the search; otherwise the widget's own routine decides. A
// taker already set on entry would therefore keep that routine from running, so callers start with
// null.
template <class FContent, class FSelf>
int CXFormWidget::Route(CWidget*& taker, FContent content, FSelf self)
{
    // A hidden or inactive widget shuts off its whole content as well, without asking it.
    if (!Visible() || !Active())
        return 0;
    if (const int rc = content())
        return rc;
    if (taker)
        return 0;
    return self();
}

// The content gets a converted copy of the point, so whatever it does to that copy, the widget's
// own routine still receives the caller's point. The CWidget:: qualifier is needed: an unqualified
// call would dispatch back to this override and recurse.
#define XFORM_POINT_ROUTE(Name)                                                                   \
    int CXFormWidget::Name(CWidget*& taker, gCPoint& point)                                      \
    {                                                                                             \
        return Route(                                                                             \
            taker,                                                                                \
            [&] {                                                                                 \
                gCPoint p = ToContainer(point);                                                   \
                return m_wgContainer.Name(taker, p);                                              \
            },                                                                                    \
            [&] { return CWidget::Name(taker, point); });                                         \
    }

XFORM_POINT_ROUTE(PassMouseMove)
XFORM_POINT_ROUTE(PassButtonDownL)
XFORM_POINT_ROUTE(PassButtonUpL)
XFORM_POINT_ROUTE(PassButtonDownM)
XFORM_POINT_ROUTE(PassButtonUpM)
XFORM_POINT_ROUTE(PassButtonDownR)
XFORM_POINT_ROUTE(PassButtonUpR)
XFORM_POINT_ROUTE(PassRolloverTest)
#undef XFORM_POINT_ROUTE

int CXFormWidget::PassMouseWheel(CWidget*& taker, gCPoint delta, gCPoint& point)
{
    // Only the position is converted. The wheel delta reaches the content as it came, neither
    // turned nor scaled with it.
    return Route(
        taker,
        [&] {
            gCPoint p = ToContainer(point);
            return m_wgContainer.PassMouseWheel(taker, delta, p);
        },
        [&] { return CWidget::PassMouseWheel(taker, delta, point); });
}

int CXFormWidget::PassGesture(CWidget*& taker, const gCPoint& point, const CGestureData& data, EGestureState state)
{
    return Route(
        taker,
        [&] {
            // The data is const and the widget's own routine needs it unconverted, so the content
            // gets a copy with its offset mapped into container pixels.
            CGestureData inner = data;
            inner.m_ptOffset = LocalToContainer(data.m_ptOffset);
            return m_wgContainer.PassGesture(taker, ToContainer(point), inner, state);
        },
        [&] { return CWidget::PassGesture(taker, point, data, state); });
}

int CXFormWidget::PassKeyDown(CWidget*& taker, uint32_t key)
{
    // Keys carry no position, so nothing is converted and only the order of Route matters.
    return Route(taker, [&] { return m_wgContainer.PassKeyDown(taker, key); },
                 [&] { return CWidget::PassKeyDown(taker, key); });
}

int CXFormWidget::PassKeyUp(CWidget*& taker, uint32_t key)
{
    return Route(taker, [&] { return m_wgContainer.PassKeyUp(taker, key); },
                 [&] { return CWidget::PassKeyUp(taker, key); });
}

int CXFormWidget::PassTimer(CWidget*& taker, uint32_t id)
{
    return Route(taker, [&] { return m_wgContainer.PassTimer(taker, id); },
                 [&] { return CWidget::PassTimer(taker, id); });
}

int CXFormWidget::PassHeartbeat()
{
    // A heartbeat has no taker. The local null satisfies Route's taker test, so the widget's own
    // heartbeat runs whenever the content answers 0.
    CWidget* none = nullptr;
    return Route(none, [&] { return m_wgContainer.PassHeartbeat(); }, [&] { return CWidget::PassHeartbeat(); });
}

// The widget hears a message before its content, and only with the message bit.
int CXFormWidget::PassMessage(uint32_t id, void* data, uint64_t value)
{
    if (!(EventsHandled() & kEventMessage))
        return 0;
    // A non-zero answer from the widget ends the message here, and the content never hears it.
    if (const int rc = CWidget::PassMessage(id, data, value))
        return rc;
    return m_wgContainer.PassMessage(id, data, value);
}

// --- Trackpad gestures on the widget itself

int CXFormWidget::Gesture(CWidget*& taker, const gCPoint&, const CGestureData& data, EGestureState state)
{
    // These values carry a gesture from one event to the next and are shared by all widgets of
    // this class. They rely on one gesture running at a time and on its first event being
    // kGestureBegan, which resets them.
    static gCRPoint ptPreviousPoint;
    static float rStartAngle = 0, rOldScale = 1, rStartScale = 1;
    taker = this;
    const gCRPoint at = data.m_ptOffset;
    if (m_fGesturePan) {
        // The first event only records where the gesture starts; moving on it would jump by the
        // distance from the previous gesture's last point.
        if (state != kGestureBegan && (at.x != ptPreviousPoint.x || at.y != ptPreviousPoint.y)) {
            const gCRPoint delta{at.x - ptPreviousPoint.x, at.y - ptPreviousPoint.y};
            // While the window is managed it fits the content tightly, so a pan moves the window
            // itself and leaves the centre within it alone.
            if (Managing())
                MoveWindowBy(delta);
            else
                SetOriginRelative(delta, 1, 0);
        }
        ptPreviousPoint = at;
    }
    if (m_fGestureRotate) {
        if (state == kGestureBegan)
            rStartAngle = m_rRotation;
        // The angle is always worked out from the one at the start, so rounding does not build up
        // over many events.
        const float aim = rStartAngle - data.m_rRotation;
        if (aim != m_rRotation)
            SetRotation(aim, 1, 0, 0);
    }
    if (m_fGestureScale) {
        float previous = rOldScale;
        if (state == kGestureBegan) {
            rStartScale = m_rScale;
            previous = 1.0f;
        }
        // At most a fifth more or less per event, and 0.2 to 3 times overall.
        rOldScale = std::clamp(data.m_rScale, 0.8f * previous, 1.2f * previous);
        // Starting at scale 1.5, a first event of 1.0 followed by repeated reports of 1.5 passes
        // 1.2 and 1.44 before reaching 1.5, giving scales of 1.8, 2.16 and 2.25. A factor of 2.5
        // would give 3.75 and is held at 3.
        const float aim = std::clamp(rOldScale * rStartScale, 0.2f, 3.0f);
        if (aim != m_rScale)
            SetScale(aim, 1, 0, 0);
    }
    // Turning and zooming above were asked not to rebuild, so one resampling here serves both when
    // an event changes both.
    if (m_fNeedsRebuild)
        RebuildContents(1);
    return 0;
}
