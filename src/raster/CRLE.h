#pragma once
#include <cstdint>
#include <cstring>

#include "raster/CRLEBase.h"

class CImage;
class CImNav;

// The header layout of the 32-bit run form: 32-bit words throughout.
struct CRLEWordTraits {
    static constexpr uint32_t kLiteralBit = 0x80000000u;
    static constexpr int32_t kMaxRun = 0x7FFFFFFF;
    static constexpr int32_t kTableUnits = 1;
    // Transparent pixels match whatever their colour bytes.
    static bool Match(uint32_t a, uint32_t b) { return a == b || (a < 0x01000000u && b < 0x01000000u); }
    static uint64_t RowStart(const uint32_t* p, int32_t y) { return p[y]; }
    static void SetRowStart(uint32_t* p, int32_t y, uint32_t nIndex) { p[y] = nIndex; }
};

// A 32-bit image in run-length form, read pixel by pixel without unpacking.
// The block holds 32-bit words (pixels 0xAARRGGBB and run headers alike):
// a row table of H word indices, then each row's runs, then one 0 word.
// A repeat run is a header n (n >= 2) and one pixel; a literal run a header
// n | 0x80000000 and n pixels. When runs would not save a fifth, the block
// holds the plain rows instead (m_fCompressed 0). Memory only; one reader at
// a time (the reader state lives in the object).
class CRLE : public CRLEBase<uint32_t, CRLEWordTraits> {
public:
    // The form of the whole image: kErrNone, kErrOutOfMemory when the image has no surface to
    // read or memory runs out, kErrBadParam when a run would not fit.
    int CreateFromImage(CImage* pImage);
    int CreateFromImage(CImNav& nav);
    // The words the run form would take, or W x H when it does not pay.
    int64_t TestCompression(CImNav& nav) const;
    int64_t TestCompression(CImage* pImage) const;
    // Writes the runs into a block already sized by TestCompression.
    int DoCompress(CImNav& nav);
};
