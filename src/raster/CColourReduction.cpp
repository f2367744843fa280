/*
 * Reduces the number of distinct values in an image's channels, either directly on red, green and
 * blue or on hue, lightness and saturation, and replaces each pixel by the prevailing colour of a
 * window around it. The image forms check and lock both images and pass navigators on to the forms
 * that do the work. The HLS form stores its converted pixels in the destination, runs the RGB
 * reduction there in place and converts back, so the RGB form has to work with one navigator as
 * both source and destination. Fully transparent pixels are left out of all histograms and window
 * counts.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gQuickSort.h"
#include "base/gRound.h"
#include "raster/CColourSpace.h"
#include "raster/CImageColourReduction.h"
#include "raster/CStretcher.h"

namespace {

constexpr int kChannelShift[3] = {16, 8, 0};  // red, green, blue
constexpr int kIslandMinSize = 2;
constexpr int kIslandMaxSize = 50;

using CChanElem = CImageColourReduction::CChanElem;

// Both navigators locked and of one size.
bool NavsMatch(const CImNav& dest, const CImNav& source)
{
    return dest.m_fLocked && source.m_fLocked && dest.m_nWidth == source.m_nWidth &&
           dest.m_nHeight == source.m_nHeight;
}

bool AllKept(unsigned char a, unsigned char b, unsigned char c) { return a == 255 && b == 255 && c == 255; }
bool AnyZero(unsigned char a, unsigned char b, unsigned char c) { return a == 0 || b == 0 || c == 0; }

uint32_t ChannelOf(CPixel px, int c) { return CPixel::ChannelAt(px.m_nValue, kChannelShift[c]); }

// The clamp catches conversion results slightly outside 0..1, which would otherwise spill into the
// neighbouring channel's bits in MakePixel.
uint32_t ToByte(float v) { return uint32_t(std::clamp(RoundToInt(255 * v), 0, 255)); }

CPixel MakePixel(uint32_t nAlpha, uint32_t r, uint32_t g, uint32_t b)
{
    return CPixel(nAlpha << 24 | r << 16 | g << 8 | b);
}

// Calls fn(pixel) with a reference to every pixel of the navigator.
template <class F>
void ForEachPixel(CImNav& nav, F fn)
{
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* pRow = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            fn(pRow[x]);
    }
}

// Turns a channel's histogram into the value each value maps to: only the
// nKeep most frequent values that occur are kept; every other value moves to
// the nearest kept one, the lower at equal distance (and stays when none is
// kept).
void BuildChannelMap(CChanElem aTable[256], int nKeep, uint8_t aMap[256])
{
    // The first sort puts the highest counts in front, so clearing everything from nKeep on leaves
    // only the most frequent values. The second restores the order by value, after which aTable[v]
    // describes value v again; the search below depends on that.
    QuickSort(aTable, 256, int(sizeof(CChanElem)), CChanElem::QtySortProc, 0);
    for (int i = nKeep; i < 256; ++i)
        aTable[i].m_nQty = 0;
    QuickSort(aTable, 256, int(sizeof(CChanElem)), CChanElem::IndexSortProc, 0);
    for (int v = 0; v < 256; ++v) {
        aMap[v] = uint8_t(v);
        // A kept value never enters this loop and maps to itself. Otherwise the search widens one
        // step at a time, looking down before up: with 10 and 20 kept, 15 finds 10 at s = 5, while
        // 16 finds 20 at s = 4.
        for (int s = 1; aTable[v].m_nQty == 0 && s < 256; ++s) {
            if (v - s >= 0 && aTable[v - s].m_nQty) {
                aMap[v] = uint8_t(v - s);
                break;
            }
            if (v + s <= 255 && aTable[v + s].m_nQty) {
                aMap[v] = uint8_t(v + s);
                break;
            }
        }
    }
}

// Which of the 256 luminance buckets a pixel falls in (weights about 0.300,
// 0.589 and 0.114 in 24-bit fixed point).
uint32_t LuminanceBucket(CPixel px) { return (5036060u * px.Red() + 9886846u * px.Green() + 1920103u * px.Blue()) >> 24; }

// The pixel the window's most frequent luminance first came from.
CPixel IslandWinner(const CPixel* pBase, int32_t nStride, int32_t nTop, int32_t nBottom, int32_t nLeft,
                    int32_t nRight)
{
    // 16 bits are enough because Island limits the window to 50 by 50, at most 2500 pixels.
    uint16_t aCount[256];
    std::memset(aCount, 0, sizeof aCount);
    uint32_t nBest = 0;
    // A window with nothing but transparent pixels returns this zero pixel.
    CPixel result(0);
    for (int32_t r = nTop; r < nBottom; ++r) {
        // The offset is computed in pointer width, so large images do not overflow 32 bits.
        const CPixel* pRow = pBase + std::ptrdiff_t(r) * nStride;
        for (int32_t c = nLeft; c < nRight; ++c) {
            if (pRow[c].IsTransparent())
                continue;
            // The luminance weights add up to 16843009, so white gives 255 × 16843009 =
            // 4294967295, which just fits 32 bits and lands in bucket 255. Changed weights must
            // not exceed that sum, or the index wraps.
            const uint32_t nCount = ++aCount[LuminanceBucket(pRow[c])];
            // Only a strictly higher count takes over, so of two equal buckets the one that got
            // there first wins. The pixel returned is the one that brought its bucket to the final
            // count: with buckets 7, 9, 9, 7 in scan order it is the third pixel.
            if (nCount > nBest) {
                nBest = nCount;
                result = pRow[c];
            }
        }
    }
    return result;
}

// Whether the two navigators' pixel memory overlaps.
bool SharePixels(const CImNav& a, const CImNav& b)
{
    auto first = [](const CImNav& nav) { return reinterpret_cast<uintptr_t>(nav.RowAddress(0)); };
    auto end = [](const CImNav& nav) {
        // The end lies just past the last pixel of the last row, so the height must be at least 1;
        // Island returns early for empty images.
        return reinterpret_cast<uintptr_t>(nav.RowAddress(nav.m_nHeight - 1) + std::ptrdiff_t(nav.m_nWidth) * 4);
    };
    return first(a) < end(b) && first(b) < end(a);
}

} // namespace

int CImageColourReduction::CheckImages(CImage* pDest, CImage* pSource)
{
    // The null tests come first because the later ones dereference both pointers. One image as
    // both source and destination is refused here, although the navigator forms can work in place.
    if (!pDest || !pSource || pDest == pSource || !pDest->IsValid() || !pSource->IsValid() ||
        pDest->Width() != pSource->Width() || pDest->Height() != pSource->Height())
        return kErrBadParam;
    return kErrNone;
}

int CImageColourReduction::CChanElem::QtySortProc(const void* pFirst, const void* pSecond, unsigned long long)
{
    // A negative result puts the first element in front, so larger counts come first.
    return static_cast<const CChanElem*>(pFirst)->m_nQty > static_cast<const CChanElem*>(pSecond)->m_nQty ? -1 : 1;
}

int CImageColourReduction::CChanElem::IndexSortProc(const void* pFirst, const void* pSecond, unsigned long long)
{
    return static_cast<const CChanElem*>(pFirst)->m_nIndex < static_cast<const CChanElem*>(pSecond)->m_nIndex ? -1
                                                                                                              : 1;
}

// --- Per-channel reduction ----------------------------------------------

int CImageColourReduction::QuantizeChannels(CImNav& dest, CImNav& source, unsigned char nRed, unsigned char nGreen,
                                            unsigned char nBlue)
{
    if (!NavsMatch(dest, source))
        return kErrBadParam;
    // Only 255 in all three channels means a plain copy. Next to a smaller number, 255 is an
    // ordinary limit: a channel in which all 256 values occur loses one of them.
    if (AllKept(nRed, nGreen, nBlue))
        return CStretcher::Blit(&dest, &source);
    // With a limit of zero no value would be kept, and BuildChannelMap would have nothing to map
    // to.
    if (AnyZero(nRed, nGreen, nBlue))
        return kErrBadParam;

    CChanElem aTable[3][256];
    // Each entry carries its own value, as sorting by count moves it away from its index.
    for (auto& table : aTable)
        for (int v = 0; v < 256; ++v)
            table[v] = {0, uint8_t(v)};
    // The histograms and maps are complete before the first pixel is written, which allows dest
    // and source to be the same navigator.
    ForEachPixel(source, [&](const CPixel& px) {
        if (!px.IsTransparent())
            for (int c = 0; c < 3; ++c)
                ++aTable[c][ChannelOf(px, c)].m_nQty;
    });
    const int aKeep[3] = {nRed, nGreen, nBlue};
    uint8_t aMap[3][256];
    for (int c = 0; c < 3; ++c)
        BuildChannelMap(aTable[c], aKeep[c], aMap[c]);

    for (int32_t y = 0; y < dest.m_nHeight; ++y) {
        const CPixel* pSrc = source.Row(y);
        CPixel* pDst = dest.Row(y);
        for (int32_t x = 0; x < dest.m_nWidth; ++x) {
            const CPixel px = pSrc[x];
            pDst[x] = px.IsTransparent()
                          ? px
                          : MakePixel(px.Alpha(), aMap[0][px.Red()], aMap[1][px.Green()], aMap[2][px.Blue()]);
        }
    }
    return kErrNone;
}

// --- HLS reduction --------------------------------------------------------
// The pixels are held as hue, lightness and saturation in the red, green and
// blue bytes while the channels are reduced.

int CImageColourReduction::ReduceHLS(CImNav& dest, CImNav& source, unsigned char nHue, unsigned char nLightness,
                                     unsigned char nSaturation)
{
    if (!NavsMatch(dest, source))
        return kErrBadParam;
    if (AllKept(nHue, nLightness, nSaturation))
        return CStretcher::Blit(&dest, &source);
    if (AnyZero(nHue, nLightness, nSaturation))
        return kErrBadParam;

    // From here on the source is no longer needed; the later passes work on dest alone.
    // Transparent pixels are copied as they are and skipped by each of those passes.
    for (int32_t y = 0; y < dest.m_nHeight; ++y) {
        const CPixel* pSrc = source.Row(y);
        CPixel* pDst = dest.Row(y);
        for (int32_t x = 0; x < dest.m_nWidth; ++x) {
            const CPixel px = pSrc[x];
            if (px.IsTransparent()) {
                pDst[x] = px;
                continue;
            }
            float h, l, s;
            CColourSpace::RGBtoHLS(float(px.Red()) / 255, float(px.Green()) / 255, float(px.Blue()) / 255, h, l, s);
            pDst[x] = MakePixel(px.Alpha(), ToByte(h), ToByte(l), ToByte(s));
        }
    }
    // The limits were checked above, so this call neither takes the copy branch nor fails on a
    // zero.
    if (const int nResult = QuantizeChannels(dest, dest, nHue, nLightness, nSaturation))
        return nResult;

    ForEachPixel(dest, [](CPixel& px) {
        if (px.IsTransparent())
            return;
        // Blue holds saturation here and green holds lightness. At zero saturation the hue has no
        // effect, so the lightness byte is used directly for all three channels.
        if (px.Blue() == 0) {
            px = MakePixel(px.Alpha(), px.Green(), px.Green(), px.Green());
            return;
        }
        float r, g, b;
        CColourSpace::HLStoRGB(float(px.Red()) / 255, float(px.Green()) / 255, float(px.Blue()) / 255, r, g, b);
        px = MakePixel(px.Alpha(), ToByte(r), ToByte(g), ToByte(b));
    });
    return kErrNone;
}

// --- Island cleaning ------------------------------------------------------

int CImageColourReduction::Island(CImNav& dest, CImNav& source, int nSize)
{
    if (!NavsMatch(dest, source) || nSize < kIslandMinSize || nSize > kIslandMaxSize)
        return kErrBadParam;
    const int32_t w = dest.m_nWidth;
    const int32_t h = dest.m_nHeight;
    // Row(0) and the last row that SharePixels asks for exist only in a non-empty image.
    if (w == 0 || h == 0)
        return kErrNone;

    // Every window must see the source as it was, so a destination that
    // shares pixels with the source is written from a copy of the source.
    const CPixel* pBase = source.Row(0);
    int32_t nStride = source.m_nRowPixels;
    // Declared outside the branch so that the copy lives as long as pBase points into it.
    CMemBlockT<CPixel> copy;
    if (SharePixels(dest, source)) {
        if (!copy.Resize(uint64_t(w) * h, 0))
            return kErrOutOfMemory;
        // The copy is packed without gaps between rows, hence the stride of w afterwards.
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(copy.m_pData + std::ptrdiff_t(y) * w, source.Row(y), std::size_t(w) * sizeof(CPixel));
        pBase = copy.m_pData;
        nStride = w;
    }

    // Windows are cut at the image edges. Size 5 at row 10 covers rows 8 to 12 and at row 0 only
    // rows 0 to 2; an even size reaches one further up and left, so size 4 at row 10 covers rows 8
    // to 11.
    const int32_t nHalf = nSize / 2;
    for (int32_t i = 0; i < h; ++i) {
        const int32_t nTop = std::max(0, i - nHalf);
        const int32_t nBottom = std::min(i - nHalf + nSize, h);
        CPixel* pDst = dest.Row(i);
        // Transparent pixels are replaced too, so they can take on a colour from their
        // surroundings.
        for (int32_t j = 0; j < w; ++j)
            pDst[j] = IslandWinner(pBase, nStride, nTop, nBottom, std::max(0, j - nHalf),
                                   std::min(j - nHalf + nSize, w));
    }
    return kErrNone;
}

// --- Image forms --------------------------------------------------------

namespace {

// Checks the images, locks both whole and runs the navigator form.
template <class F>
int OnImages(CImage* pDest, CImage* pSource, int nCheck, F fnNavForm)
{
    // The check must come before the navigators are built, as the image pointers may be null.
    if (nCheck)
        return nCheck;
    CImNav dest(pDest);
    CImNav source(pSource);
    // A failed lock is reported as lack of memory.
    if (!dest.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    return fnNavForm(dest, source);
}

} // namespace

int CImageColourReduction::QuantizeChannels(CImage* pDest, CImage* pSource, unsigned char nRed, unsigned char nGreen,
                                            unsigned char nBlue)
{
    // The lambda's CImNav parameters select the navigator overload, so this does not call itself.
    return OnImages(pDest, pSource, CheckImages(pDest, pSource), [&](CImNav& dest, CImNav& source) {
        return QuantizeChannels(dest, source, nRed, nGreen, nBlue);
    });
}

int CImageColourReduction::ReduceHLS(CImage* pDest, CImage* pSource, unsigned char nHue, unsigned char nLightness,
                                     unsigned char nSaturation)
{
    return OnImages(pDest, pSource, CheckImages(pDest, pSource), [&](CImNav& dest, CImNav& source) {
        return ReduceHLS(dest, source, nHue, nLightness, nSaturation);
    });
}

int CImageColourReduction::Island(CImage* pDest, CImage* pSource, int nSize)
{
    // The range of nSize is tested only in the navigator form, after both images are locked.
    return OnImages(pDest, pSource, CheckImages(pDest, pSource),
                    [&](CImNav& dest, CImNav& source) { return Island(dest, source, nSize); });
}
