#pragma once
#include <cstdint>

// Row forms of the commonest blend modes' low forms (normal, multiply,
// screen and their second entries), over a span of paint cells: for each
// column i, with c the colour word of cell i (the first of every
// nCellWords words) and a = (c >> 8) * o, the source is
// (a & 0xFF000000) | (c & 0xFFFFFF), 0 where a < 2^24; pOut[i] gets the
// mode's low form of (pDest[i], source) and pSource[i] the source. The
// vector form is chosen once for the processor (see VECTOR.md) and gives the
// scalar reference's bits.
namespace LayerBlendRow {

using RowProc = void (*)(uint32_t* pOut, uint32_t* pSource, const uint32_t* pDest, const uint32_t* pCells,
                         int32_t nCellWords, int32_t n, uint32_t o);

// The source pixel of a cell's colour word c at opacity o (0..256): its
// alpha scaled, 0 (transparent) where it adds nothing.
inline uint32_t Source(uint32_t c, uint32_t o)
{
    const uint32_t a = (c >> 8) * o;
    return a < 0x1000000u ? 0 : (a & 0xFF000000u) | (c & 0xFFFFFFu);
}

// The vector row of a mode, or null for a mode it does not serve.
RowProc ForMode(int32_t nMode);
// The scalar reference of the same modes (null likewise).
RowProc ReferenceForMode(int32_t nMode);

}  // namespace LayerBlendRow
