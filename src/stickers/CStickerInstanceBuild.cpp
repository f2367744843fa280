// Rendering a placed sticker: its two layers transformed to the placed size,
// angle and mirroring, recoloured, and laid over a blurred drop shadow.
#include "stickers/CStickerInstance.h"

#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "cells/CCellLighting.h"
#include "cells/CSparkle.h"
#include "documents/CDocumentManager.h"
#include "raster/CBlur.h"
#include "raster/CColourSpace.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include "stickers/CSticker.h"
#include "stickers/CStickerSheet.h"
#include "stickers/StickerBands.h"
#include "stickers/StickerRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Turns a sticker's parameters into a finished image and the rectangle it takes on the layer.
// BuildSticker works out size, angle and bounds into this struct, and RenderInto draws from it.
// Both layers take the same path: BlitLayer transforms up to four maps into working images, then
// RenderLayer draws them lit or flat into one shared area, base first. Their alpha gathers in a
// 16-bit shadow image and their glitter in a half-size map. The glow, and after it the shadow, can
// only be added once both layers are drawn.
struct CStickerInstance::SGeometry {
    float w = 0, h = 0;       // drawn size
    // Layer position of the sticker's centre, which is also the point it turns about.
    gCRPoint origin;
    float rAngle = 0;         // radians
    float rHeightScale = 0;   // relief of the height maps
    gCRect bounds;            // the sticker's own rectangle on the layer
    int32_t W = 0, H = 0;
};

