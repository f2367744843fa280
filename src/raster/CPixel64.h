#pragma once
#include <cstdint>

// A pixel with 16 bits per channel: one word 0xAAAARRRRGGGGBBBB (alpha in
// bits 48..63, red 32..47, green 16..31, blue 0..15), alpha not
// premultiplied. An 8-bit value v stands as v * 257 here (0xFF -> 0xFFFF).
struct CPixel64 {
    uint64_t m_nValue = 0;

    constexpr uint64_t Alpha() const { return m_nValue >> 48; }
    constexpr uint64_t Channel(int nShift) const { return (m_nValue >> nShift) & 0xFFFF; }

    // Source-over compositing of s (at its own alpha) into this pixel.
    // Weighted means are rounded to nearest and kept within 0..65535.
    constexpr void AlphaBlend(const CPixel64& pxSource)
    {
        const uint64_t sa = pxSource.Alpha();
        const uint64_t da = Alpha();
        if (sa == 0)
            return;
        if (sa == 0xFFFF || da == 0) {
            *this = pxSource;
            return;
        }
        uint64_t nResult;
        if (da == 0xFFFF) {
            nResult = m_nValue & 0xFFFF000000000000ull;
            for (int nShift = 0; nShift <= 32; nShift += 16) {
                const int64_t d = int64_t(Channel(nShift));
                const int64_t s = int64_t(pxSource.Channel(nShift));
                // s + 1 - d may be negative: floor division by 65536.
                nResult |= uint64_t(d + (((s + 1 - d) * int64_t(sa)) >> 16)) << nShift;
            }
        } else {
            const uint64_t A = da + (((0xFFFF - da) * (sa + 1)) >> 16);
            const uint64_t w = ((0xFFFF - sa) * da) >> 16;
            nResult = A << 48;
            for (int nShift = 0; nShift <= 32; nShift += 16) {
                const uint64_t v = (pxSource.Channel(nShift) * sa + Channel(nShift) * w + A / 2) / A;
                nResult |= (v > 0xFFFF ? 0xFFFF : v) << nShift;
            }
        }
        m_nValue = nResult;
    }
};

static_assert(sizeof(CPixel64) == 8, "a 64-bit pixel is one 64-bit word");
