// The move, rotate and zoom tools' shared settings, their local data and the
// transform messages.
#include "tools/CTransToolBase.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "tools/CLocalDataReader.h"

int32_t CTransToolBase::m_nAppliesTo = kAppliesToView;
int32_t CTransToolBase::m_fXformWithPerspective = 0;
int32_t* CTransToolBase::m_pPasteWithPerspective = nullptr;

namespace {

// A setting's value as a transform mode: truncated toward 0, false outside
// 0 .. 2 (NaN too).
bool ModeOf(float value, uint32_t& mode)
{
    // The test is negated so that NaN, which fails both comparisons, is refused too. Truncation
    // decides the bounds: -0.9 becomes 0 and 2.9 becomes 2, while -1 and 3 are refused. It comes
    // before the cast because converting a float outside the target's range is undefined.
    if (!(value > -1.0f && value < float(CTransToolBase::kModePerspective + 1)))
        return false;
    mode = uint32_t(value);
    return true;
}

} // namespace

CTransToolBase::CTransToolBase(int32_t type) : CToolBase(type)
{
    InitializeTool();
}

void CTransToolBase::ResetTool()
{
    // The target and the perspective flag are static, so resetting one tool resets them for every
    // tool built on this class. The fields are written directly here, without AnnounceTransform.
    m_nAppliesTo = kAppliesToView;
    m_fSearchAllLayers = 0;
    m_nTransformMode = 0;
    m_fXformWithPerspective = 0;
    CToolBase::ResetTool();
}

void CTransToolBase::AnnounceTransform()
{
    SetBackboneData(kIdTransformChanged, this, int64_t(m_nTransformMode));
}

int CTransToolBase::SetLocalToolProperty(int id, float value)
{
    uint32_t mode = 0;
    switch (id) {
    case kPropTransformMode:
        // The comparison is made after truncation, so 1.7 while the mode is 1 changes nothing and
        // sends no message.
        if (ModeOf(value, mode) && mode != m_nTransformMode) {
            m_nTransformMode = mode;
            AnnounceTransform();
        }
        break;
    case kPropXformWithPerspective:
        // Unlike the mode, the flag is announced even when it keeps its value. The message carries
        // the mode, not the flag.
        m_fXformWithPerspective = value != 0 ? 1 : 0;
        AnnounceTransform();
        break;
    case kPropSearchAllLayers: m_fSearchAllLayers = value != 0 ? 1 : 0; break;
    // An unknown id is ignored and still reports kErrNone, as a refused mode does.
    default: break;
    }
    return kErrNone;
}

float CTransToolBase::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropTransformMode: return float(m_nTransformMode);
    case kPropXformWithPerspective: return m_fXformWithPerspective ? 1.0f : 0.0f;
    case kPropSearchAllLayers: return m_fSearchAllLayers ? 1.0f : 0.0f;
    default: return 0;
    }
}

int CTransToolBase::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    AddPropertyToList(list, kPropSearchAllLayers, CToolProperty::kCtlToggle);
    return kErrNone;
}

int CTransToolBase::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // The record is read or written in place, so with set at 0 the caller must pass writable
    // memory despite the const pointer. A null or short record matches neither branch and changes
    // nothing.
    if (id == kIdXformWithPerspective && data && size >= int64_t(sizeof(int32_t))) {
        auto* flag = static_cast<int32_t*>(const_cast<void*>(data));
        if (set)
            m_fXformWithPerspective = *flag;
        else
            *flag = m_fXformWithPerspective;
    } else if (id == kIdOverlayAttached) {
        // Pasting with perspective attaches the overlay in perspective.
        if (size != 0 && m_pPasteWithPerspective && *m_pPasteWithPerspective) {
            // Both fields are written directly, so this path sends no transform message. The pane
            // is rebuilt on detaching as well, whatever the paste flag holds.
            m_nTransformMode = kModePerspective;
            m_fXformWithPerspective = 1;
        }
        SetUIData(kIdRebuildSettingsPane, nullptr, 0);
    }
    return kErrNone;
}

int CTransToolBase::SaveLocalToolData(gCStream& stream)
{
    // LoadLocalToolData reads the items in this same order. A failed first write ends the save
    // with its error.
    const int rc = stream.WriteInt32(m_fSearchAllLayers);
    return rc ? rc : stream.WriteUint32(m_nTransformMode);
}

int CTransToolBase::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    if (nLength <= 0)
        return kErrNone;
    CLocalDataReader reader(stream, nLength);
    int32_t search = 0;
    int32_t mode = 0;
    int32_t* const items[] = {&search, &mode};
    // A block with room for one item holds only the search flag; the transform mode then stays as
    // it was.
    const int count = reader.ItemsLeft() > 1 ? 2 : 1;
    // Reading goes into locals, so a failed read leaves the tool's fields untouched.
    if (const int rc = reader.ReadItems(items, count))
        return rc;
    // The unsigned comparison refuses negative modes too: -1 becomes 4294967295.
    if (count == 2 && uint32_t(mode) <= kModePerspective) {
        m_nTransformMode = uint32_t(mode);
        AnnounceTransform();
    }
    // The search flag is never taken from a block: each use sets it anew.
    m_fSearchAllLayers = 0;
    SetupDerivedTool();
    return kErrNone;
}

int CTransToolBase::TransformMode(int32_t& mode) const
{
    mode = int32_t(m_nTransformMode);
    return kErrNone;
}

int CTransToolBase::SetTransformMode(int32_t mode)
{
    return SetToolProperty(kPropTransformMode, float(mode));
}
