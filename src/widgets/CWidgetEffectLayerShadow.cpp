/*
 * Builds a shadow from the mattes of a widget subtree, or uses those mattes to mask other shadows.
 * WidgetChanged sizes the two images and queues their area in m_rgnChange, so it has to run before
 * a drawing pass can do anything. PreRenderNotification then refreshes the container alpha, and
 * RenderEffect draws according to m_nPriority. The tree walks pass rectangles in parent pixels and
 * shift image origins by each widget's top-left through COriginFor, so every level can lock with
 * its own local coordinates.
 */
#include "widgets/CWidgetEffectLayerShadow.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CRLE8.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include "widgets/WidgetRects.h"

namespace {

// Sets an image's drawing origin for the duration of a scope.
class COriginFor {
public:
    // The old origin is read before the new one is set, so nested scopes on one image unwind
    // correctly, early returns included.
    COriginFor(CImageBase* image, gCPoint origin) : m_pImage(image), m_ptOld(image->Origin())
    {
        image->SetOrigin(origin);
    }
    ~COriginFor() { m_pImage->SetOrigin(m_ptOld); }
    COriginFor(const COriginFor&) = delete;
    COriginFor& operator=(const COriginFor&) = delete;

private:
    CImageBase* m_pImage;
    gCPoint m_ptOld;
};

gCPoint Plus(gCPoint a, gCPoint b)
{
    return gCPoint{a.x + b.x, a.y + b.y};
}

gCPoint TopLeft(const CWidget* widget)
{
    return gCPoint{widget->Rect().left, widget->Rect().top};
}

gCRect Bounds(const CImageBase& image)
{
    return gCRect{0, 0, image.Width(), image.Height()};
}

// An image of the size, made or resized when its size differs (then clear).
int Sized(std::unique_ptr<CImage8>& image, int32_t w, int32_t h)
{
    // The product is taken in 64 bits so that large sizes can't overflow before the limit is
    // checked.
    if (int64_t(w) * int64_t(h) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    if (!image)
        image.reset(new (std::nothrow) CImage8);
    if (!image)
        return kErrOutOfMemory;
    // An image of the right size keeps its old pixels, so callers must queue a rebuild if its
    // content is out of date.
    if (image->IsValid() && image->Width() == w && image->Height() == h)
        return kErrNone;
    if (const int rc = image->SetSize(w, h))
        return rc;
    CImNav8 nav(image.get());
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    nav.Fill(0);
    return kErrNone;
}

// Fills the part of the image (drawing origin (0, 0)) inside rect with 0.
int Clear(CImage8& image, const gCRect& rect)
{
    CImNav8 nav(&image, &rect);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    nav.Fill(0);
    return kErrNone;
}

bool IsShadow(const CWidgetEffectBase* effect)
{
    // This test is what permits the static_cast to CWidgetEffectShadow in the walks below.
    return effect && (effect->TypeID() == gFourCC("shfx") || effect->TypeID() == gFourCC("lsfx"));
}

// Moves from a towards b by f / 256, f being 0..255. The smaller value is subtracted from the
// larger so the shifted product is never negative. f = 0 returns a exactly, but f = 255 can stop
// just short of b: Lerp(0, 255, 255) is (65025 + 127) >> 8 = 254.
int32_t Lerp(int32_t a, int32_t b, int32_t f)
{
    return a > b ? a - (((a - b) * f + 127) >> 8) : a + (((b - a) * f + 127) >> 8);
}

} // namespace

uint32_t CWidgetEffectLayerShadow::TypeID() const
{
    return gFourCC("lsfx");
}

int CWidgetEffectLayerShadow::SetSpeed(int32_t speed)
{
    // The lower bound keeps the divisor m_nSpeed + 1 at 1 or more wherever sizes are reduced.
    m_nSpeed = std::clamp(speed, 0, 10);
    return m_pWidget ? WidgetChanged() : kErrNone;
}

void CWidgetEffectLayerShadow::SetIncludeChildren(int flag, int redraw)
{
    m_fIncludeChildren = flag;
    if (m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
}

int CWidgetEffectLayerShadow::WidgetChanged()
{
    if (!m_pWidget || m_pWidget->Width() <= 0 || m_pWidget->Height() <= 0)
        return kErrNone;
    const int32_t w = m_pWidget->Width(), h = m_pWidget->Height(), e = Extent(), n = m_nSpeed + 1;
    m_rcEffect = gCRect{-e, -e, w + e, h + e};
    // The division truncates, so n spare pixels are added: w = 100, e = 10 and n = 3 give 120 / 3
    // + 3 = 43 columns.
    if (const int rc = Sized(m_pSmallShadow, (w + 2 * e) / n + n, (h + 2 * e) / n + n))
        return rc;
    if (const int rc = Sized(m_pContainerAlpha, w + 2 * e, h + 2 * e))
        return rc;
    // All of the container alpha is rebuilt, whatever the offset.
    const gCRect whole = m_rcEffect;
    // Only the effect's rectangle moves with the offset. The container alpha stays aligned with
    // the owner, and the offset is applied again when drawing.
    m_rcEffect = MovedRect(m_rcEffect, m_ptShadowOffset.x, m_ptShadowOffset.y);
    return AddChangeRect(whole);
}

int CWidgetEffectLayerShadow::AddChangeRect(const gCRect& rect)
{
    if (!m_pWidget)
        return kErrNone;
    const int32_t e = Extent();
    // Blurring spreads a change by up to the extent, hence the growth. The region stays
    // owner-local, while the parent gets the area where the shadow lands: {10, 10, 20, 20} with e
    // = 5 grows to {5, 5, 25, 25}, and an owner at (100, 50) with offset (4, 4) reports {109, 59,
    // 129, 79}.
    const gCRect grown{rect.left - e, rect.top - e, rect.right + e, rect.bottom + e};
    if (const int rc = m_rgnChange.AddRect(grown))
        return rc;
    const gCPoint at = Plus(TopLeft(m_pWidget), m_ptShadowOffset);
    m_pWidget->PassChangeCoverageToParent(MovedRect(grown, at.x, at.y), 0);
    return kErrNone;
}

int CWidgetEffectLayerShadow::MaskAlpha(CImage8& dest, const gCRect& rect)
{
    if (!m_pWidget || !m_pContainerAlpha)
        return kErrNone;
    gCRect local = rect;
    m_pWidget->BackdropToLocal(local);
    const int32_t e = Extent();
    const gCRect inAlpha = MovedRect(local, e, e);
    // Clipping to dest's size placed at inAlpha's corner as well makes both locks below cover
    // equal areas, so one pair of indices serves both.
    const gCRect part = IntersectRects(IntersectRects(inAlpha, Bounds(*m_pContainerAlpha)),
                                       MovedRect(Bounds(dest), inAlpha.left, inAlpha.top));
    if (IsEmptyArea(part))
        return kErrNone;
    CImNav8 from(m_pContainerAlpha.get(), &part);
    const COriginFor origin(&dest, gCPoint{0, 0});
    const gCRect inDest = MovedRect(part, -inAlpha.left, -inAlpha.top);
    CImNav8 to(&dest, &inDest);
    if (!from.m_fLocked || !to.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < from.m_nHeight; ++y)
        for (int32_t x = 0; x < from.m_nWidth; ++x)
            to.Row(y)[x] = std::max(to.Row(y)[x], from.Row(y)[x]);
    return kErrNone;
}

// --- Drawing passes ---

int CWidgetEffectLayerShadow::PreRenderNotification(const gCRect& rect, CImage*, uint32_t opacity)
{
    if (!m_pWidget)
        return kErrNone;
    if (m_nPriority == 0)
        return RebuildChanged(opacity);
    m_pSmallShadow.reset();
    return RefillAlpha(rect, opacity);
}

int CWidgetEffectLayerShadow::RebuildChanged(uint32_t opacity)
{
    // If either image is missing, the queued changes are simply dropped. An error returns before
    // Reset, so they stay queued for the next pass.
    if (m_pSmallShadow && m_pContainerAlpha && !m_rgnChange.IsEmpty()) {
        gCArray<gCRect> rects;
        if (const int rc = m_rgnChange.GetRects(rects))
            return rc;
        CImage8& alpha = *m_pContainerAlpha;
        const int32_t e = Extent();
        const gCPoint tl = TopLeft(m_pWidget);
        for (int i = 0; i < rects.GetSize(); ++i) {
            const gCRect area = IntersectRects(MovedRect(rects[i], e, e), Bounds(alpha));
            if (IsEmptyArea(area))
                continue;
            // The walk only ever raises values through max, so without clearing, a matte that
            // shrank or went away would leave its old shape behind.
            if (const int rc = Clear(alpha, area))
                return rc;
            // Owner-local (0, 0) belongs at alpha pixel (e, e), and the walk adds the owner's
            // top-left itself, so it is taken off here. With the owner at (100, 50) and e = 5 the
            // origin starts at (-95, -45) and becomes (5, 5) inside.
            const COriginFor origin(&alpha, gCPoint{e - tl.x, e - tl.y});
            if (const int rc = TraverseChildren(m_pWidget, MovedRect(area, tl.x - e, tl.y - e), &alpha, int32_t(opacity)))
                return rc;
        }
        if (const int rc = Reduce(m_rgnChange.m_rcBounds))
            return rc;
    }
    m_rgnChange.Reset();
    return kErrNone;
}

// The container alpha over the change's bounds reduced by n = speed + 1 (the
// average of each n x n block), blurred at that size, into the small image.
int CWidgetEffectLayerShadow::Reduce(const gCRect& B)
{
    const int32_t n = m_nSpeed + 1, e = Extent(), en = e / n;
    CImage8& alpha = *m_pContainerAlpha;
    // S is the part of the small image to refresh; F is its source in alpha pixels, with a margin
    // of about e per side for the blur and a start on a block boundary. For n = 2, e = 4 and B
    // from 10 to 20, S runs from 7 to 12 and F from 10 to 28, around the changed alpha pixels 14
    // to 24.
    const gCRect S{B.left / n + en, B.top / n + en, (B.right + n - 1) / n + en, (B.bottom + n - 1) / n + en};
    const gCRect F{std::max(0, n * (B.left / n)), std::max(0, n * (B.top / n)),
                   std::min(alpha.Width(), n * ((B.right + n - 1) / n + 2 * en)),
                   std::min(alpha.Height(), n * ((B.bottom + n - 1) / n + 2 * en))};
    if (IsEmptyArea(F))
        return kErrNone;
    const int32_t fw = F.right - F.left, fh = F.bottom - F.top;
    // The n - 1 extra pixels leave room for a partial last block; those no block fills stay 0 from
    // the fill below, so the blur reads them as clear.
    CImage work(n - 1 + fw / n, n - 1 + fh / n);
    CImNav to(&work);
    CImNav8 from(&alpha, &F);
    if (!to.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    to.Fill(CPixel(0));
    for (int32_t by = 0; by * n < fh; ++by)
        for (int32_t bx = 0; bx * n < fw; ++bx) {
            uint32_t sum = 0, count = 0;
            for (int32_t y = by * n; y < std::min(by * n + n, fh); ++y)
                for (int32_t x = bx * n; x < std::min(bx * n + n, fw); ++x, ++count)
                    sum += from.Row(y)[x];
            // Multiplying by 257 repeats the average in the two low bytes: 200 becomes 0xC8C8. The
            // upper of these is read back after the blur, the lower carrying the fraction. The
            // loop conditions guarantee count is at least 1.
            to.Row(by)[bx] = CPixel(sum * 257 / count);
        }
    to.Unlock();
    // The radius shrinks with the image: 9 at n = 3 becomes 3.
    if (CBlur::GaussianBlur(&work, m_rShadowRadius / float(n), 0) == 0)
        return kErrOutOfMemory;
    const gCRect part = IntersectRects(S, Bounds(*m_pSmallShadow));
    if (IsEmptyArea(part))
        return kErrNone;
    CImNav8 small(m_pSmallShadow.get(), &part);
    CImNav blurred(&work);
    if (!small.m_fLocked || !blurred.m_fLocked)
        return kErrOutOfMemory;
    // Small pixel s stands for the block at work pixel s - F's corner / n.
    const gCPoint w0{part.left - F.left / n, part.top - F.top / n};
    for (int32_t y = 0; y < small.m_nHeight; ++y)
        for (int32_t x = 0; x < small.m_nWidth; ++x) {
            const int32_t wx = w0.x + x, wy = w0.y + y;
            if (wx >= 0 && wy >= 0 && wx < blurred.m_nWidth && wy < blurred.m_nHeight)
                small.Row(y)[x] = uint8_t((blurred.Row(wy)[wx].m_nValue >> 8) & 0xFF);
        }
    return kErrNone;
}

int CWidgetEffectLayerShadow::RefillAlpha(const gCRect& rect, uint32_t opacity)
{
    if (!m_pContainerAlpha)
        return kErrNone;
    CImage8& alpha = *m_pContainerAlpha;
    const gCRect part = IntersectRects(rect, Bounds(alpha));
    if (IsEmptyArea(part))
        return kErrNone;
    if (const int rc = Clear(alpha, part))
        return rc;
    const gCPoint tl = TopLeft(m_pWidget);
    // The walk adds the owner's top-left back, so here alpha pixel (0, 0) is the owner's top-left,
    // without the extent shift RebuildChanged uses.
    const COriginFor origin(&alpha, gCPoint{-tl.x, -tl.y});
    return AlphaMattChildren(m_pWidget, MovedRect(part, tl.x, tl.y), &alpha, int32_t(opacity));
}

int CWidgetEffectLayerShadow::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (m_nPriority == 1)
        return kErrNone;
    if (m_nPriority == 0)
        return CWidgetEffectShadow::RenderEffect(rect, image, opacity);
    m_pSmallShadow.reset();
    CBackdrop* backdrop = m_pWidget ? m_pWidget->Backdrop() : nullptr;
    if (!m_pContainerAlpha || !backdrop)
        return kErrNone;
    const gCRect part = IntersectRects(rect, Bounds(*m_pContainerAlpha));
    if (IsEmptyArea(part))
        return kErrNone;
    gCPoint at{0, 0};
    m_pWidget->LocalToBackdrop(at);
    // The walk starts in backdrop pixels; this origin brings the owner's top-left back to alpha
    // pixel (0, 0).
    const COriginFor alpha(m_pContainerAlpha.get(), gCPoint{-at.x, -at.y});
    const COriginFor target(image, gCPoint{0, 0});
    const int rc = AlphaMattFromAbove(backdrop, MovedRect(part, at.x, at.y), image, m_pContainerAlpha.get(), 255,
                                      m_pWidget);
    // 2 only says the walk reached the owner, which is its normal end.
    return rc == 2 ? kErrNone : rc;
}

int CWidgetEffectLayerShadow::DoShadowRender(const gCRect& rect, CImage* target, uint32_t opacity, CImage8* matte)
{
    if (matte && !(matte->IsValid() && matte->Width() > 0 && matte->Height() > 0))
        matte = nullptr;
    const gCPoint mo = matte ? matte->Origin() : gCPoint{};
    const gCRect area =
        matte ? IntersectRects(rect, gCRect{-mo.x, -mo.y, matte->Width() - mo.x, matte->Height() - mo.y}) : rect;
    if (IsEmptyArea(area) || !m_pSmallShadow || opacity == 0)
        return kErrNone;
    const int32_t op = int32_t(std::min(opacity, 255u)) + 1, n = m_nSpeed + 1, e = Extent();
    const gCPoint off = m_ptShadowOffset;
    // sx and sy are the small pixels where the area starts; xBase and yf hold the remainder in
    // 256ths, less half a block because a small pixel stands for its block's centre. For n = 4, e
    // = 8, no offset and left 2, sx is 2 and xBase 0, so xf grows by 64 per pixel and reaches the
    // next small pixel after four. Negative positions are held at 0.
    const int32_t sx = (e - off.x + area.left) / n, sy = (e - off.y + area.top) / n;
    CImNav8 small(m_pSmallShadow.get());
    CImNav8 mask(matte, &area);
    if (!small.m_fLocked || (matte && !mask.m_fLocked))
        return kErrOutOfMemory;
    const auto at = [&small](int32_t x, int32_t y) -> int32_t {
        // Interpolation also reads the neighbour at px + 1 and py + 1, which may lie past the edge
        // and then counts as no shadow.
        return x >= 0 && y >= 0 && x < small.m_nWidth && y < small.m_nHeight ? small.Row(y)[x] : 0;
    };
    const int32_t xBase = (e + area.left - n / 2 - n * sx - off.x) * 256;
    return ForEachRow(area, target, [&](CPixel* p, int32_t*, int32_t x0, int32_t y, int32_t count) {
        const int32_t yf = std::max(0, ((e + area.top - n / 2 - off.y - n * sy + (y - area.top)) * 256) / n);
        const int32_t py = sy + (yf >> 8), fy = yf & 255;
        const uint8_t* m = matte ? mask.Row(y - area.top) + (x0 - area.left) : nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t xf = std::max(0, (xBase + 256 * (x0 - area.left + i)) / n);
            const int32_t px = sx + (xf >> 8), fx = xf & 255;
            const int32_t v = Lerp(Lerp(at(px, py), at(px + 1, py), fx), Lerp(at(px, py + 1), at(px + 1, py + 1), fx), fy);
            // op is 1..256, so full values survive: 256 * 256 * 255 >> 16 is 255. The + 1 on v
            // can't make a shadow where v is 0, as 256 * 255 >> 16 is 0.
            CPixel::m_pBlend255Proc(p + i, m ? ((v + 1) * op * m[i]) >> 16 : (v * op) >> 8, m_pxShadowColour);
        }
    });
}

// --- Walks ---

template <class F>
int CWidgetEffectLayerShadow::CombineMattes(CWidget* widget, const gCRect& local, CImage8* alpha, int32_t amount,
                                            bool markCycle, F f)
{
    const gCPoint o = alpha->Origin();
    const gCRect inAlpha = IntersectRects(MovedRect(local, o.x, o.y), Bounds(*alpha));
    if (IsEmptyArea(inAlpha))
        return kErrNone;
    CBackdrop* backdrop = markCycle ? m_pWidget->Backdrop() : nullptr;
    std::vector<int32_t> values(static_cast<size_t>(inAlpha.right - inAlpha.left));
    for (int slot = 0; slot < 4; ++slot) {
        CWidgetEffectBase* effect = widget->EffectUnder(slot);
        if (!IsShadow(effect))
            continue;
        auto* shadow = static_cast<CWidgetEffectShadow*>(effect);
        // Marked before the matte is looked at, so a shadow that has none yet is marked as well.
        if (backdrop)
            shadow->SetInDestHierarchyPendingCycle(uint32_t(backdrop->RenderCycle()));
        CRLE8* matte = shadow->ParentAlpha();
        if (!matte)
            continue;
        CImNav8 nav(alpha, &local);
        if (!nav.m_fLocked)
            return kErrOutOfMemory;
        const int32_t x0 = nav.m_rcLock.left - o.x, y0 = nav.m_rcLock.top - o.y;
        for (int32_t y = 0; y < nav.m_nHeight; ++y) {
            ReadRLERow(*matte, x0, y0 + y, nav.m_nWidth, values.data());
            uint8_t* row = nav.Row(y);
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                row[x] = uint8_t(f(int32_t(row[x]), (amount * values[size_t(x)]) >> 8));
        }
    }
    return kErrNone;
}

int CWidgetEffectLayerShadow::TraverseChildren(CWidget* widget, const gCRect& rect, CImage8* alpha, int32_t amount)
{
    const gCRect overlap = IntersectRects(rect, widget->Rect());
    if (!widget->Visible() || IsEmptyArea(overlap))
        return kErrNone;
    const gCPoint tl = TopLeft(widget);
    const COriginFor origin(alpha, Plus(alpha->Origin(), tl));
    const int32_t a = (amount * (int32_t(widget->Opacity()) + 1)) >> 8;
    const gCRect local = MovedRect(overlap, -tl.x, -tl.y);
    if (const int rc = CombineMattes(widget, local, alpha, a, false, [](int32_t v, int32_t m) { return std::max(v, m); }))
        return rc;
    if (widget->OpaqueBlit())
        return kErrNone;
    // Children are clipped to this widget through local. Unless opacity propagates, they start
    // again from 255 rather than inheriting a.
    for (int i = 0; i < widget->ChildCount(); ++i)
        if (const int rc = TraverseChildren(widget->Child(i), local, alpha, widget->PropagateOpacity() ? a : 255))
            return rc;
    return kErrNone;
}

int CWidgetEffectLayerShadow::AlphaMattChildren(CWidget* widget, const gCRect& rect, CImage8* alpha, int32_t amount)
{
    if (!widget->Visible() || IsEmptyArea(IntersectRects(rect, widget->TotalArea())))
        return kErrNone;
    const gCPoint tl = TopLeft(widget);
    const COriginFor origin(alpha, Plus(alpha->Origin(), tl));
    const int32_t a = (amount * (int32_t(widget->Opacity()) + 1)) >> 8;
    const gCRect local = MovedRect(IntersectRects(rect, widget->Rect()), -tl.x, -tl.y);
    if (!IsEmptyArea(local)) {
        // The owner is the root of the walk, so its matte is in the alpha before any descendant is
        // combined. When children are excluded, each one then caps the value at 255 - m: 200 under
        // a matte of 180 drops to 75.
        const bool add = m_fIncludeChildren || widget == m_pWidget;
        const int rc = add ? CombineMattes(widget, local, alpha, a, true, [](int32_t v, int32_t m) { return std::max(v, m); })
                           : CombineMattes(widget, local, alpha, a, true,
                                           [](int32_t v, int32_t m) { return std::min(v, 255 - m); });
        if (rc)
            return rc;
    }
    if (widget->OpaqueBlit())
        return kErrNone;
    for (int i = widget->ChildCount() - 1; i >= 0; --i)
        if (const int rc = AlphaMattChildren(widget->Child(i), local, alpha, widget->PropagateOpacity() ? a : 255))
            return rc;
    return kErrNone;
}

int CWidgetEffectLayerShadow::AlphaMattFromAbove(CWidget* widget, const gCRect& rect, CImage* target, CImage8* alpha,
                                                 int32_t amount, CWidget* stop)
{
    // Tested before visibility, so a hidden stop widget still ends the walk. As a nonzero result,
    // 2 passes up through each caller's rc check, so siblings after the stop widget are not
    // visited.
    if (widget == stop)
        return 2;
    const gCRect total = IntersectRects(rect, widget->TotalArea());
    if (!widget->Visible() || IsEmptyArea(total))
        return kErrNone;
    const gCPoint tl = TopLeft(widget);
    const COriginFor alphaOrigin(alpha, Plus(alpha->Origin(), tl));
    const COriginFor targetOrigin(target, Plus(target->Origin(), tl));
    const int32_t a = ((int32_t(widget->Opacity()) + 1) * amount) >> 8;
    const gCRect local = MovedRect(total, -tl.x, -tl.y);
    for (int slot = 0; slot < 4; ++slot) {
        CWidgetEffectBase* effect = widget->EffectUnder(slot);
        if (!IsShadow(effect))
            continue;
        auto* shadow = static_cast<CWidgetEffectShadow*>(effect);
        for (int k = 0; k < shadow->DestContainerCount(); ++k) {
            const gCRect part = IntersectRects(shadow->Area(), local);
            if (shadow->DestContainerID(k) != stop->ResourceID() || IsEmptyArea(part))
                continue;
            // alpha acts as the matte; its origin was shifted together with the target's, so both
            // line up in this widget's local pixels.
            if (const int rc = shadow->DoShadowRender(part, target, uint32_t(amount), alpha))
                return rc;
        }
    }
    // Shadows were clipped to TotalArea because they may reach outside the widget, but children
    // are confined to its own rectangle.
    const gCRect inside = MovedRect(IntersectRects(rect, widget->Rect()), -tl.x, -tl.y);
    for (int i = 0; i < widget->ChildCount(); ++i)
        if (const int rc = AlphaMattFromAbove(widget->Child(i), inside, target, alpha,
                                              widget->PropagateOpacity() ? a : 255, stop))
            return rc;
    return kErrNone;
}
