// The felt pen's settings, its settings list and its local data block.
#include "brushes/CPenNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"

using brushshared::SPropertyRow;

namespace {

// Row order is the order in which GetPropertyList hands the settings over.
constexpr SPropertyRow kProperties[] = {
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CPenNew::kPropSoftness, CToolProperty::kCtlSlider2},
    {CPenNew::kPropWetness, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CPenNew::kPropOpaqueInk, CToolProperty::kCtlToggle},
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

} // namespace

CPenNew::CPenNew() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void CPenNew::ResetTool()
{
    m_rWetness = 0.5f;
    m_rSoftness = 0.5f;
    m_fOpaqueInk = 0;
    // Wetness() and Softness() read these segment copies, not the settings, so a reset must renew
    // both.
    m_rSegWetness = m_rWetness;
    m_rSegSoftness = m_rSoftness;
    CToolBase::ResetTool();
}

int CPenNew::SetLocalToolProperty(int id, float value)
{
    // Values are stored as given, since the readers clamp them at use. An unknown id changes
    // nothing and still returns kErrNone.
    switch (id) {
    case kPropSoftness: m_rSoftness = value; break;
    case kPropWetness: m_rWetness = value; break;
    case kPropOpaqueInk: m_fOpaqueInk = value != 0 ? 1 : 0; break;
    default: break;
    }
    // The head profile differs by ink mode, so a toggle needs a rebuild. A new wetness reaches the
    // profile only once CalcInputEffectsBeforeStrokeSegment has copied it to the segment value.
    SetupDerivedTool();
    return kErrNone;
}

float CPenNew::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropSoftness: return m_rSoftness;
    case kPropWetness: return m_rWetness;
    case kPropOpaqueInk: return float(m_fOpaqueInk);
    default: return 0;
    }
}

int CPenNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kProperties);
    return kErrNone;
}

int CPenNew::SaveLocalToolData(gCStream& stream)
{
    // LoadLocalToolData reads in this same order. After a failed write the later ones are skipped,
    // so the first error is returned.
    int rc = stream.WriteReal(m_rSoftness);
    rc = rc ? rc : stream.WriteReal(m_rWetness);
    return rc ? rc : stream.WriteInt32(m_fOpaqueInk);
}

int CPenNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    int rc = stream.ReadRealClampTo1(m_rSoftness);
    rc = rc ? rc : stream.ReadRealClampTo1(m_rWetness);
    // A block that ends after the two reals leaves the ink mode as it was.
    if (!rc && stream.GetFilePos() - start < nLength)
        rc = stream.ReadFlagClamp(m_fOpaqueInk);
    if (rc)
        return rc;
    SetupDerivedTool();
    return kErrNone;
}
