// The vector form of the picker field rows (see VECTOR.md): the scalar
// conversion's float operations in the same order, a colour per lane, each
// branch a selection.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here once per instruction set, so the code up to
// HWY_AFTER_NAMESPACE is compiled again in a separate HWY_NAMESPACE each time. The path must keep
// naming this very file.
#define HWY_TARGET_INCLUDE "raster/CColourFieldRow.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cstring>

#include "raster/CColourFieldRow.h"
#include "raster/CColourSpace.h"
#include "raster/CColourSpaceLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace ColourFieldRow {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using V = hn::Vec<DF>;
using VI = hn::Vec<DI>;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(float);

HWY_INLINE V K(float r) { return hn::Set(DF(), r); }

HWY_INLINE VI Bytes(V v)
{
    const DI di;
    const V t = hn::Mul(v, K(255.0f));
    // ConvertTo truncates towards zero, so a half with the sign of t is added first: 0.5 gives
    // 127.5, then 128.
    const V rounded = hn::IfThenElse(hn::Gt(t, K(0.0f)), hn::Add(t, K(0.5f)), hn::Sub(t, K(0.5f)));
    // The limits are applied to the integers: 1.2 becomes 306 and is cut to 255, -0.2 becomes -51
    // and is raised to 0.
    return hn::Min(hn::Max(hn::ConvertTo(di, rounded), hn::Zero(di)), hn::Set(di, 255));
}

HWY_INLINE void Pixels(EModel model, const float* c0, const float* c1, const float* c2, uint32_t* pixels)
{
    const DF df;
    const DU du;
    V r = hn::LoadU(df, c0), g = hn::LoadU(df, c1), b = hn::LoadU(df, c2);
    // The channels go in as copies because r, g and b also receive the results.
    if (model == EModel::kHLS)
        ColourSpaceLanes::HWY_NAMESPACE::HLStoRGB(V(r), V(g), V(b), r, g, b);
    const VI rgb = hn::Or(hn::Or(hn::ShiftLeft<16>(Bytes(r)), hn::ShiftLeft<8>(Bytes(g))), Bytes(b));
    const auto old = hn::LoadU(du, pixels);
    // The old alpha is merged back in, so the pixels passed in must hold real values before the
    // call, not just room for the result.
    const auto alpha = hn::And(old, hn::Set(du, 0xFF000000u));
    hn::StoreU(hn::Or(alpha, hn::BitCast(du, rgb)), du, pixels);
}

void Row(EModel model, const float* c0, const float* c1, const float* c2, uint32_t* pixels, int32_t n)
{
    const int32_t nLanes = int32_t(hn::Lanes(DF()));
    int32_t i = 0;
    for (; i + nLanes <= n; i += nLanes)
        Pixels(model, c0 + i, c1 + i, c2 + i, pixels + i);
    if (i >= n)
        return;
    // The rest is too short for a full load, which would run past the rows. With 8 lanes and n =
    // 10, i stops at 8 and count is 2; the other six lanes compute on zeros and are never copied
    // back.
    HWY_ALIGN float part[3][kMaxLanes] = {};
    HWY_ALIGN uint32_t partPixels[kMaxLanes] = {};
    const size_t count = size_t(n - i);
    std::memcpy(part[0], c0 + i, count * sizeof(float));
    std::memcpy(part[1], c1 + i, count * sizeof(float));
    std::memcpy(part[2], c2 + i, count * sizeof(float));
    // The old pixels are copied in too, since Pixels takes the alpha bytes from them.
    std::memcpy(partPixels, pixels + i, count * sizeof(uint32_t));
    Pixels(model, part[0], part[1], part[2], partPixels);
    std::memcpy(pixels + i, partPixels, count * sizeof(uint32_t));
}

}  // namespace HWY_NAMESPACE
}  // namespace ColourFieldRow
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ColourFieldRow {
HWY_EXPORT(Row);

void Row(EModel model, const float* c0, const float* c1, const float* c2, uint32_t* pixels, int32_t n)
{
    HWY_DYNAMIC_DISPATCH(Row)(model, c0, c1, c2, pixels, n);
}

uint32_t Byte(float v)
{
    const float t = v * 255.0f;
    const int32_t rounded = int32_t(t > 0 ? t + 0.5f : t - 0.5f);
    return uint32_t(std::clamp(rounded, 0, 255));
}

void ScalarRow(EModel model, const float* c0, const float* c1, const float* c2, uint32_t* pixels, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        float r = c0[i], g = c1[i], b = c2[i];
        if (model == EModel::kHLS)
            CColourSpace::HLStoRGB(c0[i], c1[i], c2[i], r, g, b);
        // The colour bits are cleared first, and each shift binds tighter than the | around it.
        pixels[i] = (pixels[i] & 0xFF000000u) | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
    }
}

}  // namespace ColourFieldRow
#endif
