// The vector form of a row of gradient positions, compiled once per
// processor target and chosen at run time. Every lane does the float
// operations of CGradientTextureFill::GradientPosition in their order (the
// build contracts no multiply-adds), so the results equal the cell-by-cell
// form bit for bit; angular positions and the row's tail go through that form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/CGradientPositionRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "tools/CGradientTextureFill.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void GradientPositionRowVector(int32_t nType, const gCRPoint& s, const gCRPoint& delta, int32_t x0, int32_t y,
                               int32_t n, float* pT)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype(d)> di;
    const int32_t nLanes = int32_t(hn::Lanes(d));
    const CGradientTextureFill::SLine line = CGradientTextureFill::SLine::Of(delta);
    const auto vStartX = hn::Set(d, s.x);
    const auto vPy = hn::Set(d, float(y) - s.y);
    const auto vDx = hn::Set(d, delta.x), vDy = hn::Set(d, delta.y);
    const auto vLength2 = hn::Set(d, line.m_rLength2), vLength = hn::Set(d, line.m_rLength);
    const auto vIota = hn::Iota(di, 0);
    int32_t i = 0;
    if (nType != SGradientFillSettings::kAngular) {
        for (; i + nLanes <= n; i += nLanes) {
            const auto vPx = hn::Sub(hn::ConvertTo(d, hn::Add(hn::Set(di, x0 + i), vIota)), vStartX);
            const auto vDot = hn::Add(hn::Mul(vPx, vDx), hn::Mul(vPy, vDy));
            hn::Vec<decltype(d)> vT;
            switch (nType) {
            case SGradientFillSettings::kRadial:
                vT = hn::Div(hn::Sqrt(hn::Add(hn::Mul(vPx, vPx), hn::Mul(vPy, vPy))), vLength);
                break;
            case SGradientFillSettings::kReflected:
                vT = hn::Abs(hn::Div(vDot, vLength2));
                break;
            case SGradientFillSettings::kDiamond:
                vT = hn::Div(hn::Add(hn::Abs(hn::Sub(hn::Mul(vPx, vDy), hn::Mul(vPy, vDx))), hn::Abs(vDot)), vLength2);
                break;
            default:
                vT = hn::Div(vDot, vLength2);
                break;
            }
            hn::StoreU(vT, d, pT + i);
        }
    }
    CGradientTextureFill::GradientPositionRowScalar(nType, s, delta, x0 + i, y, n - i, pT + i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
HWY_EXPORT(GradientPositionRowVector);
} // namespace pictova_tools

void CGradientTextureFill::GradientPositionRow(int32_t nType, const gCRPoint& s, const gCRPoint& delta, int32_t x0,
                                               int32_t y, int32_t n, float* pT)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::GradientPositionRowVector)(nType, s, delta, x0, y, n, pT);
}
#endif
