// The tint and tone picker: building its widgets, drawing the ring and the
// diamond, and placing the markers and the complementary pips.
#include "ui/CDiamondPicker.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CCircle.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CPixelMix.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/ColourPickerDrawing.h"
#include "ui/UIUnits.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <new>

namespace {

namespace Drawing = ColourPickerDrawing;
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kDiscColour = 0xFFC8C8C8u;
constexpr uint32_t kOpaqueThreshold = 128;

// Red at the top, hue 0.25 at the left, 0.5 at the bottom, 0.75 at the right.
float RingHue(float dx, float dy) { return std::atan2(dx, dy) / (2 * kPi) + 0.5f; }

// Over the widget: a cut-out that darkens its edges.
void AddCutout(CWidget* widget)
{
    // The cut-out is decoration: when it cannot be made or added, the widget goes without it and
    // no error is reported.
    auto* cutout = new (std::nothrow) CWidgetEffectCutout;
    if (!cutout)
        return;
    cutout->ShadowOffset(gCPoint{0, 0}, 0);
    cutout->Opacity(220, 0);
    // An effect the widget did not take is still owned here and has to be freed.
    if (widget->AddEffectO(cutout, 0, 0) != kErrNone)
        delete cutout;
}

} // namespace

// Builds the widgets from the container inwards and adds the container to the parent at the end,
// once it is filled. Each Make step returns at once when its widget exists, so a repeated call
// does not make it twice. A null target keeps the one set before.
int CDiamondPicker::Setup(CWidget* parent, const gCRect& rect, gCCmdTarget* target)
{
    if (!parent)
        return kErrBadParam;
    if (target)
        m_pTarget = target;
    m_pParent = parent;
    const float scale = parent->UIScale();
    // Has to be read before MakeContainer sets the member; it keeps a container from an earlier
    // call from being added to the parent again.
    const bool newContainer = !m_pContainer;
    int rc = kErrNone;
    // The container comes first because the other three take their sizes from it and are added to
    // it. The chain stops at the first non-zero code.
    if ((rc = MakeContainer(rect, scale)) || (rc = MakeDisc(scale)) || (rc = MakeHueRing(scale)) ||
        (rc = MakeDiamond(scale)))
        return rc;
    // Goes through the addresses of the members, so a new marker is stored in its member directly;
    // MakeMarker reports its failure through rc.
    for (CImWidget** marker : {&m_pDiamondMarker, &m_pRingMarker})
        if (!*marker && !(*marker = Drawing::MakeMarker(m_pContainer, scale, rc)))
            return rc;
    // The text is optional: if it cannot be created or added, the pointer stays null and Setup
    // carries on. SetAutoTraceMode checks for that.
    if (!m_pTraceText && m_pDiamond)
        if ((m_pTraceText = CTxWidget::CreateFromRes(kTraceTextID, nullptr, nullptr, 1.0f)))
            if (m_pDiamond->AddChild(m_pTraceText, 0) != kErrNone) {
                // Detached first so that the diamond keeps no pointer to the text, then deleted
                // here.
                m_pDiamond->RemoveChildNoDelete(m_pTraceText, 0);
                delete m_pTraceText;
                m_pTraceText = nullptr;
            }
    if (!newContainer)
        return kErrNone;
    if ((rc = parent->AddChild(m_pContainer, 0))) {
        parent->RemoveChildNoDelete(m_pContainer, 0);
        delete m_pContainer;
        m_pContainer = nullptr;
        // These widgets hung in the deleted container. Clearing the pointers lets a later Setup
        // build them anew and keeps the null checks of the other methods meaningful.
        m_pDisc = nullptr;
        m_pHueRing = m_pDiamond = m_pDiamondMarker = m_pRingMarker = nullptr;
        m_pTraceText = nullptr;
    }
    return rc;
}

int CDiamondPicker::MakeContainer(const gCRect& rect, float scale)
{
    if (m_pContainer)
        return kErrNone;
    // Owned locally until sized, so a failing SetSize frees it and m_pContainer stays null.
    auto container = std::unique_ptr<CWidget>(new (std::nothrow) CWidget);
    if (!container)
        return kErrCreateObject;
    container->SetUIScale(scale, 0);
    if (const int rc = container->SetSize(rect.right - rect.left, rect.bottom - rect.top, 0))
        return rc;
    container->SetPosition(rect.left, rect.top, 0);
    container->EnableEvent(CWidget::kEventMouseGesture, 0);
    m_pContainer = container.release();
    return kErrNone;
}

