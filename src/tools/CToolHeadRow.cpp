// The vector form of reading the tool head for a run of cells, compiled once
// per processor target and chosen at run time. Each lane does the integer
// and float operations of the cell-by-cell reader in their order (the build
// contracts no multiply-adds): below one head cell per canvas cell the
// bilinear blend of the two heads' neighbouring cells, above it the
// box-filtered average of the head cells under the canvas cell, a lane
// adding an exact zero where the reader skips a head cell. A vector whose
// lanes the reader would treat otherwise (not finite, head values of 2^23 or
// more, colours of unequal alpha to blend) goes through the cell-by-cell
// form; the run's tail is one more vector whose spare lanes are dropped.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CToolHeadRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "cells/CPaintCell.h"
#include "tools/CToolBase.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// At most eight lanes: a segment's rows are mostly a few cells long, and a
// wider vector's gathers would fetch head cells for lanes past the run.
using DF = hn::CappedTag<float, 8>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using MF = hn::Mask<DF>;
using MI = hn::Mask<DI>;

constexpr int32_t kLast = CToolBase::kHeadCells - 1;
// Head cells are five 32-bit words: colour, tool value, height, materials.
constexpr int32_t kWords = 5;
constexpr int32_t kColour = 0, kHeight = 2, kMaterialA = 3, kMaterialB = 4;

// std::lround of lanes below 2^30 in size.
HWY_INLINE VI RoundLanes(VF x)
{
    const DF df;
    const DI di;
    const VI t = hn::ConvertTo(di, x);
    const VF rest = hn::Sub(x, hn::ConvertTo(df, t));
    const VI up = hn::VecFromMask(di, hn::RebindMask(di, hn::Ge(rest, hn::Set(df, 0.5f))));
    const VI down = hn::VecFromMask(di, hn::RebindMask(di, hn::Le(rest, hn::Set(df, -0.5f))));
    return hn::Add(hn::Sub(t, up), down);
}

// Lanes whose rounding RoundLanes gives as std::lround does.
HWY_INLINE MF Roundable(VF x) { return hn::Lt(hn::Abs(x), hn::Set(DF(), 1073741824.0f)); }

HWY_INLINE VI Clamp(VI v, int32_t lo, int32_t hi)
{
    const DI di;
    return hn::Min(hn::Max(v, hn::Set(di, lo)), hn::Set(di, hi));
}

// CPixel::Step: v toward t by k of 256, rounding; values below 2^23.
HWY_INLINE VI Step(VI v, VI t, VI k)
{
    const DI di;
    const VI d = hn::Sub(t, v);
    const VI delta = hn::ShiftRight<8>(hn::Add(hn::Mul(hn::Abs(d), k), hn::Set(di, 127)));
    return hn::IfThenElse(hn::Lt(d, hn::Zero(di)), hn::Sub(v, delta), hn::Add(v, delta));
}

HWY_INLINE VI Blerp(VI a, VI b, VI c, VI d, VI wx, VI wy) { return Step(Step(a, b, wx), Step(c, d, wx), wy); }

HWY_INLINE VI Byte(VI v, int shift) { return hn::And(hn::ShiftRightSame(v, shift), hn::Set(DI(), 0xFF)); }

// A head word of the cell at each lane's index.
HWY_INLINE VI Word(const CToolBase::CHeadCell* pHead, VI index, int32_t nWord)
{
    const DI di;
    return hn::GatherIndex(di, reinterpret_cast<const int32_t*>(pHead) + nWord, hn::Mul(index, hn::Set(di, kWords)));
}

// What the reader makes of one lane: the colour word, the height, both
// materials and the profile's value.
struct SLanes {
    VI colour, height, materialA, materialB;
    VF amount;
};

