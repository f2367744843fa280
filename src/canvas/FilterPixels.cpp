/*
 * Applies the per-pixel arithmetic on both sides of a filter run, on 32-bit words with alpha in
 * the top byte. ReadyWorkingPixels rewrites the buffer in place, compositing, filling or running
 * the distance passes according to the handling. Afterwards UnMatte takes a matte's grey out again
 * and MergeCell writes the pixel into its paint cell. HandlingColour supplies the matte and fill
 * colours, and no state is kept between calls.
 */
#include "canvas/FilterPixels.h"

#include <algorithm>

#include "canvas/CPluginFilterTargetInfo.h"

namespace filterpixels {

namespace {

using Info = CPluginFilterTargetInfo;

constexpr uint32_t kColours = 0x00FFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// Each colour channel of c moved toward t's by the 8.8 weight, rounded.
uint32_t StepColours(uint32_t c, uint32_t t, uint32_t w)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= CPixel::Step(Channel(c, shift), Channel(t, shift), w) << shift;
    return out;
}

// One step of the defringe's distance passes for n pixels with a counter
// each: an opaque pixel resets its counter, a larger alpha is cut to it, the
// counter grows to 254.
void DistanceStep(uint32_t* px, uint32_t* counters, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t a = px[i] >> 24;
        uint32_t& counter = counters[i];
        if (a == 255) {
            counter = 0;
            continue;
        }
        if (a > counter)
            px[i] = (px[i] & kColours) | counter << 24;
        counter = std::min(counter + 1, 254u);
    }
}

// The defringe's pass over a row from its last pixel back to its first.
void BackwardRowPass(uint32_t* row, int32_t w)
{
    // 255 lies above every alpha that reaches the comparison, so nothing is cut until the first
    // opaque pixel. From there the alphas are capped at 0, 1, 2 and so on with the distance.
    uint32_t counter = 255;
    for (int32_t x = w - 1; x >= 0; --x)
        DistanceStep(row + x, &counter, 1);
}

// The straight channel c matted against k at alpha a (1..254), rounded and clamped.
uint32_t UnMatteChannel(uint32_t c, uint32_t k, uint32_t a)
{
    const int32_t d = int32_t(c) - int32_t(k);
    // Inverts the matte: black at alpha 128 over white arrives as 127, so (128 * 255 + 64) / 128 =
    // 255 and 255 - 255 gives 0 back. The difference is scaled without its sign so that both
    // directions round alike. A filter may have moved the value out of the matte's range, hence
    // the clamp.
    const int32_t m = int32_t((uint32_t(d < 0 ? -d : d) * 255 + a / 2) / a);
    return uint32_t(std::clamp(int32_t(k) + (d < 0 ? -m : m), 0, 255));
}

} // namespace

uint32_t HandlingColour(int32_t handling, bool result, CPixel paper, CPixel current)
{
    switch (handling) {
    case Info::kBlackMatte:
    case Info::kBlackZap:
        return kOpaque;
    case Info::kGreyMatte:
        // The matte's grey is the same for readying and result; only the zap's depends on result.
        return kOpaque | 0x7F7F7Fu;
    case Info::kGreyZap:
        return kOpaque | (result ? 0x808080u : 0x7F7F7Fu);
    case Info::kWhiteMatte:
    case Info::kWhiteZap:
        return 0xFFFFFFFFu;
    case Info::kBackgroundZap:
        return kOpaque | (paper.m_nValue & kColours);
    case Info::kForegroundZap:
        return kOpaque | (current.m_nValue & kColours);
    default:
        // Alpha 0 sets this apart from black, which is 0xFF000000.
        return 0;
    }
}

uint32_t OverColour(uint32_t pixel, uint32_t k)
{
    const uint32_t a = pixel >> 24;
    if (a == 0 || ((pixel ^ k) & kColours) == 0)
        return kOpaque | k;
    if (a == 255)
        return pixel;
    return kOpaque | StepColours(k, pixel, CPixel::CoverageWeight(a));
}

void ReadyWorkingPixels(uint32_t* pixels, int32_t w, int32_t h, int32_t handling, uint32_t paper, uint32_t current)
{
    const int64_t n = int64_t(w) * h;
    switch (handling) {
    case Info::kBlackMatte:
    case Info::kGreyMatte:
    case Info::kWhiteMatte: {
        const uint32_t k = HandlingColour(handling, false, CPixel(), CPixel());
        for (int64_t i = 0; i < n; ++i)
            pixels[i] = OverColour(pixels[i], k);
        return;
    }
    case Info::kDefringe:
        Defringe(pixels, w, h);
        return;
    case Info::kBlackZap:
    case Info::kGreyZap:
    case Info::kWhiteZap:
    case Info::kBackgroundZap:
    case Info::kForegroundZap: {
        const uint32_t k = HandlingColour(handling, false, CPixel(paper), CPixel(current));
        // Below 0x01000000 means alpha 0; a pixel of alpha 1 already keeps its colour and alpha.
        for (int64_t i = 0; i < n; ++i)
            if (pixels[i] < 0x01000000u)
                pixels[i] = k;
        return;
    }
    default:
        return;
    }
}

