// The pencil's settings, its settings list and its local data block.
#include "brushes/CPencilNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include <iterator>

using brushshared::SPropertyRow;

namespace {

// The rows are split into three tables so that GetPropertyList can put the shaded-mode rows
// between the common ones.
constexpr SPropertyRow kHead[] = {
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CPencilNew::kPropSoftness, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CPencilNew::kPropPrecise, CToolProperty::kCtlToggle},
    {int(CToolBase::kPropSmoothing), CToolProperty::kCtlSlider2},
};
// Shown in shaded mode only.
constexpr SPropertyRow kShaded[] = {
    {CPencilNew::kPropTilt, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CPencilNew::kPropNoiseAmount, CToolProperty::kCtlSlider2},
    {CPencilNew::kPropNoiseSize, CToolProperty::kCtlSlider2},
};
constexpr SPropertyRow kTail[] = {{int(CToolBase::kPropSize), CToolProperty::kCtlHidden}};

} // namespace

CPencilNew::CPencilNew() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void CPencilNew::ResetTool()
{
    m_rTilt = 0;
    m_rSoftness = 0.5f;
    m_fPrecise = 0;
    m_rPixelSize = 0;
    m_fShading = 0;
    m_rNoiseAmount = 0;
    m_rNoiseSize = 0.5f;
    CToolBase::ResetTool();
}

// Values are stored without clamping, and an unknown id is ignored with kErrNone. Only the precise
// switch has a side effect beyond its field.
int CPencilNew::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropTilt: m_rTilt = value; break;
    case kPropSoftness: m_rSoftness = value; break;
    case kPropNoiseAmount: m_rNoiseAmount = value; break;
    case kPropNoiseSize: m_rNoiseSize = value; break;
    case kPropPrecise: {
        const int32_t precise = value >= 0.5f ? 1 : 0;
        // The settings pane is told only of a real change of mode. The flag is stored before the
        // call, so a list built in response already has the rows of the new mode.
        if (precise != m_fPrecise) {
            m_fPrecise = precise;
            const uint32_t changed = uint32_t(kPropPrecise);
            SetUIData(kIdSettingsListChanged, &changed, sizeof changed);
        }
        break;
    }
    default: break;
    }
    SetupDerivedTool();
    return kErrNone;
}

float CPencilNew::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropTilt: return m_rTilt;
    case kPropSoftness: return m_rSoftness;
    case kPropPrecise: return float(m_fPrecise);
    case kPropNoiseAmount: return m_rNoiseAmount;
    case kPropNoiseSize: return m_rNoiseSize;
    default: return 0;
    }
}

int CPencilNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kHead);
    if (!m_fPrecise)
        brushshared::AddPropertyRows(list, kShaded);
    brushshared::AddPropertyRows(list, kTail);
    return kErrNone;
}

// Smoothing is a base class member but is stored in the middle of this block. LoadLocalToolData
// depends on this exact order, and the first failed write ends the sequence.
int CPencilNew::SaveLocalToolData(gCStream& stream)
{
    int rc = stream.WriteReal(m_rTilt);
    rc = rc ? rc : stream.WriteReal(m_rSoftness);
    rc = rc ? rc : stream.WriteInt32(m_fPrecise);
    rc = rc ? rc : stream.WriteReal(m_rSmoothing);
    rc = rc ? rc : stream.WriteReal(m_rNoiseAmount);
    rc = rc ? rc : stream.WriteReal(m_rNoiseSize);
    // The reserved word carries no value, but its presence matters: without it, LoadLocalToolData
    // would clear the smoothing of a shaded pencil.
    return rc ? rc : stream.WriteUint32(0);
}

// Later fields only while the block has bytes left; a shaded pencil whose
// block ends before the reserved field loses its smoothing (older blocks
// had none for it). Every real is clamped to 0..1.
int CPencilNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    // Measured from the block's own start, since the stream may already hold other data before it.
    const auto more = [&] { return stream.GetFilePos() - start < nLength; };
    int rc = stream.ReadRealClampTo1(m_rTilt);
    rc = rc ? rc : stream.ReadRealClampTo1(m_rSoftness);
    // A block with only tilt and softness leaves the mode, the smoothing setting of a precise
    // pencil and both noise settings as they were.
    if (!rc && more())
        rc = stream.ReadFlagClamp(m_fPrecise);
    if (!rc && more())
        rc = stream.ReadRealClampTo1(m_rSmoothing);
    // The two noise values are read as a pair, so bytes left for the first are taken to mean that
    // the second follows.
    if (!rc && more()) {
        rc = stream.ReadRealClampTo1(m_rNoiseAmount);
        rc = rc ? rc : stream.ReadRealClampTo1(m_rNoiseSize);
    }
    if (!rc && more()) {
        uint32_t reserved = 0;
        // The value is dropped; reading it moves the stream past the field.
        rc = stream.ReadUint32(reserved);
    } else if (!rc && !m_fPrecise) {
        m_rSmoothing = 0;
    }
    if (rc)
        return rc;
    SetupDerivedTool();
    return kErrNone;
}
