// The units of a binary line turned into bytes a vector at a time, compiled
// once per processor target and chosen at run time; the tail goes through
// the unit-by-unit reference.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "script/ScriptBinaryLinesRow.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "script/ScriptBinaryLines.h"

HWY_BEFORE_NAMESPACE();
namespace pictova_script {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

size_t DecodeRunVector(const char16_t* units, size_t count, uint8_t* out)
{
    const hn::ScalableTag<uint16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const size_t lanes = hn::Lanes(d16);
    const auto base = hn::Set(d16, uint16_t(ScriptBinaryLines::kByteBase));
    const auto last = hn::Set(d16, uint16_t(0xFF));
    const auto* in = reinterpret_cast<const uint16_t*>(units);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto value = hn::Sub(hn::LoadU(d16, in + i), base);
        // The low byte of every unit, as the reference keeps it, then the run ends at the first other unit.
        hn::StoreU(hn::TruncateTo(d8, value), d8, out + i);
        const auto other = hn::Gt(value, last);
        if (!hn::AllFalse(d16, other))
            return i + size_t(hn::FindFirstTrue(d16, other));
    }
    return i + ScriptBinaryLines::DecodeRunReference(units + i, count - i, out + i);
}

} // namespace HWY_NAMESPACE
} // namespace pictova_script
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_script {
HWY_EXPORT(DecodeRunVector);
} // namespace pictova_script

namespace ScriptBinaryLines {

size_t DecodeRun(const char16_t* units, size_t count, uint8_t* out)
{
    return HWY_DYNAMIC_DISPATCH(pictova_script::DecodeRunVector)(units, count, out);
}

} // namespace ScriptBinaryLines
#endif
