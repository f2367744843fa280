// The bitmap brush's dab rows, compiled once per processor target and chosen
// at run time; a row's tail (the head row's: a group of columns at positions
// too far out for the vector form) goes through the value-by-value form. The grain's division by 255 is
// a float division, which rounds down exactly for every product of a
// coverage and a byte; the paper's division is made in double precision,
// exact for its operands.
#undef HWY_TARGET_INCLUDE
// The path must name this file and be set before foreach_target.h, which includes it once more for
// each processor target. The helpers above the target namespace are guarded so that they are
// defined once.
#define HWY_TARGET_INCLUDE "stickers/BitmapDabRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "base/gMaths.h"
#include "cells/CPaintCell.h"
#include "raster/CImNav8.h"
#include "raster/CImNav8Lanes-inl.h"
#include <cstring>
#include "stickers/BitmapDabRow.h"
#include <algorithm>

#ifndef PICTOVA_BITMAP_DAB_ROW_ONCE
#define PICTOVA_BITMAP_DAB_ROW_ONCE
namespace {

// The word w under coverage c, with the lightness variation.
inline uint32_t Lightened(uint32_t w, uint32_t c, const bitmapdab::SLightness& v)
{
    // Growth toward 65535 by the share c / 65536. With c up to 65535 the product still fits 32
    // bits.
    const uint32_t grown = std::min(65535u, w + (((65535u - w) * c) >> 16));
    // The pushed coverage is rounded by LRound; LightenRowVector gets the same number from
    // RoundAway, and the two must stay equal.
    const uint32_t A = uint32_t(LRound(float(c) * v.rPush));
    const uint32_t t = v.fUp ? w + (((65535u - w) * A + 0x7FFFu) >> 16) : w - ((w * A + 0x7FFFu) >> 16);
    // The target t may lie below the grown value, so the difference is signed. The shift rounds
    // down: with an amount of 32768 a difference of +1 moves nothing, while -1 moves by one.
    const int64_t diff = int64_t(t) - int64_t(grown);
    return uint32_t(int64_t(grown) + ((diff * int64_t(v.nAmount) + 0x7FFF) >> 16));
}

// Where HeadRow reads column i of the row, in level pixels.
inline void HeadPoint(const bitmapdab::SHeadRow& row, int32_t i, float& u, float& v)
{
    // The column is added to nLeft as an integer before the conversion, so a row started further
    // along, with nLeft raised by as much, gives the same points. HeadRowVector relies on this.
    const float dx = float(row.nLeft + i) - row.rCentreX;
    u = (dx * row.rCos - row.rDy * row.rSin + row.rR) * row.rK;
    v = (dx * row.rSin + row.rDy * row.rCos + row.rR) * row.rK;
}

// The 16.16 points of columns first..end - 1 one by one.
inline void HeadPointsFrom(const bitmapdab::SHeadRow& row, int32_t* pU, int32_t* pV, int32_t first, int32_t end)
{
    // The index is the column in the whole row, so callers pass the unshifted pointers together
    // with the range.
    for (int32_t i = first; i < end; ++i) {
        float u = 0, v = 0;
        HeadPoint(row, i, u, v);
        pU[i] = bitmapdab::Fixed(u);
        pV[i] = bitmapdab::Fixed(v);
    }
}

// The points of head columns first..end - 1 one by one.
inline void PickPointsFrom(const uint8_t* pHead, const bitmapdab::SPickRow& row, int32_t* pX, int32_t* pY,
                           int32_t first, int32_t end)
{
    for (int32_t i = first; i < end; ++i) {
        // A column that picks up nothing gets kNoPoint in both coordinates, and its point isn't
        // computed.
        pX[i] = pY[i] = bitmapdab::kNoPoint;
        if (bitmapdab::PickUpOf(row, pHead[i]) == 0)
            continue;
        float x = 0, y = 0;
        bitmapdab::PickPoint(row, i, x, y);
        pX[i] = bitmapdab::Fixed(x);
        pY[i] = bitmapdab::Fixed(y);
    }
}

} // namespace
#endif

