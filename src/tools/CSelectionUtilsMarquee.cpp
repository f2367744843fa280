// Showing the selection: the ants that run along its outline, and the tint
// over the masked area while the selection tool paints with its brush.
#include "tools/CSelectionUtils.h"
#include "app/CHFMBackbone.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionViewSteps.h"
#include "tools/CSelectionTool.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdStencilMergeEdit = int(0xFF0010B6);
// The blocks of view pixels the animation invalidates one by one.
constexpr int32_t kBlockSide = 100;
// The interface scale from which the backdrop counts as high resolution.
constexpr float kHighResolutionScale = 1.8f;

gCRect Intersect(const gCRect& a, const gCRect& b)
{
    // Rectangles that do not meet give an inverted result, so callers test it with IsEmpty before
    // use.
    return gCRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
}

gCRect Shifted(gCRect r, gCPoint by)
{
    return gCRect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

bool IsEmpty(const gCRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The image's pixels, in the coordinates of the area it is drawn for.
gCRect ImageRect(const CImage& image)
{
    return gCRect{0, 0, image.Width(), image.Height()};
}

// The edge map of the backdrop when it fits the backdrop, else null.
CImage* FittingEdgeMap(CHFMBackdrop& backdrop)
{
    CImage* map = backdrop.SelectionEdgeMap();
    // The map packs 32 view pixels into each word, rounded up: a backdrop 100 pixels wide needs 4
    // words a row.
    if (!map || map->Height() != backdrop.Height() || map->Width() < (backdrop.Width() + 31) / 32)
        return nullptr;
    return map;
}

// The lowest bit of a word is its leftmost pixel, so x = 37 is bit 5 of word 1. Positions off the
// map read as clear, which lets DrawAnts look up coordinates shifted by the pan without clipping
// them first.
bool EdgeBit(const CImNav& edges, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || y >= edges.m_nHeight || (x >> 5) >= edges.m_nWidth)
        return false;
    return (edges.Row(y)[x >> 5].m_nValue >> (x & 31)) & 1u;
}

// Where the canvas widget's top-left lies in the backdrop.
gCPoint WidgetOrigin(const CCanvas& canvas)
{
    gCPoint origin{0, 0};
    if (CWidget* widget = canvas.CanvasWidget())
        widget->LocalToBackdrop(origin);
    return origin;
}

// The bounding box of the outline's bits in a block (right and bottom exclusive).
gCRect BitsBox(const CImNav& edges, const gCRect& block)
{
    // Starts inverted, so a block without any outline bit returns a box that IsEmpty recognises.
    gCRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = block.top; y < block.bottom; ++y)
        for (int32_t x = block.left; x < block.right; ++x)
            if (EdgeBit(edges, x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y);
                box.bottom = y + 1;
            }
    return box;
}

bool MarqueeShowable(const CCanvas& canvas, const CHFMBackdrop& backdrop)
{
    return backdrop.MarqueeShown() && !IsEmpty(backdrop.MarqueeBounds()) && canvas.m_fHasSelectionMask;
}

} // namespace

// Decides between the two displays: true makes RenderMarquee draw the tint and stops
// InvalidateMarquee from animating ants. Without a backbone or a current tool it is false.
bool CSelectionUtils::BrushShapeActive()
{
    auto* backbone = dynamic_cast<CHFMBackbone*>(gCCmdTarget::BackboneModule());
    CBackboneTool* current = backbone ? backbone->CurrentTool() : nullptr;
    auto* tool = current && current->Type() == CSelectionTool::kType ? dynamic_cast<CSelectionTool*>(current) : nullptr;
    return tool && tool->m_nShape == CSelectionTool::kBrush;
}

// A triangle wave from 0 to 64 and back over 128 cycles: 63 gives 63, 64 gives 64, 65 gives 63 and
// 128 gives 0 again.
int32_t CSelectionUtils::AntsLevel(int32_t cycle)
{
    const int32_t step = cycle & 127;
    return (cycle & 64) ? 128 - step : step;
}

// Turns the point into axes tilted by a slope of 1 in 2, then tests one bit of the position along
// them, which makes stripes stripeBit wide. The second axis flips the stripes every 4 * stripeBit
// pixels. With phase 0 and bit 8, (10, 0) gives d = 9 and e = 4, and 9 ^ 1 = 8 is dark, while (0,
// 0) is light.
bool CSelectionUtils::AntsDark(int32_t x, int32_t y, int32_t phase, uint32_t stripeBit)
{
    const double X = double(x) - double(phase);
    const int64_t d = std::llround(0.8944272 * X - 0.4472136 * double(y));
    const int64_t e = std::llround(0.4472136 * X + 0.8944272 * double(y));
    return ((uint32_t(d) ^ (uint32_t(e) >> 2)) & stripeBit) != 0;
}

