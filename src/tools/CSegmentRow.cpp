// The vector form of a span's positions and widths, compiled once per
// processor target and chosen at run time. Every lane does the float
// operations of CSegmentQuad::SSpan::Position and CSegmentQuad::Width in
// their order (the build contracts no multiply-adds), so the results equal
// the cell-by-cell form bit for bit; the row's tail goes through that form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CSegmentRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "tools/CSegmentQuad.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// CSegmentQuad's two selects into 0..1.
template <class D, class V>
HWY_INLINE V UnitClamp(D d, V r)
{
    const V vLow = hn::IfThenElse(hn::Gt(r, hn::Zero(d)), r, hn::Zero(d));
    return hn::IfThenElse(hn::Lt(vLow, hn::Set(d, 1.0f)), vLow, hn::Set(d, 1.0f));
}

void SpanRowVector(const CSegmentQuad& quad, const CSegmentQuad::SSpan& span, int32_t n, float* pV, float* pU,
                   float* pWidth)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const gCRPoint ptStart = quad.StartAcross();
    const gCRPoint ptEnd = quad.EndAcross();
    const auto vLeft = hn::Set(d, span.m_rLeft);
    const auto vStartX = hn::Set(d, ptStart.x), vStartY = hn::Set(d, ptStart.y);
    const auto vGrowX = hn::Set(d, ptEnd.x - ptStart.x), vGrowY = hn::Set(d, ptEnd.y - ptStart.y);
    const auto vIota = hn::Iota(di, 0);
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes) {
        const auto vX = hn::ConvertTo(d, hn::Add(hn::Set(di, span.m_nFirst + i), vIota));
        const auto vOffset = hn::Sub(vX, vLeft);
        const auto vV = UnitClamp(d, hn::Add(hn::Set(d, span.m_ptLeft.x), hn::Mul(vOffset, hn::Set(d, span.m_ptDelta.x))));
        const auto vU = UnitClamp(d, hn::Add(hn::Set(d, span.m_ptLeft.y), hn::Mul(vOffset, hn::Set(d, span.m_ptDelta.y))));
        const auto vAcrossX = hn::Add(vStartX, hn::Mul(vV, vGrowX));
        const auto vAcrossY = hn::Add(vStartY, hn::Mul(vV, vGrowY));
        hn::StoreU(vV, d, pV + i);
        hn::StoreU(vU, d, pU + i);
        hn::StoreU(hn::Sqrt(hn::Add(hn::Mul(vAcrossX, vAcrossX), hn::Mul(vAcrossY, vAcrossY))), d, pWidth + i);
    }
    quad.SpanRowScalar(span, i, n, pV, pU, pWidth);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(SpanRowVector);
} // namespace pictova_tools

void CSegmentQuad::SpanRow(const SSpan& span, int32_t n, float* pV, float* pU, float* pWidth) const
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::SpanRowVector)(*this, span, n, pV, pU, pWidth);
}
#endif