HWY_BEFORE_NAMESPACE();
namespace pictova_stickers {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Multiplies head by strength and, where there is grain, scales by grain / 255. A null pGrain
// leaves the plain product.
void CoverageRowVector(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::Rebind<uint8_t, decltype(d32)> d8;
    const hn::Rebind<float, decltype(d32)> df;
    const hn::RebindToSigned<decltype(d32)> di;
    const int32_t nLanes = int32_t(hn::Lanes(d32));
    const auto strength = hn::Set(d32, s);
    const auto grey = hn::Set(df, 255.0f);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        auto c = hn::Mul(hn::PromoteTo(d32, hn::LoadU(d8, pHead + i)), strength);
        if (pGrain) {
            const auto g = hn::PromoteTo(d32, hn::LoadU(d8, pGrain + i));
            // For coverage up to 65535 the product with a grain byte is at most 16711425, below
            // 2^24, so the float holds it exactly. It is also below 2^31, so the signed conversion
            // reads it rightly.
            const auto x = hn::ConvertTo(df, hn::BitCast(di, hn::Mul(c, g)));
            c = hn::BitCast(d32, hn::ConvertTo(di, hn::Div(x, grey)));
        }
        hn::StoreU(c, d32, pOut + i);
    }
    // The grain pointer is moved on only if there is one, so that a null stays null for the scalar
    // form's own test.
    bitmapdab::CoverageRowScalar(pHead + i, pGrain ? pGrain + i : nullptr, s, pOut + i, n - i);
}

// Half away from zero, as LRound gives it for values below 2^23.
template <class DF, class VF>
auto RoundAway(DF df, VF x)
{
    const hn::RebindToSigned<DF> di;
    // The conversion cuts toward zero, and the rest then decides: 2.5 gives 2 with rest 0.5, so 3;
    // -2.5 gives -2 with rest -0.5, so -3. Adding 0.5 before cutting would be wrong for the float
    // just below 0.5, whose sum rounds to 1.
    const auto t = hn::ConvertTo(di, x);
    const auto rest = hn::Sub(x, hn::ConvertTo(df, t));
    const auto up = hn::RebindMask(di, hn::Ge(rest, hn::Set(df, 0.5f)));
    const auto down = hn::RebindMask(di, hn::Le(rest, hn::Set(df, -0.5f)));
    return hn::Sub(hn::Add(t, hn::IfThenElseZero(up, hn::Set(di, 1))), hn::IfThenElseZero(down, hn::Set(di, 1)));
}

// The level points of columns i.. i + lanes - 1 of the row, scaled to 16.16
// but not yet rounded.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE void HeadPointLanes(DF df, const bitmapdab::SHeadRow& row, int32_t i, VF& u, VF& v)
{
    const hn::RebindToSigned<DF> di;
    const auto dySin = hn::Set(df, row.rDy * row.rSin), dyCos = hn::Set(df, row.rDy * row.rCos);
    const auto R = hn::Set(df, row.rR), k = hn::Set(df, row.rK), scale = hn::Set(df, 65536.0f);
    // The column numbers are summed as integers and then converted, as in HeadPoint.
    const auto dx = hn::Sub(hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, row.nLeft + i))),
                            hn::Set(df, row.rCentreX));
    // The float operations keep HeadPoint's order, since regrouping them could round differently
    // and part the vector points from the scalar ones.
    u = hn::Mul(hn::Mul(hn::Add(hn::Sub(hn::Mul(dx, hn::Set(df, row.rCos)), dySin), R), k), scale);
    v = hn::Mul(hn::Mul(hn::Add(hn::Add(hn::Mul(dx, hn::Set(df, row.rSin)), dyCos), R), k), scale);
}

// Whether every lane of u and v lies well within 32-bit fixed point.
template <class DF, class VF = hn::Vec<DF>>
HWY_INLINE bool NearLanes(DF df, VF u, VF v)
{
    // The limit is 2^30, or 16384 whole pixels in 16.16, which leaves room before the 32-bit
    // conversion overflows. A NaN fails the comparison too and so counts as far.
    const auto far = hn::Set(df, 1073741824.0f);
    return hn::AllTrue(df, hn::And(hn::Lt(hn::Abs(u), far), hn::Lt(hn::Abs(v), far)));
}

