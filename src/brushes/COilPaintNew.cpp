// The oil brush's settings, its local data block and the mixing model's data
// ids.
#include "brushes/COilPaintNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushMaths.h"
#include <cstring>

namespace {

// Moves the oil brush's settings between the framework, a saved data block and the members the
// painting code reads. Setting a property or loading a block ends in SetupDerivedTool, which works
// out the head's profile and bristle scale again. Values set by id are stored as given, flags
// aside, while loaded ones go through the stream's clamping reads. Saving and loading must keep
// one field order, because the block holds bare values without ids. ProcessData stands apart: it
// reads and replaces the shared mixing profile, not a setting of the brush.
int32_t Flag(float value) { return value != 0 ? 1 : 0; }

} // namespace

COilPaintNew::COilPaintNew() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void COilPaintNew::ResetTool()
{
    m_rPaintLoad = 0.5f;
    m_rThinning = 0.25f;
    // No thinning in 0..1 equals -2, so the next segment finds a change and rebuilds the head's
    // profile.
    m_rPrevThinning = -2.0f;
    m_fDryPaint = 0;
    m_fFullSizeStart = 0;
    SetAutoClean(1);
    m_rHeadAngle = 0;
    m_rHeadAspect = 1.0f;
    m_rBristleTexture = 0.5f;
    m_rPaintBody = 0;
    m_rShine = 0.98f;
    CToolBase::ResetTool();
}

// An unknown id changes no setting and still returns kErrNone.
int COilPaintNew::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropThinning: m_rThinning = value; break;
    case kPropPaintLoad: m_rPaintLoad = value; break;
    case kPropDryPaint: m_fDryPaint = Flag(value); break;
    case kPropFullSizeStart: m_fFullSizeStart = Flag(value); break;
    case kPropHeadAspect: m_rHeadAspect = value; break;
    case kPropHeadAngle: m_rHeadAngle = value; break;
    case kPropBristleTexture: m_rBristleTexture = value; break;
    // The paint body sets the shine too, so set the shine after it: body 0.3 then shine 0.9 keeps
    // both, while the other order leaves both at 0.3.
    case kPropPaintBody: m_rPaintBody = m_rShine = value; break;
    case kPropShine: m_rShine = value; break;
    case kPropAutoClean: SetAutoClean(Flag(value)); break;
    default: break;
    }
    SetupDerivedTool();
    return kErrNone;
}

float COilPaintNew::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropThinning: return m_rThinning;
    case kPropPaintLoad: return m_rPaintLoad;
    case kPropDryPaint: return float(m_fDryPaint);
    case kPropFullSizeStart: return float(m_fFullSizeStart);
    case kPropHeadAspect: return m_rHeadAspect;
    case kPropHeadAngle: return m_rHeadAngle;
    case kPropBristleTexture: return m_rBristleTexture;
    case kPropPaintBody: return m_rPaintBody;
    case kPropShine: return m_rShine;
    case kPropAutoClean: return m_fAutoClean ? 1.0f : 0.0f;
    default: return 0;
    }
}

int COilPaintNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    using Row = brushmaths::SPropertyRow;
    static constexpr Row kSeparator{CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator};
    static constexpr Row kRows[] = {
        {int(kPropWeight), CToolProperty::kCtlSlider2},
        kSeparator,
        {kPropThinning, CToolProperty::kCtlSlider2},
        {kPropPaintLoad, CToolProperty::kCtlSlider2},
        {kPropPaintBody, CToolProperty::kCtlSlider2},
        {kPropShine, CToolProperty::kCtlSlider2},
        kSeparator,
        {kPropDryPaint, CToolProperty::kCtlToggle},
        {kPropAutoClean, CToolProperty::kCtlToggle},
        kSeparator,
        {kPropFullSizeStart, CToolProperty::kCtlToggle},
        {kPropHeadAspect, CToolProperty::kCtlSlider2},
        {kPropHeadAngle, CToolProperty::kCtlAngle},
        kSeparator,
        {kPropBristleTexture, CToolProperty::kCtlSlider2},
        {int(kPropSize), CToolProperty::kCtlHidden},
    };
    return brushmaths::AddProperties(list, kRows);
}

int COilPaintNew::SaveLocalToolData(gCStream& stream)
{
    // Nine fields of 4 bytes make the 36 of kLocalDataBytes. A new field belongs at the end, where
    // LoadLocalToolData can do without it.
    const float reals[] = {m_rThinning, m_rPaintLoad};
    const float later[] = {m_rHeadAspect, m_rHeadAngle, m_rBristleTexture, m_rPaintBody, m_rShine};
    for (float v : reals)
        if (int rc = stream.WriteReal(v))
            return rc;
    for (int32_t flag : {m_fFullSizeStart, m_fDryPaint})
        if (int rc = stream.WriteInt32(flag))
            return rc;
    for (float v : later)
        if (int rc = stream.WriteReal(v))
            return rc;
    return kErrNone;
}

int COilPaintNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    // Asked before a field, not inside it: a block of 16 bytes fills the thinning, the load and
    // both flags, and the rest keep their values.
    const auto more = [&] { return stream.GetFilePos() - start < nLength; };
    int rc = stream.ReadRealClampTo1(m_rThinning);
    if (!rc)
        rc = stream.ReadRealClampTo1(m_rPaintLoad);
    if (!rc && more())
        rc = stream.ReadFlagClamp(m_fFullSizeStart);
    if (!rc && more())
        rc = stream.ReadFlagClamp(m_fDryPaint);
    // Aspect and angle are read under one check, so a block that has the first must have the
    // second.
    if (!rc && more()) {
        rc = stream.ReadRealClampTo1(m_rHeadAspect);
        if (!rc)
            rc = stream.ReadRealClampTo1(m_rHeadAngle);
    }
    // The order must match the tail of the second group in SaveLocalToolData.
    for (float* p : {&m_rBristleTexture, &m_rPaintBody, &m_rShine})
        if (!rc && more())
            rc = stream.ReadRealClampTo1(*p);
    if (rc)
        return rc;
    SetupDerivedTool();
    return kErrNone;
}

// The framework's answers for the mixing model: the nine table colours and
// the mode flag, read with set 0 and replaced with set 1.
int COilPaintNew::ProcessData(int id, const void* data, int64_t size, int set)
{
    CBlendingProfile& profile = CBlendingProfile::Shared();
    if (id == kIdMixingMode) {
        // A larger buffer is accepted, but just the size of the flag is copied.
        if (!data || size < int64_t(sizeof(int32_t)))
            return kErrBadParam;
        // With set 0 data is the output: its const is cast away, so the caller must pass writable
        // memory.
        if (set)
            std::memcpy(&profile.m_fProfileMixing, data, sizeof(int32_t));
        else
            std::memcpy(const_cast<void*>(data), &profile.m_fProfileMixing, sizeof(int32_t));
        return kErrNone;
    }
    if (id == kIdMixingTable) {
        if (!data || size < int64_t(sizeof(CBlendingProfile::CBlendingProfileTable)))
            return kErrBadParam;
        // The flag is overwritten in place, but a table is handed to SetProfile from a local copy,
        // so data needs no alignment.
        if (set) {
            CBlendingProfile::CBlendingProfileTable table;
            std::memcpy(&table, data, sizeof table);
            profile.SetProfile(table);
        } else
            std::memcpy(const_cast<void*>(data), &profile.m_ProfileTable, sizeof profile.m_ProfileTable);
        return kErrNone;
    }
    return CToolBase::ProcessData(id, data, size, set);
}
