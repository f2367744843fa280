/*
 * Blurs rectangles of 32-bit and 16-bit images by running the cascaded line filters of one pixel
 * layout over rows and then columns. A navigator form checks the radius and the lock, then ends
 * either in BlurRect on the caller's thread or in Banded, which may cut the rectangle into bands
 * for the thread pool. What a layout needs is held in one SLines table, so the templates in
 * between serve all layouts alike. The colour forms spread channels over the 16-bit halves of a
 * work image and blur that with the same public functions. The row stage must be complete before
 * the column stage starts, because columns read what the rows wrote.
 */
#include "raster/CBlur.h"

#include <algorithm>
#include <memory>
#include <new>

#include "raster/CBlurVector.h"

#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "framework/CAppBase.h"
#include "framework/CThreadGroup.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"

namespace {

// Which passes of a blur run.
enum EDirections { kRows = 1, kColumns = 2, kBothDirections = 3 };

// Step and fraction of one blur, in both forms the line routines take.
struct SFilter {
    // The defaults describe a filter that changes nothing: gap 1 with weight 0.
    uint32_t m_nStep = 1;
    float m_rFraction = 0.0f;
    // 16.16 fixed point: the float fraction times 65536, truncated.
    uint32_t m_nFraction = 0;
};

// Both calls derive the same step and differ only in the form of the fraction. Radius 3 has a log
// radius of log2(6), about 2.585, which gives step 4 and a fraction of about 0.585, or 38336 in
// fixed point; the cascade then runs at gaps 4, 2 and 1.
SFilter FilterFor(float rLogRadius)
{
    SFilter s;
    CBlur::StepAndFraction(rLogRadius, s.m_nStep, s.m_rFraction);
    CBlur::StepAndFraction(rLogRadius, s.m_nStep, s.m_nFraction);
    return s;
}

// Only the type of the unnamed argument matters: a template passes TFrac{} and gets the
// fixed-point or the float fraction to suit its line routines.
uint32_t FractionOf(const SFilter& s, uint32_t) { return s.m_nFraction; }
float FractionOf(const SFilter& s, float) { return s.m_rFraction; }

// The row, four-column and one-column routines of one layout, and its
// vector routines for rows and for many columns where it has them.
template <class T, class TFrac>
struct SLines {
    void (*m_pRow)(T*, unsigned int, TFrac, unsigned int);
    void (*m_pColumns4)(T*, unsigned int, TFrac, unsigned int, unsigned int);
    void (*m_pColumn1)(T*, unsigned int, TFrac, unsigned int, unsigned int);
    // The last argument is a scratch buffer of BlurVector::RowScratch(length) words, which
    // FilterRows allocates.
    void (*m_pRowVector)(T*, unsigned int, TFrac, unsigned int, uint32_t*);
    // Takes the number of columns last and returns how many of them it has filtered, counted from
    // the left; FilterColumns does the rest.
    int32_t (*m_pColumnsVector)(T*, unsigned int, TFrac, unsigned int, unsigned int, int32_t);
};

using SWordLines = SLines<unsigned int, unsigned int>;
// BlurH, BlurV4 and BlurV1 are overloaded for 32-bit and 16-bit words; the pointer types in SLines
// pick the right one, here and in kPixel16Lines.
constexpr SWordLines kLowLines{CBlur::BlurH, CBlur::BlurV4, CBlur::BlurV1, BlurVector::Low16Row, BlurVector::Low16};
constexpr SWordLines kHighLines{CBlur::BlurHi16H, CBlur::BlurHi16V4, CBlur::BlurHi16V1, BlurVector::High16Row,
                                BlurVector::High16};
constexpr SWordLines kBothLines{CBlur::BlurH_16x2, CBlur::BlurV4_16x2, CBlur::BlurV1_16x2, BlurVector::Both16Row,
                                BlurVector::Both16};
// The only table with a float fraction. The null vector entries send FilterRows and FilterColumns
// to the plain routines.
constexpr SLines<unsigned int, float> kScalar24Lines{CBlur::Blur24H, CBlur::Blur24V4, CBlur::Blur24V1, nullptr,
                                                     nullptr};
constexpr SLines<unsigned short, unsigned int> kPixel16Lines{CBlur::BlurH, CBlur::BlurV4, CBlur::BlurV1, nullptr,
                                                             nullptr};

const SWordLines& HalfLines(int fHigh) { return fHigh ? kHighLines : kLowLines; }

// A radius this small (or not a number) blurs nothing.
bool NoBlur(float rRadius) { return !(double(rRadius) >= 1e-6); }

// Rows y0 to y1 - 1 of the rectangle: through the layout's vector routine
// with a copy of this band's own, or one sample at a time when the layout
// has none or the copy cannot be had.
template <class T, class TFrac>
void FilterRows(const CImNavBase& nav, const SLines<T, TFrac>& lines, const SFilter& s, int32_t y0, int32_t y1)
{
    const uint32_t nWidth = uint32_t(nav.m_nWidth);
    // Stays null when there is no vector routine or the allocation fails; the loop below tests
    // only this pointer to choose its routine.
    std::unique_ptr<uint32_t[]> pCopy;
    // Allocated once and reused for every row of the band. A band on another thread allocates its
    // own, so no scratch is shared.
    if (lines.m_pRowVector)
        pCopy.reset(new (std::nothrow) uint32_t[BlurVector::RowScratch(nWidth)]);
    for (int32_t y = y0; y < y1; ++y) {
        T* pRow = reinterpret_cast<T*>(nav.RowAddress(y));
        if (pCopy)
            lines.m_pRowVector(pRow, s.m_nStep, FractionOf(s, TFrac{}), nWidth, pCopy.get());
        else
            lines.m_pRow(pRow, s.m_nStep, FractionOf(s, TFrac{}), nWidth);
    }
}

// nCount columns from x0: whole vectors of them where the layout has a
// vector routine, then four at a time while four remain.
template <class T, class TFrac>
void FilterColumns(const CImNavBase& nav, const SLines<T, TFrac>& lines, const SFilter& s, int32_t x0,
                   int32_t nCount)
{
    // The pointer is typed before x0 is added, so x0 counts pixels of this layout, as the stride
    // below does.
    T* pTop = static_cast<T*>(nav.m_pData) + x0;
    const TFrac fraction = FractionOf(s, TFrac{});
    const uint32_t nRows = uint32_t(nav.m_nHeight);
    const uint32_t nStride = uint32_t(nav.m_nRowPixels);
    const int32_t nDone =
        lines.m_pColumnsVector ? lines.m_pColumnsVector(pTop, s.m_nStep, fraction, nRows, nStride, nCount) : 0;
    // The end of the last full group of four after the vector part. With 23 columns of which 16
    // are done, 7 remain and 7 % 4 = 3, so nFours is 20: one group starts at 16, and columns 20 to
    // 22 go singly.
    const int32_t nFours = nCount - (nCount - nDone) % 4;
    for (int32_t x = nDone; x < nFours; x += 4)
        lines.m_pColumns4(pTop + x, s.m_nStep, fraction, nRows, nStride);
    for (int32_t x = nFours; x < nCount; ++x)
        lines.m_pColumn1(pTop + x, s.m_nStep, fraction, nRows, nStride);
}

// The blur of the whole rectangle on the caller's thread.
template <class T, class TFrac>
void BlurRect(const CImNavBase& nav, const SLines<T, TFrac>& lines, float rLogRadius, int nDirections)
{
    // Rows round to nearest and columns truncate, so exchanging the two stages below could change
    // the low bits of the result.
    const SFilter s = FilterFor(rLogRadius);
    if (nDirections & kRows)
        FilterRows(nav, lines, s, 0, nav.m_nHeight);
    if (nDirections & kColumns)
        FilterColumns(nav, lines, s, 0, nav.m_nWidth);
}

// Radius first, then the navigator.
template <class T, class TFrac>
int Blur(const CImNavBase& nav, const SLines<T, TFrac>& lines, float rRadius, int nDirections)
{
    // Tested before the lock, so a radius that blurs nothing succeeds even on an unlocked
    // navigator.
    if (NoBlur(rRadius))
        return 1;
    if (!nav.m_fLocked)
        return 0;
    BlurRect(nav, lines, CBlur::LogRadius(rRadius), nDirections);
    return 1;
}

// One band's job.
template <class T, class TFrac>
void RunBand(void* pData, const SLines<T, TFrac>& lines)
{
    // The record belongs to Banded's array and is only read here; it has to outlive the job, which
    // RunStage ensures by waiting.
    const CBlur::SThreadData& band = *static_cast<const CBlur::SThreadData*>(pData);
    const CImNavBase& nav = *band.m_pNav;
    // Each band derives the filter again from the same log radius, so all bands get identical
    // steps and weights and no seam appears between them.
    const SFilter s = FilterFor(band.m_rLogRadius);
    if (band.m_fHorizontal)
        FilterRows(nav, lines, s, band.m_nStart, std::min(band.m_nStart + band.m_nCount, nav.m_nHeight));
    else
        FilterColumns(nav, lines, s, band.m_nStart, band.m_nCount);
}

// One stage: bands of rows (fHorizontal) or columns over the thread pool. A
// band the group cannot hand out runs here, so no band is ever skipped.
void RunStage(CImNavBase& nav, gCArray<CBlur::SThreadData>& aBands, float rLogRadius, int32_t fHorizontal,
              void (*pJob)(void*), CThreadPool* pPool)
{
    // Lines of one direction do not depend on each other, so bands may run in any order and at the
    // same time.
    const int32_t nLength = fHorizontal ? nav.m_nHeight : nav.m_nWidth;
    // The array holds one record more than the number of bands asked for, hence the - 1.
    const int32_t nSize = CBlur::BandSize(nLength, aBands.GetSize() - 1);
    CThreadGroup group(CThreadGroup::kNoLimit, pPool);
    int32_t nStart = 0;
    // Stops as soon as the side is covered, which may take fewer bands than there are records.
    for (int n = 0; n < aBands.GetSize() && nStart < nLength; ++n) {
        CBlur::SThreadData& band = aBands[n];
        band.m_pNav = &nav;
        band.m_nStart = nStart;
        // The last band gets only what is left of the side.
        band.m_nCount = std::min(nSize, nLength - nStart);
        band.m_rLogRadius = rLogRadius;
        band.m_fHorizontal = fHorizontal;
        if (group.RunThread(pJob, &band) != kErrNone)
            pJob(&band);
        nStart += band.m_nCount;
    }
    // Must come before the return: the jobs still use the band records and the navigator, and the
    // next stage refills those records and reads these pixels.
    group.WaitForThreads();
}

// The whole blur of a valid navigator, in bands when it is large enough.
template <class T, class TFrac>
int Banded(CImNavBase& nav, const SLines<T, TFrac>& lines, float rRadius, void (*pJob)(void*), CThreadPool* pPool)
{
    const float rLogRadius = CBlur::LogRadius(rRadius);
    // With multithreading switched off the count is 0, which leads to the unbanded path below.
    const int32_t nBands = CAppBase::m_fMultiThreadEnabled
                               ? CBlur::WorkerBands(CAppBase::m_nProcessorCount, nav.m_nWidth, nav.m_nHeight)
                               : 0;
    // A brush blurs a dab-sized image at every step of a stroke: handing
    // small bands to the workers would cost more than blurring them here.
    if (nBands == 0) {
        BlurRect(nav, lines, rLogRadius, kBothDirections);
        return 1;
    }
    // The band records belong to this call, so blurs on other threads
    // cannot overwrite them.
    gCArray<CBlur::SThreadData> aBands;
    // A failure here comes before any filtering, so the pixels are unchanged.
    if (aBands.SetSize(nBands + 1) != kErrNone)
        return 0;
    // Returns only when all rows are done, so the column stage can reuse the same records.
    RunStage(nav, aBands, rLogRadius, 1, pJob, pPool);
    RunStage(nav, aBands, rLogRadius, 0, pJob, pPool);
    return 1;
}

// Runs a navigator form over the whole image; 0 when nothing could be locked.
template <class TNav, class TImage, class F>
int OnImage(TImage* pImage, F fnBlur)
{
    // The navigator is a local that lives until fnBlur has returned, so the blur works on it
    // throughout.
    TNav nav(pImage);
    if (!nav.m_fLocked)
        return 0;
    return fnBlur(nav);
}

// f(pixel word) for every pixel of the rectangle.
template <class F>
void ForPixels(const CImNavBase& nav, F f)
{
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint32_t* pRow = reinterpret_cast<uint32_t*>(nav.RowAddress(y));
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            f(pRow[x], x, y);
    }
}