// Turns head columns into the 16.16 points where paint is picked up: the offset from rCw is
// rotated, divided by rK and moved to the centre (rCx, rCy).
void PickPointsVector(const uint8_t* pHead, const bitmapdab::SPickRow& row, int32_t* pX, int32_t* pY, int32_t n)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::Rebind<uint8_t, decltype(df)> d8;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    const auto cw = hn::Set(df, row.rCw), sn = hn::Set(df, row.rSin), cs = hn::Set(df, row.rCos);
    const auto drSin = hn::Set(df, row.rDr * row.rSin), drCos = hn::Set(df, row.rDr * row.rCos);
    const auto k = hn::Set(df, row.rK), cx = hn::Set(df, row.rCx), cy = hn::Set(df, row.rCy);
    const auto keep = hn::Set(df, row.rKeep), scale = hn::Set(df, 65536.0f);
    const auto none = hn::Set(di, bitmapdab::kNoPoint);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto head = hn::ConvertTo(df, hn::PromoteTo(di, hn::LoadU(d8, pHead + i)));
        const auto di0 = hn::Sub(hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, i))), cw);
        const auto x = hn::Mul(hn::Add(hn::Div(hn::Sub(hn::Mul(di0, cs), drSin), k), cx), scale);
        const auto y = hn::Mul(hn::Add(hn::Div(hn::Add(hn::Mul(di0, sn), drCos), k), cy), scale);
        // One far lane sends the whole group to the one by one form, which writes the same
        // columns; the loop then goes on with the next group.
        if (!NearLanes(df, x, y)) {
            PickPointsFrom(pHead, row, pX, pY, i, i + nLanes);
            continue;
        }
        // The pick-up is rounded before it is compared with zero, so a faint head value whose
        // product with rKeep is below 0.5 counts as none.
        const auto fNone = hn::Eq(RoundAway(df, hn::Mul(keep, head)), hn::Zero(di));
        hn::StoreU(hn::IfThenElse(fNone, none, RoundAway(df, x)), di, pX + i);
        hn::StoreU(hn::IfThenElse(fNone, none, RoundAway(df, y)), di, pY + i);
    }
    PickPointsFrom(pHead, row, pX, pY, i, n);
}

// Fades the sampled colours by the head's pick-up. On return first..last are the outermost columns
// with paint, both included; first = n and last = -1 mean that there are none.
void PickedPaintVector(const uint8_t* pHead, const bitmapdab::SPickRow& row, const uint32_t* pSampled,
                       uint32_t* pPaint, int32_t n, int32_t& first, int32_t& last)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToUnsigned<decltype(df)> du;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::Rebind<uint8_t, decltype(df)> d8;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    const auto keep = hn::Set(df, row.rKeep);
    const auto one = hn::Set(du, 1u), rgb = hn::Set(du, 0xFFFFFFu);
    first = n;
    last = -1;
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto head = hn::ConvertTo(df, hn::PromoteTo(di, hn::LoadU(d8, pHead + i)));
        const auto t = hn::BitCast(du, RoundAway(df, hn::Mul(keep, head)));
        const auto colour = hn::LoadU(du, pSampled + i);
        // The alpha is scaled by (t + 1) / 256, so t = 255 keeps it, and t = 127 turns 0x80 into
        // 0x40. With t = 0 the shift leaves nothing, so no separate test for an empty pick-up is
        // needed.
        const auto alpha = hn::ShiftRight<24>(hn::Mul(hn::Add(t, one), hn::ShiftRight<8>(colour)));
        const auto fNone = hn::Eq(alpha, hn::Zero(du));
        // Where the alpha is zero the whole word is cleared, colour included, so a nonzero word
        // means paint. The search for the last column depends on that.
        hn::StoreU(hn::IfThenZeroElse(fNone, hn::Or(hn::And(colour, rgb), hn::ShiftLeft<24>(alpha))), du, pPaint + i);
        if (hn::AllTrue(du, fNone))
            continue;
        first = std::min(first, i + int32_t(hn::FindKnownFirstTrue(du, hn::Not(fNone))));
        int32_t high = nLanes - 1;
        // Stops inside the group, because the test above has shown that at least one lane is
        // nonzero.
        while (pPaint[i + high] == 0)
            --high;
        last = i + high;
    }
    int32_t tailFirst = 0, tailLast = -1;
    bitmapdab::PickedPaintRowScalar(pHead + i, row, pSampled + i, pPaint + i, n - i, tailFirst, tailLast);
    // The scalar form counts from its own start, so i is added. An empty result has tailLast below
    // tailFirst and must leave the range found so far alone.
    if (tailLast >= tailFirst) {
        first = std::min(first, i + tailFirst);
        last = i + tailLast;
    }
}

