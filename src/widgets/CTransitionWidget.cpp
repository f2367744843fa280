/*
 * Animates the appearance and disappearance of widgets from still pictures of them. Attach renders
 * a widget into one of two captures and notes its place relative to this one; Transition then
 * sizes the own image and runs the chosen procedure for a time t. A procedure works on both
 * captures, or on the single one present, and ends a drawn step by reporting the area it touched
 * to SetAreaOfEffect. Procedures that do not rewrite every pixel call ClearArea first, which
 * relies on the area reported by the step before.
 */
#include "widgets/CTransitionWidget.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/gFourCC.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CRotaterer.h"
#include "widgets/TransitionPixels.h"

using namespace TransitionPixels;

CRandom CTransitionWidget::m_rndRand;

CTransitionWidget::~CTransitionWidget()
{
    // The captures and the noise field belong to this widget; the captured widgets and m_pContext
    // do not.
    delete m_pCaptureA;
    delete m_pCaptureB;
    delete m_pNoise;
}

uint32_t CTransitionWidget::TypeID() const
{
    return gFourCC("xnwg");
}

gCRect CTransitionWidget::SPlaced::Rect() const
{
    // Needs an image, so it may be asked only of a capture that exists.
    return gCRect{offset.x, offset.y, offset.x + image->Width(), offset.y + image->Height()};
}

gCRect CTransitionWidget::ImageRect() const
{
    return m_pImage ? gCRect{0, 0, m_pImage->Width(), m_pImage->Height()} : gCRect{};
}

// --- Capturing

int CTransitionWidget::Attach(CWidget* widget, int slot)
{
    CImage*& capture = slot == 0 ? m_pCaptureA : m_pCaptureB;
    gCPoint& offset = slot == 0 ? m_ptOffsetA : m_ptOffsetB;
    if (!widget) {
        delete capture;
        capture = nullptr;
        return kErrNone;
    }
    gCPoint from{0, 0}, here{0, 0};
    // Both positions are taken while the widget still has its parent, because the detaching below
    // cuts its path to the backdrop.
    widget->LocalToBackdrop(from);
    LocalToBackdrop(here);
    CWidget* parent = widget->Parent();
    widget->SetParent(nullptr);
    const gCRect total = widget->TotalArea();
    // The old capture goes first, so running out of memory leaves the slot empty and not with an
    // outdated picture.
    delete capture;
    capture = new (std::nothrow) CImage(total.right - total.left, total.bottom - total.top);
    if (!capture || !capture->IsValid()) {
        delete capture;
        capture = nullptr;
        widget->SetParent(parent);
        return kErrOutOfMemory;
    }
    // The total area may begin outside the widget's own rectangle. With from.x = 120, here.x =
    // 100, a total area from 7 and a rectangle from 10, the offset is 20 - 3 = 17.
    offset = gCPoint{from.x - here.x + total.left - widget->Rect().left, from.y - here.y + total.top - widget->Rect().top};
    const int wasVisible = widget->Visible();
    // A hidden widget is shown just for the capture and hidden again below.
    widget->SetVisibility(1, 1);
    // Moves the corner of the total area to pixel (0, 0) of the capture. The origin is reset
    // afterwards, as the procedures count from the capture's first pixel.
    capture->SetOrigin(gCPoint{-total.left, -total.top});
    {
        // Lives only to the end of this block, so the blend mode covers just the compositing.
        CPixel::CTmpBlendAlpha alphaBlends;
        CompositeArea(total, widget, capture);
    }
    capture->SetOrigin(gCPoint{0, 0});
    if (!wasVisible)
        widget->SetVisibility(0, 0);
    widget->SetParent(parent);
    // Outside 0..1, as before the first step: no time has been drawn from the new capture yet.
    m_rTime = -1.0f;
    return kErrNone;
}

// --- Stepping

int CTransitionWidget::Transition(float t, int redraw)
{
    if (!m_pImage) {
        m_pImage = new (std::nothrow) CImage(Width(), Height());
        if (!m_pImage)
            return kErrOutOfMemory;
    } else if (m_pImage->Width() != Width() || m_pImage->Height() != Height()) {
        if (const int rc = m_pImage->SetSize(Width(), Height()))
            return rc;
    }
    // The procedures rely on this test: with a single picture they use its image without checking
    // for null. A failing step returns before the redraw and keeps the old m_rTime.
    if ((m_pCaptureA || m_pCaptureB) && m_pTransitionProc)
        if (const int rc = m_pTransitionProc(m_pContext, this, t))
            return rc;
    if (redraw)
        PassRedraw();
    m_rTime = t;
    return kErrNone;
}

void CTransitionWidget::SetAreaOfEffect(const gCRect& area)
{
    // The old area is included so that what the last step drew and this one did not is refreshed
    // as well. An empty old area is left out of the union.
    InvalidateArea(IsEmptyArea(m_rcAreaOfEffect) ? area : UniteRects(m_rcAreaOfEffect, area), 0);
    m_rcAreaOfEffect = area;
}