uint32_t CSelectionUtils::OverlayLevel(uint32_t m, float opacity)
{
    // The opacity may come from a script: not a number is none.
    const float o = std::clamp(std::isfinite(opacity) ? opacity : 0.0f, 0.0f, 1.0f);
    // The opacity becomes 256ths, so 1.0 returns m unchanged and 0.5 turns 255 into 127.
    return m * uint32_t(std::lround(o * 256.0f)) / 256u;
}

uint8_t CSelectionUtils::OverlayChannel(uint32_t p, uint32_t o, uint32_t level)
{
    // Stretches 0..255 to 0..256, so that level 255 gives weight 256 and lands exactly on o. Level
    // 128 gives 129: from p = 200 towards o = 100 the step is (129 * 100 + 127) / 256 = 50,
    // leaving 150. The two branches keep the unsigned difference from wrapping.
    const uint32_t w = uint32_t(uint64_t(level) * 4227199u / 4194304u);
    if (o < p)
        return uint8_t(p - ((w * (p - o) + 127) / 256));
    return uint8_t(p + ((w * (o - p) + 127) / 256));
}

int CSelectionUtils::InvalidateMarquee(CCanvas* canvas, CHFMBackdrop* backdrop, int rateLimited, int redrawNow)
{
    if (!canvas || !backdrop || !MarqueeShowable(*canvas, *backdrop) || BrushShapeActive())
        return kErrNone;
    CWidget* widget = canvas->CanvasWidget();
    // The brush is no longer active here, but the last drawing was the tint. It covers more than
    // the outline blocks, so the whole client area is invalidated once and the flag cleared.
    if (m_fLastRenderOverlay) {
        if (widget)
            widget->InvalidateClient(1);
        (void)gCCmdTarget::SetUIData(kIdStencilMergeEdit, nullptr, 0);
        m_fLastRenderOverlay = 0;
    }
    // The last pass's own duration is the least gap to the next: after a pass of 12 ms,
    // rate-limited calls are dropped until 12 ms have gone by.
    if (rateLimited && m_timMarquee.ElapsedMilliSeconds() < uint32_t(std::max(m_nLastRenderTime, 0)))
        return kErrNone;
    const CTimer took;
    CImage* map = FittingEdgeMap(*backdrop);
    if (!map)
        return kErrNone;
    CImNav edges(map);
    if (!edges.m_pData)
        return kErrOutOfMemory;
    const gCRect bounds = backdrop->MarqueeBounds();
    for (int32_t top = bounds.top; top < bounds.bottom; top += kBlockSide)
        for (int32_t left = bounds.left; left < bounds.right; left += kBlockSide) {
            // Blocks at the right and bottom are cut to the bounds: a width of 250 gives 100, 100
            // and 50. Only the part of a block that holds outline bits is invalidated, so the
            // inside of a large selection is left alone.
            const gCRect block{left, top, std::min(left + kBlockSide, bounds.right),
                               std::min(top + kBlockSide, bounds.bottom)};
            gCRect box = BitsBox(edges, block);
            if (IsEmpty(box) || !widget)
                continue;
            // One pixel more to the right and below, as the ants are drawn.
            box = Shifted(gCRect{box.left, box.top, box.right + 1, box.bottom + 1}, m_ptPanSelection);
            widget->BackdropToLocal(box);
            widget->InvalidateArea(box, 0);
        }
    // Let go before the redraw is passed on, as DrawAnts opens the same map itself.
    edges.Unlock();
    if (redrawNow)
        backdrop->PassRedraw();
    // Measured after the redraw request, so its time counts towards the next gap as well.
    m_nLastRenderTime = int32_t(took.ElapsedMilliSeconds());
    m_timMarquee.StartTimer();
    // One cycle step per 16 ms; DrawAnts takes both the grey level and the stripe phase from it.
    m_nRenderCycle = int32_t(m_timColourTimer.ElapsedMilliSeconds() >> 4);
    return kErrNone;
}