namespace {

using Layer = std::array<std::unique_ptr<CImageBase>, 4>;

// To 16.16 fixed point: 1.25 becomes 81920.
int32_t Fixed(double v) { return RoundHalfAway(v * 65536.0); }

bool Drawable(int64_t w, int64_t h)
{
    // The sides are tested before the product, and in 64 bits, so huge sizes cannot overflow w *
    // h.
    return w > 0 && h > 0 && w <= CStickerInstance::kMaxDrawnSide && h <= CStickerInstance::kMaxDrawnSide &&
           w * h <= CStickerInstance::kMaxDrawnPixels;
}

// One map of the sticker drawn into a working image: each working pixel
// samples the source (or the pyramid level for small drawings) bilinearly
// at a 16.16 position walked with fixed steps.
int BlitToWorking(CImageBase* pWorking, const CSticker& sticker, int slot, gCRPoint origin, float rAngle,
                  gCRPoint size, const CStickerInstance::Param& p)
{
    CImageBase* source = sticker.Image(slot);
    if (!source)
        return kErrNone;
    // The larger of the two ratios, so a pyramid level is taken only when both sides shrink to
    // half or less: 200 by 100 drawn at 80 by 60 gives 0.6 and stays on the full image.
    const float k = std::max(size.x / float(source->Width()), size.y / float(source->Height()));
    // This may replace source, so the sizes and steps below have to be taken after it.
    if (k <= 0.5f && !(source = sticker.Pyramid(slot).ChooseLevelImage(k)))
        return kErrDamagedObject;
    float rSin = 0, rCos = 1;
    LookUpSinCos(rAngle, rSin, rCos);
    const double sw = source->Width(), sh = source->Height();
    // Source pixels per drawn pixel. The factor scales offsets from the source centre, so a
    // negative one mirrors the sticker about its own middle, whatever its angle.
    const double kx = sw / size.x * (p.m_fMirrorHoriz ? -1 : 1);
    const double ky = sh / size.y * (p.m_fMirrorVert ? -1 : 1);
    // Inverse mapping: working pixel (0, 0) is taken relative to the origin, turned into the
    // sticker's axes, scaled and added to the source centre. Without a turn, a source 200 wide
    // drawn 160 wide around x = 80 has kx = 1.25 and x0 = 100 - 100 = 0, so column 8 samples
    // source x 10.
    const int32_t x0 = Fixed(sw / 2 + kx * (-origin.x * rCos + origin.y * rSin));
    const int32_t y0 = Fixed(sh / 2 + ky * (-origin.x * rSin - origin.y * rCos));
    // One column moves the source position by dxc and dyc, one row by dxr and dyr.
    const int32_t dxc = Fixed(rCos * kx), dyc = Fixed(rSin * ky);
    const int32_t dxr = Fixed(-rSin * kx), dyr = Fixed(rCos * ky);
    // The casts below need a working image of the source's depth: BlitLayer makes a CImage for a
    // layer's first slot and a CImage8 for the other three.
    const bool fColour = source->BitsPerPixel() == 32;
    CImNavBase* dest = nullptr;
    CImNav dest32(fColour ? static_cast<CImage*>(pWorking) : nullptr);
    CImNav8 dest8(fColour ? nullptr : static_cast<CImage8*>(pWorking));
    CImNav src32(fColour ? static_cast<CImage*>(source) : nullptr);
    CImNav8 src8(fColour ? nullptr : static_cast<CImage8*>(source));
    dest = fColour ? static_cast<CImNavBase*>(&dest32) : &dest8;
    if (!dest->m_pData || !(fColour ? src32.m_pData : src8.m_pData))
        return kErrOutOfMemory;
    const int32_t W = pWorking->Width();
    RunStickerBands(StickerRenderBands(pWorking->Height()), [&](int32_t first, int32_t end) {
        for (int32_t r = first; r < end; ++r) {
            // Whole 32-bit steps: the same positions as walking from row 0.
            uint32_t fx = uint32_t(x0) + uint32_t(dxr) * uint32_t(r);
            uint32_t fy = uint32_t(y0) + uint32_t(dyr) * uint32_t(r);
            if (fColour) {
                CPixel* row = dest32.Row(r);
                // The working image is larger than the turned sticker, so positions outside the
                // source also reach SubSample, unclamped.
                for (int32_t c = 0; c < W; ++c, fx += uint32_t(dxc), fy += uint32_t(dyc))
                    row[c] = src32.SubSample(int32_t(fx), int32_t(fy));
            } else {
                uint8_t* row = dest8.Row(r);
                for (int32_t c = 0; c < W; ++c, fx += uint32_t(dxc), fy += uint32_t(dyc))
                    row[c] = src8.SubSample(int32_t(fx), int32_t(fy));
            }
        }
    });
    return kErrNone;
}

// The working images of one layer (slot first..first + 3), each W by H.
int BlitLayer(Layer& layer, const CSticker& sticker, int first, const CStickerInstance::Param& p, gCRPoint origin,
              float rAngle, gCRPoint size, int32_t W, int32_t H)
{
    for (int i = 0; i < 4; ++i) {
        layer[size_t(i)].reset();
        // A map the sticker lacks leaves a null entry, and RenderLayer chooses between lit and
        // flat drawing by these nulls.
        if (!sticker.Image(first + i))
            continue;
        if (i == 0)
            layer[0] = std::make_unique<CImage>(W, H);
        else
            layer[size_t(i)] = std::make_unique<CImage8>(W, H);
        CImageBase* working = layer[size_t(i)].get();
        if (!working->IsValid())
            return kErrOutOfMemory;
        working->Zero();
        if (const int rc = BlitToWorking(working, sticker, first + i, origin, rAngle, size, p))
            return rc;
    }
    return kErrNone;
}

// The lights the canvas renders with: the application's, else the standard set.
std::vector<CPV2Light> CurrentLights()
{
    if (CDocumentManager* documents = CDocumentManager::Registered())
        if (documents->Renderer().LightCount() > 0)
            return {documents->Renderer().Lights(), documents->Renderer().Lights() + documents->Renderer().LightCount()};
    std::vector<CPV2Light> lights(CPV2Light::kStandardCount);
    CPV2Light::MakeStandard(lights.data());
    return lights;
}

// The half-size map into which lit layers leave their glints, and where the
// sticker area lies in the rendered image that the map covers.
struct SSparkleTarget {
    CImNav* m_pMap;
    int32_t m_nLeft, m_nTop;

