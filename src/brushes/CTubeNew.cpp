// The paint tube's settings, local data and head profile.
#include "brushes/CTubeNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushMaths.h"
#include "raster/CRandom.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;

// Keeps the tube's shine setting, derives its width, bead height and head tables from size and
// pressure, and supplies the line noise used in painting. SetupDerivedTool fills the profiles that
// the cell pass later reads, so it must run again whenever the size changes. The colour and
// metallicity are captured before each segment for the same pass.
CTubeNew::CTubeNew() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void CTubeNew::ResetTool()
{
    m_rShine = 0.98f;
    CToolBase::ResetTool();
}

int CTubeNew::SetLocalToolProperty(int id, float value)
{
    if (id == kPropShine)
        m_rShine = value;
    return kErrNone;
}

float CTubeNew::GetLocalToolProperty(int id) { return id == kPropShine ? m_rShine : 0.0f; }

int CTubeNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    static constexpr brushmaths::SPropertyRow kRows[] = {
        {int(kPropWeight), CToolProperty::kCtlSlider2},
        {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
        {kPropShine, CToolProperty::kCtlSlider2},
        {int(kPropSize), CToolProperty::kCtlHidden},
    };
    return brushmaths::AddProperties(list, kRows);
}

int CTubeNew::SaveLocalToolData(gCStream& stream) { return stream.WriteReal(m_rShine); }

int CTubeNew::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    // An empty block keeps the present shine but still rebuilds the tables; a failed read returns
    // before that.
    if (nLength > 0) {
        if (const int rc = stream.ReadRealClampTo1(m_rShine))
            return rc;
    }
    SetupDerivedTool();
    return kErrNone;
}

void CTubeNew::CalcInputEffectsBeforeStrokeSegment()
{
    m_SegColour = CurrentColour();
    m_rSegMetal = CurrentMetallicity();
}

float CTubeNew::ToolPixelSize(const CTabletPoint& pt)
{
    // Clamping keeps the root's argument from going negative. The pressure factor runs from 0.4 to
    // 1: at size 1, pressure 0 gives 4 + 71 x 0.4 = 32.4 pixels, 0.6 gives 40.9 and 1 gives 75.
    const float p = std::clamp(pt.pressure, 0.0f, 1.0f);
    const float lo = SizeLowLimit(), hi = SizeHighLimit();
    return lo + (hi - lo) * ((1 - std::sqrt(1 - p * p)) * 30 + 20) * m_rSize / 50;
}

int32_t CTubeNew::BeadHeight() const { return Round(20000 * std::min(1.0f, m_rSize)); }

void CTubeNew::SetupDerivedTool()
{
    CTabletPoint full;
    full.pressure = 1;
    full.tilt = 1;
    full.wheel = 1;
    const float w = std::min(110.0f, ToolPixelSize(full));
    // Number of cells over which each end of the head fades in: a width of 75 gives 7.5 x 0.625 =
    // 4.69, so 5 cells at 0, 0.2, 0.4, 0.6 and 0.8. At 0 the loop below is skipped, so it never
    // divides by zero.
    const int32_t n = std::clamp(Round((w / 10) * (w / 120)), 0, kHeadCells / 2);
    for (int k = 0; k < kHeadCells; ++k) {
        const float x = float(k - 60);
        // Half circle of radius 60 cells: 0 at cell 0, 1 at cell 60.
        m_aHeadProfile[k][1] = std::sqrt(std::max(0.0f, 3600 - x * x)) / 60;
        m_aHeadProfile[k][0] = 1.0f;
        m_rPushProfile[k] = 1 - (0.5f * std::cos(2 * 3.14159265358979f * float(k) / 119) + 0.5f);
    }
    for (int i = 0; i < n; ++i)
        m_aHeadProfile[i][0] = m_aHeadProfile[kHeadCells - 1 - i][0] = float(i) / float(n);
}

uint32_t CTubeNew::LineNoise(int32_t x) const
{
    CRandom random;
    random.w0 = m_aRandom[0];
    const auto g = [&](uint32_t i) {
        const uint32_t h = random.HashX(i);
        return int64_t((h & 0xFFFF) ^ (h >> 16));
    };
    // The high half picks the lattice point and the low half the blend: x = 98304 lies halfway
    // between points 1 and 2. 64-bit sums keep (b - a) * w from overflowing.
    const uint32_t i = uint32_t(x >> 16);
    const int64_t w = CRandom::Fade16(uint32_t(x) & 0xFFFF);
    const int64_t a = g(i), b = g(i + 1);
    return uint32_t(a + (((b - a) * w) >> 16));
}
