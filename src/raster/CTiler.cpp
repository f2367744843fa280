/*
 * Shifts a rectangle's pixels with wrap-around, repeats a tile over a destination, and assembles
 * frames from parts of a skin. Pan turns its offset into a right shift and a row shift, then
 * rotates rows in place or walks the row permutation with the rotation folded into the row copies.
 * Tile picks a loop by the two pixel sizes and starts it at the tile pixel StartOf gives. The
 * frame builders list pairs of rectangles, and DrawPieces opens navigators over each pair and
 * hands them to CStretcher or back to Tile.
 */
#include "raster/CTiler.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/gCMemory.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CStretcher.h"
#include "raster/CStretcherKernels.h"

using namespace StretcherKernels;

namespace {

// --- Pan ---------------------------------------------------------------------------

int32_t PositiveMod(int64_t v, int32_t n)
{
    // The remainder takes the sign of v, so a negative one is lifted by n: -3 mod 10 gives -3,
    // then 7. The 64-bit argument lets callers add or negate 32-bit values without overflow.
    const int64_t r = v % n;
    return int32_t(r < 0 ? r + n : r);
}

// A block from the framework's allocator, freed when the holder ends.
class CScratch {
public:
    explicit CScratch(size_t nBytes) : m_p(static_cast<uint8_t*>(gCMemory::m_pAllocProc(nBytes))) {}
    ~CScratch()
    {
        if (m_p)
            gCMemory::m_pFreeProc(m_p);
    }
    // Two holders of one block would free it twice.
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    uint8_t* Get() const { return m_p; }

private:
    uint8_t* m_p;
};

// Row geometry of a pan: W pixels of B bytes, rotated right by hs pixels.
struct CRowShift {
    // For W = 10, B = 4 and hs = 3 the tail is 12 bytes and the head 28.
    size_t m_nTailBytes; // the last hs pixels, which wrap to the front
    size_t m_nHeadBytes; // the first W - hs pixels, which move right
};

// Row pSource rotated right into a different row pDest.
void CopyRotated(uint8_t* pDest, const uint8_t* pSource, const CRowShift& s)
{
    // memcpy needs separate ranges, so the rows must differ. With hs = 0 the tail is empty and
    // this is a plain row copy.
    std::memcpy(pDest + s.m_nTailBytes, pSource, s.m_nHeadBytes);
    std::memcpy(pDest, pSource + s.m_nHeadBytes, s.m_nTailBytes);
}

// Every row rotated right in place, buffering the smaller part.
int RotateRows(CImNavBase& nav, const CRowShift& s)
{
    // The larger part slides within the row while the smaller waits in the buffer, so at most half
    // a row is allocated. A 12-byte tail beside a 28-byte head is the part that gets buffered.
    const bool fBufferHead = s.m_nTailBytes > s.m_nHeadBytes;
    CScratch buffer(std::min(s.m_nTailBytes, s.m_nHeadBytes));
    if (!buffer.Get())
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint8_t* p = nav.RowAddress(y);
        if (fBufferHead) {
            std::memcpy(buffer.Get(), p, s.m_nHeadBytes);
            // The moved part is longer than the distance it moves, so source and target overlap
            // and memcpy would not do.
            std::memmove(p, p + s.m_nHeadBytes, s.m_nTailBytes);
            std::memcpy(p + s.m_nTailBytes, buffer.Get(), s.m_nHeadBytes);
        } else {
            std::memcpy(buffer.Get(), p + s.m_nHeadBytes, s.m_nTailBytes);
            std::memmove(p + s.m_nTailBytes, p, s.m_nHeadBytes);
            std::memcpy(p, buffer.Get(), s.m_nTailBytes);
        }
    }
    return kErrNone;
}

