#include "widgets/CWidget.h"

#include "base/ErrorCodes.h"
#include "raster/CImage.h"
#include "widgets/WidgetRects.h"

// Compositing draws an area of the tree into an image: an opaque pass finds,
// front to back, a widget that covers part of the area with opaque pixels so
// that nothing behind it is drawn there, and a back-to-front pass draws the
// rest. While a widget draws or hands drawing down, the image's drawing
// origin carries the widget's left and top, so that it draws in its own
// local pixels; the origin is restored on every path.

namespace {

class COriginShift {
public:
    COriginShift(CImage* image, int32_t dx, int32_t dy) : m_pImage(image)
    {
        if (m_pImage) {
            m_ptSaved = m_pImage->Origin();
            m_pImage->SetOrigin(gCPoint{m_ptSaved.x + dx, m_ptSaved.y + dy});
        }
    }
    ~COriginShift()
    {
        if (m_pImage)
            m_pImage->SetOrigin(m_ptSaved);
    }
    COriginShift(const COriginShift&) = delete;
    COriginShift& operator=(const COriginShift&) = delete;

private:
    CImage* m_pImage;
    gCPoint m_ptSaved;
};

} // namespace

int CWidget::CompositeArea(const gCRect& rect, CWidget* root, CImage* image)
{
    gCRect cover{};
    if (const int rc = root->PassRenderAreaOpaque(rect, image, 255, cover))
        return rc;
    if (IsEmptyArea(cover))
        return root->PassRenderAreaTransparent(rect, image, 255);
    gCRect pieces[4];
    const int count = gCRect::Difference(rect, MovedRect(cover, root->m_rRect.left, root->m_rRect.top), pieces);
    for (int i = 0; i < count; ++i)
        if (const int rc = CompositeArea(pieces[i], root, image))
            return rc;
    return kErrNone;
}

// The covered area comes back in this widget's local pixels. Only the own
// rectangle can be covered: effects outside it are drawn by the other pass.
int CWidget::PassRenderAreaOpaque(const gCRect& rect, CImage* image, uint32_t opacity, gCRect& cover)
{
    if (!m_fVisible || m_fOpaquePass || IsEmptyArea(IntersectRects(rect, m_rTotalArea)))
        return kErrNone;
    const gCRect clip = MovedRect(IntersectRects(rect, m_rRect), -m_rRect.left, -m_rRect.top);
    if (IsEmptyArea(clip))
        return kErrNone;
    const uint32_t e = m_fPropagateOpacity ? ScaleOpacity(opacity, m_nOpacity) : 255;
    COriginShift shift(image, m_rRect.left, m_rRect.top);
    for (int i = 0; i < m_aChildren.GetSize(); ++i) {
        CWidget* child = m_aChildren[i];
        const gCRect overlap = IntersectRects(clip, child->m_rRect);
        if (IsEmptyArea(overlap))
            continue;
        if (const int rc = child->PassRenderAreaOpaque(overlap, image, 255, cover))
            return rc;
        if (!IsEmptyArea(cover)) {
            child->LocalToParent(cover);
            return CompositeUp(cover, image, e, i - 1);
        }
    }
    if (m_fOpaqueBlit) {
        if (const int rc = DoRenderArea(clip, image, 255))
            return rc;
        if (const int rc = RenderEffectsB(clip, image, e))
            return rc;
        if (const int rc = CompositeUp(clip, image, e, m_aChildren.GetSize() - 1))
            return rc;
        cover = clip;
        return kErrNone;
    }
    if (m_rgnOpaque.IsEmpty())
        return kErrNone;
    if (const int rc = OpaqueAreasPass(clip, image, e))
        return rc;
    cover = clip;
    return kErrNone;
}

