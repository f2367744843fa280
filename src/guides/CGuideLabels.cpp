// The guides' position labels: making them, placing them and drawing them.
#include "guides/CGuideLabels.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "guides/GridRow.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "text/CTextRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The halo's strength from the blurred text: raised so that it stays
// nearly opaque a little way out from the strokes, then fading.
uint32_t HaloAlpha(uint16_t blurred)
{
    double w = double(blurred) / 65535.0;
    w = w / ((1.0 - w) * -0.8888889 + 1.0);
    return uint32_t(RoundHalfAway(std::clamp(w, 0.0, 1.0) * 255.0));
}

// The halo under the text: the text's coverage blurred by the radius.
int BlurredCoverage(CImage& label, float radius, CImage16& halo)
{
    if (const int rc = halo.SetSize(label.Width(), label.Height()))
        return rc;
    CImNav text(&label);
    CImNav16 out(&halo);
    if (!text.m_fLocked || !out.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < label.Height(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(text.RowAddress(y));
        uint16_t* to = out.Row(y);
        for (int32_t x = 0; x < label.Width(); ++x)
            to[x] = uint16_t((from[x] >> 24) * 257);
    }
    // The one-thread passes: labels are made while the view's bands are drawn.
    return CBlur::GaussianBlurH(out, radius) && CBlur::GaussianBlurV(out, radius) ? int(kErrNone)
                                                                                  : int(kErrOutOfMemory);
}

// Where the line through a and b crosses the vertical line x (along false)
// or the horizontal line y (along true); false when it runs parallel.
bool Crossing(gCRPoint a, gCRPoint b, float at, bool horizontalEdge, gCRPoint& out)
{
    const float da = horizontalEdge ? b.y - a.y : b.x - a.x;
    if (da == 0)
        return false;
    const float t = (at - (horizontalEdge ? a.y : a.x)) / da;
    out = horizontalEdge ? gCRPoint{a.x + t * (b.x - a.x), at} : gCRPoint{at, a.y + t * (b.y - a.y)};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

} // namespace

int CGuideLabels::Build(int32_t position, float scale, CImage& label)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(position));
    gCString text;
    text.CopyStringUtf8(digits);
    CTextRenderer renderer;
    renderer.m_nPixelHeight = 0;
    renderer.m_rPointHeight = kTextSize * scale;
    renderer.m_pxColour = CPixel(0xFF000000u);
    // The digits stand in the middle of the label's height, whatever the face's ascent.
    renderer.m_fCentreSingleLineVertically = 1;
    renderer.m_ptDraw = {float(RoundHalfAway(kMargin / 2 * scale)), 0.0f};
    const int width = renderer.CalcTextWidth(text);
    if (width < 0)
        return width;
    if (const int rc = label.SetSize(width + RoundHalfAway(kMargin * scale), RoundHalfAway(kHeight * scale)))
        return rc;
    label.Zero();
    if (const int rc = renderer.RenderTextOver(text, &label))
        return rc;
    CImage16 halo;
    if (const int rc = BlurredCoverage(label, float(RoundHalfAway(kHaloRadius * scale)), halo))
        return rc;
    CImNav pixels(&label);
    CImNav16 blurred(&halo);
    if (!pixels.m_fLocked || !blurred.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < label.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels.RowAddress(y));
        const uint16_t* under = blurred.Row(y);
        for (int32_t x = 0; x < label.Width(); ++x) {
            const uint32_t alpha = HaloAlpha(under[x]);
            if (alpha == 0)
                continue;
            CPixel out((alpha << 24) | 0xFFFFFFu);
            const CPixel glyph(row[x]);
            out.AlphaBlend255(glyph.Alpha(), glyph);
            row[x] = out.m_nValue;
        }
    }
    return kErrNone;
}

bool CGuideLabels::Place(gCRPoint a, gCRPoint b, bool across, const gCRect& clip, gCPoint size, gCRect& box)
{
    // The edges in the order they are tried: for a line across, left, right
    // and top; for a line down, top, bottom and left. The last is taken
    // wherever it meets.
    const struct {
        float at;
        bool horizontalEdge;
    } edges[3] = {{float(across ? clip.left : clip.top), !across},
                  {float(across ? clip.right : clip.bottom), !across},
                  {float(across ? clip.top : clip.left), across}};
    gCRPoint anchor{-1, -1};
    bool found = false;
    for (int i = 0; i < 3 && !found; ++i) {
        if (!Crossing(a, b, edges[i].at, edges[i].horizontalEdge, anchor))
            continue;
        const float along = edges[i].horizontalEdge ? anchor.x : anchor.y;
        const float from = float(edges[i].horizontalEdge ? clip.left : clip.top);
        const float to = float(edges[i].horizontalEdge ? clip.right : clip.bottom);
        found = i == 2 || (along >= from && along <= to);
    }
    if (!found || !(anchor.x > -1) || !(anchor.y > -1))
        return false;
    box.left = RoundHalfAway(anchor.x) - size.x / 2;
    box.top = RoundHalfAway(anchor.y) - size.y / 2;
    if (box.left < clip.left)
        box.left = clip.left - 2;
    if (box.left + size.x > clip.right)
        box.left = clip.right + 2 - size.x;
    if (box.top < clip.top)
        box.top = clip.top - 2;
    if (box.top + size.y > clip.bottom)
        box.top = clip.bottom + 2 - size.y;
    box.right = box.left + size.x;
    box.bottom = box.top + size.y;
    return true;
}

void CGuideLabels::Draw(const CImage& label, const gCRect& box, const gCRect& band, CImNav& nav)
{
    const int32_t left = std::max(box.left, band.left), right = std::min(box.right, band.right);
    const int32_t top = std::max(box.top, band.top), bottom = std::min(box.bottom, band.bottom);
    if (left >= right || top >= bottom)
        return;
    CImNav from(const_cast<CImage*>(&label));
    if (!from.m_fLocked)
        return;
    for (int32_t y = top; y < bottom; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(from.RowAddress(y - box.top));
        auto* target = reinterpret_cast<uint32_t*>(nav.RowAddress(y - band.top));
        for (int32_t x = left; x < right; ++x) {
            const uint32_t pixel = source[x - box.left];
            if (pixel >> 24)
                target[x - band.left] = GridRow::BlendPixel(target[x - band.left], pixel, int32_t(pixel >> 24));
        }
    }
}

const CImage* CGuideLabels::Label(int32_t position, float scale)
{
    const std::lock_guard<std::mutex> hold(m_Lock);
    // Every band of one drawing asks at the same scale: a new one starts afresh.
    if (scale != m_rScale) {
        m_aLabels.clear();
        m_rScale = scale;
    }
    auto& kept = m_aLabels[position];
    if (!kept) {
        auto made = std::make_unique<CImage>();
        if (Build(position, scale, *made) != kErrNone)
            return nullptr;
        kept = std::move(made);
    }
    return kept.get();
}