void HeadPointsVector(const bitmapdab::SHeadRow& row, int32_t* pU, int32_t* pV, int32_t n)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        hn::Vec<decltype(df)> u, v;
        HeadPointLanes(df, row, i, u, v);
        // The test comes before the rounding, because far values don't fit the 32-bit lanes.
        if (!NearLanes(df, u, v)) {
            HeadPointsFrom(row, pU, pV, i, i + nLanes);
            continue;
        }
        hn::StoreU(RoundAway(df, u), di, pU + i);
        hn::StoreU(RoundAway(df, v), di, pV + i);
    }
    HeadPointsFrom(row, pU, pV, i, n);
}

// Samples the level at the points of HeadPointLanes, one byte per column. HeadRow calls it when
// the level has data and is more than one pixel wide and high.
void HeadRowVector(const CImNav8& level, const bitmapdab::SHeadRow& row, uint8_t* pOut, int32_t n)
{
    const hn::ScalableTag<float> df;
    const hn::RebindToSigned<decltype(df)> di;
    const hn::Rebind<uint8_t, decltype(df)> d8;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    // The row's last, partial group is sampled whole and only its columns
    // kept: every lane is computed alike and reads inside the level.
    HWY_ALIGN uint8_t tail[HWY_MAX_BYTES];
    // Unlike the other row loops this one runs to n itself, so the last group may have fewer
    // columns than lanes: with 8 lanes and n = 11 the second group has count = 3.
    for (int32_t i = 0; i < n; i += nLanes) {
        const int32_t count = std::min(nLanes, n - i);
        hn::Vec<decltype(df)> u, v;
        HeadPointLanes(df, row, i, u, v);
        if (!NearLanes(df, u, v)) {
            // HeadRowScalar counts from column 0, so it gets a copy of the row whose left edge is
            // moved on by i.
            bitmapdab::SHeadRow rest = row;
            rest.nLeft = row.nLeft + i;
            bitmapdab::HeadRowScalar(level, rest, pOut + i, count);
            continue;
        }
        const auto sampled = ImNav8Lanes::HWY_NAMESPACE::SubSample(di, level, RoundAway(df, u), RoundAway(df, v));
        const auto out = hn::DemoteTo(d8, hn::BitCast(di, sampled));
        if (count == nLanes) {
            hn::StoreU(out, d8, pOut + i);
        } else {
            // Storing the full vector straight into pOut would write past column n - 1. The
            // aligned Store needs the aligned buffer.
            hn::Store(out, d8, tail);
            std::copy_n(tail, count, pOut + i);
        }
    }
}