// Row k receives old row (k + vs) mod H, rotated: the permutation is walked
// along its cycles, saving one row per cycle, so no copy of the image is made.
int PermuteRows(CImNavBase& nav, const CRowShift& s, int32_t vs)
{
    // Pan passes vs between 1 and H - 1, so no row is its own source. With H = 6 and vs = 4 the
    // cycles are 0 <- 4, 4 <- 2, 2 <- saved 0, then 1 <- 5, 5 <- 3, 3 <- saved 1.
    CScratch row(s.m_nHeadBytes + s.m_nTailBytes);
    // Flags for the rows below vs are enough: a step past the last row lands on k + vs - H, which
    // is below vs, so each cycle passes through such a row.
    CScratch started{size_t(vs)};
    if (!row.Get() || !started.Get())
        return kErrOutOfMemory;
    std::memset(started.Get(), 0, size_t(vs));
    const int32_t h = nav.m_nHeight;
    for (int32_t nStart = 0; nStart < vs; ++nStart) {
        if (started.Get()[nStart])
            continue;
        started.Get()[nStart] = 1;
        // The first copy of the cycle overwrites this row, but the cycle's last row still needs
        // its old content.
        std::memcpy(row.Get(), nav.RowAddress(nStart), s.m_nHeadBytes + s.m_nTailBytes);
        int32_t k = nStart;
        for (int32_t nNext = PositiveMod(int64_t(k) + vs, h); nNext != nStart; nNext = PositiveMod(int64_t(k) + vs, h)) {
            CopyRotated(nav.RowAddress(k), nav.RowAddress(nNext), s);
            if (nNext < vs)
                started.Get()[nNext] = 1;
            k = nNext;
        }
        CopyRotated(nav.RowAddress(k), row.Get(), s);
    }
    return kErrNone;
}

// --- Tile --------------------------------------------------------------------------

// The tile pixel that lands on the destination's top-left pixel, on one axis.
int32_t StartOf(bool fFromEnd, bool fCentred, int32_t nDest, int32_t nTile)
{
    // For nDest >= 0 the result lies in 0 .. nTile - 1, as TileRows needs. With nDest = 10 and
    // nTile = 4 the remainder is 2, giving 3 - 1 = 2 when centred and 3 - 2 = 1 from the end.
    if (fCentred)
        return nTile - 1 - (nDest % nTile) / 2;
    return fFromEnd ? nTile - 1 - nDest % nTile : 0;
}

using TileProc = void (*)(CImNavBase* pDest, const CImNavBase* pTile, int32_t x0, int32_t y0);

// Tile coordinates advance by one per pixel and row and wrap to 0.
template <class D, class S, D (*F)(S)>
void TileRows(CImNavBase* pDest, const CImNavBase* pTile, int32_t x0, int32_t y0)
{
    // The wrap tests compare for equality, so x0 and y0 must lie inside the tile; a start at or
    // past its size would never wrap in time.
    int32_t ty = y0;
    for (int32_t i = 0; i < pDest->m_nHeight; ++i) {
        const S* pSource = reinterpret_cast<const S*>(pTile->RowAddress(ty));
        D* pOut = reinterpret_cast<D*>(pDest->RowAddress(i));
        int32_t tx = x0;
        for (int32_t j = 0; j < pDest->m_nWidth; ++j) {
            pOut[j] = F(pSource[tx]);
            if (++tx == pTile->m_nWidth)
                tx = 0;
        }
        if (++ty == pTile->m_nHeight)
            ty = 0;
    }
}

TileProc TileProcOf(int32_t nDestBytes, int32_t nTileBytes)
{
    // The two byte sizes form one hexadecimal key, destination first: an 8-bit destination with a
    // 32-bit tile gives 1 * 16 + 4 = 0x14.
    switch (nDestBytes * 16 + nTileBytes) {
    case 0x44: return TileRows<uint32_t, uint32_t, Copy32>;
    case 0x11: return TileRows<uint8_t, uint8_t, Copy8>;
    case 0x14: return TileRows<uint8_t, uint32_t, Grey32To8>;
    case 0x41: return TileRows<uint32_t, uint8_t, Grey8To32>;
    default: return nullptr;
    }
}

// --- Frames ------------------------------------------------------------------------

using PartOp = int (*)(CImNavBase* pDest, CImNavBase* pSkin);

int BlitPart(CImNavBase* pDest, CImNavBase* pSkin) { return CStretcher::Blit(pDest, pSkin); }
// The pattern begins at the piece's own top-left pixel, not at the image's.
int TilePart(CImNavBase* pDest, CImNavBase* pSkin) { return CTiler::Tile(pDest, pSkin, CTiler::eTileTopLeft); }
int StretchPart(CImNavBase* pDest, CImNavBase* pSkin) { return CStretcher::StretchBlit(pDest, pSkin, 0); }
int SuperStretchPart(CImNavBase* pDest, CImNavBase* pSkin) { return CStretcher::StretchBlit(pDest, pSkin, 1); }

