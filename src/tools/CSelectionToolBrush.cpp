// The selection tool's brush shape. It runs as an ordinary stroke: each
// segment lays one soft round dab into the transit tiles of the active
// layer's cell map (never into its paint), and the stroke's end merges those
// amounts into the masking bytes of the canvas's selection mask. Painting
// masks: after a stroke in replace mode exactly the painted area is masked.
#include "tools/CSelectionTool.h"
#include "tools/CSelectionUtils.h"

#include <algorithm>
#include <cmath>

#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "widgets/CWidget.h"

namespace {

// A dab's peak amount at full pressure, before the stroke's opacity.
constexpr float kPeakAmount = 40000.0f;
// Dabs narrower than this are weakened in proportion.
constexpr float kThinDab = 3.0f;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Nearest(double value) { return int32_t(std::lround(value)); }

bool Empty(const gCRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// An empty rectangle gets no special treatment, so a zero one would stretch the result to the
// origin; ShowDab tests for that first.
gCRect Join(const gCRect& a, const gCRect& b)
{
    return gCRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom)};
}

// A pressure-driven value: factor e x q above 0, else 1 + e x q; unchanged
// when the input does not drive the setting.
float Driven(float value, float effect, float input)
{
    if (effect <= CToolBase::kNotDriven)
        return value;
    // With value 0.8 and input 0.5, an effect of 1 gives 0.4, while an effect of -0.5 makes q
    // -0.25 and gives 0.6. An effect of 0 leaves the value as it is.
    const float q = input * effect;
    return effect > 0 ? value * q : value * (1 + q);
}

bool IsPreview(const CCanvas* canvas) { return canvas && canvas->Type() == CCanvas::kPreviewFollowing; }

// The view pixels that show a canvas rectangle (right and bottom exclusive).
gCRect ViewBox(const CCanvas& canvas, const gCRect& area)
{
    // All four corners are converted because in a rotated view any of them may be the outermost.
    const float xs[2] = {float(area.left), float(area.right)}, ys[2] = {float(area.top), float(area.bottom)};
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    for (float x : xs)
        for (float y : ys) {
            CTabletPoint corner;
            corner.x = x;
            corner.y = y;
            canvas.UnTranslate(corner);
            left = std::min(left, corner.x), right = std::max(right, corner.x);
            top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
        }
    return gCRect{Nearest(left), Nearest(top), Nearest(right) + 1, Nearest(bottom) + 1};
}

// The marquee's bounds grow by what the dab changed, and the view shows it.
void ShowDab(CCanvas& canvas, const gCRect& area)
{
    canvas.SetHasSelectionMask(1);
    const gCRect box = ViewBox(canvas, area);
    if (CHFMBackdrop* backdrop = CSelectionUtils::BackdropOf(&canvas)) {
        const gCRect& bounds = backdrop->MarqueeBounds();
        // Empty bounds are replaced instead of joined, or the marquee would reach back to wherever
        // the empty rectangle lies.
        backdrop->SetMarqueeBounds(Empty(bounds) ? box : Join(bounds, box));
    }
    if (CWidget* widget = canvas.CanvasWidget())
        widget->InvalidateArea(box, 1);
}

} // namespace

// Maps softness 0 to 0, 0.5 to 1.2 and 1 to 4. Dab uses the result as k, which sets how much of
// the dab is full strength.
float CSelectionTool::SoftnessShape(float softness)
{
    return 4 * softness / ((1 - softness) * 4 / 3 + 1);
}

// Adds a share of the room left below 65535, so overlapping dabs build up without wrapping. An
// amount of 40000 on 0 gives 39999, and a second one adds 15585 to make 55584.
uint16_t CSelectionTool::AddToTransit(uint32_t t, uint32_t a)
{
    return uint16_t(std::min<uint32_t>(t + uint32_t(uint64_t(a) * (65535u - t) / 65536u), 65535u));
}

// Intersect differs from CombineCoverage here: it only raises partial masking and leaves 0 and 255
// alone. With n = 255 and m = 128 it gives 128 + 63 = 191.
uint32_t CSelectionTool::MergeMasking(int32_t mode, uint32_t n, uint32_t m)
{
    if (mode == kIntersect)
        return m + n * m * (255 - m) / 65025;
    return CombineCoverage(mode, n, m);
}

// Also stores the diameter before the lower limit of 3 is applied. StrokeMain relies on that side
// effect to weaken thin dabs, so it must call this before working out the peak.
float CSelectionTool::ToolPixelSize(const CTabletPoint& pt)
{
    if (m_nShape != kBrush)
        return 0.1f;
    const float s = Driven(m_rSize, InputEffect(kInputPressure, kPropSize), pt.pressure);
    m_rBrushDiameter = SizeLowLimit() + (SizeHighLimit() - SizeLowLimit()) * s;
    return std::max(3.0f, m_rBrushDiameter);
}

