// The vector form of the cell lerp over rows, compiled once per processor
// target and chosen at run time. Every lane follows the cell-by-cell
// CPaintCell::Lerp255 exactly; the tail of a row that does not fill a vector
// goes through the cell-by-cell form itself.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here once more for each further processor target, so
// the path has to resolve from the include root and has to change when the file is moved or
// renamed.
#define HWY_TARGET_INCLUDE "cells/CPaintCellRows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "cells/CPaintCell.h"
#include "cells/CPaintCellLanes-inl.h"

// Between this and HWY_AFTER_NAMESPACE the functions are compiled with the instruction set of the
// current target. Code that uses vectors has to stay between the two.
HWY_BEFORE_NAMESPACE();
namespace pictova_cells {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using PaintCellLanes::HWY_NAMESPACE::Byte;
using PaintCellLanes::HWY_NAMESPACE::D;
using PaintCellLanes::HWY_NAMESPACE::Lerp;
using PaintCellLanes::HWY_NAMESPACE::LerpMaterial;
using PaintCellLanes::HWY_NAMESPACE::V;

// CPixel::LerpPixel256 of two colours with alpha above 0.
HWY_INLINE V LerpPixel(D d, V c, V o, V w)
{
    const V kRgb = hn::Set(d, 0xFFFFFF);
    // Where both colours have the same RGB only the alpha is interpolated and the RGB bits are
    // taken over from c, so rounding cannot shift a flat colour.
    const V nSameAlpha = hn::ShiftLeft<24>(Lerp(d, hn::ShiftRight<24>(c), hn::ShiftRight<24>(o), w, 127));
    const V nSame = hn::Or(hn::And(c, kRgb), nSameAlpha);
    V nMixed = hn::Zero(d);
    for (int nShift = 0; nShift <= 24; nShift += 8)
        nMixed = hn::Or(nMixed, hn::ShiftLeftSame(Lerp(d, Byte(d, c, nShift), Byte(d, o, nShift), w, 0), nShift));
    // Lanes cannot branch, so both results are computed and the comparison of the low 24 bits
    // picks one for each cell.
    return hn::IfThenElse(hn::Eq(hn::And(hn::Xor(c, o), kRgb), hn::Zero(d)), nSame, nMixed);
}

// The colour part of CPaintCell::Lerp256.
HWY_INLINE V LerpColour(D d, V c, V o, V w)
{
    const V kRgb = hn::Set(d, 0xFFFFFF);
    const V ca = hn::ShiftRight<24>(c);
    const V oa = hn::ShiftRight<24>(o);
    const auto fNoAlpha = hn::Eq(ca, hn::Zero(d));
    const auto fNoOtherAlpha = hn::Eq(oa, hn::Zero(d));
    // A cell without alpha has no colour worth mixing, so it takes the other's RGB at once and
    // only the alpha grows with the weight: oa = 200 with w = 128 gives 200 * 128 >> 8 = 100.
    const V nFromOther = hn::Or(hn::And(o, kRgb), hn::ShiftLeft<24>(hn::ShiftRight<8>(hn::Mul(oa, w))));
    // The reverse case keeps c's RGB and fades its alpha by 256 - w. With w at most 256 the
    // product shifted down stays within 255, so it fits the top byte.
    const V nFaded = hn::Or(hn::And(c, kRgb), hn::ShiftLeft<24>(hn::ShiftRight<8>(hn::Mul(hn::Sub(hn::Set(d, 256), w), ca))));
    return hn::IfThenElse(fNoAlpha, hn::IfThenElse(fNoOtherAlpha, c, nFromOther),
                          hn::IfThenElse(fNoOtherAlpha, nFaded, LerpPixel(d, c, o, w)));
}

void Lerp255RowVector(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    const D d;
    const hn::Rebind<uint8_t, D> d8;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    int32_t i = 0;
    // Only whole vectors are taken, so no load or store reaches past cell n - 1.
    for (; i + nLanes <= n; i += nLanes) {
        uint32_t* pWords = reinterpret_cast<uint32_t*>(pCells + i);
        const uint32_t* pOtherWords = reinterpret_cast<const uint32_t*>(pOther + i);
        V c, s, o, os;
        // A cell is two 32-bit words, the colour first. The load parts them into one vector of
        // colours and one of second words, and the store at the end weaves them together again.
        hn::LoadInterleaved2(d, pWords, c, s);
        hn::LoadInterleaved2(d, pOtherWords, o, os);
        const V t = hn::PromoteTo(d, hn::LoadU(d8, pWeights + i));
        // Stretches the weight from 0..255 to 0..256 by adding its top bit: 127 stays 127, 128
        // becomes 129 and 255 becomes 256, so that shifting by 8 can divide exactly.
        const V w = hn::Add(t, hn::ShiftRight<7>(t));
        // Weights 0 and 255 need their own masks, as LerpColour is not exact there: at 0 a cell
        // without alpha would still take the other's RGB, and at 255 a cell would keep its own RGB
        // where the other has no alpha.
        const auto fKeep = hn::Eq(t, hn::Zero(d));
        const auto fCopy = hn::Eq(t, hn::Set(d, 255));
        const V nColour = hn::IfThenElse(fCopy, o, hn::IfThenElse(fKeep, c, LerpColour(d, c, o, w)));
        const V nSecond = hn::IfThenElse(fCopy, os, hn::IfThenElse(fKeep, s, LerpMaterial(d, s, os, w)));
        hn::StoreInterleaved2(nColour, nSecond, d, pWords);
    }
    // The rest, fewer cells than one vector holds: with 4 lanes and n = 10, cells 8 and 9.
    CPaintCell::Lerp255RowScalar(pCells + i, pOther + i, pWeights + i, n - i);
}

// a + floor((b - a) f / 256) on signed values in every lane.
HWY_INLINE V FloorLerp(D d, V a, V b, V f)
{
    const hn::RebindToSigned<D> di;
    // The signed shift rounds toward minus infinity, also when b is below a: a = 10, b = 7, f =
    // 128 gives -384 >> 8 = -2, hence 8. For 16-bit heights and f up to 255 the product stays
    // within 32 signed bits.
    const auto step = hn::ShiftRight<8>(hn::Mul(hn::BitCast(di, hn::Sub(b, a)), hn::BitCast(di, f)));
    return hn::Add(a, hn::BitCast(d, step));
}

// The four corners' values toward each other, rounding: across by fx, then
// down by fy.
HWY_INLINE V Bilinear(D d, V a, V b, V c, V e, V fx, V fy)
{
    // Each of the three steps rounds by itself, so going down before across could give other
    // values.
    return Lerp(d, Lerp(d, a, b, fx, 127), Lerp(d, c, e, fx, 127), fy, 127);
}

// Blerp of whole vectors of cells; cells whose four alphas differ are left
// to the caller. Returns how many cells it did.
int32_t BlerpRowVector(const CPaintCell* p00, const CPaintCell* p10, const CPaintCell* p01, const CPaintCell* p11,
                       const uint8_t* pFx, const uint8_t* pFy, int32_t n, CPaintCell* pOut)
{
    const D d;
    const hn::Rebind<uint8_t, D> d8;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const V kHeight = hn::Set(d, 0xFFFF), kByte = hn::Set(d, 0xFF), k255 = hn::Set(d, 255);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        V c[4], s[4];
        const CPaintCell* aCorner[4] = {p00 + i, p10 + i, p01 + i, p11 + i};
        for (int q = 0; q < 4; ++q)
            hn::LoadInterleaved2(d, reinterpret_cast<const uint32_t*>(aCorner[q]), c[q], s[q]);
        // The fractions are used as they are, 0..255 out of 256, without the stretch of
        // Lerp255RowVector; a fraction of 255 therefore stops just short of the far corner.
        const V fx = hn::PromoteTo(d, hn::LoadU(d8, pFx + i));
        const V fy = hn::PromoteTo(d, hn::LoadU(d8, pFy + i));
        V colour = hn::Zero(d);
        // Interpolates the four colour bytes independently, alpha included. This holds only where
        // the four alphas are equal; BlerpRow computes the other cells again.
        for (int nShift = 0; nShift <= 24; nShift += 8)
            colour = hn::Or(colour, hn::ShiftLeftSame(Bilinear(d, Byte(d, c[0], nShift), Byte(d, c[1], nShift),
                                                               Byte(d, c[2], nShift), Byte(d, c[3], nShift), fx, fy),
                                                      nShift));
        // With equal alphas, an alpha of 0 in the first corner means 0 in all four, and the whole
        // colour word becomes 0, RGB included.
        colour = hn::IfThenZeroElse(hn::Eq(hn::ShiftRight<24>(c[0]), hn::Zero(d)), colour);
        // The height is the low 16 bits of the second word. It uses FloorLerp where the bytes use
        // the rounding Bilinear.
        const V top = FloorLerp(d, hn::And(s[0], kHeight), hn::And(s[1], kHeight), fx);
        const V bottom = FloorLerp(d, hn::And(s[2], kHeight), hn::And(s[3], kHeight), fx);
        const V height = hn::And(FloorLerp(d, top, bottom, fy), kHeight);
        V gloss[4], wet[4];
        for (int q = 0; q < 4; ++q) {
            // Byte 2 of the second word holds the gloss in its upper seven bits and the wet flag
            // in bit 0; they are parted here because a flag cannot be interpolated like a value.
            gloss[q] = hn::And(hn::ShiftRight<16>(s[q]), hn::Set(d, 0xFE));
            wet[q] = hn::And(hn::ShiftRight<16>(s[q]), hn::Set(d, 1));
        }
        // The mask drops bit 0 of the result, which would otherwise land in the wet flag.
        const V nGloss = hn::And(Bilinear(d, gloss[0], gloss[1], gloss[2], gloss[3], fx, fy), hn::Set(d, 0xFE));
        const V nMetallic = hn::And(Bilinear(d, hn::ShiftRight<24>(s[0]), hn::ShiftRight<24>(s[1]),
                                             hn::ShiftRight<24>(s[2]), hn::ShiftRight<24>(s[3]), fx, fy),
                                    kByte);
        const V gx = hn::Sub(k255, fx), gy = hn::Sub(k255, fy);
        // The corners vote on the wet flag with weights that add up to 255 * 255 = 65025. With the
        // two right corners wet, fx = 128 gives 128 * 255 = 32640, not above 32768, so the cell is
        // dry; fx = 129 gives 32895 and it is wet.
        const V vote = hn::Add(hn::Mul(hn::Add(hn::Mul(wet[0], gx), hn::Mul(wet[1], fx)), gy),
                               hn::Mul(hn::Add(hn::Mul(wet[2], gx), hn::Mul(wet[3], fx)), fy));
        const V nWet = hn::IfThenElseZero(hn::Gt(vote, hn::Set(d, 0x8000)), hn::Set(d, 0x10000));
        const V second = hn::Or(hn::Or(height, hn::ShiftLeft<16>(nGloss)), hn::Or(nWet, hn::ShiftLeft<24>(nMetallic)));
        hn::StoreInterleaved2(colour, second, d, reinterpret_cast<uint32_t*>(pOut + i));
    }
    return i;
}

} // namespace HWY_NAMESPACE
} // namespace pictova_cells
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_cells {
// Builds the table of this function's versions, one per compiled target, from which
// HWY_DYNAMIC_DISPATCH picks at run time. It stands under HWY_ONCE so that the repeated inclusions
// define it a single time.
HWY_EXPORT(Lerp255RowVector);
HWY_EXPORT(BlerpRowVector);

void Lerp255Row(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Lerp255RowVector)(pCells, pOther, pWeights, n);
}
} // namespace pictova_cells

