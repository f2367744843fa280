// The vector form of a warp's source positions, compiled once per processor
// target and chosen at run time; the tail of a row and layers with a side
// under two cells go through the cell-by-cell form.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/WarpSourceRowVector.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/WarpSourceRow.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_filters {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;

// WarpSourceFixed, lane by lane.
hn::Vec<DI> SourceFixed(VF c, VF v, VF d)
{
    const DF df;
    const VF f = hn::Min(hn::Max(hn::Add(hn::Div(c, d), v), hn::Zero(df)), hn::Set(df, 1.0f));
    return hn::ConvertTo(DI(), hn::Add(hn::Mul(hn::Mul(f, d), hn::Set(df, 65536.0f)), hn::Set(df, 0.5f)));
}

void WarpSourceRowVector(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx,
                         const float* vy, int32_t* sx, int32_t* sy)
{
    int32_t i = 0;
    if (layer.width >= 2 && layer.height >= 2) {
        const DF df;
        const DI di;
        const int32_t lanes = int32_t(hn::Lanes(df));
        const VF wd = hn::Set(df, float(layer.width - 1)), hd = hn::Set(df, float(layer.height - 1));
        const VF fy = hn::Set(df, float(y));
        for (; i + lanes <= n; i += lanes) {
            const VF x = hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, x0 + i)));
            hn::StoreU(SourceFixed(x, hn::LoadU(df, vx + i), wd), di, sx + i);
            hn::StoreU(SourceFixed(fy, hn::LoadU(df, vy + i), hd), di, sy + i);
        }
    }
    WarpSourceRowScalar(layer, y, x0 + i, n - i, vx + i, vy + i, sx + i, sy + i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_filters
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_filters {
HWY_EXPORT(WarpSourceRowVector);
} // namespace pictova_filters

void WarpSourceRow(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx, const float* vy,
                   int32_t* sx, int32_t* sy)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_filters::WarpSourceRowVector)(layer, y, x0, n, vx, vy, sx, sy);
}
#endif