// f(pixel word, work word) for every pixel of the rectangle and the word
// at the same place of the work navigator, a row at a time.
template <class F>
void ForPixelPairs(const CImNavBase& nav, const CImNavBase& work, F f)
{
    // The loop bounds come from nav alone, so the work rectangle must be at least as large.
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint32_t* pRow = reinterpret_cast<uint32_t*>(nav.RowAddress(y));
        uint32_t* pWork = reinterpret_cast<uint32_t*>(work.RowAddress(y));
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            f(pRow[x], pWork[x]);
    }
}

// Passing both directions reaches GaussianBlur16x2, which may use the thread pool; a single
// direction stays on the caller's thread.
int BlurBothHalves(CImNav& nav, float rRadius, int nDirections)
{
    if (nDirections == kRows)
        return CBlur::GaussianBlur16x2H(nav, rRadius);
    if (nDirections == kColumns)
        return CBlur::GaussianBlur16x2V(nav, rRadius);
    return CBlur::GaussianBlur16x2(nav, rRadius);
}

// The 0 passed on selects the low half, so the high half of each word keeps its bits.
int BlurLowHalves(CImNav& nav, float rRadius, int nDirections)
{
    if (nDirections == kRows)
        return CBlur::GaussianBlurH(nav, rRadius, 0);
    if (nDirections == kColumns)
        return CBlur::GaussianBlurV(nav, rRadius, 0);
    return CBlur::GaussianBlur(nav, rRadius, 0);
}