// Takes coverage away where the paper is low: the loss is the full nDepth / 65536 at nLow or below
// and falls to none at nLow + nRange. nRange must be above zero, as it is the divisor.
void PaperRowVector(uint32_t* pCover, const int32_t* pPaper, int32_t n, int32_t nLow, int32_t nRange,
                    uint32_t nDepth)
{
    int32_t i = 0;
#if HWY_HAVE_FLOAT64
    // Without double lanes this block drops out, i stays 0 and the scalar form does the whole row.
    const hn::ScalableTag<double> d64;
    const hn::Rebind<int32_t, decltype(d64)> di;
    const hn::Rebind<uint32_t, decltype(d64)> du;
    const int32_t nLanes = int32_t(hn::Lanes(d64));
    const auto low = hn::Set(di, nLow), range = hn::Set(di, nRange);
    const auto depth = hn::Set(d64, double(nDepth)), rangeF = hn::Set(d64, double(nRange));
    const auto half = hn::Set(du, 0x7FFFu);
    for (; i + nLanes <= n; i += nLanes) {
        const auto pv = hn::Min(hn::Max(hn::Sub(hn::LoadU(di, pPaper + i), low), hn::Zero(di)), range);
        // The conversion cuts toward zero like the integer division in PaperRowScalar. With nLow =
        // 100, nRange = 200, nDepth = 32768 and paper 150, pv is 50 and t is 150 * 32768 / 200 =
        // 24576.
        const auto t = hn::DemoteTo(di, hn::Div(hn::Mul(hn::PromoteTo(d64, hn::Sub(range, pv)), depth), rangeF));
        const auto c = hn::LoadU(du, pCover + i);
        // With t = 24576 a coverage of 40000 loses 15000 and keeps 25000.
        const auto loss = hn::ShiftRight<16>(hn::Add(hn::Mul(hn::BitCast(du, t), c), half));
        hn::StoreU(hn::Sub(c, loss), du, pCover + i);
    }
#endif
    bitmapdab::PaperRowScalar(pCover + i, pPaper + i, n - i, nLow, nRange, nDepth);
}

// The vector form of Lightened over a row. It reports the first and last changed words, with first
// = n and last = -1 when nothing changed.
void LightenRowVector(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                      const bitmapdab::SLightness& v)
{
    const hn::ScalableTag<uint32_t> d32;
    const hn::Rebind<uint16_t, decltype(d32)> d16;
    const hn::RebindToSigned<decltype(d32)> di;
    const hn::Rebind<float, decltype(d32)> df;
    const int32_t nLanes = int32_t(hn::Lanes(d32));
    const auto full = hn::Set(d32, 65535u), half = hn::Set(d32, 0x7FFFu), halfUp = hn::Set(d32, 0x8000u);
    const auto push = hn::Set(df, v.rPush);
    const auto amount = hn::Set(d32, v.nAmount);
    first = n;
    last = -1;
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto w = hn::PromoteTo(d32, hn::LoadU(d16, dst + i));
        const auto c = hn::LoadU(d32, src + i);
        const auto grown = hn::Min(full, hn::Add(w, hn::ShiftRight<16>(hn::Mul(hn::Sub(full, w), c))));
        const auto A = hn::BitCast(d32, RoundAway(df, hn::Mul(hn::ConvertTo(df, hn::BitCast(di, c)), push)));
        const auto t = v.fUp ? hn::Add(w, hn::ShiftRight<16>(hn::Add(hn::Mul(hn::Sub(full, w), A), half)))
                             : hn::Sub(w, hn::ShiftRight<16>(hn::Add(hn::Mul(w, A), half)));
        // The signed step (diff x amount + 0x7FFF) >> 16 in unsigned lanes:
        // a fall of m rounds as -((m + 0x8000) >> 16).
        const auto rise = hn::Not(hn::Lt(t, grown));
        // The distance is held unsigned, with its direction in rise. For amounts up to 65536 the
        // product plus 0x8000 still fits 32 bits.
        const auto m = hn::Mul(hn::Sub(hn::Max(t, grown), hn::Min(t, grown)), amount);
        const auto moved = hn::IfThenElse(rise, hn::Add(grown, hn::ShiftRight<16>(hn::Add(m, half))),
                                          hn::Sub(grown, hn::ShiftRight<16>(hn::Add(m, halfUp))));
        const auto changed = hn::Ne(moved, w);
        if (hn::AllFalse(d32, changed))
            continue;
        first = std::min(first, i + int32_t(hn::FindKnownFirstTrue(d32, changed)));
        int32_t high = nLanes - 1;
        // Recomputes the words from the top lane down until one differs. This has to run before
        // the store below, since it reads the old dst, and it ends only because Lightened agrees
        // with the lanes.
        while (Lightened(dst[i + high], src[i + high], v) == dst[i + high])
            --high;
        last = i + high;
        // The whole group is stored; lanes that didn't change get their own value back.
        hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di, moved)), d16, dst + i);
    }
    int32_t tailFirst = 0, tailLast = -1;
    bitmapdab::LightenRowScalar(dst + i, src + i, n - i, tailFirst, tailLast, v);
    if (tailLast >= tailFirst) {
        first = std::min(first, i + tailFirst);
        last = i + tailLast;
    }
}

