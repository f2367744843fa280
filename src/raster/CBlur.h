#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CImage;
class CImage16;
class CImNav;
class CImNav16;
class CImNavBase;
class CThreadPool;

// The Gaussian blur of the whole system. A Gaussian of radius r is approximated
// by a cascade of three-tap filters whose taps lie step, step/2, ..., 2, 1
// samples apart; the first filter carries a weight (the fraction) that varies
// with the radius, so the spread grows continuously with it. Rows are filtered
// first, then columns.
//
// The line routines work in place on raw words and never touch the bits of a
// word outside their layout: the 24-bit scalar (the whole word), the high or
// the low 16-bit half of a 32-bit word, both halves independently, or 16-bit
// pixels. Row routines round the [1, 2, 1]/4 passes to nearest; column routines
// truncate. "V4" routines filter the four adjacent columns at the address and
// give exactly the result of four "V1" calls. The caller guarantees that the
// line (every row up to length - 1 for columns) lies in memory it owns.
//
// The operations return 1 for success (also for a radius below 1e-6, which
// changes nothing) and 0 for failure. The whole blurs of navigators split large
// rectangles into bands run on the thread pool; each call owns its band
// records, so blurs may run on several threads at once.
class CBlur {
public:
    CBlur() = delete;

    // One band of work for a thread job.
    struct SThreadData {
        CImNavBase* m_pNav = nullptr;  // the rectangle being blurred; not owned
        int32_t m_nStart = 0;          // first row or column of the band
        int32_t m_nCount = 0;          // rows or columns in the band
        float m_rLogRadius = 0.0f;     // LogRadius of the blur radius
        int32_t m_fHorizontal = 0;     // 1: rows; 0: columns
    };

    // --- Radius mapping ----------------------------------------------------
    // log2 of 2r for r >= 1, of r + 1 below, in single precision.
    static float LogRadius(float rRadius);
    // The first gap (a power of two) and the weight of the first pass, as a
    // float from 0 to 1 and in 16.16 fixed point. A log radius that is not a
    // number or negative gives no blur; one of 32 or more the widest step.
    static void StepAndFraction(float rLogRadius, uint32_t& nStep, float& rFraction);
    static void StepAndFraction(float rLogRadius, uint32_t& nStep, uint32_t& nFraction);

    // --- Line routines -----------------------------------------------------
    static void Blur24H(unsigned int* p, unsigned int nStep, float rFraction, unsigned int nLength);
    static void Blur24V4(unsigned int* p, unsigned int nStep, float rFraction, unsigned int nLength,
                         unsigned int nStride);
    static void Blur24V1(unsigned int* p, unsigned int nStep, float rFraction, unsigned int nLength,
                         unsigned int nStride);
    static void BlurHi16H(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength);
    static void BlurHi16V4(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                           unsigned int nStride);
    static void BlurHi16V1(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                           unsigned int nStride);
    static void BlurH(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength);
    static void BlurV4(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                       unsigned int nStride);
    static void BlurV1(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                       unsigned int nStride);
    static void BlurH_16x2(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength);
    static void BlurV4_16x2(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                            unsigned int nStride);
    static void BlurV1_16x2(unsigned int* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                            unsigned int nStride);
    static void BlurH(unsigned short* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength);
    static void BlurV4(unsigned short* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                       unsigned int nStride);
    static void BlurV1(unsigned short* p, unsigned int nStep, unsigned int nFraction, unsigned int nLength,
                       unsigned int nStride);

    // --- 32-bit images: one 16-bit half (fHigh) of every word ---------------
    // The navigator forms test the radius first, then the navigator. The whole
    // blur of a navigator is banded; pPool null means the application's pool.
    static int GaussianBlur(CImNav& nav, float rRadius, int fHigh, CThreadPool* pPool = nullptr);
    static int GaussianBlur(CImage* pImage, float rRadius, int fHigh);
    static int GaussianBlurH(CImNav& nav, float rRadius, int fHigh);
    static int GaussianBlurH(CImage* pImage, float rRadius, int fHigh);
    static int GaussianBlurV(CImNav& nav, float rRadius, int fHigh);
    static int GaussianBlurV(CImage* pImage, float rRadius, int fHigh);