void CTransitionWidget::ClearArea()
{
    if (IsEmptyArea(m_rcAreaOfEffect) || !m_pImage)
        return;
    // Must run before SetAreaOfEffect replaces the area, or the last step's pixels would stay in
    // the image.
    CImNav nav(m_pImage, &m_rcAreaOfEffect);
    nav.Fill(CPixel(0));
}

// --- Fade

int CTransitionWidget::FadeOut(void*, CTransitionWidget* w, float t)
{
    CImNav out(w->m_pImage);
    if (!out.m_fLocked)
        return kErrOutOfMemory;
    if (w->m_pCaptureA && w->m_pCaptureB) {
        const gCRect r = IntersectRects(UniteRects(w->PlacedA().Rect(), w->PlacedB().Rect()), w->ImageRect());
        if (IsEmptyArea(r))
            return kErrNone;
        CImNav a(w->m_pCaptureA), b(w->m_pCaptureB);
        // The share of A, from 255 down to 0. At t = 0.25 it is 191: overlapping pixels go 64/255
        // of the way to B, A alone is scaled by 192/256 and B alone by 65/256.
        const uint32_t k = uint32_t(Rnd((1 - t) * 255));
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x) {
                uint32_t pa = 0, pb = 0;
                const bool hasA = Covered(a, w->m_ptOffsetA, x, y, pa), hasB = Covered(b, w->m_ptOffsetB, x, y, pb);
                uint32_t p = 0;
                if (hasA && hasB)
                    p = Toward(pa, pb, 255 - k);
                else if (hasA)
                    p = ScaleAlpha(pa, k + 1);
                else if (hasB)
                    p = ScaleAlpha(pb, 256 - k);
                // Pixels in neither capture are written as 0, so this procedure needs no
                // ClearArea.
                out.Row(y)[x] = CPixel(p);
            }
        w->SetAreaOfEffect(r);
        return kErrNone;
    }
    const SPlaced one = w->Single();
    // A lone B fades in with t, a lone A fades out.
    const float v = w->m_pCaptureB ? t : 1 - t;
    const gCRect r = IntersectRects(one.Rect(), w->ImageRect());
    if (IsEmptyArea(r))
        return kErrNone;
    CImNav in(one.image);
    const uint32_t m = uint32_t(Rnd(v * 255) + 1);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            uint32_t p = 0;
            Covered(in, one.offset, x, y, p);
            out.Row(y)[x] = CPixel(ScaleAlpha(p, m));
        }
    w->SetAreaOfEffect(r);
    return kErrNone;
}

// --- Shrink and spin

namespace {

// Rises from 0 to 1 at t = 0.5 and falls back to 0 at t = 1.
float Bump(float t)
{
    // Two smoothstep curves that meet at 1: t = 0.25 gives e = 0.5 and a result of 0.5.
    if (t < 0.5f) {
        const float e = 2 * t;
        return (3 - 2 * e) * e * e;
    }
    const float e = 2 * t - 1;
    return 1 - (3 - 2 * e) * e * e;
}

int32_t ScaledSide(int32_t side, float f)
{
    // Both halves are rounded apart, about the centre: a side of 101 at f = 0.3 gives 15 + 15 =
    // 30, and f = 1 gives back 101.
    const int32_t half = side >> 1;
    return Rnd(f * float(side - half)) - Rnd(f * float(-half));
}

// The whole capture stretched into the destination, clipped to the image:
// the source loses as many pixels at its left and top as the destination
// sticks out there.
int StretchInto(CImage* image, const gCRect& dest, CImage* capture, bool blend)
{
    const gCRect clipped = IntersectRects(dest, gCRect{0, 0, image->Width(), image->Height()});
    if (IsEmptyArea(clipped))
        return kErrNone;
    const gCRect source{clipped.left - dest.left, clipped.top - dest.top, capture->Width(), capture->Height()};
    if (IsEmptyArea(source))
        return kErrNone;
    CImNav to(image, &clipped), from(capture, &source);
    return blend ? CAlphaStretcher::StretchHiQBlend(&to, &from) : CAlphaStretcher::StretchHiQ(&to, &from);
}

// A picture turned and scaled about the centre given as fractions of the
// image; at scale 0 it has vanished and nothing is drawn.
int RotateInto(CImage* image, CImage* capture, float angle, float scale, float cx, float cy, gCRect& drawn, int blend)
{
    // Emptied before the early return, so the caller never sees an old rectangle.
    drawn = gCRect{};
    if (!(scale > 0))
        return kErrNone;
    return CRotaterer::FastRotate(image, capture, angle, scale, cx, cy, drawn, blend);
}

} // namespace

