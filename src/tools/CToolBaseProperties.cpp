// The tool base: settings by id, property lists and the data messages that
// panes, presets, scripts and commands send to the current tool.
#include "tools/CToolBase.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cstring>

namespace {

// These ids lie above the range of int, so each is converted to the negative int with the same 32
// bits, which lets ProcessData use them as case labels for its int id.
constexpr int kIdAutoCleanChanged = int(0xFF000012);
constexpr int kIdColourChanged = int(0xFF000013);
constexpr int kIdColourRecordChanged = int(0xFF001190);
constexpr int kIdSizeLow = int(0xFF000015);
constexpr int kIdSizeHigh = int(0xFF000016);
constexpr int kIdSize = int(0xFF00002A);
constexpr int kIdPropertyList = int(0xFF001077);
constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdSettingPlain = int(0xFF00107A);
constexpr int kIdSettingAlias = int(3000000074u);
constexpr int kIdReset = int(0xFF00107B);
constexpr int kIdInputEffect = int(0xFF0011AF);
constexpr int kIdPresetChanged = int(0xFF001128);
constexpr int kIdScriptState = int(0xFF001183);

constexpr float kSizeMin = 0.01f;
constexpr float kSizeMax = 10.0f;
constexpr float kScaleMin = 0.01f;
constexpr float kScaleMax = 20.0f;
constexpr float kPlaybackMin = 0.001f;
constexpr float kPlaybackMax = 1000.0f;

// The message's data as T, or null when it is missing or too short.
template <class T> T* Record(const void* data, int64_t size)
{
    // The const is cast away because one buffer serves both directions: a handler may write its
    // answer back into the caller's record.
    return data && size >= int64_t(sizeof(T)) ? static_cast<T*>(const_cast<void*>(data)) : nullptr;
}

} // namespace

void CToolBase::SetToolSize(float size)
{
    m_rSize = std::clamp(size, kSizeMin, kSizeMax);
    SetupTool();
}

// Size and scale are clamped separately, so the product may pass kSizeMax: 10 at scale 20 stores
// 200. Unlike SetToolSize, this does not run SetupTool.
void CToolBase::SetToolSizeScripted(float size, float scale)
{
    m_rSize = std::clamp(size, kSizeMin, kSizeMax) * std::clamp(scale, kScaleMin, kScaleMax);
}

void CToolBase::SetAutoClean(int on)
{
    // Turning the setting on also raises m_fCleanHead; turning it off leaves that flag as it was.
    m_fAutoClean = on;
    if (on)
        m_fCleanHead = 1;
    if (!SilentCopy())
        SetUIData(kIdAutoCleanChanged, &m_fAutoClean, sizeof m_fAutoClean);
}

int CToolBase::SetToolProperty(int id, float value)
{
    switch (uint32_t(id)) {
    case kPropSize: SetToolSize(value); break;
    case kPropSmoothing: SetSmoothStroke(value); break;
    case kPropWeight: SetToolWeight(value); break;
    default: break;
    }
    // The three shared settings are passed on here as well, and the caller sees only this call's
    // result.
    return SetLocalToolProperty(id, value);
}

float CToolBase::GetToolProperty(int id)
{
    switch (uint32_t(id)) {
    case kPropSize: return m_rSize;
    case kPropSmoothing: return SmoothStroke();
    case kPropWeight: return ToolWeight();
    default: return GetLocalToolProperty(id);
    }
}

CToolProperty* CToolBase::AddPropertyToList(gCArray<CToolProperty*>* list, int id, int type, int p1, int p2, int p3)
{
    // The unsigned comparison rejects negative types along with those past kCtlLast.
    if (!list || uint32_t(type) > uint32_t(CToolProperty::kCtlLast))
        return nullptr;
    auto* prop = new CToolProperty(id, type);
    // A parameter of -1 keeps what the constructor set, so -1 itself cannot be stored through this
    // method.
    if (p1 != -1)
        prop->m_nParam1 = p1;
    if (p2 != -1)
        prop->m_nParam2 = p2;
    if (p3 != -1)
        prop->m_nParam3 = p3;
    // The property belongs to this method until Add succeeds; after a failure nothing else holds
    // it, so it is deleted here.
    if (list->Add(prop) != kErrNone) {
        delete prop;
        return nullptr;
    }
    return prop;
}

