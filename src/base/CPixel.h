#pragma once
#include <cstdint>
#include <type_traits>

// One 32-bit pixel word 0xAARRGGBB: alpha in bits 24..31, red 16..23, green
// 8..15, blue 0..7. On the little-endian processors the system runs on, its
// bytes lie in memory as blue, green, red, alpha, and streams store it as one
// little-endian 32-bit word. Alpha is straight (colours are not multiplied by
// it); alpha 255 is opaque. A pixel whose word is below 0x01000000 is
// transparent whatever its colour bytes.
//
// The blends below are exact integer arithmetic: every drawing routine shares
// them, and their results are fixed to the bit. They take pixels by value;
// the member forms change the pixel they are called on (the destination).
struct CPixel {
    uint32_t m_nValue = 0;

    CPixel() = default;
    constexpr explicit CPixel(uint32_t nValue) : m_nValue(nValue) {}

    constexpr uint32_t Alpha() const { return m_nValue >> 24; }
    constexpr uint32_t Red() const { return (m_nValue >> 16) & 0xFF; }
    constexpr uint32_t Green() const { return (m_nValue >> 8) & 0xFF; }
    constexpr uint32_t Blue() const { return m_nValue & 0xFF; }
    constexpr bool IsTransparent() const { return m_nValue < 0x01000000; }
    // Equal red, green and blue, whatever the alphas.
    constexpr bool SameColour(CPixel px) const { return ((m_nValue ^ px.m_nValue) & 0xFFFFFF) == 0; }
    friend constexpr bool operator==(CPixel, CPixel) = default;

    // --- Blend procedures -------------------------------------------------
    // Coverages and alphas are 0..255 throughout.

    using BlendProcPtr = void (*)(CPixel* pDest, CPixel pxSource);
    using Blend255ProcPtr = void (*)(CPixel* pDest, int nCoverage, CPixel pxSource);

    // The procedures through which lines, widget renderers and widget effects
    // put pixels: BlendProc and Blend255Proc, or AlphaBlendProc and
    // AlphaBlend255Proc while a CTmpBlendAlpha is alive.
    //
    // One pair per thread, each starting as BlendProc and Blend255Proc: a
    // switch (through CTmpBlendAlpha, or by saving, setting and restoring
    // both before returning) changes only the calling thread's pair, so a job
    // on a worker never sees the main thread's window rendering.
    static constinit thread_local BlendProcPtr m_pBlendProc;
    static constinit thread_local Blend255ProcPtr m_pBlend255Proc;

    // Blends s's colour into *d by s's alpha; d keeps its alpha (s whole at 255).
    static void BlendProc(CPixel* pDest, CPixel pxSource);
    // Blends s's colour into *d by the coverage, s's alpha ignored; d keeps
    // its alpha, except at coverage 255, which makes it s's colour, opaque.
    static void Blend255Proc(CPixel* pDest, int nCoverage, CPixel pxSource);
    // AlphaBlend255 of s into *d at s's alpha, and at the coverage.
    static void AlphaBlendProc(CPixel* pDest, CPixel pxSource);
    static void AlphaBlend255Proc(CPixel* pDest, int nCoverage, CPixel pxSource);
    // BlendProc as a function of two pixels.
    static CPixel Blend(CPixel pxDest, CPixel pxSource);
    // BlendProc of each of n source pixels into the destination pixel at the
    // same index (nothing when n <= 0), several pixels at a time. The two rows
    // are the same row or do not overlap.
    static void BlendRow(CPixel* pDest, const CPixel* pSource, int32_t n);
    // AlphaBlendProc of each of n source pixels into the destination pixel
    // at the same index, in vectors; the rows are the same or do not overlap.
    static void AlphaBlendRow(CPixel* pDest, const CPixel* pSource, int32_t n);

    // Source-over compositing of s at the coverage (coverage 255 copies s
    // whole, its alpha included).
    void AlphaBlend255(unsigned nCoverage, CPixel pxSource);
    // Moves this pixel toward s by the amount, interpolating in
    // premultiplied space.
    void AlphaMasked(unsigned nAmount, CPixel pxSource);
    // From p (t = 0) to q (t = 256).
    static CPixel LerpPixel256(CPixel p, CPixel q, unsigned t);

