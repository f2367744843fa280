// The ink pen's settings, its settings list and its local data block.
#include "brushes/CInkPen.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "brushes/CInkPenBlendModes.h"
#include <algorithm>
#include <cmath>

using brushshared::SPropertyRow;

namespace {

// Holds the ink pen's adjustable settings: their defaults, access by id, the list of controls and
// the saved data block. Aspect, angle, taper and the two flags are the pen's own fields, while
// smoothing, blend mode and blend strength live in the base, and the drawing code works from the
// same members. Saving and loading must keep one field order, because the block carries no field
// names. The file also owns two values shared by all ink pens, the last wheel value and the
// transit flag.
int32_t Flag(float value) { return value != 0 ? 1 : 0; }

// A real read and clamped to 0..hi; a value that is no number becomes 0.
int ReadRealClamp(gCStream& stream, float& v, float hi)
{
    const int rc = stream.ReadReal(v);
    if (rc == kErrNone)
        v = v > 0 ? std::min(v, hi) : 0.0f;
    return rc;
}

// The weight, smoothing and size rows use ids of the base, so the property switches below have no
// cases for them.
constexpr SPropertyRow kProperties[] = {
    {CInkPen::kPropBlendMode, CToolProperty::kCtlChoiceGrid, CInkPen::kBlendChoiceCount, CInkPen::kBlendNamesList,
     CInkPen::kBlendChoiceList},
    {CInkPen::kPropBlendStrength, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CInkPen::kPropFlatNib, CToolProperty::kCtlToggle},
    {CInkPen::kPropAspect, CToolProperty::kCtlSlider2},
    {CInkPen::kPropAngle, CToolProperty::kCtlAngle},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {int(CToolBase::kPropSmoothing), CToolProperty::kCtlSlider2},
    {CInkPen::kPropTaper, CToolProperty::kCtlSlider2},
    {CInkPen::kPropTaperPosition, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CInkPen::kPropSoftEdge, CToolProperty::kCtlToggle},
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

} // namespace

CInkPen::CInkPen() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

float& CInkPen::LastWheel()
{
    // A device without a finger wheel reads the neutral 1: it never drives.
    static float s_rWheel = 1.0f;
    return s_rWheel;
}

int32_t& CInkPen::HadTransit()
{
    // The first symmetry copy stores its answer here at pen-up, before its rework may clear the
    // transit values. Later copies go by this stored answer instead of asking again.
    static int32_t s_fHad = 0;
    return s_fHad;
}

void CInkPen::ResetTool()
{
    m_rAspect = 1.0f;
    m_rAngle = 0;
    m_fFlatNib = 0;
    m_fSoftEdge = 1;
    m_rTaper = 0;
    m_rTaperPosition = 0.5f;
    CToolBase::ResetTool();
    // Set after the base reset so that this default wins. At 0.1 it is above kReworkMin, so even a
    // freshly reset pen redraws its stroke at pen-up when samples were kept and transit values
    // exist.
    m_rSmoothing = kSmoothingHeldDefault;
}

int CInkPen::SetLocalToolProperty(int id, float value)
{
    // Numbers are stored unclamped, unlike those loaded from a block, and flags turn any non-zero
    // value into 1, so 0.25 switches a toggle on. An unknown id changes no setting and still
    // returns kErrNone.
    switch (id) {
    case kPropAspect: m_rAspect = value; break;
    case kPropAngle: m_rAngle = value; break;
    case kPropFlatNib: m_fFlatNib = Flag(value); break;
    case kPropSoftEdge: m_fSoftEdge = Flag(value); break;
    case kPropTaper: m_rTaper = value; break;
    case kPropTaperPosition: m_rTaperPosition = value; break;
    case kPropBlendStrength: m_aStrokeBlendParams[0] = value; break;
    case kPropBlendMode: inkblend::SetModeFromChoice(value, m_nStrokeBlendMode); break;
    default: break;
    }
    SetupDerivedTool();
    return kErrNone;
}

float CInkPen::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropAspect: return m_rAspect;
    case kPropAngle: return m_rAngle;
    case kPropFlatNib: return float(m_fFlatNib);
    case kPropSoftEdge: return float(m_fSoftEdge);
    case kPropTaper: return m_rTaper;
    case kPropTaperPosition: return m_rTaperPosition;
    case kPropBlendStrength: return m_aStrokeBlendParams[0];
    case kPropBlendMode: return float(inkblend::IndexOfMode(m_nStrokeBlendMode));
    // An unknown id reads as 0, which cannot be told apart from a setting that is 0.
    default: return 0;
    }
}

int CInkPen::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kProperties);
    return kErrNone;
}

int CInkPen::SaveLocalToolData(gCStream& stream)
{
    // Nine fields of four bytes make the 36 bytes of kLocalDataBytes. Once a write fails, the
    // later ones are skipped and its error is returned.
    int rc = stream.WriteReal(m_rAspect);
    rc = rc ? rc : stream.WriteReal(m_rAngle);
    rc = rc ? rc : stream.WriteInt32(m_fFlatNib);
    rc = rc ? rc : stream.WriteReal(m_rSmoothing);
    // Mode and strength must stay next to each other, because loading reads them as a pair.
    rc = rc ? rc : stream.WriteInt32(m_nStrokeBlendMode);
    rc = rc ? rc : stream.WriteReal(m_aStrokeBlendParams[0]);
    rc = rc ? rc : stream.WriteInt32(m_fSoftEdge);
    rc = rc ? rc : stream.WriteReal(m_rTaper);
    return rc ? rc : stream.WriteReal(m_rTaperPosition);
}

// Fields 5 to 9 came later: an older block without them keeps the current
// values. A mode that is no layer blend mode (a negative one too) becomes 0.
int CInkPen::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    const long long start = stream.GetFilePos();
    // Measures against the position where the block began, so it works wherever the block sits in
    // the stream. For a block of 16 bytes the first four fields use it all, 16 < 16 is false, and
    // every later setting keeps its value.
    const auto more = [&] { return stream.GetFilePos() - start < nLength; };
    int rc = stream.ReadRealClampTo1(m_rAspect);
    rc = rc ? rc : stream.ReadRealClampTo1(m_rAngle);
    rc = rc ? rc : stream.ReadFlagClamp(m_fFlatNib);
    // Smoothing may go up to 2, not 1, because SmoothStroke reports half of it: a stored 2 is a
    // full 1 there.
    rc = rc ? rc : ReadRealClamp(stream, m_rSmoothing, 2.0f);
    if (!rc && more())
        rc = inkblend::ReadModeAndStrength(stream, m_nStrokeBlendMode, m_aStrokeBlendParams[0]);
    if (!rc && more())
        rc = stream.ReadFlagClamp(m_fSoftEdge);
    // The order in this list is the order in the block, taper before its position. A block that
    // ends between them changes only the taper.
    for (float* p : {&m_rTaper, &m_rTaperPosition})
        if (!rc && more())
            rc = stream.ReadRealClampTo1(*p);
    if (rc)
        return rc;
    SetupDerivedTool();
    return kErrNone;
}