// The bilinear path; ok is false where a lane needs the cell-by-cell form.
HWY_INLINE SLanes BlendedHeads(const CToolBase& tool, VF along, VF across, MI& ok)
{
    const DF df;
    const DI di;
    const VF rIndex = hn::Mul(hn::Sub(hn::Mul(across, hn::Set(df, float(kLast))), hn::Set(df, 0.5f)), hn::Set(df, 256));
    const VF rFy = hn::Mul(along, hn::Set(df, 255));
    ok = hn::RebindMask(di, hn::And(Roundable(rIndex), Roundable(rFy)));
    const VI t = Clamp(RoundLanes(rIndex), 0, (kLast - 1) * 256 + 255);
    const VI i = hn::ShiftRight<8>(t), i1 = hn::Add(i, hn::Set(di, 1));
    const VI wx = hn::And(t, hn::Set(di, 255));
    const VI wy = Clamp(RoundLanes(rFy), 0, 255);
    const CToolBase::CHeadCell* pStart = tool.m_aStartHead;
    const CToolBase::CHeadCell* pEnd = tool.m_aEndHead;
    const VI c[4] = {Word(pStart, i, kColour), Word(pStart, i1, kColour), Word(pEnd, i, kColour),
                     Word(pEnd, i1, kColour)};
    const VI a = Byte(c[0], 24);
    for (int q = 1; q < 4; ++q)
        ok = hn::And(ok, hn::Eq(a, Byte(c[q], 24)));
    SLanes out;
    out.colour = hn::Zero(di);
    for (int shift = 0; shift < 32; shift += 8) {
        const VI channel = Blerp(Byte(c[0], shift), Byte(c[1], shift), Byte(c[2], shift), Byte(c[3], shift), wx, wy);
        out.colour = hn::Or(out.colour, hn::ShiftLeftSame(channel, shift));
    }
    out.colour = hn::IfThenZeroElse(hn::Eq(a, hn::Zero(di)), out.colour);
    const VI kSmall = hn::Set(di, 1 << 23);
    const auto blerpWord = [&](int32_t nWord) {
        const VI v[4] = {Word(pStart, i, nWord), Word(pStart, i1, nWord), Word(pEnd, i, nWord), Word(pEnd, i1, nWord)};
        for (const VI& x : v)
            ok = hn::And(ok, hn::And(hn::Gt(x, hn::Set(di, -1)), hn::Lt(x, kSmall)));
        return Blerp(v[0], v[1], v[2], v[3], wx, wy);
    };
    out.height = hn::IfThenZeroElse(hn::Eq(a, hn::Zero(di)), blerpWord(kHeight));
    out.materialA = blerpWord(kMaterialA);
    out.materialB = blerpWord(kMaterialB);
    const float* pProfile = &tool.m_aHeadProfile[0][0];
    const VF p0 = hn::GatherIndex(df, pProfile, hn::Add(i, i));
    const VF p1 = hn::GatherIndex(df, pProfile, hn::Add(i1, i1));
    out.amount = hn::Add(p0, hn::Div(hn::Mul(hn::Sub(p1, p0), hn::ConvertTo(df, wx)), hn::Set(df, 255.0f)));
    return out;
}

// The sums of one head over the covered head cells, then its averages.
struct SAverage {
    VF alpha, colour[3], height, materialA, materialB;

    void Add(const CToolBase::CHeadCell* pHead, VI index, VF w, MI& ok)
    {
        const DF df;
        const DI di;
        const VI c = Word(pHead, index, kColour);
        const VI h = Word(pHead, index, kHeight), ma = Word(pHead, index, kMaterialA), mb = Word(pHead, index, kMaterialB);
        const VI kSmall = hn::Set(di, 1 << 23);
        for (const VI& x : {h, ma, mb})
            ok = hn::And(ok, hn::And(hn::Gt(x, hn::Set(di, -1)), hn::Lt(x, kSmall)));
        const VF aw = hn::Mul(hn::ConvertTo(df, Byte(c, 24)), w);
        alpha = hn::Add(alpha, aw);
        for (int k = 0; k < 3; ++k)
            colour[k] = hn::Add(colour[k], hn::Mul(hn::ConvertTo(df, Byte(c, 16 - 8 * k)), aw));
        height = hn::Add(height, hn::Mul(hn::ConvertTo(df, h), aw));
        materialA = hn::Add(materialA, hn::Mul(hn::ConvertTo(df, ma), w));
        materialB = hn::Add(materialB, hn::Mul(hn::ConvertTo(df, mb), w));
    }

    // The sums become averages: the colour and height by alpha, alpha and
    // the materials by the weights.
    void Average(VF weights)
    {
        const DF df;
        const VF alphaSum = alpha;
        const MF fAlpha = hn::Gt(alphaSum, hn::Zero(df));
        for (VF& c : colour)
            c = hn::IfThenElse(fAlpha, hn::Div(c, alphaSum), c);
        height = hn::IfThenElse(fAlpha, hn::Div(height, alphaSum), height);
        const MF fWeights = hn::Gt(weights, hn::Zero(df));
        alpha = hn::IfThenElse(fWeights, hn::Div(alphaSum, weights), hn::Zero(df));
        materialA = hn::IfThenElse(fWeights, hn::Div(materialA, weights), materialA);
        materialB = hn::IfThenElse(fWeights, hn::Div(materialB, weights), materialB);
    }

    // Alpha, height and materials scaled where the mask is set.
    void Scale(MF m, VF s)
    {
        alpha = hn::IfThenElse(m, hn::Mul(alpha, s), alpha);
        height = hn::IfThenElse(m, hn::Mul(height, s), height);
        materialA = hn::IfThenElse(m, hn::Mul(materialA, s), materialA);
        materialB = hn::IfThenElse(m, hn::Mul(materialB, s), materialB);
    }
};