// The colour channels: red and blue as the two halves of a work image times
// 257, then green (and alpha) the same way; the high byte of each blurred
// half is the blurred channel.
int BlurColours(CImNav& nav, float rRadius, int nDirections, int fAlpha)
{
    if (!nav.m_fLocked)
        return 0;
    // The work image has the size of the rectangle, not of the whole image, so blurring a small
    // part needs little memory and its edges repeat the rectangle's own end pixels.
    CImage work(nav.m_nWidth, nav.m_nHeight, 0);
    CImNav wnav(&work);
    if (!wnav.m_fLocked)
        return 0;
    ForPixelPairs(nav, wnav, [](uint32_t& s, uint32_t& w) {
        // Each 8-bit channel becomes v * 257 in its half: 0x00200040 turns into 0x20204040. The
        // extra low byte carries fractions through the passes, and 0xFF maps to the full 0xFFFF.
        const uint32_t m = s & 0x00FF00FFu;
        w = m | (m << 8);
    });
    // Nothing has been written back yet, so a failure here leaves the caller's pixels as they
    // were.
    if (!BlurBothHalves(wnav, rRadius, nDirections))
        return 0;
    ForPixelPairs(nav, wnav, [](uint32_t& s, uint32_t& w) {
        // Takes the high byte of each half. A half that was not changed gives its channel back
        // exactly, 0x4040 >> 8 = 0x40, so a radius that blurs nothing alters no colour.
        s = (s & 0xFF00FF00u) | ((w >> 8) & 0x00FF00FFu);
        // Green and alpha in s are still unblurred, because the line above replaced only red and
        // blue. The same walk can therefore load them: 0xFF804020 gives 0xFFFF8080, alpha in the
        // high half and green in the low one.
        const uint32_t a = s & 0xFF00FF00u;
        w = a | (a >> 8);
    });
    // Without alpha only the low half, green, is needed, so the other half is not filtered. Red
    // and blue are already written to the pixels at this point.
    if (!(fAlpha ? BlurBothHalves(wnav, rRadius, nDirections) : BlurLowHalves(wnav, rRadius, nDirections)))
        return 0;
    // The bits of the pixel to keep. Green and alpha already sit in the high bytes of their
    // halves, so the merge needs no shift: ~nKeep takes 0xFF00FF00 with alpha and only 0x0000FF00
    // without.
    const uint32_t nKeep = fAlpha ? 0x00FF00FFu : 0xFFFF00FFu;
    ForPixelPairs(nav, wnav, [nKeep](uint32_t& s, uint32_t& w) { s = (s & nKeep) | (w & ~nKeep); });
    return 1;
}