void CPaintCell::Lerp255Row(CPaintCell* pCells, const CPaintCell* pOther, const uint8_t* pWeights, int32_t n)
{
    if (n > 0)
        pictova_cells::Lerp255Row(pCells, pOther, pWeights, n);
}

// Runs the vector form over whole vectors, then repairs the cells it cannot do, then hands the
// tail to the scalar form. The corner rows are read again after pOut has been written, so pOut
// must not overlap them.
void CPaintCell::BlerpRow(const CPaintCell* p00, const CPaintCell* p10, const CPaintCell* p01, const CPaintCell* p11,
                          const uint8_t* pFx, const uint8_t* pFy, int32_t n, CPaintCell* pOut)
{
    const int32_t done = n > 0 ? HWY_DYNAMIC_DISPATCH(pictova_cells::BlerpRowVector)(p00, p10, p01, p11, pFx, pFy, n, pOut) : 0;
    // Cells whose alphas differ weigh their colours by alpha: cell by cell.
    for (int32_t i = 0; i < done; ++i) {
        // Comparing three corners with the first is enough to find any difference among the four.
        const uint32_t a = p00[i].Alpha();
        if (a != p10[i].Alpha() || a != p01[i].Alpha() || a != p11[i].Alpha())
            pOut[i].Blerp(p00[i], p10[i], p01[i], p11[i], pFx[i], pFy[i]);
    }
    BlerpRowScalar(p00 + done, p10 + done, p01 + done, p11 + done, pFx + done, pFy + done, n - done, pOut + done);
}
#endif