int CToolBase::HasToolProp(uint32_t id) const
{
    gCArray<CToolProperty*> list;
    int found = 0;
    if (GetPropertyList(&list) == kErrNone) {
        for (int i = 0; i < list.GetSize() && !found; ++i)
            found = uint32_t(list[i]->m_nId) == id;
    }
    // The list is freed even when GetPropertyList fails, so entries added before the failure do
    // not leak.
    CToolProperty::FreeList(list);
    return found;
}

// A setting written from a pane, a preset or the finger wheel: any setting
// but the size makes the tool differ from its preset; a size played back
// from a script is scaled as the playback is.
int CToolBase::WriteSetting(const CSettingRecord& record)
{
    if (record.nId != kPropSize && !SilentCopy())
        SetUIData(kIdPresetChanged, this, 0);
    if (record.nId == kPropSize && m_pRecorder && m_pRecorder->Playing()) {
        // The lower clamp keeps the division below from dividing by zero. With scale 2, a recorded
        // size of 3 becomes 1.5 and is multiplied back to 3, while 30 becomes 15, is clamped to 10
        // and ends as 20.
        const float scale = std::clamp(m_pRecorder->PlaybackSizeScale(), kPlaybackMin, kPlaybackMax);
        SetToolSizeScripted(record.rValue / scale, scale);
        return kErrNone;
    }
    return SetToolProperty(int(record.nId), record.rValue);
}

// Cases that break go on to ProcessLocalData with the same arguments, while those that return end
// the message here.
int CToolBase::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kIdColourChanged:
    case kIdColourRecordChanged: m_fCleanHead = 1; break;
    case kIdSizeLow:
    case kIdSizeHigh: {
        float* pValue = Record<float>(data, size);
        if (!pValue)
            return kErrBadParam;
        *pValue = id == kIdSizeLow ? SizeLowLimit() : SizeHighLimit();
        break;
    }
    case kIdSize: {
        float* pValue = Record<float>(data, size);
        if (!pValue)
            return kErrBadParam;
        if (set)
            SetToolSize(*pValue);
        else
            *pValue = ToolSize();
        break;
    }
    case kIdPropertyList: return GetPropertyList(static_cast<gCArray<CToolProperty*>*>(const_cast<void*>(data)));
    case kIdSetting:
    case kIdSettingPlain:
    case kIdSettingAlias: {
        CSettingRecord* pRecord = Record<CSettingRecord>(data, size);
        if (!pRecord)
            return kErrBadParam;
        if (!set) {
            pRecord->rValue = GetToolProperty(int(pRecord->nId));
            break;
        }
        // Only kIdSetting takes the route with the preset notice and playback scaling; the other
        // two ids set the property directly. A write returns here, whereas a read goes on to
        // ProcessLocalData with the value filled in.
        return id == kIdSetting ? WriteSetting(*pRecord) : SetToolProperty(int(pRecord->nId), pRecord->rValue);
    }
    case kIdReset:
        if (!SilentCopy())
            SetUIData(kIdPresetChanged, this, 0);
        ResetTool();
        break;
    case kIdScriptState: ScriptStateChanged(size); break; // the state itself, not a record
    case kIdInputEffect:
        // A message meant for another tool type also yields kErrNone, so it still reaches
        // ProcessLocalData; only a real error stops it.
        if (const int err = InputEffectMessage(data, size, set); err != kErrNone)
            return err;
        break;
    default: break;
    }
    return ProcessLocalData(id, data, size, set);
}