    // Area coordinates are shifted to the rendered image, then halved, so up to four pixels share
    // one glint: x 4 with left 3 gives column 7 / 2 = 3.
    CPixel* At(int32_t x, int32_t y) const { return m_pMap->Row((y + m_nTop) / 2) + (x + m_nLeft) / 2; }
};

// A layer with relief, gloss or metal drawn lit like paint: each pixel's
// normal from the height map's slopes, its gloss and metal from their maps.
// Glitter leaves glints in the sparkle map when there is one; its two rows
// of a map row are then drawn by one band, in order, as on one thread.
void RenderLitLayer(const Layer& layer, CImNav& area, const CStickerInstance::Param& p, float rHeightScale,
                    const SSparkleTarget* sparkle)
{
    // Has to stay alive as long as lighting, which is given a pointer into it.
    const std::vector<CPV2Light> lights = CurrentLights();
    const CCellLighting lighting(lights.data(), int32_t(lights.size()), nullptr);
    const auto map8 = [&](size_t i) {
        return layer[i] ? std::make_unique<CImNav8>(static_cast<CImage8*>(layer[i].get())) : nullptr;
    };
    std::unique_ptr<CImNav> colour = layer[0] ? std::make_unique<CImNav>(static_cast<CImage*>(layer[0].get())) : nullptr;
    const auto height = map8(1), gloss = map8(2), metal = map8(3);
    // Slope factor rounded to a whole number: a height scale of 0.5 gives 897.
    const double hs = RoundHalfAway(double(rHeightScale) * 1794.0);
    const SStickerVariation variation{p.m_rOpacity, p.m_rHueShift, p.m_rLightnessShift, p.m_rSaturationShift};
    const int32_t W = area.m_nWidth, H = area.m_nHeight;
    const auto bands = sparkle ? StickerPairedRenderBands(H, sparkle->m_nTop) : StickerRenderBands(H);
    RunStickerBands(bands, [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            CPixel* dest = area.Row(y);
            for (int32_t x = 0; x < W; ++x) {
                CPixel px = colour && colour->m_pData ? colour->Row(y)[x] : CPixel(0);
                // The map's alpha at the sticker's opacity: 200 at 0.5 gives 100. At 0 the colour
                // shifts are skipped.
                const uint32_t a = uint32_t(RoundHalfAway(double(float(px.Alpha()) * p.m_rOpacity)));
                if (a && variation.Shifts())
                    px = StickerRows::Vary(px, variation);
                const int32_t m = metal && metal->m_pData ? metal->Row(y)[x] : 0;
                // Gloss falls back in steps: its own map, then the metal value, then the scaled
                // alpha if the layer has both colour and relief, else 0.
                int32_t g = gloss && gloss->m_pData ? gloss->Row(y)[x] : (metal ? m : (colour && height ? int32_t(a) : 0));
                C3RPoint normal{0, 0, -1};
                if (height && height->m_pData) {
                    const auto h = [&](int32_t u, int32_t v) {
                        // Neighbours are clamped to the map, so at x = 0 the horizontal difference
                        // is h(0) - h(1).
                        return double(height->Row(std::clamp(v, 0, H - 1))[std::clamp(u, 0, W - 1)]);
                    };
                    normal = CCellLighting::Normal((h(x - 1, y) - h(x + 1, y)) * hs, (h(x, y - 1) - h(x, y + 1)) * hs);
                }
                // Metal 0 to 255 is passed on as 1 to 256.
                const CPixel lit =
                    lighting.RenderTransparentPixel(normal, px, g, m + 1, sparkle ? sparkle->At(x, y) : nullptr);
                // Blending uses the alpha that the lighting returned, scaled by the opacity, and
                // not a from above.
                const uint32_t a2 = uint32_t(RoundHalfAway(double(float(lit.Alpha()) * p.m_rOpacity)));
                dest[x].AlphaBlend255(a2, CPixel(a2 << 24 | (lit.m_nValue & 0xFFFFFF)));
            }
        }
    });
}

// A layer's maps laid over the sticker area: lit when it has relief, gloss
// or metal, else its colour map flat.
int RenderLayer(const Layer& layer, CImNav& area, const CStickerInstance::Param& p, float rHeightScale,
                const SSparkleTarget* sparkle)
{
    // One of the three maps is enough, even without a colour map, whose pixels then count as
    // clear.
    if (layer[1] || layer[2] || layer[3]) {
        RenderLitLayer(layer, area, p, rHeightScale, sparkle);
        return kErrNone;
    }
    if (!layer[0])
        return kErrNone;
    CImNav colour(static_cast<CImage*>(layer[0].get()));
    if (!colour.m_pData)
        return kErrOutOfMemory;
    const SStickerVariation variation{p.m_rOpacity, p.m_rHueShift, p.m_rLightnessShift, p.m_rSaturationShift};
    RunStickerBands(StickerRenderBands(area.m_nHeight), [&](int32_t first, int32_t end) {
        // One scratch row per band, since bands that run side by side must not share it.
        std::vector<CPixel> scratch(static_cast<size_t>(area.m_nWidth));
        for (int32_t y = first; y < end; ++y)
            StickerRows::FlatRow(area.Row(y), colour.Row(y), scratch.data(), area.m_nWidth, variation);
    });
    return kErrNone;
}