HWY_INLINE VI RoundByte(VF x, MI& ok)
{
    ok = hn::And(ok, hn::RebindMask(DI(), Roundable(x)));
    return Clamp(RoundLanes(x), 0, 255);
}

// The box-filtered path.
HWY_INLINE SLanes AveragedHeads(const CToolBase& tool, VF along, VF across, VF f, MI& ok)
{
    const DF df;
    const DI di;
    const VF p = hn::Mul(across, hn::Set(df, float(kLast)));
    const VF half = hn::Div(f, hn::Set(df, 2));
    const VF rLow = hn::Max(hn::Zero(df), hn::Sub(p, half));
    const VF rHigh = hn::Min(hn::Set(df, float(CToolBase::kHeadCells)), hn::Add(p, half));
    ok = hn::RebindMask(di, Roundable(rLow));
    const VI first = hn::ConvertTo(di, rLow);
    const VF zero = hn::Zero(df);
    SAverage start{zero, {zero, zero, zero}, zero, zero, zero}, end = start;
    VF amount = zero, weights = zero;
    const float* pProfile = &tool.m_aHeadProfile[0][0];
    for (VI i = first;; i = hn::Add(i, hn::Set(di, 1))) {
        const VF rI = hn::ConvertTo(df, i);
        const MF active = hn::And(hn::RebindMask(df, hn::Lt(i, hn::Set(di, CToolBase::kHeadCells))), hn::Lt(rI, rHigh));
        if (hn::AllFalse(df, active))
            break;
        const VF w = hn::Sub(hn::Min(rHigh, hn::Add(rI, hn::Set(df, 1.0f))), hn::Max(rLow, rI));
        const VF w0 = hn::IfThenElseZero(hn::And(active, hn::Gt(w, zero)), w);
        const VI index = hn::IfThenElseZero(hn::RebindMask(di, active), i);
        start.Add(tool.m_aStartHead, index, w0, ok);
        end.Add(tool.m_aEndHead, index, w0, ok);
        amount = hn::Add(amount, hn::Mul(hn::GatherIndex(df, pProfile, hn::Add(index, index)), w0));
        weights = hn::Add(weights, w0);
    }
    start.Average(weights);
    end.Average(weights);
    // Between the heads where both hold paint, else the one that does faded.
    const MF both = hn::And(hn::Gt(start.alpha, zero), hn::Gt(end.alpha, zero));
    const MF endOnly = hn::AndNot(both, hn::Gt(end.alpha, zero));
    const MF startOnly = hn::Not(hn::Or(both, endOnly));
    const VF s = hn::Sub(hn::Set(df, 1.0f), along);
    const auto toward = [&](VF e, VF b) { return hn::Add(e, hn::Mul(hn::Sub(b, e), s)); };
    SAverage mix = end;
    mix.alpha = hn::IfThenElse(both, toward(end.alpha, start.alpha), mix.alpha);
    for (int k = 0; k < 3; ++k)
        mix.colour[k] = hn::IfThenElse(both, toward(end.colour[k], start.colour[k]),
                                       hn::IfThenElse(startOnly, start.colour[k], mix.colour[k]));
    mix.height = hn::IfThenElse(both, toward(end.height, start.height), mix.height);
    mix.materialA = hn::IfThenElse(both, toward(end.materialA, start.materialA), mix.materialA);
    mix.materialB = hn::IfThenElse(both, toward(end.materialB, start.materialB), mix.materialB);
    mix.Scale(endOnly, along);
    SAverage faded = start;
    faded.Scale(startOnly, s);
    mix.alpha = hn::IfThenElse(startOnly, faded.alpha, mix.alpha);
    mix.height = hn::IfThenElse(startOnly, faded.height, mix.height);
    mix.materialA = hn::IfThenElse(startOnly, faded.materialA, mix.materialA);
    mix.materialB = hn::IfThenElse(startOnly, faded.materialB, mix.materialB);
    SLanes out;
    const VI nAlpha = RoundByte(mix.alpha, ok);
    out.colour = hn::ShiftLeft<24>(nAlpha);
    for (int k = 0; k < 3; ++k)
        out.colour = hn::Or(out.colour, hn::ShiftLeftSame(RoundByte(mix.colour[k], ok), 16 - 8 * k));
    ok = hn::And(ok, hn::RebindMask(di, Roundable(mix.height)));
    out.height = hn::IfThenZeroElse(hn::Eq(nAlpha, hn::Zero(di)), Clamp(RoundLanes(mix.height), 0, 65535));
    out.materialA = RoundByte(mix.materialA, ok);
    out.materialB = RoundByte(mix.materialB, ok);
    out.amount = hn::Div(amount, f);
    return out;
}