// Sends left presses on the widget to PickerButtonProc with this picker as context, then adds it
// to the container. On failure the widget is detached but not deleted: the callers still hold it
// in a unique_ptr and release it only after success.
int CDiamondPicker::AddPickable(CWidget* widget)
{
    widget->SetButtonDownL(&PickerButtonProc, this);
    widget->EnableEvent(CWidget::kEventLeftButton, 0);
    widget->SetOpaqueThreshold(kOpaqueThreshold);
    if (const int rc = m_pContainer->AddChild(widget, 0)) {
        m_pContainer->RemoveChildNoDelete(widget, 0);
        return rc;
    }
    return kErrNone;
}

// Sizes the widget to a fraction of the container and centres it: a width of 200 and a fraction of
// 0.5 give 100 at 100 - 50 = 50. Both halves are whole divisions, so a fraction of 1 lands at 0
// for odd sizes too.
void CDiamondPicker::PlaceCentred(CWidget* widget, float fraction)
{
    const int32_t w = UIUnits::Width(m_pContainer), h = UIUnits::Height(m_pContainer);
    const int32_t sw = RoundToInt(float(w) * fraction), sh = RoundToInt(float(h) * fraction);
    widget->SetSize(sw, sh, 0);
    widget->SetPosition(w / 2 - sw / 2, h / 2 - sh / 2, 0);
}

int CDiamondPicker::MakeDisc(float scale)
{
    if (m_pDisc)
        return kErrNone;
    auto disc = std::unique_ptr<CMaskWidget>(new (std::nothrow) CMaskWidget);
    if (!disc)
        return kErrCreateObject;
    disc->SetUIScale(scale, 0);
    disc->SetVisibility(1, 0);
    disc->SetClientColour(CPixel(kDiscColour), 0);
    // The size has to be set before the mask is used, because the circle below is computed from
    // the mask's width and height.
    PlaceCentred(disc.get(), 1.0f);
    CImage8* mask = disc->Image();
    if (!mask)
        return kErrCreateObject;
    // The span between the first and last pixel of the longer side: a 101 pixel mask gives 100 and
    // a radius of 49, one pixel short of the edge.
    const float d = float(std::max(mask->Width(), mask->Height()) - 1);
    if (const int rc = CCircle::AlphaCircle(mask, d * 0.5f - 1, -1))
        return rc;
    AddCutout(disc.get());
    disc->CompressImage();
    if (const int rc = AddPickable(disc.get()))
        return rc;
    m_pDisc = disc.release();
    return kErrNone;
}

int CDiamondPicker::MakeHueRing(float scale)
{
    if (m_pHueRing)
        return kErrNone;
    auto ring = std::unique_ptr<CImWidget>(new (std::nothrow) CImWidget);
    if (!ring)
        return kErrCreateObject;
    ring->SetUIScale(scale, 0);
    ring->SetVisibility(1, 0);
    PlaceCentred(ring.get(), kRingOuter);
    CImage* image = ring->Image();
    if (!image)
        return kErrCreateObject;
    // The widget itself covers kRingOuter of the container, so the hole is given relative to that,
    // not to the container.
    if (const int rc = Drawing::RingAlpha(image, 1.0f, kRingInner / kRingOuter))
        return rc;
    // Set early because RenderCircleColourPicker draws through this member and does nothing while
    // it is null. It is taken back below if the ring cannot be added, since the unique_ptr then
    // frees the ring.
    m_pHueRing = ring.get();
    RenderCircleColourPicker(0);
    AddCutout(ring.get());
    if (const int rc = AddPickable(ring.get())) {
        m_pHueRing = nullptr;
        return rc;
    }
    ring.release();
    return kErrNone;
}

float CDiamondPicker::DiamondHalf() const
{
    // Half the diamond's diagonal less a margin of 2, from the container's own Width and Height.
    // MakeDiamond and PositionIndicators apply the same formula to sizes read through UIUnits; a
    // change to the margin belongs in all three.
    return float(std::min(m_pContainer->Width(), m_pContainer->Height())) * kDiamond * 0.5f - 2;
}

int CDiamondPicker::MakeDiamond(float scale)
{
    if (m_pDiamond)
        return kErrNone;
    auto diamond = std::unique_ptr<CImWidget>(new (std::nothrow) CImWidget);
    if (!diamond)
        return kErrCreateObject;
    diamond->SetUIScale(scale, 0);
    diamond->SetVisibility(1, 0);
    PlaceCentred(diamond.get(), kDiamond);
    const float side = float(std::min(UIUnits::Width(m_pContainer), UIUnits::Height(m_pContainer)));
    // Half the diagonal divided by the root of two is half the edge of the diamond: 100 gives
    // about 70.7. The scale is applied because the side was read through UIUnits.
    if (const int rc = Drawing::ShapeDiamond(diamond->Image(), (side * kDiamond * 0.5f - 2) / std::sqrt(2.0f) * scale))
        return rc;
    if (auto* shadow = new (std::nothrow) CWidgetEffectShadow) {
        shadow->ShadowOffset(gCPoint{0, 0}, 0);
        shadow->Opacity(220, 0);
        if (diamond->AddEffectU(shadow, 0, 0) != kErrNone)
            delete shadow;
    }
    if (const int rc = AddPickable(diamond.get()))
        return rc;
    m_pDiamond = diamond.release();
    return kErrNone;
}

