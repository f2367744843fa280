// The airbrush's settings, its settings list and its local data block.
#include "brushes/CAirBrushNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "brushes/CInkPenBlendModes.h"

using brushshared::SPropertyRow;

namespace {

// Carries the airbrush's settings between setting ids, member fields, the settings list and a
// saved block. SetLocalToolProperty stores the amounts as given, and
// CalcInputEffectsBeforeStrokeSegment clamps hardness and spatter when a segment uses them.
// SaveLocalToolData and LoadLocalToolData depend on one shared field order, so a new field belongs
// at the end of both. The property rows only describe the controls; their order is the order in
// the list.
constexpr int32_t kBlendNamesList = 50144;
constexpr int32_t kBlendChoiceCount = 23;
constexpr int32_t kBlendChoiceList = 50145;

constexpr SPropertyRow kProperties[] = {
    {CAirBrushNew::kPropBlendMode, CToolProperty::kCtlChoiceGrid, kBlendChoiceCount, kBlendNamesList,
     kBlendChoiceList},
    {CAirBrushNew::kPropOpacity, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CAirBrushNew::kPropTiltLimit, CToolProperty::kCtlSlider2},
    {CAirBrushNew::kPropTaper, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CAirBrushNew::kPropHardness, CToolProperty::kCtlSlider2},
    {CAirBrushNew::kPropSpatter, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CAirBrushNew::kPropRegulation, CToolProperty::kCtlToggle},
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

} // namespace

// Delegates to the protected constructor, which only sets the type, then resets and initialises. A
// derived tool calls that constructor directly and does both steps itself, because virtual calls
// made from here would not reach its overrides.
CAirBrushNew::CAirBrushNew() : CAirBrushNew(kType)
{
    ResetTool();
    InitializeTool();
}

void CAirBrushNew::ResetTool()
{
    m_rTaper = 0;
    m_rTiltLimit = 0;
    m_rHardness = 0;
    m_rSpatter = 0;
    CToolBase::ResetTool();
    m_fRegulation = 0;
}

// An unknown id changes nothing and still returns kErrNone; GetLocalToolProperty answers 0 for it.
int CAirBrushNew::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropTiltLimit: m_rTiltLimit = value; break;
    case kPropTaper: m_rTaper = value; break;
    case kPropSpatter: m_rSpatter = value; break;
    case kPropHardness: m_rHardness = value; break;
    case kPropOpacity: m_aStrokeBlendParams[0] = value; break;
    // The switch reads "regulate" the other way round from the flag.
    case kPropRegulation: m_fRegulation = value == 1.0f ? 0 : 1; break;
    case kPropBlendMode: inkblend::SetModeFromChoice(value, m_nStrokeBlendMode); break;
    default: break;
    }
    return kErrNone;
}

float CAirBrushNew::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropTiltLimit: return m_rTiltLimit;
    case kPropTaper: return m_rTaper;
    case kPropSpatter: return m_rSpatter;
    case kPropHardness: return m_rHardness;
    case kPropOpacity: return m_aStrokeBlendParams[0];
    // Mirrors the inversion in SetLocalToolProperty: setting 1 stores a flag of 0, which reads
    // back as 1.
    case kPropRegulation: return m_fRegulation ? 0.0f : 1.0f;
    case kPropBlendMode: return float(inkblend::IndexOfMode(m_nStrokeBlendMode));
    default: return 0;
    }
}

int CAirBrushNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kProperties);
    return kErrNone;
}

int CAirBrushNew::SaveLocalToolData(gCStream& stream)
{
    // Each later write runs only while rc is 0, so the first error stops the block and is the one
    // returned.
    int rc = stream.WriteReal(m_rTiltLimit);
    rc = rc ? rc : stream.WriteReal(m_rTaper);
    rc = rc ? rc : stream.WriteInt32(m_fRegulation);
    rc = rc ? rc : stream.WriteInt32(m_nStrokeBlendMode);
    rc = rc ? rc : stream.WriteReal(m_aStrokeBlendParams[0]);
    rc = rc ? rc : stream.WriteReal(m_rHardness);
    return rc ? rc : stream.WriteReal(m_rSpatter);
}

// The blend mode with the opacity, and then hardness with spatter, came
// later: an older block without them keeps the current values. A mode that
// is no layer blend mode (a negative one too) becomes 0.
int CAirBrushNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    // Positions count from the start of this block, not of the stream, so the test compares bytes
    // already read with nLength.
    const auto more = [&] { return stream.GetFilePos() - start < nLength; };
    int rc = stream.ReadRealClampTo1(m_rTiltLimit);
    rc = rc ? rc : stream.ReadRealClampTo1(m_rTaper);
    rc = rc ? rc : stream.ReadFlagClamp(m_fRegulation);
    if (!rc && more())
        rc = inkblend::ReadModeAndStrength(stream, m_nStrokeBlendMode, m_aStrokeBlendParams[0]);
    // Hardness and spatter are read as a pair: once any bytes remain after the opacity, both are
    // expected.
    if (!rc && more()) {
        rc = stream.ReadRealClampTo1(m_rHardness);
        rc = rc ? rc : stream.ReadRealClampTo1(m_rSpatter);
    }
    return rc;
}