void ReadHeadRowVector(const CToolBase& tool, const float* pAlong, const float* pAcross, const float* pWidth,
                       int32_t n, CPaintCell* pOut, float* pAmount)
{
    const DF df;
    const DI di;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    HWY_ALIGN int32_t aColour[hn::MaxLanes(di)], aSecond[hn::MaxLanes(di)];
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const VF along = hn::LoadU(df, pAlong + i), across = hn::LoadU(df, pAcross + i);
        const VF f = hn::Div(hn::Set(df, float(CToolBase::kHeadCells)), hn::LoadU(df, pWidth + i));
        const VF kHuge = hn::Set(df, 1e30f);
        const MF finite = hn::And(hn::And(hn::Lt(hn::Abs(along), kHuge), hn::Lt(hn::Abs(across), kHuge)),
                                  hn::Lt(hn::Abs(f), kHuge));
        MI ok = hn::RebindMask(di, finite);
        const MF blended = hn::Le(f, hn::Set(df, 1.0f));
        SLanes lanes{hn::Zero(di), hn::Zero(di), hn::Zero(di), hn::Zero(di), hn::Zero(df)};
        if (!hn::AllFalse(df, hn::And(finite, blended))) {
            MI okBlend;
            lanes = BlendedHeads(tool, along, across, okBlend);
            ok = hn::And(ok, hn::Or(okBlend, hn::RebindMask(di, hn::Not(blended))));
        }
        if (!hn::AllTrue(df, hn::Or(blended, hn::Not(finite)))) {
            MI okBox;
            const SLanes box = AveragedHeads(tool, along, across, f, okBox);
            ok = hn::And(ok, hn::Or(okBox, hn::RebindMask(di, blended)));
            const MI fBox = hn::RebindMask(di, hn::Not(blended));
            lanes.colour = hn::IfThenElse(fBox, box.colour, lanes.colour);
            lanes.height = hn::IfThenElse(fBox, box.height, lanes.height);
            lanes.materialA = hn::IfThenElse(fBox, box.materialA, lanes.materialA);
            lanes.materialB = hn::IfThenElse(fBox, box.materialB, lanes.materialB);
            lanes.amount = hn::IfThenElse(hn::Not(blended), box.amount, lanes.amount);
        }
        if (!hn::AllTrue(di, ok)) {
            tool.ReadHeadRowScalar(pAlong + i, pAcross + i, pWidth + i, nLanes, pOut + i, pAmount ? pAmount + i : nullptr);
            continue;
        }
        // The height in the low half of the second word, the gloss (no wet
        // bit) and the metal above it.
        const VI second = hn::Or(hn::Or(hn::And(lanes.height, hn::Set(di, 0xFFFF)),
                                        hn::ShiftLeft<16>(hn::And(lanes.materialA, hn::Set(di, 0xFE)))),
                                 hn::ShiftLeft<24>(hn::And(lanes.materialB, hn::Set(di, 0xFF))));
        hn::Store(lanes.colour, di, aColour);
        hn::Store(second, di, aSecond);
        for (int32_t k = 0; k < nLanes; ++k) {
            CPaintCell& cell = pOut[i + k];
            cell.m_nColour = uint32_t(aColour[k]);
            cell.m_nHeight = uint16_t(aSecond[k] & 0xFFFF);
            cell.m_nGlossWet = uint8_t((aSecond[k] >> 16) & 0xFF);
            cell.m_nMetallic = uint8_t(uint32_t(aSecond[k]) >> 24);
        }
        if (pAmount)
            hn::StoreU(lanes.amount, df, pAmount + i);
    }
    if (i == n)
        return;
    // The tail as one more vector: its lanes past the run repeat its last cell.
    HWY_ALIGN float aAlong[hn::MaxLanes(df)], aAcross[hn::MaxLanes(df)], aWidth[hn::MaxLanes(df)],
        aAmount[hn::MaxLanes(df)];
    HWY_ALIGN CPaintCell aCells[hn::MaxLanes(df)];
    for (int32_t k = 0; k < nLanes; ++k) {
        const int32_t j = std::min(i + k, n - 1);
        aAlong[k] = pAlong[j];
        aAcross[k] = pAcross[j];
        aWidth[k] = pWidth[j];
    }
    ReadHeadRowVector(tool, aAlong, aAcross, aWidth, nLanes, aCells, pAmount ? aAmount : nullptr);
    std::copy(aCells, aCells + (n - i), pOut + i);
    if (pAmount)
        std::copy(aAmount, aAmount + (n - i), pAmount + i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(ReadHeadRowVector);
} // namespace pictova_tools

void CToolBase::ReadHeadRow(const float* pAlong, const float* pAcross, const float* pWidth, int32_t n,
                            CPaintCell* pOut, float* pAmount) const
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::ReadHeadRowVector)(*this, pAlong, pAcross, pWidth, n, pOut, pAmount);
}
#endif