// One piece of a frame: a destination rectangle, the skin rectangle it is
// drawn from, and how.
struct CPiece {
    // Right and bottom are exclusive, so neighbouring pieces share a coordinate but no pixels.
    gCRect m_rcDest;
    gCRect m_rcSkin;
    PartOp m_pOp;
};

// The pieces in order; the first non-zero result ends the frame. With
// nUnlocked 0 an unlocked navigator is left to the piece's operation.
template <class TNav, class TImage>
int DrawPieces(TImage* pDest, TImage* pSkin, const CPiece* pPieces, size_t nCount, int nUnlocked)
{
    for (size_t k = 0; k < nCount; ++k) {
        TNav dest(pDest, &pPieces[k].m_rcDest);
        TNav skin(pSkin, &pPieces[k].m_rcSkin);
        if (nUnlocked != 0 && (!dest.m_fLocked || !skin.m_fLocked))
            return nUnlocked;
        const int nResult = pPieces[k].m_pOp(&dest, &skin);
        if (nResult != 0)
            return nResult;
    }
    return kErrNone;
}

bool SkinUsable(const CImageBase* pDest, const CImageBase* pSkin)
{
    return pDest && pSkin && pSkin->Width() > 0 && pSkin->Height() > 0;
}

// Lays a 3 x 3 grid over both images. For a 100 x 80 destination and a 30 x 90 skin, cw = min(50,
// 10) = 10 and ch = min(40, 30) = 30, so the top edge fills x 10 .. 90 from skin x 10 .. 20.
template <class TNav, class TImage>
int Corners(TImage* pDest, TImage* pSkin, int fTileEdges)
{
    if (!SkinUsable(pDest, pSkin))
        return kErrBadParam;
    const int32_t w = pDest->Width(), h = pDest->Height();
    const int32_t sw = pSkin->Width(), sh = pSkin->Height();
    // The half keeps opposite corners from overlapping in a small destination; the pieces between
    // them may then be empty, as with w = 20 and cw = 10.
    const int32_t cw = std::min(w / 2, sw / 3), ch = std::min(h / 2, sh / 3);
    const PartOp pEdge = fTileEdges ? TilePart : StretchPart;
    // A corner has the same size on both sides, so it can be copied one to one. The centre uses
    // the skin's thirds instead of cw and ch, so it does not grow when a small destination shrinks
    // the corners.
    const CPiece aPieces[] = {
        {{0, 0, cw, ch}, {0, 0, cw, ch}, BlitPart},
        {{w - cw, 0, w, ch}, {sw - cw, 0, sw, ch}, BlitPart},
        {{0, h - ch, cw, h}, {0, sh - ch, cw, sh}, BlitPart},
        {{w - cw, h - ch, w, h}, {sw - cw, sh - ch, sw, sh}, BlitPart},
        {{cw, 0, w - cw, ch}, {cw, 0, sw - cw, ch}, pEdge},
        {{cw, h - ch, w - cw, h}, {cw, sh - ch, sw - cw, sh}, pEdge},
        {{w - cw, ch, w, h - ch}, {sw - cw, ch, sw, sh - ch}, pEdge},
        {{0, ch, cw, h - ch}, {0, ch, cw, sh - ch}, pEdge},
        {{cw, ch, w - cw, h - ch}, {sw / 3, sh / 3, sw - sw / 3, sh - sh / 3}, pEdge},
    };
    return DrawPieces<TNav>(pDest, pSkin, aPieces, std::size(aPieces), 0);
}

template <class TNav, class TImage>
int Edges(TImage* pDest, TImage* pSkin, int fHorizontal, int fTileEdges)
{
    if (!SkinUsable(pDest, pSkin))
        return kErrBadParam;
    const int32_t w = pDest->Width(), h = pDest->Height();
    const int32_t sw = pSkin->Width(), sh = pSkin->Height();
    const PartOp pMiddle = fTileEdges ? TilePart : SuperStretchPart;
    if (fHorizontal) {
        // With w = 100 and sw = 30 an end is 10 wide and the middle covers x 10 .. 90 from skin x
        // 10 .. 20. With w = 12 the ends take 6 each and the middle is empty.
        const int32_t e = std::min(w / 2, sw / 3);
        const CPiece aPieces[] = {
            {{0, 0, e, h}, {0, 0, e, h}, SuperStretchPart},
            {{w - e, 0, w, h}, {sw - e, 0, sw, h}, SuperStretchPart},
            {{e, 0, w - e, h}, {e, 0, sw - e, h}, pMiddle},
        };
        return DrawPieces<TNav>(pDest, pSkin, aPieces, std::size(aPieces), 24);
    }
    const int32_t e = std::min(h / 2, sh / 3);
    const CPiece aPieces[] = {
        {{0, 0, w, e}, {0, 0, w, e}, SuperStretchPart},
        {{0, h - e, w, h}, {0, sh - e, w, sh}, SuperStretchPart},
        {{0, e, w, h - e}, {0, e, w, sh - e}, pMiddle},
    };
    return DrawPieces<TNav>(pDest, pSkin, aPieces, std::size(aPieces), 24);
}

} // namespace

