/*
 * Turns the latest stored pen sample into a stroke's point. GetPoint merges the two shared static
 * weights into one and scales the pen's pressure by it. Without a reading, the weight itself
 * becomes the pressure.
 */
#include "framework/CTabletServices.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include <algorithm>

int32_t CTabletPoint::m_fInverted = 0;
float CTabletServices::m_rGlobalWeight = 0.5f;
float CTabletServices::m_rLocalWeight = 0.5f;

namespace {

// The nearest weight strictly inside (0, 1); anything else (NaN too) would
// make the curve infinite or undefined.
float InsideUnit(float weight) {
    constexpr float kLow = 0.001f, kHigh = 0.999f;
    if (!(weight > kLow))
        return kLow;
    return std::min(weight, kHigh);
}

} // namespace

CTabletServices::CTabletServices() {
    m_Sample.pressure = CTabletPoint::kNoPressure;
}

float CTabletServices::EffectiveWeight(float global, float local) {
    float g = InsideUnit(global);
    float l = InsideUnit(local);
    // A weight of 0.5 is neutral: global 0.25 with local 0.5 gives 0.5 / (0.5 * 2 + 1) = 0.25.
    return l / ((1.0f - l) * (1.0f / g - 2.0f) + 1.0f);
}

int CTabletServices::GetPoint(CTabletPoint& point) const {
    float a = EffectiveWeight(m_rGlobalWeight, m_rLocalWeight);
    float p = m_Sample.pressure;
    point = m_Sample;
    point.spare = 0;
    if (m_fSampleFromPen && p > CTabletPoint::kNoPressure) {
        // Both branches meet at a = 0.5, where p passes unchanged; a = 0.25 gives 0.625 * p.
        float c = a < 0.5f ? (a * 1.5f + 0.25f) * p : std::min(1.0f, 2.0f * a * p);
        point.pressure = c > 0 ? c : 0;
        return 0;
    }
    CTabletPoint::m_fInverted = 0;
    point.pressure = a;
    return 1;
}

int CTabletServices::ButtonDown() const {
    return CAppBase::m_pApp ? CAppBase::m_pApp->LButtonDown() : 0;
}

void CTabletServices::FlushQueue() {
    // Lies below the no-reading threshold, so GetPoint returns 1 until a new reading is stored.
    m_Sample.pressure = 2 * CTabletPoint::kNoPressure;
    platform::PlatformBackend::Get().FlushMouseEvents();
}

int CTabletServices::IsWacomTablet() const {
    return platform::PlatformBackend::Get().TabletPresent() ? 1 : 0;
}

uint64_t CTabletServices::StylusIdentity(uint64_t uniqueId, uint16_t deviceId) {
    uint64_t swapped = uniqueId >> 32 | uniqueId << 32;
    // Bits 16-31 are cleared first, or the device number would mix with the unique id's top 16
    // bits.
    return (swapped & ~uint64_t(0xFFFF0000)) | uint64_t(deviceId) << 16;
}