    // --- 32-bit images: both halves -----------------------------------------
    static int GaussianBlur16x2(CImNav& nav, float rRadius, CThreadPool* pPool = nullptr);
    static int GaussianBlur16x2(CImage* pImage, float rRadius);
    static int GaussianBlur16x2H(CImNav& nav, float rRadius);
    static int GaussianBlur16x2H(CImage* pImage, float rRadius);
    static int GaussianBlur16x2V(CImNav& nav, float rRadius);
    static int GaussianBlur16x2V(CImage* pImage, float rRadius);

    // --- 32-bit images: 24-bit scalar words, on the caller's thread ---------
    static int GaussianBlur24(CImage* pImage, float rRadius);
    static int GaussianBlur24H(CImage* pImage, float rRadius);
    static int GaussianBlur24V(CImage* pImage, float rRadius);

    // --- 16-bit images --------------------------------------------------------
    // The navigator forms test the navigator before the radius.
    static int GaussianBlur(CImNav16& nav, float rRadius, CThreadPool* pPool = nullptr);
    static int GaussianBlur(CImage16* pImage, float rRadius);
    static int GaussianBlurH(CImNav16& nav, float rRadius);
    static int GaussianBlurH(CImage16* pImage, float rRadius);
    static int GaussianBlurV(CImNav16& nav, float rRadius);
    static int GaussianBlurV(CImage16* pImage, float rRadius);

    // --- Colour channels of straight-alpha pixels ----------------------------
    // The colours are blurred as stored (not premultiplied); the RGB forms
    // keep alpha, the RGBA forms blur it too. 0 when the work image cannot be
    // made or a blur fails.
    static int GaussianBlurRGB(CImNav& nav, float rRadius);
    static int GaussianBlurRGB(CImage* pImage, float rRadius, const gCRect* pRect);
    static int GaussianBlurRGBH(CImNav& nav, float rRadius);
    static int GaussianBlurRGBH(CImage* pImage, float rRadius, const gCRect* pRect);
    static int GaussianBlurRGBV(CImNav& nav, float rRadius);
    static int GaussianBlurRGBV(CImage* pImage, float rRadius, const gCRect* pRect);
    static int GaussianBlurRGBA(CImNav& nav, float rRadius);
    static int GaussianBlurRGBA(CImage* pImage, float rRadius, const gCRect* pRect);
    static int GaussianBlurRGBAH(CImNav& nav, float rRadius);
    static int GaussianBlurRGBAH(CImage* pImage, float rRadius, const gCRect* pRect);
    static int GaussianBlurRGBAV(CImNav& nav, float rRadius);
    static int GaussianBlurRGBAV(CImage* pImage, float rRadius, const gCRect* pRect);

    // --- Half copies (error codes: kErrNone, or kErrOutOfMemory for a null, compressed or
    // unlockable image) --------------------------------------------------------
    static int CopyFromHiToLow16(CImage* pImage);
    static int CopyFromLowToHi16(CImage* pImage);
    static int CopyFromHiToLow16(CImNav& nav);
    static int CopyFromLowToHi16(CImNav& nav);

    // --- Banding --------------------------------------------------------------
    // The number of bands of a W x H rectangle on P processors: 0 when it
    // stays on the caller's thread (P below 2, a side below 8 or below 2P).
    static int32_t BandCount(int32_t nProcessors, int32_t nWidth, int32_t nHeight);
    // The rows (columns) per band of a side of that length.
    static int32_t BandSize(int32_t nLength, int32_t nBands);
    // Pixels a band needs for its worker to pay for being woken.
    static constexpr int64_t kMinBandPixels = 65536;
    // The bands a whole blur of a W x H rectangle runs in on P processors:
    // BandCount's, fewer where a band would get under kMinBandPixels; 0
    // (the caller's thread) when fewer than two are left.
    static int32_t WorkerBands(int32_t nProcessors, int32_t nWidth, int32_t nHeight);

    // Thread jobs, each on one SThreadData.
    static void ThreadBlur16Hi(void* pData);
    static void ThreadBlur16Lo(void* pData);
    static void ThreadBlur16x2(void* pData);
    static void ThreadBlur16(void* pData);
};