// The declared opaque areas are drawn here; the rest of the clip is
// composited again from the root, where this widget is drawn by the
// transparent pass over whatever lies behind it.
int CWidget::OpaqueAreasPass(const gCRect& clip, CImage* image, uint32_t e)
{
    gCArray<gCRect> rects;
    if (const int rc = m_rgnOpaque.GetRects(rects))
        return rc;
    m_fOpaquePass = 1;
    m_fOpaqueBlit = 1;
    int rc = kErrNone;
    for (int i = 0; i < rects.GetSize() && rc == kErrNone; ++i) {
        const gCRect piece = IntersectRects(rects[i], clip);
        if (IsEmptyArea(piece))
            continue;
        rc = DoRenderArea(piece, image, 255);
        if (rc == kErrNone)
            rc = RenderEffectsB(piece, image, e);
        if (rc == kErrNone)
            rc = CompositeUp(piece, image, e, m_aChildren.GetSize() - 1);
    }
    m_fOpaqueBlit = 0;
    if (rc == kErrNone) {
        // The root, and where this widget's local pixels lie in the root's parent.
        CWidget* root = this;
        gCPoint sum{m_rRect.left, m_rRect.top};
        while (root->m_pParent) {
            root = root->m_pParent;
            sum.x += root->m_rRect.left;
            sum.y += root->m_rRect.top;
        }
        rects.RemoveAll();
        rc = m_rgnTransparent.GetRects(rects);
        COriginShift back(image, -sum.x, -sum.y);
        for (int i = 0; i < rects.GetSize() && rc == kErrNone; ++i) {
            const gCRect piece = IntersectRects(rects[i], clip);
            if (!IsEmptyArea(piece))
                rc = CompositeArea(MovedRect(piece, sum.x, sum.y), root, image);
        }
    }
    m_fOpaquePass = 0;
    return rc;
}

int CWidget::CompositeUp(const gCRect& rect, CImage* image, uint32_t opacity, int lastIndex)
{
    for (int i = lastIndex < m_aChildren.GetSize() ? lastIndex : m_aChildren.GetSize() - 1; i >= 0; --i)
        if (const int rc = m_aChildren[i]->PassRenderAreaTransparent(rect, image, opacity))
            return rc;
    return RenderEffectsO(rect, image, opacity);
}

int CWidget::PassRenderAreaTransparent(const gCRect& rect, CImage* image, uint32_t opacity)
{
    return WalkArea(kWalkRender, rect, image, opacity);
}

int CWidget::PassPreRenderNotification(const gCRect& rect, CImage* image, uint32_t opacity)
{
    return WalkArea(kWalkPreRender, rect, image, opacity);
}

// Back to front through one widget: its under effects, its own pixels, its
// between effects, its children (clipped to its rectangle) and its over
// effects; or the same order of pre-render notices.
int CWidget::WalkArea(ETreeWalk walk, const gCRect& rect, CImage* image, uint32_t opacity)
{
    const gCRect inTotal = IntersectRects(rect, m_rTotalArea);
    if (!m_fVisible || IsEmptyArea(inTotal))
        return kErrNone;
    const gCRect clip = MovedRect(inTotal, -m_rRect.left, -m_rRect.top);
    const gCRect own = MovedRect(IntersectRects(rect, m_rRect), -m_rRect.left, -m_rRect.top);
    const uint32_t v = ScaleOpacity(opacity, m_nOpacity);
    const uint32_t childOpacity = m_fPropagateOpacity ? v : 255;
    const bool render = walk == kWalkRender;
    COriginShift shift(image, m_rRect.left, m_rRect.top);
    if (const int rc = render ? RenderEffectsU(clip, image, v) : NotifyPreRenderEffects(m_apEffectsU, clip, image, v))
        return rc;
    if (!IsEmptyArea(own))
        if (const int rc = render ? DoRenderArea(own, image, v) : PreRenderNotification(own, image, v))
            return rc;
    if (const int rc = render ? RenderEffectsB(clip, image, v) : NotifyPreRenderEffects(m_apEffectsB, clip, image, v))
        return rc;
    if (!IsEmptyArea(own)) {
        for (int i = m_aChildren.GetSize() - 1; i >= 0; --i) {
            CWidget* child = m_aChildren[i];
            const int rc = render ? child->PassRenderAreaTransparent(own, image, childOpacity)
                                  : child->PassPreRenderNotification(own, image, childOpacity);
            if (rc)
                return rc;
        }
    }
    return render ? RenderEffectsO(clip, image, v) : NotifyPreRenderEffects(m_apEffectsO, clip, image, v);
}

int CWidget::DoRenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (RenderProc proc = Callback<RenderProc>(kSlotRender))
        return proc(m_aCallbacks[kSlotRender].m_pUser, this, rect, image, opacity);
    return RenderArea(rect, image, opacity);
}