int BlurColoursOf(CImage* pImage, const gCRect* pRect, float rRadius, int nDirections, int fAlpha)
{
    // The lock is not tested here, since BlurColours does that first and returns 0.
    CImNav nav(pImage, pRect);
    return BlurColours(nav, rRadius, nDirections, fAlpha);
}

// Returns error codes, unlike the blurs with their 1 and 0. A null or compressed image is turned
// away before a navigator is made for it.
int CopyHalves(CImage* pImage, int (*pCopy)(CImNav&))
{
    if (!pImage || pImage->IsCompressed())
        return kErrOutOfMemory;
    CImNav nav(pImage);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    return pCopy(nav);
}

} // namespace

// --- Banding -------------------------------------------------------------------

int32_t CBlur::BandCount(int32_t nProcessors, int32_t nWidth, int32_t nHeight)
{
    // Doubled in 64 bits so that a large processor count cannot overflow.
    const int64_t nTwice = 2 * int64_t(nProcessors);
    if (nProcessors < 2 || nWidth < 8 || nHeight < 8 || nWidth < nTwice || nHeight < nTwice)
        return 0;
    // Two bands per processor, 15 at the most: 4 processors give 8, while 8 processors give 15 and
    // not 16.
    return int32_t(std::min<int64_t>(nTwice, 15));
}

