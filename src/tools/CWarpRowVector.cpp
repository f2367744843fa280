// The vector forms of a warp dab's row and of a row's source positions,
// compiled once per processor target and chosen at run time. They compute
// every lane as the cell-by-cell forms compute a cell, operation for
// operation (no fused multiply-adds); a dab keeps the displacement of lanes
// outside it or under a closed mask. The tail of a row, and the source
// positions of a layer with a side under two cells, go through the
// cell-by-cell forms.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each further processor target, so this
// must stay the file's own path. That is also why the file has no include guard.
#define HWY_TARGET_INCLUDE "tools/CWarpRowVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "tools/CWarpRow.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_tools {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using VF = hn::Vec<DF>;

// The 16.16 source position of WarpSourceFixed.
hn::Vec<DI> SourceFixed(VF c, VF v, VF d)
{
    // ConvertTo truncates, so adding 0.5 first rounds to nearest. With c = 1, v = 0.25 and d = 4,
    // f is 0.5 and the result is 131072, which is cell 2 in 16.16.
    const DF df;
    const VF f = hn::Min(hn::Max(hn::Add(hn::Div(c, d), v), hn::Zero(df)), hn::Set(df, 1.0f));
    return hn::ConvertTo(DI(), hn::Add(hn::Mul(hn::Mul(f, d), hn::Set(df, 65536.0f)), hn::Set(df, 0.5f)));
}

