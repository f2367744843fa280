// The vector form of a paper grain row, compiled once per processor target
// and chosen at run time. Each lane gathers the two pixel pairs it needs as
// one 32-bit word per paper row and lerps them as CPaperGrain::Sample does;
// a vector whose pairs would reach past a row's last pixel (the wrap to the
// first column) and the row's tail go through the sample-by-sample form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CPaperGrainRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "raster/CPixelLanes-inl.h"
#include "tools/CPaperGrain.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
namespace pl = PixelLanes::HWY_NAMESPACE;

using D = hn::ScalableTag<uint32_t>;
using DI = hn::RebindToSigned<D>;

void GrainRowVector(const CPaperGrain& grain, int32_t fx, int32_t fy, int32_t n, uint32_t* pOut)
{
    const D d;
    const DI di;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const int32_t nStep = grain.Step();
    const int32_t nWrap = grain.WrapX();
    const int32_t nLastFast = grain.View().m_nWidth - 4; // a word at x0 stays in the row
    const int32_t y0 = fy >> 16;
    const int32_t y1 = y0 + 1 == grain.View().m_nHeight ? 0 : y0 + 1;
    const int32_t* pTop = reinterpret_cast<const int32_t*>(grain.PixelRow(y0));
    const int32_t* pBottom = reinterpret_cast<const int32_t*>(grain.PixelRow(y1));
    const auto wy = hn::Set(d, (uint32_t(fy) >> 8) & 0xFF);
    const auto vSteps = hn::Mul(hn::Iota(di, 0), hn::Set(di, nStep));
    const auto vWrap = hn::Set(di, nWrap);
    const auto vLastFast = hn::Set(di, nLastFast);
    int32_t i = 0;
    // Lanes of one vector lie less than a wrap past its first, and twice a wrap
    // stays within 32 bits.
    const bool fVectors = nLastFast >= 0 && nStep >= 0 && int64_t(nStep) * nLanes < nWrap && nWrap <= (1 << 30);
    for (; fVectors && i + nLanes <= n; i += nLanes) {
        auto vx = hn::Add(hn::Set(di, fx), vSteps);
        vx = hn::IfThenElse(hn::Lt(vx, vWrap), vx, hn::Sub(vx, vWrap));
        const auto vColumn = hn::ShiftRight<16>(vx);
        if (!hn::AllFalse(di, hn::Gt(vColumn, vLastFast))) {
            grain.RowScalar(fx, fy, nLanes, pOut + i);
        } else {
            const auto nTop = hn::BitCast(d, hn::GatherOffset(di, pTop, vColumn));
            const auto nBottom = hn::BitCast(d, hn::GatherOffset(di, pBottom, vColumn));
            const auto kByte = hn::Set(d, 0xFFu);
            // The left pixels of both rows in one lane's two halves, the right ones likewise.
            const auto nLeft = hn::Or(hn::And(nTop, kByte), hn::ShiftLeft<16>(hn::And(nBottom, kByte)));
            const auto nRight = hn::Or(hn::And(hn::ShiftRight<8>(nTop), kByte),
                                       hn::ShiftLeft<16>(hn::And(hn::ShiftRight<8>(nBottom), kByte)));
            const auto wx = hn::And(hn::ShiftRight<8>(hn::BitCast(d, vx)), kByte);
            const auto nRows = pl::LerpPair(nLeft, nRight, wx);
            const auto nGrain = pl::LerpPair(hn::And(nRows, kByte), hn::ShiftRight<16>(nRows), wy);
            hn::StoreU(hn::And(nGrain, kByte), d, pOut + i);
        }
        fx = int32_t((int64_t(fx) + int64_t(nStep) * nLanes) % nWrap);
    }
    grain.RowScalar(fx, fy, n - i, pOut + i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(GrainRowVector);
} // namespace pictova_tools

void CPaperGrain::Row(int32_t fx, int32_t fy, int32_t n, uint32_t* pOut) const
{
    if (n <= 0)
        return;
    if (!HasPixels()) {
        RowScalar(fx, fy, n, pOut);
        return;
    }
    if (m_nStep == 0x10000 && ((fx | fy) & 0xFFFF) == 0) {
        // Whole paper pixels, one a cell: a lerp by no fraction keeps its
        // first value, so each sample is the pixel itself.
        const uint8_t* pRow = PixelRow(fy >> 16);
        const int32_t nWidth = m_View.m_nWidth;
        for (int32_t i = 0, x = fx >> 16; i < n;) {
            const int32_t nRun = std::min(n - i, nWidth - x);
            std::copy(pRow + x, pRow + x + nRun, pOut + i);
            i += nRun;
            x = 0;
        }
        return;
    }
    HWY_DYNAMIC_DISPATCH(pictova_tools::GrainRowVector)(*this, fx, fy, n, pOut);
}
#endif
