// The vector form of the fluid's flow row: a lane per node of the interior,
// the components split by interleaved loads, every operation in the plain
// form's order and without fused multiply-adds, so that both give the same
// bits. See src/raster/VECTOR.md for how this file is built once per
// instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "filters/FluidFlowRowVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "filters/FluidFlowRow.h"

HWY_BEFORE_NAMESPACE();
namespace FluidFlowRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D = hn::ScalableTag<float>;
using V = hn::Vec<D>;

struct SNode {
    V x, y;
};

HWY_INLINE SNode Load(const gCRPoint* p)
{
    SNode n;
    hn::LoadInterleaved2(D(), reinterpret_cast<const float*>(p), n.x, n.y);
    return n;
}

HWY_INLINE V Square(V v) { return hn::Mul(v, v); }

// Interior nodes from 1 on, as many whole vectors as fit before the last
// node: the count of nodes done, counting node 0.
int32_t FlowVectors(const SRows& rows)
{
    const D d;
    const int32_t lanes = int32_t(hn::Lanes(d));
    const V four = hn::Set(d, 4.0f), half = hn::Set(d, 0.5f), rate = hn::Set(d, 0.2f);
    const V damping = hn::Set(d, rows.rDamping);
    int32_t i = 1;
    for (; i + lanes <= rows.nWidth - 1; i += lanes) {
        const SNode c = Load(rows.pCentre + i), l = Load(rows.pCentre + i - 1), r = Load(rows.pCentre + i + 1);
        const SNode u = Load(rows.pUp + i), dn = Load(rows.pDown + i), dr = Load(rows.pDown + i + 1);
        const V lx = hn::Sub(hn::Add(hn::Add(hn::Add(u.x, dn.x), r.x), l.x), hn::Mul(four, c.x));
        const V ly = hn::Sub(hn::Add(hn::Add(hn::Add(u.y, dn.y), r.y), l.y), hn::Mul(four, c.y));
        const V ax = hn::Mul(hn::Sub(Square(hn::Add(l.x, c.x)), Square(hn::Add(r.x, c.x))), half);
        const V ay = hn::Mul(hn::Sub(Square(hn::Add(u.y, c.y)), Square(hn::Add(c.y, dn.y))), half);
        const V cross = hn::Mul(hn::Sub(hn::Mul(hn::Add(r.y, c.y), hn::Add(u.x, c.x)),
                                        hn::Mul(hn::Add(dn.y, dr.y), hn::Add(dn.x, c.x))),
                                half);
        const V ox = hn::Mul(hn::Add(hn::Mul(hn::Add(hn::Add(lx, ax), cross), rate), c.x), damping);
        const V oy = hn::Mul(hn::Add(hn::Mul(hn::Add(hn::Add(ly, ay), cross), rate), c.y), damping);
        hn::StoreInterleaved2(ox, oy, d, reinterpret_cast<float*>(rows.pOut + i));
    }
    return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace FluidFlowRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace FluidFlowRow {

HWY_EXPORT(FlowVectors);

void FlowRow(const SRows& rows)
{
    if (rows.nWidth < 3) {
        FlowRowScalar(rows, 0, rows.nWidth);
        return;
    }
    FlowRowScalar(rows, 0, 1);
    const int32_t done = HWY_DYNAMIC_DISPATCH(FlowVectors)(rows);
    FlowRowScalar(rows, done, rows.nWidth);
}

}  // namespace FluidFlowRow
#endif