void WarpRowVector(const SWarpDab& dab, int32_t y, int32_t x0, int32_t n, float* vx, float* vy,
                   const uint8_t* open, int32_t* sx, int32_t* sy, uint8_t* changed)
{
    const DF df;
    const DI di;
    // A byte vector with as many lanes as the int32 vector, so one mask byte meets one cell.
    const hn::Rebind<uint8_t, DI> d8;
    const int32_t nLanes = int32_t(hn::Lanes(df));
    const VF one = hn::Set(df, 1.0f);
    const VF cx = hn::Set(df, dab.cx), r2 = hn::Set(df, dab.r2), strength = hn::Set(df, dab.strength);
    const VF bias = hn::Set(df, dab.bias), px = hn::Set(df, dab.px), py = hn::Set(df, dab.py);
    const VF expand = hn::Set(df, dab.expand), twist = hn::Set(df, dab.twist);
    const VF wd = hn::Set(df, dab.wd), hd = hn::Set(df, dab.hd);
    const VF half = hn::Set(df, 0.5f), c24 = hn::Set(df, 1.0f / 24.0f);
    const VF c6 = hn::Set(df, 1.0f / 6.0f), c120 = hn::Set(df, 1.0f / 120.0f), tenth = hn::Set(df, 0.1f);
    const VF fy = hn::Set(df, float(y));
    const VF ry = hn::Set(df, float(y) - dab.cy);
    const VF ry2 = hn::Mul(ry, ry);
    const auto sy0 = hn::Zero(di);
    int32_t i = 0;
    // Only whole vectors run here, so no load or store passes the row's end. With 8 lanes and n =
    // 19, i stops at 16 and three cells remain for the scalar form.
    for (; i + nLanes <= n; i += nLanes) {
        // The index is summed as an integer and then converted, as the scalar form does with
        // float(x0 + i); adding floats could round differently.
        const VF x = hn::ConvertTo(df, hn::Add(hn::Iota(di, 0), hn::Set(di, x0 + i)));
        const VF rx = hn::Sub(x, cx);
        const VF d2 = hn::Add(hn::Mul(rx, rx), ry2);
        // The comparison is strict: a cell exactly on the radius is outside, and a zero radius
        // touches nothing.
        auto inside = hn::Lt(d2, r2);
        if (open) {
            const auto o = hn::PromoteTo(di, hn::LoadU(d8, open + i));
            inside = hn::And(inside, hn::RebindMask(df, hn::Ne(o, sy0)));
        }
        // Stored before the early exit below, so that a group wholly outside the dab still gets
        // its zeros.
        hn::StoreU(hn::DemoteTo(d8, hn::IfThenElseZero(hn::RebindMask(di, inside), hn::Set(di, 1))), d8,
                   changed + i);
        if (hn::AllFalse(df, inside))
            continue;
        VF a = hn::Sub(one, hn::Div(d2, r2));
        // The falloff is 1 at the centre and 0 at the rim, then bent by the bias and scaled by the
        // strength. With a = 0.5 and bias 2 it gives 0.5 / (0.5 x 2 + 1) = 0.25; bias 0 leaves it
        // straight.
        a = hn::Mul(hn::Div(a, hn::Add(hn::Mul(hn::Sub(one, a), bias), one)), strength);
        const VF oldX = hn::LoadU(df, vx + i), oldY = hn::LoadU(df, vy + i);
        VF newX, newY;
        if (dab.fRestore) {
            // Restoring shrinks the displacement toward zero by a tenth at most when a is 1, so it
            // takes repeated dabs to fade a warp.
            const VF keep = hn::Sub(one, hn::Mul(tenth, a));
            newX = hn::Mul(oldX, keep);
            newY = hn::Mul(oldY, keep);
        } else {
            const VF e = hn::Mul(expand, a);
            // The source position relative to the dab's centre, in cells: the old displacement is
            // scaled up by wd and hd first. The push is subtracted because this is where paint
            // comes from: at the centre of an unwarped layer, a = 1 and px = 3 give nx = -3, so
            // paint appears to move right.
            const VF nx = hn::Add(hn::Add(rx, hn::Mul(oldX, wd)), hn::Mul(a, hn::Sub(hn::Mul(e, rx), px)));
            const VF ny = hn::Add(hn::Add(ry, hn::Mul(oldY, hd)), hn::Mul(a, hn::Sub(hn::Mul(e, ry), py)));
            const VF theta = hn::Mul(a, twist);
            const VF t2 = hn::Mul(theta, theta);
            // The same series as TurnOf, grouped the same way; regrouping the terms could change
            // the last bits and show a seam where the scalar tail begins.
            const VF c = hn::Sub(one, hn::Mul(t2, hn::Sub(half, hn::Mul(t2, c24))));
            const VF s = hn::Mul(theta, hn::Sub(one, hn::Mul(t2, hn::Sub(c6, hn::Mul(t2, c120)))));
            // After the turn, taking off the cell's own offset and dividing by the side turns the
            // position back into a displacement in layer fractions.
            newX = hn::Div(hn::Sub(hn::Sub(hn::Mul(nx, c), hn::Mul(ny, s)), rx), wd);
            newY = hn::Div(hn::Sub(hn::Add(hn::Mul(nx, s), hn::Mul(ny, c)), ry), hd);
        }
        // Lanes outside the dab were computed along with the rest, so their old values are put
        // back. Their sx and sy are still written below, while the scalar form leaves them alone;
        // read source positions only where changed is 1.
        newX = hn::IfThenElse(inside, newX, oldX);
        newY = hn::IfThenElse(inside, newY, oldY);
        hn::StoreU(newX, df, vx + i);
        hn::StoreU(newY, df, vy + i);
        hn::StoreU(SourceFixed(x, newX, wd), di, sx + i);
        hn::StoreU(SourceFixed(fy, newY, hd), di, sy + i);
    }
    // Every pointer and x0 advance together so the tail keeps its true columns. A null open must
    // stay null, since that means all cells are open.
    WarpRowScalar(dab, y, x0 + i, n - i, vx + i, vy + i, open ? open + i : nullptr, sx + i, sy + i, changed + i);
}

void WarpSourceRowVector(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx,
                         const float* vy, int32_t* sx, int32_t* sy)
{
    int32_t i = 0;
    // One short side sends the whole row to the scalar form, which decides per axis; here a side
    // of one cell would divide by zero.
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
} // namespace pictova_tools
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_tools {
// Builds the table of per-target versions from which HWY_DYNAMIC_DISPATCH picks at run time. It
// sits under HWY_ONCE because the file is compiled repeatedly but the table and the public
// functions may be defined only once.
HWY_EXPORT(WarpRowVector);
HWY_EXPORT(WarpSourceRowVector);
} // namespace pictova_tools

void WarpRow(const SWarpDab& dab, int32_t y, int32_t x0, int32_t n, float* vx, float* vy, const uint8_t* open,
             int32_t* sx, int32_t* sy, uint8_t* changed)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::WarpRowVector)(dab, y, x0, n, vx, vy, open, sx, sy, changed);
}

void WarpSourceRow(const SWarpSource& layer, int32_t y, int32_t x0, int32_t n, const float* vx, const float* vy,
                   int32_t* sx, int32_t* sy)
{
    if (n > 0)
        HWY_DYNAMIC_DISPATCH(pictova_tools::WarpSourceRowVector)(layer, y, x0, n, vx, vy, sx, sy);
}
#endif