int CTiler::Pan(CImNavBase& nav, const gCPoint& ptOffset)
{
    // An empty rectangle has nothing to wrap around (and no size to divide by).
    if (!nav.m_fLocked || nav.m_nWidth <= 0 || nav.m_nHeight <= 0)
        return kErrBadParam;
    const int32_t hs = PositiveMod(ptOffset.x, nav.m_nWidth);
    // vs leads from a target row to its source, hence the sign: moving down by 2 in 6 rows gives
    // vs = 4, so row 0 takes old row 4. Widening before the negation keeps the smallest 32-bit
    // offset from overflowing.
    const int32_t vs = PositiveMod(-int64_t(ptOffset.y), nav.m_nHeight);
    const size_t nPixel = size_t(nav.m_nBytesPerPixel);
    const CRowShift s{size_t(hs) * nPixel, size_t(nav.m_nWidth - hs) * nPixel};
    // PermuteRows applies the horizontal shift as well, so RotateRows is needed only when the rows
    // stay where they are.
    if (vs != 0)
        return PermuteRows(nav, s, vs);
    return hs == 0 ? kErrNone : RotateRows(nav, s);
}

int CTiler::Tile(CImNavBase* pDest, CImNavBase* pTile, ETileStartPos start)
{
    const int nResult = CommonChecks(pDest, pTile);
    if (nResult != kGoOn)
        return nResult;
    // The tile's size is the wrap of every row and column: it must have pixels.
    if (pTile->m_nWidth <= 0 || pTile->m_nHeight <= 0)
        return kErrBadParam;
    const bool fRight = start == eTileRight || start == eTileBottomRight;
    const bool fBottom = start == eTileBottom || start == eTileBottomRight;
    const bool fCentre = start == eTileCentre;
    const int32_t x0 = StartOf(fRight, fCentre, pDest->m_nWidth, pTile->m_nWidth);
    const int32_t y0 = StartOf(fBottom, fCentre, pDest->m_nHeight, pTile->m_nHeight);
    // A depth pair without a loop still reports kErrNone.
    if (const TileProc pProc = TileProcOf(pDest->m_nBytesPerPixel, pTile->m_nBytesPerPixel))
        pProc(pDest, pTile, x0, y0);
    return kErrNone;
}

int CTiler::Tile(CImageBase* pDest, CImageBase* pTile, ETileStartPos start)
{
    if (!pDest || !pTile)
        return kErrBadParam;
    CImNavBase dest(pDest, nullptr);
    CImNavBase tile(pTile, nullptr);
    // Tested here so that a failed lock is reported as a memory error before the other overload
    // runs its own checks.
    if (!dest.m_fLocked || !tile.m_fLocked)
        return kErrOutOfMemory;
    return Tile(&dest, &tile, start);
}

int CTiler::ConstructFromCorners(CImage* pDest, CImage* pSkin, int fTileEdges)
{
    return Corners<CImNav>(pDest, pSkin, fTileEdges);
}

int CTiler::ConstructFromCorners(CImage8* pDest, CImage8* pSkin, int fTileEdges)
{
    return Corners<CImNav8>(pDest, pSkin, fTileEdges);
}

int CTiler::ConstructFromEdges(CImage* pDest, CImage* pSkin, int fHorizontal, int fTileEdges)
{
    return Edges<CImNav>(pDest, pSkin, fHorizontal, fTileEdges);
}

int CTiler::ConstructFromEdges(CImage8* pDest, CImage8* pSkin, int fHorizontal, int fTileEdges)
{
    return Edges<CImNav8>(pDest, pSkin, fHorizontal, fTileEdges);
}