// Uses the mean pressure of the segment's two ends, clamped to 0 to 1. Dab reads the result, so
// this has to run before each dab.
void CSelectionTool::CalcInputEffectsBeforeStrokeSegment()
{
    const float pressure = std::clamp((m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2, 0.0f, 1.0f);
    m_rEffectiveSoftness = Driven(m_rSoftness, InputEffect(kInputPressure, kPropSoftness), pressure);
}

int CSelectionTool::StrokeStart(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_nShape != kBrush)
        return CToolBase::StrokeStart(pNavs, rect);
    rect = gCRect{};
    m_ptPrevAnchor = m_ptCurAnchor = gCRPoint{m_ptSegEnd.x, m_ptSegEnd.y};
    // The mode is fixed here for the whole stroke, and MergeTransit reads it at the end. Only
    // replace changes the mask now; the other modes leave it alone until the merge.
    m_nStrokeMode = CTabletPoint::m_fInverted ? kSubtract : m_nAdditionMode;
    if (SilentCopy() || !m_pCanvas || IsPreview(m_pCanvas) || m_nStrokeMode != kReplace)
        return kErrNone;
    if (CWidget* widget = m_pCanvas->CanvasWidget())
        widget->InvalidateClient(0);
    // Replace starts from everything selected; each row's changed span is
    // kept for undo before it changes.
    CImNav16 mask(m_pCanvas->MaskImage());
    if (!mask.m_pData)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < mask.m_nHeight; ++y) {
        uint16_t* row = mask.Row(y);
        // Both stay -1 for a row with no masking, which is then skipped without storing anything
        // for undo.
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < mask.m_nWidth; ++x)
            if (row[x] >> 8)
                last = x, first = first < 0 ? x : first;
        if (first < 0)
            continue;
        if (int rc = m_pCanvas->ProtectArea(nullptr, gCRect{first, y, last + 1, y + 1}))
            return rc;
        // Only the high byte, the masking, is cleared; 0x80FF becomes 0x00FF.
        for (int32_t x = first; x <= last; ++x)
            row[x] &= 0x00FFu;
    }
    return kErrNone;
}

// Lays one dab at the segment's end and returns kErrHandled on success. The rectangle stays empty
// because ShowDab requests the redraw itself.
int CSelectionTool::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_nShape != kBrush)
        return CToolBase::StrokeMain(pNavs, rect);
    rect = gCRect{};
    m_ptCurAnchor = gCRPoint{m_ptSegEnd.x, m_ptSegEnd.y};
    m_rSegmentLength = std::hypot(m_ptCurAnchor.x - m_ptPrevAnchor.x, m_ptCurAnchor.y - m_ptPrevAnchor.y);
    if (IsPreview(m_pCanvas))
        return kErrNone;
    m_nSegmentKind = kSegMain;
    CalcInputEffectsBeforeStrokeSegment();
    const float m = (m_ptSegStart.pressure + m_ptSegEnd.pressure) / 2;
    CTabletPoint end = m_ptSegEnd.ToTablet();
    end.pressure = std::clamp(m, 0.0f, 1.0f);
    const float diameter = ToolPixelSize(end);
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    // A dab is never drawn narrower than 3 pixels, so a thinner brush is shown by a weaker peak
    // instead: a diameter of 1.5 at full pressure gives 20000.
    const float peak = m * kPeakAmount * (m_rBrushDiameter < kThinDab ? m_rBrushDiameter / kThinDab : 1.0f);
    int rc = kErrNone;
    if (m_pCanvas && pNavs && pNavs->m_pCellNav)
        rc = Dab(pNavs, m_ptSegEnd.x, m_ptSegEnd.y, diameter / 2, peak);
    m_rStrokeLength += m_rSegmentLength;
    m_ptPrevAnchor = m_ptCurAnchor;
    return rc != kErrNone ? rc : kErrHandled;
}