int CTransitionWidget::ShrinkOut(void*, CTransitionWidget* w, float t)
{
    w->ClearArea();
    if (!(w->m_pCaptureA && w->m_pCaptureB)) {
        const SPlaced one = w->Single();
        const float f = w->m_pCaptureB ? t : 1 - t;
        const int32_t sw = ScaledSide(one.image->Width(), f), sh = ScaledSide(one.image->Height(), f);
        const int32_t cx = (2 * one.offset.x + one.image->Width()) >> 1, cy = (2 * one.offset.y + one.image->Height()) >> 1;
        // Centred on the capture: offset 20 and width 101 put cx at 70, and a scaled width of 30
        // spans 55 to 85.
        const gCRect dest{cx - (sw >> 1), cy - (sh >> 1), cx - (sw >> 1) + sw, cy - (sh >> 1) + sh};
        const gCRect clipped = IntersectRects(dest, w->ImageRect());
        // Slivers under 3 pixels are not drawn, but the area is still reported below so that the
        // cleared pixels get refreshed.
        if (clipped.right - clipped.left >= 3 && clipped.bottom - clipped.top >= 3)
            if (const int rc = StretchInto(w->m_pImage, dest, one.image, false))
                return rc;
        w->SetAreaOfEffect(clipped);
        return kErrNone;
    }
    const float s = Bump(t);
    auto destination = [s](const SPlaced& p, float f, int side) {
        // Here w is the picture's width and hides the widget of the same name.
        const int32_t w = p.image->Width(), h = p.image->Height();
        const int32_t sw = ScaledSide(w, f), sh = ScaledSide(h, f);
        const int32_t cx = (2 * p.offset.x + w) >> 1, cy = (2 * p.offset.y + h) >> 1;
        // The pictures part sideways and meet again, A to the left and B to the right: a width of
        // 200 at t = 0.25 moves by 200 * 0.5 * 0.25 = 25 pixels.
        const int32_t left = cx + side * Rnd(float(w) * s * 0.25f) - (sw >> 1), top = cy - (sh >> 1);
        return gCRect{left, top, left + sw, top + sh};
    };
    const gCRect da = destination(w->PlacedA(), 1 - t, -1), db = destination(w->PlacedB(), t, 1);
    const bool aOnTop = t < 0.5f;
    // The lower picture overwrites the cleared image and the upper one is blended over it. They
    // swap at t = 0.5, when they are furthest apart.
    const int first = aOnTop ? StretchInto(w->m_pImage, db, w->m_pCaptureB, false)
                             : StretchInto(w->m_pImage, da, w->m_pCaptureA, false);
    if (first)
        return first;
    if (const int rc = aOnTop ? StretchInto(w->m_pImage, da, w->m_pCaptureA, true)
                              : StretchInto(w->m_pImage, db, w->m_pCaptureB, true))
        return rc;
    w->SetAreaOfEffect(IntersectRects(UniteRects(da, db), w->ImageRect()));
    return kErrNone;
}

int CTransitionWidget::SpinOut(void*, CTransitionWidget* w, float t)
{
    constexpr float kPi = 3.14159265358979f;
    w->ClearArea();
    gCRect drawn{};
    if (!(w->m_pCaptureA && w->m_pCaptureB)) {
        // Runs from the upright full-size picture at 0 to the vanished one at 1, two full turns
        // later. The spin is centred on the image and ignores the capture's offset.
        const float e = w->m_pCaptureB ? 1 - t : t;
        if (const int rc = RotateInto(w->m_pImage, w->Single().image, 4 * kPi * e, 1 - e, 0.5f, 0.5f, drawn, 0))
            return rc;
        w->SetAreaOfEffect(drawn);
        return kErrNone;
    }
    // The centres circle on opposite sides for one and a half turns. The radius is 0 at both ends
    // and a quarter of the image at t = 0.5, so the pictures start and finish in the middle.
    const float k = Bump(t) * 0.25f, orbit = t * kPi * 3;
    const float ox = k * std::cos(orbit), oy = k * std::sin(orbit);
    gCRect ra{}, rb{};
    auto drawA = [&] {
        return RotateInto(w->m_pImage, w->m_pCaptureA, 4 * kPi * t, 1 - t, 0.5f - ox, 0.5f - oy, ra, 1);
    };
    auto drawB = [&] {
        return RotateInto(w->m_pImage, w->m_pCaptureB, 4 * kPi * (1 - t), t, 0.5f + ox, 0.5f + oy, rb, 1);
    };
    const bool aOnTop = t < 0.5f;
    if (const int rc = aOnTop ? drawB() : drawA())
        return rc;
    if (const int rc = aOnTop ? drawA() : drawB())
        return rc;
    // A picture at scale 0 leaves its rectangle empty, as B does at t = 0, and then only the other
    // one counts.
    w->SetAreaOfEffect(IsEmptyArea(ra) ? rb : IsEmptyArea(rb) ? ra : UniteRects(ra, rb));
    return kErrNone;
}