void CDiamondPicker::SetVisibility(int visible, int redraw)
{
    if (m_pContainer)
        m_pContainer->SetVisibility(visible, redraw);
}

int CDiamondPicker::RenderCircleColourPicker(int redraw)
{
    if (!m_pHueRing)
        return kErrNone;
    // Whatever code the drawing fails with, the caller sees kErrCreateObject, and the image is
    // neither compressed nor invalidated.
    if (Drawing::RenderHueRing(m_pHueRing->Image(), &RingHue, m_fAutoTrace) != kErrNone)
        return kErrCreateObject;
    m_pHueRing->CompressImage();
    m_pHueRing->InvalidateClient(redraw);
    return kErrNone;
}

int CDiamondPicker::RenderDiamondColourPicker(float hue, int redraw)
{
    if (!m_pDiamond || !m_pContainer)
        return kErrNone;
    // Draws for the hue passed in without storing it; m_rHue changes in PositionIndicators.
    Drawing::RenderDiamond(m_pDiamond->Image(), hue, DiamondHalf(), m_fAutoTrace);
    m_pDiamond->InvalidateClient(redraw);
    return kErrNone;
}

float CDiamondPicker::RingMiddle() const
{
    const float ch = float(UIUnits::Height(m_pContainer));
    // The mean of the inner and outer ratios times half the container's height, less 1. Ratios of
    // 0.8 and 1 with a height of 200 would give 0.9 * 100 - 1 = 89.
    return ch * ((kRingOuter - kRingInner) * 0.5f + kRingInner) * 0.5f - 1;
}

int CDiamondPicker::PositionIndicators(float hue, float lightness, float saturation, int redraw)
{
    // While the container is hidden the call changes nothing: the stored hue, lightness and
    // saturation keep their values as well.
    if (!m_pContainer || !m_pContainer->Visible())
        return kErrNone;
    const int32_t cw = UIUnits::Width(m_pContainer), ch = UIUnits::Height(m_pContainer);
    if (m_pDiamondMarker && m_pDiamond) {
        const float half = float(std::min(cw, ch)) * kDiamond * 0.5f - 2;
        // Lightness runs from left to right: 0 gives -half, 0.5 the centre, 1 +half. With half at
        // 100, a lightness of 0.75 gives 50.
        const float a = (lightness - 0.5f) * half * 2;
        const gCPoint at = UIUnits::Position(m_pDiamond);
        const int32_t dw = UIUnits::Width(m_pDiamond), dh = UIUnits::Height(m_pDiamond);
        // The marker is a child of the container, not of the diamond, so the diamond's position is
        // added; half the marker's width is taken off to centre it on the point.
        const int32_t left = RoundToInt(float(dw - 1) * 0.5f + a) + at.x - UIUnits::Width(m_pDiamondMarker) / 2;
        // The diamond narrows towards its left and right corners, so saturation is spread over the
        // height left at this column. With half at 100 and an offset of 50, saturation 1 lies 50
        // above the centre and 0 lies 50 below.
        const int32_t top = RoundToInt((0.5f - saturation) * (half - std::fabs(a)) * 2 + float(dh - 1) * 0.5f) + at.y -
                            UIUnits::Height(m_pDiamondMarker) / 2;
        m_pDiamondMarker->SetPosition(left, top, 0);
    }
    const float rho = RingMiddle();
    if (m_pRingMarker) {
        // The inverse of RingHue: hue 0 is at the top, and 0.25 has a sine of 1 and lands at the
        // left, as both offsets are subtracted.
        const float theta = 2 * kPi * hue;
        m_pRingMarker->SetPosition(
            RoundToInt(float(cw / 2) - std::sin(theta) * rho - float(UIUnits::Width(m_pRingMarker) / 2)),
            RoundToInt(float(ch / 2) - std::cos(theta) * rho - float(UIUnits::Height(m_pRingMarker) / 2)), 0);
    }
    // A change of lightness or saturation alone leaves the pips where they are.
    const bool lock = hue == m_rHue && !m_fLockComplements;
    // Stored after the comparison above, which needs the previous hue.
    m_rHue = hue;
    m_rLightness = lightness;
    m_rSaturation = saturation;
    // Locks just for the call below, which then reuses the hues kept in the pips. If the lock was
    // already set on entry, the local flag is false and the lock is left as it was.
    if (lock)
        m_fLockComplements = 1;
    PositionComplementaryColours(0, hue, rho);
    if (lock)
        m_fLockComplements = 0;
    if (redraw)
        m_pContainer->PassRedraw();
    return kErrNone;
}