// Cells as pairs of 32-bit words: the colour, then the height in the low
// half with gloss and metal in the two bytes above.
void EraseRowVector(CPaintCell* pCells, const uint32_t* pCover, int32_t n, int32_t& first, int32_t& last)
{
    // The loop below reads and writes cells as word pairs, so another cell size would put the
    // fields in the wrong lanes.
    static_assert(sizeof(CPaintCell) == 8, "a cell is two 32-bit words");
    const hn::ScalableTag<uint32_t> d32;
    const int32_t nLanes = int32_t(hn::Lanes(d32));
    const auto low16 = hn::Set(d32, 0xFFFFu), byte = hn::Set(d32, 0xFFu), glossBits = hn::Set(d32, 0xFEu);
    const auto colourBits = hn::Set(d32, 0xFFFFFFu), lift = hn::Set(d32, 280u), one = hn::Set(d32, 1u);
    first = n;
    last = -1;
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        auto* pWords = reinterpret_cast<uint32_t*>(pCells + i);
        const auto c = hn::LoadU(d32, pCover + i);
        // Zero coverage changes no cell, so a group without coverage is passed over before its
        // cells are loaded.
        if (hn::AllTrue(d32, hn::Eq(c, hn::Zero(d32))))
            continue;
        hn::VFromD<decltype(d32)> colour, rest;
        hn::LoadInterleaved2(d32, pWords, colour, rest);
        const auto H = hn::And(rest, low16);
        // ((H + 280) c) >> 16 without its 33rd bit: with H + 280 = 2b + r,
        // it is (b c + ((r c) >> 1)) >> 15.
        const auto a = hn::Add(H, lift);
        // The plain product can overflow: 65815 * 65535 is above 2^32. For H = 1000 and c = 32768,
        // b is 640 and r is 0, which gives e = 640, half of 1280.
        const auto e = hn::ShiftRight<15>(
            hn::Add(hn::Mul(hn::ShiftRight<1>(a), c), hn::ShiftRight<1>(hn::Mul(hn::And(a, one), c))));
        const auto height = hn::Sub(H, hn::Min(H, e));
        // Colour, gloss and metal are touched only where the height is used up and some of e is
        // left over; e equal to H just levels the cell.
        const auto excess = hn::And(hn::Eq(height, hn::Zero(d32)), hn::Gt(e, H));
        const auto x = hn::IfThenElseZero(excess, hn::Sub(e, H));
        const auto alpha = hn::ShiftRight<24>(colour);
        const auto gloss = hn::And(hn::ShiftRight<16>(rest), byte);
        const auto metal = hn::ShiftRight<24>(rest);
        // Min caps the loss at the alpha itself, so the subtraction can't wrap and spill into the
        // colour.
        const auto newColour = hn::Or(hn::And(colour, colourBits), hn::ShiftLeft<24>(hn::Sub(alpha, hn::Min(alpha, x))));
        // Gloss falls twice as fast as alpha and metal, and its low bit is cleared: 81 with x = 10
        // gives 60. Cells without excess keep the byte whole, low bit included.
        const auto newGloss = hn::IfThenElse(
            excess, hn::And(hn::Sub(gloss, hn::Min(hn::Add(x, x), hn::And(gloss, glossBits))), glossBits), gloss);
        const auto newMetal = hn::Sub(metal, hn::Min(metal, x));
        const auto newRest = hn::Or(height, hn::Or(hn::ShiftLeft<16>(newGloss), hn::ShiftLeft<24>(newMetal)));
        const auto changed = hn::Or(hn::Ne(newColour, colour), hn::Ne(newRest, rest));
        if (hn::AllFalse(d32, changed))
            continue;
        first = std::min(first, i + int32_t(hn::FindKnownFirstTrue(d32, changed)));
        HWY_ALIGN uint32_t lanes[HWY_MAX_BYTES / sizeof(uint32_t)];
        // Turns the mask into words, all ones for a changed lane, so that the last one can be
        // found from the top. At least one is set, as the AllFalse test has passed.
        hn::Store(hn::VecFromMask(d32, changed), d32, lanes);
        int32_t high = nLanes - 1;
        while (lanes[high] == 0)
            --high;
        last = i + high;
        hn::StoreInterleaved2(newColour, newRest, d32, pWords);
    }
    // Left as an empty range if the scalar form finds no change, so the columns found by the
    // vector loop stand.
    int32_t tailFirst = 0, tailLast = -1;
    bitmapdab::EraseRowScalar(pCells + i, pCover + i, n - i, tailFirst, tailLast);
    if (tailLast >= tailFirst) {
        first = std::min(first, i + tailFirst);
        last = i + tailLast;
    }
}

} // namespace HWY_NAMESPACE
} // namespace pictova_stickers
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_stickers {
// Each export builds the table of a function's per-target versions, from which
// HWY_DYNAMIC_DISPATCH picks. A new vector row needs its own line here before it can be called.
HWY_EXPORT(CoverageRowVector);
HWY_EXPORT(HeadRowVector);
HWY_EXPORT(PickPointsVector);
HWY_EXPORT(HeadPointsVector);
HWY_EXPORT(PickedPaintVector);
HWY_EXPORT(PaperRowVector);
HWY_EXPORT(LightenRowVector);
HWY_EXPORT(EraseRowVector);
} // namespace pictova_stickers