int32_t CBlur::BandSize(int32_t nLength, int32_t nBands)
{
    // The + 1 makes nBands bands enough to cover the side: 1000 rows in 8 bands give 126 each, so
    // seven full bands and one of 118. The minimum of 4 can leave fewer bands on a short side.
    return nBands > 0 ? std::max(nLength / nBands + 1, 4) : nLength;
}

int32_t CBlur::WorkerBands(int32_t nProcessors, int32_t nWidth, int32_t nHeight)
{
    // A negative side counts as 0 and gives no bands; the product is 64-bit because two large
    // sides can exceed 32 bits.
    const int64_t nPixels = int64_t(std::max(nWidth, 0)) * std::max(nHeight, 0);
    // With 4 processors, 512 x 512 pixels allow 262144 / 65536 = 4 bands, fewer than BandCount's
    // 8. A 300 x 300 rectangle allows only 1, which becomes 0 because a single band gains nothing
    // from a worker.
    const int32_t nBands = int32_t(std::min<int64_t>(BandCount(nProcessors, nWidth, nHeight), nPixels / kMinBandPixels));
    return nBands >= 2 ? nBands : 0;
}

// Each job must use the same line table as the blur that starts it, because Banded filters with
// its table when unbanded and with the job alone when banded.
void CBlur::ThreadBlur16Hi(void* pData) { RunBand(pData, kHighLines); }
void CBlur::ThreadBlur16Lo(void* pData) { RunBand(pData, kLowLines); }
void CBlur::ThreadBlur16x2(void* pData) { RunBand(pData, kBothLines); }
void CBlur::ThreadBlur16(void* pData) { RunBand(pData, kPixel16Lines); }

// --- 32-bit images: one half -----------------------------------------------------