// Every pixel of the colour map adds its alpha to the shadow's coverage at
// the margin's offset: 1 - (1 - s)(1 - a) in 16 bits.
void AddShadowCoverage(CImNav16& shadow, const CImageBase* pColour, int32_t m)
{
    if (!pColour)
        return;
    CImNav colour(static_cast<CImage*>(const_cast<CImageBase*>(pColour)));
    if (!colour.m_pData)
        return;
    for (int32_t y = 0; y < colour.m_nHeight; ++y) {
        const CPixel* src = colour.Row(y);
        // The shadow image reaches m pixels further on each side, so this shift centres the
        // sticker in it and leaves the blur room to spread.
        uint16_t* dst = shadow.Row(y + m) + m;
        for (int32_t x = 0; x < colour.m_nWidth; ++x) {
            const uint32_t a = src[x].Alpha();
            // The factor 257 widens 255 to 65535. Two layers of alpha 128 give 32895 and then
            // 32895 + 16383 = 49278, about three quarters, so overlaps never pass full coverage.
            // The largest product, 65535 * 65535, still fits in 32 unsigned bits.
            if (a)
                dst[x] = uint16_t(dst[x] + (a * 257 * (65535u - dst[x])) / 65536u);
        }
    }
}

// The blurred shadow under the rendered pixels: each pixel is laid over the
// shadow colour at the shadow's strength.
void CompositeShadow(CImNav& dest, const CImNav16& shadow, const CStickerInstance::Param& p)
{
    // Opacity 1 becomes 65536. For opacities from 0 to 1 the products below fit in 32 bits: v is
    // at most 65535 * 256, and v * A at most 4278124800.
    const uint32_t k = uint32_t(RoundHalfAway(double(p.m_rOpacity) * 65536.0));
    const uint32_t A = p.m_nShadowColour >> 24, rgb = p.m_nShadowColour & 0xFFFFFF;
    RunStickerBands(StickerRenderBands(dest.m_nHeight), [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y) {
            CPixel* row = dest.Row(y);
            const uint16_t* s = shadow.Row(y);
            for (int32_t x = 0; x < dest.m_nWidth; ++x) {
                const uint32_t v = (uint32_t(s[x]) * k) / 256u;
                if (!v)
                    continue;
                // The top 8 bits of v * A are the shadow's alpha: coverage 32768 at full opacity
                // gives v = 8388608, and with A = 255 an alpha of 127.
                CPixel under(((v * A) >> 24) << 24 | rgb);
                // The shadow is the ground and the rendered pixel goes over it, so the result is
                // built in under and then written back.
                under.AlphaBlend255(row[x].Alpha(), row[x]);
                row[x] = under;
            }
        }
    });
}

} // namespace

// A layer's four maps sit in consecutive slots, and glitter needs all four.
bool CStickerInstance::SparkleLayer(const CSticker& sticker, int firstSlot)
{
    for (int slot = firstSlot; slot < firstSlot + 4; ++slot)
        if (!sticker.Image(slot))
            return false;
    return true;
}

// Filters the glint map in place, then adds its glow to the image. Both filter passes have to
// finish before the bands start, because the bands all read the same glints.
int CStickerInstance::RenderSparkle(CImage& sparkle, CImage& rendered)
{
    CImNav map(&sparkle);
    CImNav dest(&rendered);
    if (!map.m_pData || !dest.m_pData)
        return kErrOutOfMemory;
    const CSparkle::SPixels glints{map.Row(0), map.m_nWidth, map.m_nHeight, map.m_nRowPixels};
    // Only glints bright enough glow; none: the image stays as it is.
    if (!CSparkle::TriFilter(glints, glints, true) || !CSparkle::TriFilter(glints, glints, false))
        return kErrNone;
    RunStickerBands(StickerRenderBands(dest.m_nHeight), [&](int32_t first, int32_t end) {
        for (int32_t y = first; y < end; ++y)
            CSparkle::Glow(dest.Row(y), 0, dest.m_nWidth - 1, y, glints);
    });
    return kErrNone;
}

