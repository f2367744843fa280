// The gloop pen's settings, its settings list and its local data block.
#include "brushes/BrushMaths.h"
#include "brushes/CGloopPen.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "tools/BlendModeChoice.h"
#include "tools/CLocalDataReader.h"
#include <algorithm>
#include <iterator>

using brushshared::SPropertyRow;

namespace {

// Keeps the gloop pen's gel settings in the base's stroke blend mode and blend parameter array,
// and turns weight, size and pressure into the flow and pixel size of a dab. Reset, property
// access and the saved block all work on those same blend fields, so a change from one is seen by
// the others. ParamOf maps setting ids to places in the array, and kStoredParams fixes the order
// in the saved block. The flow and the last pixel size computed here are read by StrokeMain when
// it lays a dab.
constexpr int32_t kBlendChoiceCount = 23;
constexpr int32_t kBlendChoiceList = 50145;

constexpr SPropertyRow kProperties[] = {
    {CGloopPen::kPropBlendMode, CToolProperty::kCtlChoiceGrid, kBlendChoiceCount, blendchoice::kNamesList,
     kBlendChoiceList},
    {CGloopPen::kPropOpacity, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CGloopPen::kPropRamp, CToolProperty::kCtlSlider2},
    {CGloopPen::kPropPlateau, CToolProperty::kCtlSlider2},
    {CGloopPen::kPropFall, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CGloopPen::kPropCore, CToolProperty::kCtlSlider2},
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

// The gel's curve: threshold, edge ramp, plateau, fall and core level.
constexpr float kGelCurve[] = {0.5f, 0.08f, 0.265f, 0.249f, 0.84f};

// The block's floats after the mode, in order, by their layer-blend places.
constexpr int kStoredParams[] = {CToolBase::kBlendOpacity, CToolBase::kBlendThreshold, CToolBase::kBlendRamp,
                                 CToolBase::kBlendPlateau, CToolBase::kBlendFall, CToolBase::kBlendCore};

// The layer-blend place of a setting id, -1 for none.
int ParamOf(int id)
{
    // The threshold has no id here, so it is changed only by a reset or by loading a block, never
    // through a property call.
    switch (id) {
    case CGloopPen::kPropOpacity: return CToolBase::kBlendOpacity;
    case CGloopPen::kPropRamp: return CToolBase::kBlendRamp;
    case CGloopPen::kPropPlateau: return CToolBase::kBlendPlateau;
    case CGloopPen::kPropFall: return CToolBase::kBlendFall;
    case CGloopPen::kPropCore: return CToolBase::kBlendCore;
    default: return -1;
    }
}

} // namespace

CGloopPen::CGloopPen() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
    m_rLastPixelSize = 0;
}

void CGloopPen::SetGelBlend()
{
    // The five curve values are copied in one run from kBlendThreshold on, so the places for
    // threshold, ramp, plateau, fall and core must stay adjacent and in that order.
    m_nStrokeBlendMode = kGelBlendMode;
    m_aStrokeBlendParams[kBlendOpacity] = 1;
    m_aStrokeBlendParams[kBlendCurveOn] = 1;
    std::copy(std::begin(kGelCurve), std::end(kGelCurve), m_aStrokeBlendParams + kBlendThreshold);
}

void CGloopPen::ResetTool()
{
    CToolBase::ResetTool();
    // Runs after the base reset so that the gel mode and curve win over whatever the base leaves
    // in those fields.
    SetGelBlend();
}

int CGloopPen::SetLocalToolProperty(int id, float value)
{
    // Values are stored as given, without clamping, and an unknown id is ignored yet still returns
    // kErrNone.
    if (id == kPropBlendMode)
        blendchoice::SetModeFromChoice(value, m_nStrokeBlendMode);
    else if (const int param = ParamOf(id); param >= 0)
        m_aStrokeBlendParams[param] = value;
    return kErrNone;
}

float CGloopPen::GetLocalToolProperty(int id)
{
    if (id == kPropBlendMode)
        return float(blendchoice::IndexOfMode(m_nStrokeBlendMode));
    const int param = ParamOf(id);
    return param >= 0 ? m_aStrokeBlendParams[param] : 0.0f;
}

int CGloopPen::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kProperties);
    return kErrNone;
}

int CGloopPen::SaveLocalToolData(gCStream& stream)
{
    // One mode and six floats of four bytes each make the 28 bytes of kLocalDataBytes. After the
    // first failed write the rest are skipped and that error is returned.
    int rc = stream.WriteInt32(m_nStrokeBlendMode);
    for (const int param : kStoredParams)
        rc = rc ? rc : stream.WriteReal(m_aStrokeBlendParams[param]);
    return rc;
}

// Fields are read while the block holds them whole; a mode beyond the
// layer blend modes (a negative one too) becomes the last, floats 0..1.
int CGloopPen::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    CLocalDataReader reader(stream, nLength);
    // Everything is read into raw words first, so a failed read returns before a setting has
    // changed. With three whole fields left, count is 3: mode, opacity and threshold are replaced,
    // and the ramp and later values stay as they were.
    int32_t words[1 + std::size(kStoredParams)] = {};
    int32_t* items[std::size(words)];
    for (size_t i = 0; i < std::size(words); ++i)
        items[i] = &words[i];
    const int count = int(std::min<int64_t>(reader.ItemsLeft(), int64_t(std::size(words))));
    if (const int rc = reader.ReadItems(items, count))
        return rc;
    // The unsigned compare catches negative modes too, since -1 becomes 4294967295.
    if (count > 0)
        m_nStrokeBlendMode = uint32_t(words[0]) >= uint32_t(blendchoice::kModeCount) ? kGelBlendMode : words[0];
    for (int i = 1; i < count; ++i)
        m_aStrokeBlendParams[kStoredParams[i - 1]] = brushmaths::StoredUnit(words[i]);
    SetupDerivedTool();
    return kErrNone;
}

void CGloopPen::CalcInputEffectsBeforeStrokeSegment()
{
    float f = ToolWeight();
    const float a = InputEffect(kInputPressure, kPropWeight);
    // A positive effect scales pressure directly, while a zero or negative one works down from
    // full weight: with a = -1 and p = 0.25 the weight is 0.75.
    if (a > kNotDriven) {
        const float p = brushmaths::MeanPressure(*this);
        f = a > 0 ? p * a : 1 + p * a;
    }
    // A weight set by a script is not clamped: it is here.
    f = f > 0 ? std::min(f, 1.0f) : 0.0f;
    // Lifts light weights while keeping 0 and 1 fixed: 0.5 gives a flow of 0.75.
    m_rFlow = 1 - (1 - f) * (1 - f);
}

float CGloopPen::ToolPixelSize(const CTabletPoint& pt)
{
    const float s = brushshared::PressureEffect(std::min(m_rSize, 1.0f), std::clamp(pt.pressure, 0.0f, 1.0f),
                                                InputEffect(kInputPressure, kPropSize));
    // The member keeps the size before the floor of 3 is applied, because StrokeMain fades the dab
    // by it. At s = 0 it holds 1 while the caller gets 3.
    m_rLastPixelSize = 1 + 149 * s;
    return std::max(3.0f, m_rLastPixelSize);
}