namespace bitmapdab {

void CoverageRowScalar(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // A head of 200 with s = 257 gives 51400; under grain 128 that becomes 6579200 / 255, cut
        // to 25800.
        uint32_t c = uint32_t(pHead[i]) * s;
        if (pGrain)
            c = uint32_t(float(c * pGrain[i]) / 255.0f);
        pOut[i] = c;
    }
}

void CoverageRow(const uint8_t* pHead, const uint8_t* pGrain, uint32_t s, uint32_t* pOut, int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::CoverageRowVector)(pHead, pGrain, s, pOut, n);
}

void HeadRowScalar(const CImNav8& level, const SHeadRow& row, uint8_t* pOut, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        float u = 0, v = 0;
        HeadPoint(row, i, u, v);
        pOut[i] = level.SubSample(Fixed(u), Fixed(v));
    }
}

void HeadPointsRowScalar(const SHeadRow& row, int32_t* pU, int32_t* pV, int32_t n)
{
    HeadPointsFrom(row, pU, pV, 0, n);
}

void HeadPointsRow(const SHeadRow& row, int32_t* pU, int32_t* pV, int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::HeadPointsVector)(row, pU, pV, n);
}

void PickPointsRowScalar(const uint8_t* pHead, const SPickRow& row, int32_t* pX, int32_t* pY, int32_t n)
{
    PickPointsFrom(pHead, row, pX, pY, 0, n);
}

void PickPointsRow(const uint8_t* pHead, const SPickRow& row, int32_t* pX, int32_t* pY, int32_t n)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::PickPointsVector)(pHead, row, pX, pY, n);
}

void PickedPaintRowScalar(const uint8_t* pHead, const SPickRow& row, const uint32_t* pSampled, uint32_t* pPaint,
                          int32_t n, int32_t& first, int32_t& last)
{
    // Starting from n and -1 lets min and plain assignment find the range, and leaves it empty if
    // no pixel has paint.
    first = n;
    last = -1;
    for (int32_t i = 0; i < n; ++i) {
        pPaint[i] = PickedPaint(row, pHead[i], pSampled[i]);
        if (pPaint[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    }
}

void PickedPaintRow(const uint8_t* pHead, const SPickRow& row, const uint32_t* pSampled, uint32_t* pPaint, int32_t n,
                    int32_t& first, int32_t& last)
{
    // Set before the test of n, so that an empty row also reports an empty range.
    first = n;
    last = -1;
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::PickedPaintVector)(pHead, row, pSampled, pPaint, n, first, last);
}

void HeadRow(const CImNav8& level, const SHeadRow& row, uint8_t* pOut, int32_t n)
{
    if (n <= 0)
        return;
    // The vector sampler is used for levels with data and at least two columns and rows; other
    // levels go value by value.
    if (level.m_pData && level.m_nWidth > 1 && level.m_nHeight > 1)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::HeadRowVector)(level, row, pOut, n);
    else
        HeadRowScalar(level, row, pOut, n);
}