int CStickerInstance::BuildSticker(int compress)
{
    const Param& p = m_Param;
    CStickerSheet* sheet = p.m_pSheet;
    CSticker* sticker = sheet ? sheet->Sticker(p.m_nStickerIndex) : nullptr;
    // A sticker that cannot be drawn is not an error: this and the later kErrNone exits of this
    // method leave m_pRendered and m_rcBounds as they were.
    if (!sticker || !sticker->HasColourMap() || p.m_rScale == 0 || p.m_rPerspectiveScale == 0)
        return kErrNone;
    if (const int rc = sticker->PrepareHelperMaps())
        return rc;
    const int32_t D = std::max(sheet->LargestSticker().x, sheet->LargestSticker().y);
    // Guards the division by D below.
    if (D < 1)
        return kErrNone;
    SGeometry g;
    // Sizes are relative to the longest side in the sheet, so its stickers keep their proportions.
    // With D = 200, m_rSize = 100 and both scales 1, s is 0.5 and a 200 by 80 sticker is drawn 100
    // by 40.
    const float s = p.m_rScale * p.m_rPerspectiveScale * p.m_rSize / float(D);
    g.w = float(sticker->Size().x) * s;
    g.h = float(sticker->Size().y) * s;
    g.origin = p.m_ptOrigin;
    // The parameter counts whole turns: 0.25 is a quarter turn.
    g.rAngle = p.m_rAngle * 6.2831855f;
    // D cancels out, so relief follows the placed size and not the sheet: the example above gives
    // 0.5.
    g.rHeightScale = s * float(D) / 200.0f;
    // Drawings beyond the limits (or not finite) are not made.
    if (!(g.w > 0 && g.h > 0) || !Drawable(int64_t(g.w) + 4, int64_t(g.h) + 4))
        return kErrNone;
    const gCRRect rect{g.origin.x - g.w / 2, g.origin.y - g.h / 2, g.origin.x - g.w / 2 + g.w,
                       g.origin.y - g.h / 2 + g.h};
    const gCRRect box = rect.GetBoundsRotate(g.rAngle, g.origin);
    // The 1e8 limit keeps the conversions to int32_t below in range.
    if (!(box.right > box.left && box.bottom > box.top) || !std::isfinite(box.left) || !std::isfinite(box.top) ||
        std::fabs(box.left) > 1e8f || std::fabs(box.top) > 1e8f)
        return kErrNone;
    // Widened to whole pixels around the box: 10.3 to 20.7 becomes 9 to 22. Truncation towards
    // zero still covers it on the negative side, where a left of -10.3 gives -11.
    g.bounds = gCRect{TruncToInt(box.left - 1), TruncToInt(box.top - 1), TruncToInt(box.right + 1.5f),
                      TruncToInt(box.bottom + 1.5f)};
    g.W = g.bounds.right - g.bounds.left;
    g.H = g.bounds.bottom - g.bounds.top;
    // Checked again because a turned sticker can need larger bounds than its drawn size.
    if (!Drawable(g.W, g.H))
        return kErrNone;
    return RenderInto(g, *sticker, compress);
}

