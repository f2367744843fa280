// The clone brush's settings, its settings list, its local data block and
// the messages that make it forget its source.
#include "brushes/CCloneBrush.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushShared.h"
#include "brushes/CCloneReference.h"
#include "brushes/CInkPenBlendModes.h"
#include "widgets/CImWidget.h"
#include <algorithm>

using brushshared::SPropertyRow;

namespace {

constexpr int32_t kBlendNamesList = 50144;
constexpr int32_t kBlendChoiceCount = 23;
constexpr int32_t kBlendChoiceList = 50145;
// The settings pane rebuilds its list (data: the setting id that changed).
constexpr int kIdRebuildSettings = int(0xFF00107Cu);

constexpr SPropertyRow kLeadingRows[] = {
    {CAirBrushNew::kPropBlendMode, CToolProperty::kCtlChoiceGrid, kBlendChoiceCount, kBlendNamesList,
     kBlendChoiceList},
    {CAirBrushNew::kPropOpacity, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {int(CToolBase::kPropWeight), CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CAirBrushNew::kPropHardness, CToolProperty::kCtlSlider2},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CAirBrushNew::kPropRegulation, CToolProperty::kCtlToggle},
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CCloneBrush::kPropAligned, CToolProperty::kCtlToggle},
    {CCloneBrush::kPropClonePaintCells, CToolProperty::kCtlToggle},
};
// Only while composited colours are copied.
constexpr SPropertyRow kCompositeRows[] = {
    {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
    {CCloneBrush::kPropIncludePaper, CToolProperty::kCtlToggle},
    {CCloneBrush::kPropAllLayers, CToolProperty::kCtlToggle},
};
constexpr SPropertyRow kTrailingRows[] = {
    {int(CToolBase::kPropSize), CToolProperty::kCtlHidden},
};

int32_t Flag(float value) { return value != 0.0f ? 1 : 0; }

} // namespace

CCloneBrush::CCloneBrush() : CAirBrushNew(kType)
{
    ResetTool();
    // A new brush leaves the paper out; a reset puts it in.
    m_fIncludePaper = 0;
    InitializeTool();
}

// The marker widget belongs to the widget tree.
CCloneBrush::~CCloneBrush() = default;

void CCloneBrush::ResetTool()
{
    CAirBrushNew::ResetTool();
    m_fAligned = 1;
    m_fClonePaintCells = 0;
    m_fAllLayers = 1;
    m_fIncludePaper = 1;
    ForgetSource();
}

void CCloneBrush::ResetCloneSource() { ForgetSource(); }

void CCloneBrush::ForgetSource()
{
    m_ptSource = m_ptAnchor = gCPoint{kUnset, kUnset};
    m_pSource = nullptr;
    m_fSourceIsReference = 0;
}

CCanvas* CCloneBrush::SourceCanvas() const
{
    return m_fSourceIsReference ? nullptr : static_cast<CCanvas*>(m_pSource);
}

CCloneReference* CCloneBrush::SourceReference() const
{
    return m_fSourceIsReference ? static_cast<CCloneReference*>(m_pSource) : nullptr;
}

// Hardness is the only setting the spray reads per segment: the clone
// brush never spatters.
void CCloneBrush::CalcInputEffectsBeforeStrokeSegment()
{
    const float h = brushshared::PressureEffect(m_rHardness, m_ptSegEnd.pressure,
                                                InputEffect(kInputPressure, unsigned(kPropHardness)));
    m_rSegHardness = h > 0 ? std::min(h, 1.0f) : 0.0f;
    m_rSegSpatter = 0;
}

// A closed reference window: with none named every reference source goes;
// with one, a source that is that window or the canvas it holds.
int CCloneBrush::ProcessLocalData(int id, const void* data, int64_t, int set)
{
    if (id != kIdReferenceClosed || !set || !m_pSource)
        return kErrNone;
    auto* pClosed = static_cast<CCloneReference*>(const_cast<void*>(data));
    const bool fForget = !pClosed ? m_fSourceIsReference != 0
                                  : m_pSource == pClosed || (!m_fSourceIsReference && pClosed->ReferenceCanvas() &&
                                                            static_cast<void*>(pClosed->ReferenceCanvas()) == m_pSource);
    if (fForget)
        ForgetSource();
    return kErrNone;
}

int CCloneBrush::ToolUnselected()
{
    if (m_pSourceMarker && m_pSourceMarker->Visible())
        m_pSourceMarker->SetVisibility(0, 1);
    return CAirBrushNew::ToolUnselected();
}

int CCloneBrush::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropAligned:
        m_fAligned = Flag(value);
        m_ptAnchor = gCPoint{kUnset, kUnset};
        return kErrNone;
    case kPropClonePaintCells:
        m_fClonePaintCells = Flag(value);
        SetUIData(kIdRebuildSettings, &id, sizeof id);
        return kErrNone;
    case kPropIncludePaper: m_fIncludePaper = Flag(value); return kErrNone;
    case kPropAllLayers: m_fAllLayers = Flag(value); return kErrNone;
    case kPropBlendMode:
    case kPropOpacity:
    case kPropHardness:
    case kPropRegulation: return CAirBrushNew::SetLocalToolProperty(id, value);
    default: return kErrNone;
    }
}

float CCloneBrush::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropAligned: return float(m_fAligned);
    case kPropClonePaintCells: return float(m_fClonePaintCells);
    case kPropIncludePaper: return float(m_fIncludePaper);
    case kPropAllLayers: return float(m_fAllLayers);
    case kPropBlendMode:
    case kPropOpacity:
    case kPropHardness:
    case kPropRegulation: return CAirBrushNew::GetLocalToolProperty(id);
    default: return 0;
    }
}

int CCloneBrush::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    brushshared::AddPropertyRows(list, kLeadingRows);
    if (!m_fClonePaintCells)
        brushshared::AddPropertyRows(list, kCompositeRows);
    brushshared::AddPropertyRows(list, kTrailingRows);
    return kErrNone;
}

int CCloneBrush::SaveLocalToolData(gCStream& stream)
{
    int rc = stream.WriteInt32(m_fRegulation);
    rc = rc ? rc : stream.WriteInt32(m_nStrokeBlendMode);
    rc = rc ? rc : stream.WriteReal(m_aStrokeBlendParams[0]);
    rc = rc ? rc : stream.WriteReal(m_rHardness);
    rc = rc ? rc : stream.WriteInt32(m_fAligned);
    rc = rc ? rc : stream.WriteInt32(m_fClonePaintCells);
    rc = rc ? rc : stream.WriteInt32(m_fAllLayers);
    return rc ? rc : stream.WriteInt32(m_fIncludePaper);
}

// Every field is always present; the first failing read ends the block with
// the fields before it kept. The source is never part of it.
int CCloneBrush::LoadLocalToolData(gCStream& stream, int64_t)
{
    int rc = stream.ReadFlagClamp(m_fRegulation);
    rc = rc ? rc : inkblend::ReadModeAndStrength(stream, m_nStrokeBlendMode, m_aStrokeBlendParams[0]);
    rc = rc ? rc : stream.ReadRealClampTo1(m_rHardness);
    rc = rc ? rc : stream.ReadFlagClamp(m_fAligned);
    rc = rc ? rc : stream.ReadFlagClamp(m_fClonePaintCells);
    rc = rc ? rc : stream.ReadFlagClamp(m_fAllLayers);
    return rc ? rc : stream.ReadFlagClamp(m_fIncludePaper);
}
