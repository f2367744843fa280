// The colour sampler's settings, its property list and its local data.
#include "tools/CSampleTool.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "canvas/CCanvas.h"
#include "tools/CLocalDataReader.h"
#include <algorithm>
#include <iterator>
#include <cmath>

namespace {

// The sampler's property list changed (data: the setting that changed it).
constexpr int kIdPropertyListChanged = int(0xFF00107C);
// A setting's value for the settings pane (a setting record).
constexpr int kIdSetting = int(0xFF001078);
// The tool's size, set or asked for.
constexpr int kIdSize = int(0xFF00002A);
// The flags the oldest blocks hold.
constexpr int kRequiredFlags = 2;

// The size kept within 0 .. 1, NaN as 0.
float UnitSize(float size)
{
    return size > 1.0f ? 1.0f : size > 0.0f ? size : 0.0f;
}

} // namespace

CSampleTool::CSampleTool() : CToolBase(kType)
{
    InitializeTool();
}

CSampleTool::SFlags CSampleTool::Flags()
{
    return {&m_fActiveLayerOnly, &m_fSampleLit, &m_fTakeHue, &m_fTakeLightness, &m_fTakeSaturation, &m_fTakeMetal};
}

int32_t* CSampleTool::FlagOf(int id)
{
    static constexpr int kFlagIds[kFlagCount] = {kPropActiveLayerOnly, kPropSampleLit, kPropTakeHue,
                                                 kPropTakeLightness, kPropTakeSaturation, kPropTakeMetal};
    const auto* at = std::find(std::begin(kFlagIds), std::end(kFlagIds), id);
    return at == std::end(kFlagIds) ? nullptr : Flags()[size_t(at - kFlagIds)];
}

void CSampleTool::ResetTool()
{
    m_rSize = 0;
    m_fActiveLayerOnly = 0;
    m_fSampleLit = m_fTakeHue = m_fTakeLightness = m_fTakeSaturation = m_fTakeMetal = 1;
    CToolBase::ResetTool();
}

void CSampleTool::SetToolSize(float size)
{
    m_rSize = UnitSize(size);
    SetupTool();
}

int CSampleTool::SetLocalToolProperty(int id, float value)
{
    if (int32_t* flag = FlagOf(id)) {
        *flag = value != 0 ? 1 : 0;
        if (id == kPropSampleLit)
            SetUIData(kIdPropertyListChanged, this, kPropSampleLit);
    } else if (id == kPropSampleSize || uint32_t(id) == kPropSize) {
        SetToolSize(std::clamp(value, 0.0f, 1.0f));
    }
    return kErrNone;
}

float CSampleTool::GetLocalToolProperty(int id)
{
    if (const int32_t* flag = FlagOf(id))
        return *flag ? 1.0f : 0.0f;
    return id == kPropSampleSize ? m_rSize : 0.0f;
}

int CSampleTool::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    AddPropertyToList(list, kPropActiveLayerOnly, CToolProperty::kCtlToggle);
    AddPropertyToList(list, kPropSampleLit, CToolProperty::kCtlToggle);
    AddPropertyToList(list, CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator);
    AddPropertyToList(list, kPropSampleSize, CToolProperty::kCtlSlider2);
    AddPropertyToList(list, CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator);
    for (int id : {kPropTakeHue, kPropTakeLightness, kPropTakeSaturation})
        AddPropertyToList(list, id, CToolProperty::kCtlToggle);
    // A lit sample never passes its metal value on.
    if (!m_fSampleLit)
        AddPropertyToList(list, kPropTakeMetal, CToolProperty::kCtlToggle);
    return kErrNone;
}

int CSampleTool::ProcessLocalData(int id, const void*, int64_t, int)
{
    if (id == kIdSize) {
        const CSettingRecord record{uint32_t(kPropSampleSize), m_rSize};
        SetUIData(kIdSetting, &record, sizeof record);
    }
    return kErrNone;
}

int CSampleTool::SaveLocalToolData(gCStream& stream)
{
    for (const int32_t* flag : Flags())
        if (const int rc = stream.WriteInt32(*flag))
            return rc;
    return kErrNone;
}

// The first two flags are required, the other four read while the block
// holds them; each is kept as a flag, 0 or 1.
int CSampleTool::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    if (nLength <= 0)
        return kErrNone;
    int32_t read[kFlagCount] = {};
    int32_t* items[kFlagCount];
    for (int i = 0; i < kFlagCount; ++i)
        items[i] = &read[i];
    CLocalDataReader reader(stream, nLength);
    const int count = int(std::clamp<int64_t>(reader.ItemsLeft(), kRequiredFlags, kFlagCount));
    if (const int rc = reader.ReadItems(items, count))
        return rc;
    const SFlags flags = Flags();
    for (int i = 0; i < count; ++i)
        *flags[size_t(i)] = read[i] != 0 ? 1 : 0;
    return kErrNone;
}

float CSampleTool::ToolPixelSize(const CTabletPoint&)
{
    return float(int32_t(UnitSize(m_rSize) * kMaxPixelSize) | 1);
}

float CSampleTool::CursorRotation(const CTabletPoint&) const
{
    return m_pCanvas ? (1.0f - m_pCanvas->Rotation()) * kTwoPi : 0.0f;
}