    // Moves an 8-bit value d toward s by an 8.8 weight, rounding.
    static constexpr uint32_t Step(uint32_t d, uint32_t s, uint32_t nWeight)
    {
        return d > s ? d - (((d - s) * nWeight + 127) >> 8) : d + (((s - d) * nWeight + 127) >> 8);
    }
    // The 8.8 weight of an alpha or coverage 0..255 (0..256; 128 -> 129).
    static constexpr uint32_t CoverageWeight(uint32_t a) { return (a * 4227199) >> 22; }
    // Moves x toward y by a 16-bit weight (0..65536), rounding; x and y up to 4095.
    static constexpr uint32_t Step16(uint32_t x, uint32_t y, uint32_t nWeight)
    {
        return x > y ? x - (((x - y) * nWeight + 0x7FFF) >> 16) : x + (((y - x) * nWeight + 0x7FFF) >> 16);
    }
    // The 16-bit alpha of a source-over composite of 16-bit alphas.
    static constexpr uint32_t CompositeAlpha16(uint32_t nDest, uint32_t nSource)
    {
        return (0xFFFFFFFFu - (65535 - nDest) * (65535 - nSource)) >> 16;
    }
    // The byte of a word at a shift of 0, 8, 16 or 24.
    static constexpr uint32_t ChannelAt(uint32_t nWord, int nShift) { return (nWord >> nShift) & 0xFF; }

    // --- Gamma ------------------------------------------------------------

    // Channel values to linear values 0..4095 and back. Filled once by
    // SetGamma before any use and only read afterwards.
    struct CGammaTable {
        uint16_t m_aToLinear[256];
        uint8_t m_aFromLinear[4096];

        void SetGamma(double g);
    };

    // Opaque blend of s into d by s's alpha, in linear space; alpha 255.
    static CPixel GammaBlend(CPixel pxDest, CPixel pxSource, const CGammaTable& gt);
    void GammaBlend(CPixel pxSource, const CGammaTable& gt);
    // Source-over compositing of s onto d in linear space.
    static CPixel GammaAlphaBlend(CPixel pxDest, CPixel pxSource, const CGammaTable& gt);
    void GammaAlphaBlend(CPixel pxSource, const CGammaTable& gt);

    // --- Colour matching ----------------------------------------------------

    // Matches pixels against a reference colour (or, with m_nAlpha 0, on
    // alpha alone), for the fill and selection tools and the un-matte filter.
    struct CUnBlend {
        float m_rTolerance = 0;  // largest matching distance, linear 0..1
        int32_t m_fSoft = 0;     // graded match rather than all-or-nothing
        uint32_t m_nAlpha = 0;   // reference alpha; 0 matches on alpha alone
        float m_rRed = 0;        // reference colour, linear 0..1
        float m_rGreen = 0;
        float m_rBlue = 0;

        // Match strength, 0xFFFF full match, 0 none.
        uint16_t GenAlpha(CPixel px, const CGammaTable& gt) const;
        // Removes the reference colour from px, turning it into alpha.
        CPixel Extract(CPixel px, const CGammaTable& gt) const;

    private:
        float Distance(CPixel px, const CGammaTable& gt) const;
    };

    // Switches the calling thread's m_pBlendProc and m_pBlend255Proc to the
    // alpha-compositing procedures for its lifetime and puts the values it
    // found back when it ends.
    class CTmpBlendAlpha {
    public:
        CTmpBlendAlpha();
        ~CTmpBlendAlpha();
        CTmpBlendAlpha(const CTmpBlendAlpha&) = delete;
        CTmpBlendAlpha& operator=(const CTmpBlendAlpha&) = delete;

        int32_t m_fSet = 0;
        BlendProcPtr m_pSavedBlendProc = nullptr;
        Blend255ProcPtr m_pSavedBlend255Proc = nullptr;
    };
};

static_assert(sizeof(CPixel) == 4, "a pixel is one 32-bit word");
static_assert(std::is_trivially_copyable_v<CPixel>, "pixels are copied as raw words");
