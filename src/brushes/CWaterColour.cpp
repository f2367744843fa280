// The watercolour brush's settings, its settings list, its local data block,
// its dab size and the loading of its paint well.
#include "brushes/CWaterColour.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "brushes/CBlendingProfile.h"

using brushshared::SPropertyRow;

namespace {

// Keeps the brush's settings as they were set or loaded and turns them into what a dab uses.
// CalcInputEffectsBeforeStrokeSegment applies pen pressure to the raw values and clamps the
// results to 0..1. LoadToolHead fills the paint well from the thinning that step leaves, so the
// effects have to be worked out first. Pick-up is stored inverted: the property calls and the
// pressure step flip it, the stream calls do not. The transit flag decides whether the settings
// list offers pick-up.
constexpr SPropertyRow kHead[] = {
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CWaterColour::kPropThinning, CToolProperty::kCtlSlider2},
    {CWaterColour::kPropPaintLoad, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
};
// Pick-up means nothing in transit mode, which samples no paint.
constexpr SPropertyRow kPickup[] = {
    {CWaterColour::kPropPickup, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
};
constexpr SPropertyRow kTail[] = {
    {CWaterColour::kPropPlainDab, CToolProperty::kCtlToggle},
    {CWaterColour::kPropTransit, CToolProperty::kCtlToggle},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CWaterColour::kPropAutoClean, CToolProperty::kCtlToggle},
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

// NaN differs from zero, so it counts as on.
int32_t Flag(float value) { return value != 0 ? 1 : 0; }

// v within 0..1, NaN as 0.
float Unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

} // namespace

CWaterColour::CWaterColour() : CToolBase(kType)
{
    m_Well.SetSize(kWell, kWell);
    m_imDiffuse.SetSize(kWell, kWell);
    ResetTool();
    InitializeTool();
}

void CWaterColour::ResetTool()
{
    m_rThinning = 0.5f;
    m_rPaintLoad = 1.0f;
    m_rPickupHeld = 0.5f;
    m_fPlainDab = 0;
    m_fTransit = 0;
    CToolBase::ResetTool();
    // Set after the base reset so that nothing it writes to these two can replace the brush's own
    // defaults.
    m_fAutoClean = 1;
    m_nStrokeBlendMode = kLayerBlendWaterColour;
}

int CWaterColour::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropThinning: m_rThinning = value; break;
    case kPropPaintLoad: m_rPaintLoad = value; break;
    case kPropPickup: m_rPickupHeld = 1.0f - value; break;
    case kPropPlainDab: m_fPlainDab = Flag(value); break;
    case kPropAutoClean: SetAutoClean(Flag(value)); break;
    case kPropTransit: {
        m_fTransit = Flag(value);
        const uint32_t changed = uint32_t(kPropTransit);
        // Sent once the flag is stored, so a list rebuilt in answer already includes or omits the
        // pick-up rows.
        SetUIData(kIdSettingsListChanged, &changed, sizeof changed);
        break;
    }
    default: break;
    }
    SetupDerivedTool();
    return kErrNone;
}

float CWaterColour::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropThinning: return m_rThinning;
    case kPropPaintLoad: return m_rPaintLoad;
    case kPropPickup: return 1.0f - m_rPickupHeld;
    case kPropPlainDab: return float(m_fPlainDab);
    case kPropTransit: return float(m_fTransit);
    case kPropAutoClean: return m_fAutoClean ? 1.0f : 0.0f;
    default: return 0;
    }
}

int CWaterColour::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kHead);
    if (!m_fTransit)
        brushshared::AddPropertyRows(list, kPickup);
    brushshared::AddPropertyRows(list, kTail);
    return kErrNone;
}