void PaperRowScalar(uint32_t* pCover, const int32_t* pPaper, int32_t n, int32_t nLow, int32_t nRange,
                    uint32_t nDepth)
{
    for (int32_t i = 0; i < n; ++i) {
        // The subtraction is made in 64 bits, so a paper value far from nLow can't overflow before
        // it is clamped.
        const int64_t pv = std::clamp<int64_t>(int64_t(pPaper[i]) - nLow, 0, nRange);
        const uint32_t t = uint32_t((nRange - pv) * int64_t(nDepth) / nRange);
        pCover[i] -= (t * pCover[i] + 0x7FFFu) >> 16;
    }
}

void PaperRow(uint32_t* pCover, const int32_t* pPaper, int32_t n, int32_t nLow, int32_t nRange, uint32_t nDepth)
{
    // A range of zero or less leaves the coverage as it is; it would otherwise divide by zero or
    // turn the clamp's bounds round.
    if (n > 0 && nRange > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::PaperRowVector)(pCover, pPaper, n, nLow, nRange, nDepth);
}

void LightenRowScalar(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last,
                      const SLightness& v)
{
    first = n;
    last = -1;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t moved = Lightened(dst[i], src[i], v);
        // Words that come out the same don't widen the range, even where the coverage isn't zero.
        if (moved == dst[i])
            continue;
        dst[i] = uint16_t(moved);
        first = std::min(first, i);
        last = i;
    }
}

void LightenRow(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last, const SLightness& v)
{
    first = n;
    last = -1;
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::LightenRowVector)(dst, src, n, first, last, v);
}

// Wears down the height first and then, with what is left over, the alpha, gloss and metal. For H
// = 100 and c = 32768, e is 190: the height becomes 0 and x = 90 takes an alpha of 200 to 110.
void EraseCell(CPaintCell& cell, uint32_t c)
{
    const uint32_t H = cell.m_nHeight;
    // The 280 lets bare cells wear too: at H = 0 and c = 65535, e is 279, enough to clear any
    // alpha at once. The product needs 64 bits, as it can pass 2^32.
    const uint32_t e = uint32_t((uint64_t(H + 280) * c) >> 16);
    cell.m_nHeight = uint16_t(H - std::min(H, e));
    if (cell.m_nHeight != 0 || e <= H)
        return;
    const uint32_t x = e - H;
    const uint32_t alpha = cell.Alpha();
    cell.m_nColour = (cell.m_nColour & 0xFFFFFFu) | ((alpha - std::min(alpha, x)) << 24);
    const uint32_t gloss = cell.m_nGlossWet & 0xFEu;
    cell.m_nGlossWet = uint8_t((cell.m_nGlossWet - std::min(2 * x, gloss)) & 0xFEu);
    cell.m_nMetallic = uint8_t(cell.m_nMetallic - std::min<uint32_t>(cell.m_nMetallic, x));
}

void EraseRowScalar(CPaintCell* pCells, const uint32_t* pCover, int32_t n, int32_t& first, int32_t& last)
{
    first = n;
    last = -1;
    for (int32_t i = 0; i < n; ++i) {
        if (pCover[i] == 0)
            continue;
        // The old cell is kept for the comparison, since a covered cell may come out unchanged,
        // for instance when it is already empty or when e rounds to zero.
        const CPaintCell before = pCells[i];
        EraseCell(pCells[i], pCover[i]);
        if (std::memcmp(&before, &pCells[i], sizeof before) == 0)
            continue;
        first = std::min(first, i);
        last = i;
    }
}

void EraseRow(CPaintCell* pCells, const uint32_t* pCover, int32_t n, int32_t& first, int32_t& last)
{
    first = n;
    last = -1;
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_stickers::EraseRowVector)(pCells, pCover, n, first, last);
}

} // namespace bitmapdab
#endif