int CSelectionTool::Dab(CLayerNavs* pNavs, float x, float y, float r, float peak)
{
    // Right and bottom are exclusive, and the box is clipped to the canvas. For x = 10 and r = 1.5
    // the columns are 9, 10 and 11.
    const gCRect area{std::max(0, Nearest(x - r)), std::max(0, Nearest(y - r)),
                      std::min(Nearest(x + r), m_pCanvas->Width()), std::min(Nearest(y + r), m_pCanvas->Height())};
    if (Empty(area))
        return kErrNone;
    if (int rc = m_pCanvas->ProtectArea(pNavs, area))
        return rc;
    const double k = SoftnessShape(m_rEffectiveSoftness);
    CPaintCellNav& nav = *pNavs->m_pCellNav;
    bool changed = false;
    for (int32_t j = area.top; j < area.bottom; ++j) {
        nav.StartTransitAt(area.left, j);
        const double w = (double(y) - j) / r;
        for (int32_t i = area.left; i < area.right; ++i) {
            const double u = (double(x) - i) / r;
            // The squared distance is stretched so that the table ends at the radius. Up to about
            // k / (1 + k) the index is negative and the dab has full strength: k = 1.2 gives a
            // core out to roughly 0.74 of the radius, and k = 0 gives none.
            const int32_t index = Nearest(((u * u + w * w) * (1 + k) - k) * kGaussLutSize);
            const double g = index < 0 ? 1.0 : index < kGaussLutSize ? m_rGaussLut[index] : 0.0;
            const int32_t a = Nearest(g * peak);
            // Called for every pixel, even where the dab adds nothing, because it moves the walk
            // on; skipping a call would put the cells out of step with i.
            uint16_t* t = nav.GetNextTransit(a > 0 ? 0 : 1);
            if (a <= 0 || !t)
                continue;
            const uint16_t v = AddToTransit(*t, uint32_t(a));
            // A pixel that is already saturated does not count, so a dab that alters nothing
            // causes no redraw.
            changed |= v != *t;
            *t = v;
        }
    }
    nav.Unlock();
    if (changed)
        ShowDab(*m_pCanvas, area);
    return kErrNone;
}

int CSelectionTool::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    if (m_nShape != kBrush)
        return CToolBase::StrokeEnd(pNavs, rect);
    // The last segment gets its dab before the merge. The result is not tested here because
    // success comes back as the nonzero kErrHandled.
    const int rc = StrokeMain(pNavs, rect);
    if (SilentCopy() || !m_pCanvas || IsPreview(m_pCanvas) || !pNavs || !pNavs->m_pCellNav)
        return kErrNone;
    CPaintCellMap* map = pNavs->m_pCellNav->Map();
    if (!map)
        return rc;
    MergeTransit(*map);
    // Must follow the merge, which reads these amounts; left in place, they would be merged again
    // by the next stroke.
    map->ZeroTransit();
    if (m_pCanvas->Type() == CCanvas::kDocument)
        (void)CSelectionUtils::UpdateBackdropSelectionEdgeMap(m_pCanvas, CSelectionUtils::BackdropOf(m_pCanvas));
    return rc;
}

// Only cells the stroke reached can change, so the transit area bounds the
// walk; the dabs protected those pixels for undo.
void CSelectionTool::MergeTransit(CPaintCellMap& map)
{
    const gCRect area = map.GetLayerActiveTransitArea();
    // Mask and transit are both opened on the same area, so x and y below count from its corner in
    // each.
    CImNav16 mask(m_pCanvas->MaskImage(), &area);
    CPaintCellNav transit(&map, &area);
    if (Empty(area) || !mask.m_pData || mask.m_nWidth <= 0 || mask.m_nHeight <= 0)
        return;
    const float opacity = std::isfinite(m_aStrokeBlendParams[0]) ? m_aStrokeBlendParams[0] : 0.0f;
    // Opacity becomes 0 to 256, so the largest product, 256 * 65535, still divides down to 255. At
    // half opacity a transit of 39999 gives 128 * 39999 / 65536 = 78.
    const uint32_t h = uint32_t(Nearest(std::clamp(opacity, 0.0f, 1.0f) * 256.0f));
    const int32_t width = std::min(mask.m_nWidth, area.right - area.left);
    const int32_t height = std::min(mask.m_nHeight, area.bottom - area.top);
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* row = mask.Row(y);
        transit.StartTransitAt(0, y);
        for (int32_t x = 0; x < width; ++x) {
            const uint16_t* t = transit.GetNextTransit(1);
            const uint32_t amount = t ? h * *t : 0;
            // Anything this small would divide down to 0, so the pixel is left as it is.
            if (amount <= 65535u)
                continue;
            const uint32_t m = row[x] >> 8;
            const uint32_t value = MergeMasking(m_nStrokeMode, amount / 65536u, m);
            // The new masking goes into the high byte and the low byte is carried over unchanged.
            if (value != m)
                row[x] = uint16_t((value << 8) | (row[x] & 0x00FFu));
        }
    }
    transit.Unlock();
}