int CStickerInstance::RenderInto(const SGeometry& g, CSticker& sticker, int compress)
{
    const Param& p = m_Param;
    // The working images start at the corner of the bounds, so the origin is made relative to it.
    const gCRPoint origin{g.origin.x - float(g.bounds.left), g.origin.y - float(g.bounds.top)};
    const gCRPoint size{g.w, g.h};
    Layer base, upper;
    if (const int rc = BlitLayer(base, sticker, CSticker::kBaseColour, p, origin, g.rAngle, size, g.W, g.H))
        return rc;
    const bool fShadow = (p.m_nShadowColour >> 24) != 0;
    // The margin is 2.5 times the blur applied further down: blur 4 at perspective scale 1 gives
    // 10 pixels.
    const int32_t m = fShadow ? RoundHalfAway(double(p.m_rShadowBlur) * 2.5 * p.m_rPerspectiveScale) : 0;
    const int32_t dx = RoundHalfAway(double(p.m_ptShadowOffset.x) * p.m_rPerspectiveScale);
    const int32_t dy = RoundHalfAway(double(p.m_ptShadowOffset.y) * p.m_rPerspectiveScale);
    // The offset lives only in this rectangle; the coverage itself is gathered unshifted. With
    // bounds.left 9, m 10 and dx 5 the shadow starts at 4.
    const gCRect shadowRect = fShadow ? gCRect{g.bounds.left - m + dx, g.bounds.top - m + dy,
                                               g.bounds.right + m + dx, g.bounds.bottom + m + dy}
                                      : gCRect{};
    std::unique_ptr<CImage16> shadow;
    if (fShadow) {
        shadow = std::make_unique<CImage16>(shadowRect.right - shadowRect.left, shadowRect.bottom - shadowRect.top);
        if (!shadow->IsValid())
            return kErrOutOfMemory;
        shadow->Zero();
    }
    // From here on an error leaves the instance without an image.
    m_pRendered.reset();
    const gCRect all = fShadow ? gCRect::Union(g.bounds, shadowRect) : g.bounds;
    if (!Drawable(all.right - all.left, all.bottom - all.top))
        return kErrOutOfMemory;
    auto rendered = std::make_unique<CImage>(all.right - all.left, all.bottom - all.top);
    if (!rendered->IsValid())
        return kErrOutOfMemory;
    rendered->Zero();
    // The sticker's place inside the union: a left of 9 in a union starting at 4 gives 5.
    const gCRect area{g.bounds.left - all.left, g.bounds.top - all.top, g.bounds.right - all.left,
                      g.bounds.bottom - all.top};
    const bool fBaseSparkles = SparkleLayer(sticker, CSticker::kBaseColour);
    const bool fUpperSparkles = SparkleLayer(sticker, CSticker::kUpperColour);
    std::unique_ptr<CImage> sparkle;
    if (fBaseSparkles || fUpperSparkles) {
        // Covers the whole rendered image, shadow margin included. If it cannot be allocated, the
        // sticker is still drawn, without glow.
        sparkle = std::make_unique<CImage>(rendered->Width() / 2 + 2, rendered->Height() / 2 + 2);
        if (sparkle->IsValid())
            sparkle->Zero();
        else
            sparkle.reset();
    }
    {
        CImNav nav(rendered.get(), &area);
        CImNav16 shadowNav(shadow.get());
        CImNav sparkleNav(sparkle.get());
        if (!nav.m_pData || (shadow && !shadowNav.m_pData))
            return kErrOutOfMemory;
        const SSparkleTarget glints{&sparkleNav, area.left, area.top};
        const auto target = [&](bool fSparkles) { return fSparkles && sparkleNav.m_pData ? &glints : nullptr; };
        if (shadow)
            AddShadowCoverage(shadowNav, base[0].get(), m);
        if (const int rc = RenderLayer(base, nav, p, g.rHeightScale, target(fBaseSparkles)))
            return rc;
        // Drawn into the same area after the base layer, which puts the upper layer on top.
        if (const int rc = BlitLayer(upper, sticker, CSticker::kUpperColour, p, origin, g.rAngle, size, g.W, g.H))
            return rc;
        if (shadow)
            AddShadowCoverage(shadowNav, upper[0].get(), m);
        if (const int rc = RenderLayer(upper, nav, p, g.rHeightScale, target(fUpperSparkles)))
            return rc;
    }
    if (sparkle)
        (void)RenderSparkle(*sparkle, *rendered);
    // The blur has to wait until both layers have added their coverage.
    if (shadow) {
        (void)CBlur::GaussianBlur(shadow.get(), p.m_rShadowBlur * p.m_rPerspectiveScale);
        const gCRect under{shadowRect.left - all.left, shadowRect.top - all.top, shadowRect.right - all.left,
                           shadowRect.bottom - all.top};
        CImNav dest(rendered.get(), &under);
        CImNav16 shadowNav(shadow.get());
        if (!dest.m_pData || !shadowNav.m_pData)
            return kErrOutOfMemory;
        CompositeShadow(dest, shadowNav, p);
    }
    // The result may be ignored because CStickerLayer reads both compressed and plain images.
    if (compress)
        (void)rendered->Compress();
    m_pRendered = std::move(rendered);
    // The bounds take in the shadow, so clearing them on the layer removes it too.
    m_rcBounds = all;
    return kErrNone;
}
