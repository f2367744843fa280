#pragma once
#include <cstdint>
#include <cstring>

#include "raster/CRLEBase.h"

class CImage;
class CImage8;
class CImNav;
class CImNav8;

// The header layout of the 8-bit run form: one header byte, 7 bits of
// length; the row table is H native 32-bit byte offsets.
struct CRLEByteTraits {
    static constexpr uint32_t kLiteralBit = 0x80u;
    static constexpr int32_t kMaxRun = 126;
    static constexpr int32_t kTableUnits = 4;
    static bool Match(uint8_t a, uint8_t b) { return a == b; }
    static uint64_t RowStart(const uint8_t* p, int32_t y)
    {
        uint32_t n = 0;
        std::memcpy(&n, p + 4 * int64_t(y), 4);
        return n;
    }
    static void SetRowStart(uint8_t* p, int32_t y, uint32_t nOffset) { std::memcpy(p + 4 * int64_t(y), &nOffset, 4); }
};

// An 8-bit image in run-length form (see CRLE): runs of at most 126 values,
// headers n (repeat, one value byte) or n | 0x80 (literal, n value bytes).
// It can also be built from one channel of a 32-bit image: alpha (useAlpha
// not 0) or green.
class CRLE8 : public CRLEBase<uint8_t, CRLEByteTraits> {
public:
    int CreateFromImage(CImage8* pImage);
    int CreateFromImage(CImNav8& nav);
    int64_t TestCompression(CImNav8& nav) const;
    int64_t TestCompression(CImage8* pImage) const;
    int DoCompress(CImNav8& nav);

    int CreateFromImage16(CImage* pImage, int fUseAlpha);
    int CreateFromImage16(CImNav& nav, int fUseAlpha);
    int64_t TestCompression16(CImNav& nav, int fUseAlpha) const;
    int64_t TestCompression16(CImage* pImage, int fUseAlpha) const;
    int DoCompress16(CImNav& nav, int fUseAlpha);

    // A plain form of w x h zero bytes: kErrNone, kErrOutOfMemory when memory runs out, kErrBadParam for a
    // negative size.
    int CreateUncompressedBlank(int32_t w, int32_t h);
};