int CBlur::GaussianBlur(CImNav& nav, float rRadius, int fHigh, CThreadPool* pPool)
{
    if (NoBlur(rRadius))
        return 1;
    if (!nav.m_fLocked)
        return 0;
    // The table and the job are both chosen by fHigh and have to name the same half.
    return Banded(nav, HalfLines(fHigh), rRadius, fHigh ? ThreadBlur16Hi : ThreadBlur16Lo, pPool);
}

int CBlur::GaussianBlur(CImage* pImage, float rRadius, int fHigh)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return GaussianBlur(nav, rRadius, fHigh); });
}

int CBlur::GaussianBlurH(CImNav& nav, float rRadius, int fHigh)
{
    // A single direction goes through Blur and so is never banded, whatever the size.
    return Blur(nav, HalfLines(fHigh), rRadius, kRows);
}

int CBlur::GaussianBlurH(CImage* pImage, float rRadius, int fHigh)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return GaussianBlurH(nav, rRadius, fHigh); });
}

int CBlur::GaussianBlurV(CImNav& nav, float rRadius, int fHigh)
{
    return Blur(nav, HalfLines(fHigh), rRadius, kColumns);
}

int CBlur::GaussianBlurV(CImage* pImage, float rRadius, int fHigh)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return GaussianBlurV(nav, rRadius, fHigh); });
}

// --- 32-bit images: both halves ------------------------------------------------

int CBlur::GaussianBlur16x2(CImNav& nav, float rRadius, CThreadPool* pPool)
{
    if (NoBlur(rRadius))
        return 1;
    if (!nav.m_fLocked)
        return 0;
    return Banded(nav, kBothLines, rRadius, ThreadBlur16x2, pPool);
}

int CBlur::GaussianBlur16x2(CImage* pImage, float rRadius)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return GaussianBlur16x2(nav, rRadius); });
}

int CBlur::GaussianBlur16x2H(CImNav& nav, float rRadius) { return Blur(nav, kBothLines, rRadius, kRows); }

int CBlur::GaussianBlur16x2H(CImage* pImage, float rRadius)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return GaussianBlur16x2H(nav, rRadius); });
}

int CBlur::GaussianBlur16x2V(CImNav& nav, float rRadius) { return Blur(nav, kBothLines, rRadius, kColumns); }

int CBlur::GaussianBlur16x2V(CImage* pImage, float rRadius)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return GaussianBlur16x2V(nav, rRadius); });
}

// --- 32-bit images: 24-bit scalars ----------------------------------------------

int CBlur::GaussianBlur24(CImage* pImage, float rRadius)
{
    // Calls Blur directly instead of Banded, since this layout has no thread job.
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return Blur(nav, kScalar24Lines, rRadius, kBothDirections); });
}

int CBlur::GaussianBlur24H(CImage* pImage, float rRadius)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return Blur(nav, kScalar24Lines, rRadius, kRows); });
}

int CBlur::GaussianBlur24V(CImage* pImage, float rRadius)
{
    return OnImage<CImNav>(pImage, [&](CImNav& nav) { return Blur(nav, kScalar24Lines, rRadius, kColumns); });
}

// --- 16-bit images -----------------------------------------------------------------

int CBlur::GaussianBlur(CImNav16& nav, float rRadius, CThreadPool* pPool)
{
    // Here the lock comes first: an unlocked 16-bit navigator gives 0 even for a radius that would
    // change nothing.
    if (!nav.m_fLocked)
        return 0;
    if (NoBlur(rRadius))
        return 1;
    return Banded(nav, kPixel16Lines, rRadius, ThreadBlur16, pPool);
}

int CBlur::GaussianBlur(CImage16* pImage, float rRadius)
{
    return OnImage<CImNav16>(pImage, [&](CImNav16& nav) { return GaussianBlur(nav, rRadius); });
}

int CBlur::GaussianBlurH(CImNav16& nav, float rRadius)
{
    // Blur tests the radius first, so the lock is tested here to keep the order of the other
    // 16-bit forms.
    return nav.m_fLocked ? Blur(nav, kPixel16Lines, rRadius, kRows) : 0;
}

