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

bool DecodeUnitsVector(const char16_t* units, size_t count, uint8_t* out)
{
    const hn::ScalableTag<uint16_t> d16;
    const hn::Rebind<uint8_t, decltype(d16)> d8;
    const size_t lanes = hn::Lanes(d16);
    const auto base = hn::Set(d16, uint16_t(ScriptBinaryLines::kByteBase));
    auto seen = hn::Zero(d16);
    const auto* in = reinterpret_cast<const uint16_t*>(units);
    size_t i = 0;
    for (; i + lanes <= count; i += lanes) {
        const auto value = hn::Sub(hn::LoadU(d16, in + i), base);
        seen = hn::Or(seen, value);
        // The low byte of every unit, as the reference keeps it; the line's answer comes from seen.
        hn::StoreU(hn::TruncateTo(d8, value), d8, out + i);
    }
    const bool valid = hn::AllTrue(d16, hn::Lt(seen, hn::Set(d16, uint16_t(0x100))));
    return ScriptBinaryLines::DecodeUnitsReference(units + i, count - i, out + i) && valid;
}

} // namespace HWY_NAMESPACE
} // namespace pictova_script
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace pictova_script {
HWY_EXPORT(DecodeUnitsVector);
} // namespace pictova_script

namespace ScriptBinaryLines {

bool DecodeUnits(const char16_t* units, size_t count, uint8_t* out)
{
    return HWY_DYNAMIC_DISPATCH(pictova_script::DecodeUnitsVector)(units, count, out);
}

} // namespace ScriptBinaryLines
#endif