void Defringe(uint32_t* pixels, int32_t w, int32_t h)
{
    for (int32_t y = 0; y < h; ++y) {
        uint32_t* row = pixels + int64_t(y) * w;
        uint32_t counter = 0;
        for (int32_t x = 0; x < w; ++x) {
            if (row[x] >> 24) {
                // Any coverage counts as solid: a partial alpha becomes 255 before the later
                // passes look for opaque pixels.
                row[x] |= kOpaque;
                counter = 0;
            } else {
                row[x] = (row[x] & kColours) | counter << 24;
                counter = std::min(counter + 1, 254u);
            }
        }
        BackwardRowPass(row, w);
    }
    // The columns' passes run down the rows side by side, a block of
    // columns at a time, so that memory is read row by row.
    constexpr int32_t kBlock = 256;
    uint32_t counters[kBlock];
    for (int32_t x0 = 0; x0 < w; x0 += kBlock) {
        const int32_t n = std::min(kBlock, w - x0);
        // Each block starts its columns afresh; w = 600 gives blocks of 256, 256 and 88.
        std::fill(counters, counters + n, 255u);
        for (int32_t y = 0; y < h; ++y)
            DistanceStep(pixels + int64_t(y) * w + x0, counters, n);
    }
}

uint32_t UnMatte(uint32_t pixel, const CPaintCell* cell, uint32_t k)
{
    const uint32_t a = cell ? cell->Alpha() : 0;
    // Leaving here also keeps alpha 0 out of UnMatteChannel's division.
    if (a == 0)
        return 0;
    if (a == 255)
        return kOpaque | pixel;
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= UnMatteChannel(Channel(pixel, shift), k, a) << shift;
    return out;
}

void MergeCell(CPaintCell& cell, CPixel p, uint32_t s, const SMerge& merge)
{
    // Taken before the cell is overwritten, since preserving alpha needs the old value.
    const uint32_t a0 = cell.Alpha();
    if (!merge.m_fAutoMask) {
        cell = CPaintCell{p.m_nValue, 0, 0, 0};
    } else {
        if (merge.m_fColourOnly) {
            // Maps 0..255 to 0..256 (128 becomes 129), so that full coverage reaches the target
            // exactly after the shift by 8.
            const uint32_t w = (s * 8454401u) >> 23;
            uint32_t colours = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = Channel(cell.m_nColour, shift), t = Channel(p.m_nValue, shift);
                colours |= (c > t ? c - (((c - t) * w) >> 8) : c + (((t - c) * w) >> 8)) << shift;
            }
            cell.m_nColour = (cell.m_nColour & kOpaque) | colours;
        } else {
            CPixel colour(cell.m_nColour);
            colour.AlphaMasked(s, p);
            cell.m_nColour = colour.m_nValue;
        }
        const uint32_t m = 255 - s;
        cell.m_nHeight = uint16_t(cell.m_nHeight * m / 255);
        cell.m_nMetallic = uint8_t(cell.m_nMetallic * m / 255);
        // The lowest bit survives only at coverage 0, while the upper seven fade on their own:
        // 0x65 at s = 51 gives 50 * 204 / 255 = 40, stored as 80.
        const uint32_t wet = s == 0 ? cell.m_nGlossWet & 1u : 0u;
        cell.m_nGlossWet = uint8_t(((cell.m_nGlossWet >> 1) * m / 255) << 1 | wet);
    }
    if (!merge.m_fPreserveAlpha)
        return;
    const uint32_t a1 = cell.Alpha();
    if (a1 >= a0) {
        cell.m_nColour = (cell.m_nColour & kColours) | a0 << 24;
        return;
    }
    // Paper fills the alpha that was lost: for a drop from 200 to 100 it gets 100 * 255 / 155 =
    // 164. Since a1 < a0 <= 255, the divisor is at least 1. The old alpha is then set outright,
    // whatever the blend rounds to.
    CPixel under((merge.m_pxPaper.m_nValue & kColours) | ((a0 - a1) * 255 / (255 - a1)) << 24);
    under.AlphaBlend255(a1, CPixel(cell.m_nColour));
    cell.m_nColour = (under.m_nValue & kColours) | a0 << 24;
}

} // namespace filterpixels
