// The tool base: which settings the stylus inputs drive and by how much, the
// finger wheel that sets them directly, and the cursor's orientation.
#include "tools/CToolBase.h"
#include "canvas/CCanvas.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdToolSettingsChanged = int(0xFF00105C);
constexpr float kWheelSnap = 0.01f;

bool KnownKind(uint32_t kind) { return kind < uint32_t(CToolBase::kInputKinds); }

// The first pair of the list that names the setting, or null.
template <class A> auto* FindEffect(A& list, uint32_t id)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i].nSetting == id)
            return &list[i];
    }
    return static_cast<decltype(&list[0])>(nullptr);
}

// What the finger wheel at w sets a setting to for an amount a: near the
// ends the value snaps to them.
float WheelValue(float a, float w)
{
    const float v = std::clamp(a > 0 ? a * w : 1.0f - a * w, 0.0f, 1.0f);
    return v < kWheelSnap ? 0.0f : v > 1.0f - kWheelSnap ? 1.0f : v;
}

} // namespace

void CToolBase::SetupInputEffects()
{
    for (int kind = 0; kind < kInputKinds; ++kind) {
        unsigned count = 0;
        const CStylusInputEffect* table = DefaultInputEffects(Type(), EInputType(kind), count);
        SetSettingAffectedByInput(EInputType(kind), table, count);
    }
}

int CToolBase::SetSettingAffectedByInput(EInputType kind, const CStylusInputEffect* table, unsigned count)
{
    if (!KnownKind(kind) || (count && !table) || count > unsigned(INT32_MAX))
        return kErrBadParam;
    gCArray<CStylusInputEffect>& list = m_aInputEffects[kind];
    if (const int err = list.SetSize(int(count)); err != kErrNone)
        return err;
    std::copy(table, table + count, list.GetData());
    return kErrNone;
}

float CToolBase::InputEffect(EInputType kind, unsigned id) const
{
    if (!KnownKind(kind))
        return kNotDriven;
    const CStylusInputEffect* pEffect = FindEffect(m_aInputEffects[kind], id);
    return pEffect ? pEffect->rAmount : kNotDriven;
}

void CToolBase::SetInputEffect(EInputType kind, unsigned id, float amount)
{
    if (!KnownKind(kind))
        return;
    CStylusInputEffect* pEffect = FindEffect(m_aInputEffects[kind], id);
    if (!pEffect || pEffect->rAmount == amount)
        return;
    pEffect->rAmount = amount;
    if (m_pRecorder && m_pRecorder->Recording() && m_nSymmetryCopy == 0)
        m_pRecorder->ScriptToolSettingEffect(kind, Type(), id, amount);
}

// The input-effect message: only for this tool's type; a read of a setting
// the input does not drive answers kNotDriven.
int CToolBase::InputEffectMessage(const void* data, int64_t size, int set)
{
    if (!data || size < int64_t(sizeof(CInputEffectRecord)))
        return kErrBadParam;
    auto* pRecord = static_cast<CInputEffectRecord*>(const_cast<void*>(data));
    if (pRecord->nToolType != Type())
        return kErrNone;
    if (set)
        SetInputEffect(EInputType(pRecord->nKind), pRecord->nSetting, pRecord->rAmount);
    else
        pRecord->rAmount = InputEffect(EInputType(pRecord->nKind), pRecord->nSetting);
    return kErrNone;
}

void CToolBase::StylusFingerWheelChanged(float wheel)
{
    const gCArray<CStylusInputEffect>& list = m_aInputEffects[kInputWheel];
    for (int i = 0; i < list.GetSize(); ++i) {
        const CStylusInputEffect effect = list[i];
        if (effect.rAmount <= kNotDriven || effect.rAmount == 0)
            continue;
        CSettingRecord record{effect.nSetting, WheelValue(effect.rAmount, wheel)};
        if (m_nSymmetryCopy != 0) {
            SetToolProperty(int(record.nId), record.rValue);
            continue;
        }
        SetBackboneData(kIdSetting, &record, sizeof record);
        m_fWheelChanged = 1;
    }
    if (m_nSymmetryCopy == 0 && m_fWheelChanged && !m_fBusy) {
        SetBackboneData(kIdToolSettingsChanged, nullptr, 0);
        m_fWheelChanged = 0;
    }
}

float CToolBase::CursorRotation(const CTabletPoint&) const
{
    float a = std::atan2(-m_ptEndPerp.x, m_ptEndPerp.y) / kTwoPi + 0.75f;
    if (a > 1.0f)
        a -= 1.0f;
    const float view = m_pCanvas ? m_pCanvas->Rotation() : 0.0f;
    float r = std::fmod((1.5f - a - view) * kTwoPi, kTwoPi);
    return r < 0 ? r + kTwoPi : r;
}

// A setting driven by amount a follows the wheel (a < 0 inverts it); the
// ends within kWheelSnap of 0 or 1 snap to them.
void CToolBase::ApplyWheelEffects(float wheel, float& last)
{
    constexpr float kWheelSnap = 0.01f;
    if (wheel == last)
        return;
    const gCArray<CStylusInputEffect>& list = m_aInputEffects[kInputWheel];
    for (int i = 0; i < list.GetSize(); ++i) {
        const float a = list[i].rAmount;
        if (a == 0 || a <= kNotDriven)
            continue;
        const float v = std::clamp(a > 0 ? wheel * a : 1 - wheel * a, 0.0f, 1.0f);
        SetToolProperty(int(list[i].nSetting), v < kWheelSnap ? 0.0f : v > 1 - kWheelSnap ? 1.0f : v);
    }
    last = wheel;
}