int CSelectionUtils::RenderMarquee(CCanvas* canvas, CHFMBackdrop* backdrop, const gCRect& area, CImage* image)
{
    if (!canvas || !backdrop || !image || !MarqueeShowable(*canvas, *backdrop))
        return kErrNone;
    const gCPoint origin = WidgetOrigin(*canvas);
    if (BrushShapeActive()) {
        // Remembered so that InvalidateMarquee can clear the tint once the brush is no longer
        // active.
        m_fLastRenderOverlay = 1;
        return DrawOverlay(*canvas, area, image, origin);
    }
    if (canvas->StrokeInProgress())
        return kErrNone;
    m_fLastRenderOverlay = 0;
    return DrawAnts(*backdrop, area, image, origin);
}

int CSelectionUtils::DrawAnts(CHFMBackdrop& backdrop, gCRect area, CImage* image, gCPoint origin)
{
    CImage* map = FittingEdgeMap(backdrop);
    if (!map)
        return kErrNone;
    // The area in the backdrop's pixels, where the outline lies.
    const gCRect view = Intersect(Shifted(Intersect(area, ImageRect(*image)), origin),
                                  Shifted(backdrop.MarqueeBounds(), m_ptPanSelection));
    if (IsEmpty(view))
        return kErrNone;
    // Back to image pixels for writing: with origin x = 10, view column 50 is image column 40. Row
    // and column 0 of the navigator then match view.top and view.left.
    const gCRect inImage = Shifted(view, gCPoint{-origin.x, -origin.y});
    CImNav nav(image, &inImage);
    CImNav edges(map);
    if (!nav.m_pData || !edges.m_pData)
        return kErrOutOfMemory;
    const int32_t c = m_nRenderCycle;
    const uint32_t h = uint32_t(AntsLevel(c));
    // With h from 0 to 64 the greys run from 2 to 66 and from 190 to 254, so no channel carries
    // into the next.
    const CPixel dark(0xFF000000u | (h + 2) * 0x010101u), light(0xFF000000u | (h + 190) * 0x010101u);
    const bool high = backdrop.UIScale() >= kHighResolutionScale;
    const uint32_t stripe = high ? 16u : 8u;
    // Stripe width and speed double together, so the stripes pass at the same rate on either
    // scale.
    const int32_t phase = high ? c / 2 : c / 4;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        const int32_t vy = view.top + y;
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const int32_t vx = view.left + x;
            // The map still holds the outline before the pan, so the pan is taken off for the
            // lookup, while the stripes follow the shown position.
            if (EdgeBit(edges, vx - m_ptPanSelection.x, vy - m_ptPanSelection.y))
                row[x] = AntsDark(vx, vy, phase, stripe) ? dark : light;
        }
    }
    return kErrNone;
}

int CSelectionUtils::DrawOverlay(CCanvas& canvas, const gCRect& wanted, CImage* image, gCPoint origin)
{
    const gCRect area = Intersect(wanted, ImageRect(*image));
    if (IsEmpty(area))
        return kErrNone;
    CImNav16 mask(canvas.MaskImage());
    CImNav nav(image, &area);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    if (!mask.m_pData)
        return kErrNone;
    const SSelectionViewSteps steps = SSelectionViewSteps::ForBackdrop(canvas);
    const CPixel colour = m_pxOverlayColour;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            int32_t cx = 0, cy = 0;
            const int32_t bx = area.left + x + origin.x, by = area.top + y + origin.y;
            if (!steps.CanvasPixel(bx, by, cx, cy))
                continue;
            // The high byte is the masking, so fully selected pixels get level 0 and stay
            // untouched.
            const uint32_t level = OverlayLevel(uint32_t(mask.Row(cy)[cx] >> 8), m_rOverlayOpacity);
            if (level == 0)
                continue;
            // Reached only by fully masked pixels at an opacity that rounds to 256/256; one step
            // less gives 254. The result is made opaque here, whereas the blend below keeps the
            // pixel's own alpha.
            if (level >= 255) {
                row[x] = CPixel(colour.m_nValue | 0xFF000000u);
                continue;
            }
            if (row[x].SameColour(colour))
                continue;
            const uint32_t p = row[x].m_nValue;
            row[x] = CPixel((p & 0xFF000000u) | uint32_t(OverlayChannel(row[x].Red(), colour.Red(), level)) << 16 |
                            uint32_t(OverlayChannel(row[x].Green(), colour.Green(), level)) << 8 |
                            OverlayChannel(row[x].Blue(), colour.Blue(), level));
        }
    }
    return kErrNone;
}