int CWaterColour::SaveLocalToolData(gCStream& stream)
{
    // Five values, 20 bytes as kLocalDataBytes says, in the order LoadLocalToolData reads them.
    // After a failed write the rest are skipped and the first error is returned.
    int rc = stream.WriteReal(m_rThinning);
    rc = rc ? rc : stream.WriteReal(m_rPaintLoad);
    rc = rc ? rc : stream.WriteInt32(m_fTransit);
    rc = rc ? rc : stream.WriteInt32(m_fPlainDab);
    return rc ? rc : stream.WriteReal(m_rPickupHeld);
}

// Blocks of older versions end after the two flags and keep the pick-up.
int CWaterColour::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    int rc = stream.ReadRealClampTo1(m_rThinning);
    rc = rc ? rc : stream.ReadRealClampTo1(m_rPaintLoad);
    rc = rc ? rc : stream.ReadFlagClamp(m_fTransit);
    rc = rc ? rc : stream.ReadFlagClamp(m_fPlainDab);
    if (!rc && stream.GetFilePos() - start < nLength)
        rc = stream.ReadRealClampTo1(m_rPickupHeld);
    if (rc)
        return rc;
    m_aStrokeBlendParams[0] = 1.0f;
    SetupDerivedTool();
    return kErrNone;
}

void CWaterColour::CalcInputEffectsBeforeStrokeSegment()
{
    const float p = (m_ptSegStart.pressure + m_ptSegEnd.pressure) * 0.5f;
    m_rSegMeanPressure = p;
    const float P = std::clamp(p, 0.0f, 1.0f);
    // Settings set by scripts are not clamped: the working values are.
    const auto effect = [&](float v, int id) {
        return Unit(brushshared::PressureEffect(v, P, InputEffect(kInputPressure, unsigned(id))));
    };
    m_rSegThinning = effect(m_rThinning, kPropThinning);
    m_rSegPaintLoad = effect(m_rPaintLoad, kPropPaintLoad);
    // Pressure acts on the pick-up itself, not on the held value, so it is flipped before and
    // after: held 0.3 is a pick-up of 0.7, and if pressure halves that to 0.35, q is 0.65.
    m_rSegQ = 1.0f - effect(1.0f - m_rPickupHeld, kPropPickup);
}

float CWaterColour::ToolPixelSize(const CTabletPoint& pt)
{
    float s = Unit(m_rSize);
    if (const float a = InputEffect(kInputPressure, unsigned(kPropSize)); a > kNotDriven) {
        const float c = pt.pressure * a;
        // A positive effect scales the size by pressure, a negative one takes size away as
        // pressure grows: at pressure 0.25, an effect of 1 leaves a quarter of s and -1 leaves
        // three quarters.
        s = a > 0 ? s * c : s + s * c;
    }
    return SizeLowLimit() + (SizeHighLimit() - SizeLowLimit()) * s;
}

// The well is filled with the current colour thinned by the thinning
// setting when the brush was just set up or cleans itself; otherwise it
// keeps the paint it carried out of the last stroke.
void CWaterColour::LoadToolHead()
{
    if (!m_fCleanHead && !m_fAutoClean)
        return;
    const float w = m_rSegThinning;
    const float f = w < 0.5f ? 2 * w : 2 * w - 1;
    // Opacity falls from 1 to 0.6 over the first half of the thinning and from 0.6 to 0 over the
    // second, the same curve as SThinning's rBase. Thinning 0.25 gives 0.8, so A is 204.
    const float alpha = w < 0.5f ? (1 - f) * 0.4f + 0.6f : (1 - f) * 0.6f;
    const uint32_t A = uint32_t(mixmath::Round(alpha * 255));
    const uint32_t colour = CurrentColour().m_nValue;
    CPaintCell fill{};
    // Scales the colour's own alpha by (A + 1) / 256, so that an A of 255 keeps it exact; an alpha
    // of 255 with A of 204 becomes 204.
    fill.m_nColour = (colour & 0xFFFFFFu) | ((((colour >> 8) * (A + 1)) >> 24) << 24);
    fill.m_nMetallic = uint8_t(mixmath::Round(CurrentMetallicity() * 255));
    CPaintCellMap::CPaintCellTileNav(&m_Well).Fill(fill);
}