int CDiamondPicker::PositionComplementaryColours(int redraw, float hue, float radius)
{
    if (!m_pContainer)
        return kErrNone;
    std::vector<float> hues;
    if (m_fLockComplements) {
        // Slot 1 of a pip's user data holds the bits of its hue from an earlier pass; the bit
        // casts bring back exactly the same float.
        for (CWidget* pip : m_aPips)
            hues.push_back(std::bit_cast<float>(uint32_t(pip->GetUserData(1))));
    } else {
        gCArray<float> found;
        CPixelMix::GetComplementaryColours(hue, m_nComplementMode, &found);
        for (int i = 0; i < found.GetSize(); ++i)
            hues.push_back(found[i]);
        // The picker's own hue goes last, after the complements, and takes a pip only if one is
        // left for it.
        hues.push_back(hue);
    }
    // -1 asks for the middle of the ring; PositionIndicators passes the radius it has already
    // worked out.
    if (radius == -1)
        radius = RingMiddle();
    const int32_t cw = UIUnits::Width(m_pContainer), ch = UIUnits::Height(m_pContainer);
    for (size_t i = 0; i < m_aPips.size(); ++i) {
        CWidget* pip = m_aPips[i];
        // More pips than hues: the surplus ones are hidden and keep their old hue and position.
        if (i >= hues.size()) {
            pip->SetVisibility(0, 0);
            continue;
        }
        const float h = hues[i];
        pip->SetUserData(1, std::bit_cast<uint32_t>(h));
        // A pip at the picker's own hue is hidden, as the ring marker has that place. Exact
        // comparison works because the hue is copied, never recomputed.
        pip->SetVisibility(h != hue, 0);
        const float theta = 2 * kPi * h;
        pip->SetPosition(RoundToInt(float(cw / 2) - std::sin(theta) * radius - float(UIUnits::Width(pip) / 2)),
                         RoundToInt(float(ch / 2) - std::cos(theta) * radius - float(UIUnits::Height(pip) / 2)), 0);
    }
    CRedrawer redrawer(m_pParent, redraw);
    return kErrNone;
}

int CDiamondPicker::SetComplementaryColourMode(int mode, int redraw)
{
    if (mode == m_nComplementMode || !m_pContainer)
        return kErrNone;
    // The number of pips by mode: mode 3 gets four. A mode outside the table gets one.
    static constexpr int kPips[kComplementModes] = {1, 2, 3, 4, 3, 3};
    for (CWidget* pip : m_aPips)
        m_pContainer->RemoveChild(pip, 0);
    m_aPips.clear();
    const int count = mode >= 0 && mode < kComplementModes ? kPips[mode] : 1;
    for (int i = 0; i < count; ++i) {
        CImWidget* pip = CImWidget::CreateFromRes(kPipID, nullptr, nullptr, m_pContainer->UIScale());
        if (!pip)
            continue;
        // A pip that cannot be made or added is left out and the loop goes on, so m_aPips may hold
        // fewer than the mode's count.
        if (m_pContainer->AddChild(pip, 0) != kErrNone) {
            m_pContainer->RemoveChildNoDelete(pip, 0);
            delete pip;
            continue;
        }
        CPV3Control::CreateAlphaCircle(pip->Image(), 1.0f, 0.0f);
        m_aPips.push_back(pip);
        // Slot 0 carries the pip's number; slot 1 is filled with its hue when the pips are placed.
        pip->SetUserData(0, uint64_t(i));
        pip->SetButtonDownL(&ComplementPipButtonProc, this);
        pip->EnableEvent(CWidget::kEventLeftButton, 0);
        pip->SetOpaqueThreshold(kOpaqueThreshold);
    }
    // Must be set before the next call, which asks for the complements of the stored mode.
    m_nComplementMode = mode;
    PositionComplementaryColours(0, m_rHue, -1);
    CRedrawer redrawer(m_pParent, redraw);
    return kErrNone;
}

void CDiamondPicker::SetAutoTraceMode(int on, int redraw)
{
    // Reduced to 0 or 1 so that the comparison with the stored flag treats any non-zero value as
    // the same state.
    on = on ? 1 : 0;
    if (on == m_fAutoTrace)
        return;
    m_fAutoTrace = on;
    // The markers and the trace text take turns: the markers hide while auto trace is on, and the
    // text shows.
    for (CWidget* marker : {static_cast<CWidget*>(m_pDiamondMarker), static_cast<CWidget*>(m_pRingMarker)})
        if (marker)
            marker->SetVisibility(!on, 0);
    if (m_pTraceText)
        m_pTraceText->SetVisibility(on, 0);
    // Both drawings read m_fAutoTrace, so they follow its change. The ring is drawn without a
    // redraw, and the diamond passes on the caller's request.
    RenderCircleColourPicker(0);
    RenderDiamondColourPicker(m_rHue, redraw);
}