int CBlur::GaussianBlurH(CImage16* pImage, float rRadius)
{
    return OnImage<CImNav16>(pImage, [&](CImNav16& nav) { return GaussianBlurH(nav, rRadius); });
}

int CBlur::GaussianBlurV(CImNav16& nav, float rRadius)
{
    return nav.m_fLocked ? Blur(nav, kPixel16Lines, rRadius, kColumns) : 0;
}

int CBlur::GaussianBlurV(CImage16* pImage, float rRadius)
{
    return OnImage<CImNav16>(pImage, [&](CImNav16& nav) { return GaussianBlurV(nav, rRadius); });
}

// --- Colour channels -------------------------------------------------------------

int CBlur::GaussianBlurRGB(CImNav& nav, float rRadius) { return BlurColours(nav, rRadius, kBothDirections, 0); }
int CBlur::GaussianBlurRGBH(CImNav& nav, float rRadius) { return BlurColours(nav, rRadius, kRows, 0); }
int CBlur::GaussianBlurRGBV(CImNav& nav, float rRadius) { return BlurColours(nav, rRadius, kColumns, 0); }
// The final 1 asks for alpha to be blurred along with the colours; the RGB forms pass 0 and keep
// it.
int CBlur::GaussianBlurRGBA(CImNav& nav, float rRadius) { return BlurColours(nav, rRadius, kBothDirections, 1); }
int CBlur::GaussianBlurRGBAH(CImNav& nav, float rRadius) { return BlurColours(nav, rRadius, kRows, 1); }
int CBlur::GaussianBlurRGBAV(CImNav& nav, float rRadius) { return BlurColours(nav, rRadius, kColumns, 1); }

int CBlur::GaussianBlurRGB(CImage* pImage, float rRadius, const gCRect* pRect)
{
    return BlurColoursOf(pImage, pRect, rRadius, kBothDirections, 0);
}

int CBlur::GaussianBlurRGBH(CImage* pImage, float rRadius, const gCRect* pRect)
{
    return BlurColoursOf(pImage, pRect, rRadius, kRows, 0);
}

int CBlur::GaussianBlurRGBV(CImage* pImage, float rRadius, const gCRect* pRect)
{
    return BlurColoursOf(pImage, pRect, rRadius, kColumns, 0);
}

int CBlur::GaussianBlurRGBA(CImage* pImage, float rRadius, const gCRect* pRect)
{
    return BlurColoursOf(pImage, pRect, rRadius, kBothDirections, 1);
}

int CBlur::GaussianBlurRGBAH(CImage* pImage, float rRadius, const gCRect* pRect)
{
    return BlurColoursOf(pImage, pRect, rRadius, kRows, 1);
}

int CBlur::GaussianBlurRGBAV(CImage* pImage, float rRadius, const gCRect* pRect)
{
    return BlurColoursOf(pImage, pRect, rRadius, kColumns, 1);
}

// --- Half copies -------------------------------------------------------------------

int CBlur::CopyFromHiToLow16(CImNav& nav)
{
    // 0xABCD1234 becomes 0xABCDABCD. This form does not test the lock, so the caller must pass a
    // locked navigator, as CopyHalves does.
    ForPixels(nav, [](uint32_t& s, int32_t, int32_t) { s = (s & 0xFFFF0000u) | (s >> 16); });
    return kErrNone;
}

int CBlur::CopyFromLowToHi16(CImNav& nav)
{
    // 0xABCD1234 becomes 0x12341234; the same precondition on the lock applies.
    ForPixels(nav, [](uint32_t& s, int32_t, int32_t) { s = (s & 0xFFFFu) | (s << 16); });
    return kErrNone;
}

int CBlur::CopyFromHiToLow16(CImage* pImage)
{
    // The cast names the navigator overload, as the function name alone stands for both forms.
    return CopyHalves(pImage, static_cast<int (*)(CImNav&)>(CopyFromHiToLow16));
}

int CBlur::CopyFromLowToHi16(CImage* pImage)
{
    return CopyHalves(pImage, static_cast<int (*)(CImNav&)>(CopyFromLowToHi16));
}
