// The paint roller's settings, local data, size and head profile.
#include "brushes/CPaintRoller.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushMaths.h"
#include <algorithm>

using namespace brushmaths;

namespace {

// Holds the roller's settings and turns them into the numbers its painting code works with.
// Thinning and paint load are set by id, saved and loaded; before a segment they are copied or
// combined with pen pressure into per-segment members. SetupDerivedTool builds the head profile,
// which gives a cell its release share. EffectiveSize has to run before code that reads
// m_rEffectiveSize.
constexpr float kRollerWeight = 0.25f;

} // namespace

CPaintRoller::CPaintRoller() : CToolBase(kType)
{
    m_rWeight = kRollerWeight;
    SetAutoClean(1);
    ResetTool();
    InitializeTool();
}

void CPaintRoller::ResetTool()
{
    m_rPaintLoad = 0.5f;
    m_rThinning = 0.5f;
    SetAutoClean(1);
    CToolBase::ResetTool();
    // Set after the base reset, so the roller's own weight stands whatever that reset leaves in
    // the member.
    m_rWeight = kRollerWeight;
}

int CPaintRoller::SetLocalToolProperty(int id, float value)
{
    switch (id) {
    case kPropThinning: m_rThinning = value; break;
    case kPropPaintLoad: m_rPaintLoad = value; break;
    case kPropAutoClean: SetAutoClean(value != 0); break;
    default: break;
    }
    return kErrNone;
}

float CPaintRoller::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropThinning: return m_rThinning;
    case kPropPaintLoad: return m_rPaintLoad;
    case kPropAutoClean: return m_fAutoClean ? 1.0f : 0.0f;
    default: return 0;
    }
}

int CPaintRoller::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    static constexpr SPropertyRow kRows[] = {
        {int(kPropWeight), CToolProperty::kCtlSlider2},
        {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
        {kPropThinning, CToolProperty::kCtlSlider2},
        {kPropPaintLoad, CToolProperty::kCtlSlider2},
        {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
        {kPropAutoClean, CToolProperty::kCtlToggle},
        {int(kPropSize), CToolProperty::kCtlHidden},
    };
    return AddProperties(list, kRows);
}

int CPaintRoller::SaveLocalToolData(gCStream& stream)
{
    // LoadLocalToolData reads in the same order, thinning then paint load. A failed first write
    // skips the second, and auto-clean is not part of the block.
    const int rc = stream.WriteReal(m_rThinning);
    return rc ? rc : stream.WriteReal(m_rPaintLoad);
}

int CPaintRoller::LoadLocalToolData(gCStream& stream, int64_t)
{
    const int rc = stream.ReadRealClampTo1(m_rThinning);
    return rc ? rc : stream.ReadRealClampTo1(m_rPaintLoad);
}

void CPaintRoller::EffectiveSize()
{
    m_rEffectiveSize = PressureEffect(m_rSize, InputEffect(kInputPressure, kPropSize), MeanPressure(*this));
}

void CPaintRoller::CalcInputEffectsBeforeStrokeSegment()
{
    m_rSegmentThinning = m_rThinning;
    EffectiveSize();
    m_rStreakScale = 710 * m_rEffectiveSize + 2840;
}

float CPaintRoller::ToolPixelSize(const CTabletPoint&)
{
    EffectiveSize();
    return SizeLowLimit() + (SizeHighLimit() - SizeLowLimit()) * m_rEffectiveSize;
}

void CPaintRoller::SetupDerivedTool()
{
    for (int i = 0; i < kHeadCells; ++i) {
        // r is 0 at the outermost cells, climbs in steps of 0.194 and is 0.97 from cell 5 to cell
        // 115. The second entry is the share of paint released: 1 at r = 0, about 0.06 at r =
        // 0.97, which leaves thick ridges at both edges.
        const float r = i <= 4 ? 0.97f * float(i) / 5 : i >= 116 ? 0.97f * float(119 - i) / 5 : 0.97f;
        m_aHeadProfile[i][0] = 0.96f * r / (1 - 0.97959185f * (1 - r));
        m_aHeadProfile[i][1] = 1 - 0.94f * r / (1 - 0.98989904f * (1 - r));
    }
    m_rStreakScale = 710 * m_rSize + 2840;
}
