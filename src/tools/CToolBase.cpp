// The tool base: statics, construction, reset and set-up.
#include "tools/CToolBase.h"
#include "framework/gCCmdTarget.h"
#include <algorithm>
#include <iterator>
#include <cmath>

namespace {

constexpr int kIdPrimaryPixel = int(0xFF001196);
constexpr int kIdMetallic = int(0xFF001081);
constexpr double kToolGamma = 1.7;

// The gamma table is built once, before any tool exists.
CPixel::CGammaTable MakeGammaTable()
{
    CPixel::CGammaTable gt{};
    gt.SetGamma(kToolGamma);
    return gt;
}

} // namespace

float CToolBase::m_rGaussLut[CToolBase::kGaussLutSize] = {};
CPixel::CGammaTable CToolBase::m_gtGammaTable = MakeGammaTable();
int32_t CToolBase::m_nMultiToolCount = 1;
int32_t CToolBase::m_nMultiToolDabSeqIndex = 0;
CStrokeRecorder* CToolBase::m_pRecorder = nullptr;

CToolBase::CStrokePoint CToolBase::CStrokePoint::From(const CTabletPoint& pt)
{
    // The values are given by position, so they must keep the order of CStrokePoint's fields. The
    // last 0 leaves the new point's corner unset.
    return {pt.x, pt.y, pt.pressure, pt.tilt, pt.direction, int32_t(pt.spare), pt.rotation, pt.wheel, 0};
}

CTabletPoint CToolBase::CStrokePoint::ToTablet() const
{
    CTabletPoint pt;
    pt.x = x;
    pt.y = y;
    pt.pressure = pressure;
    pt.tilt = tilt;
    pt.direction = direction;
    pt.spare = float(flag);
    pt.rotation = rotation;
    pt.wheel = wheel;
    return pt;
}

CToolBase::CToolBase(int32_t type) : CStrokeTool(type)
{
    // The falloff table the dabs read is filled before the first tool paints.
    CreateGaussLut();
    m_ptSegEnd = m_ptSegStart;
    m_ptCurrent = m_ptSegStart;
    m_ptPrevious = m_ptSegStart;
}

CToolBase::~CToolBase() = default;

// The size is left as it was. The derived tool's set-up runs last, when it can read or replace the
// values set here.
void CToolBase::ResetTool()
{
    m_rWeight = 0.5f;
    m_nStrokeBlendMode = 0;
    std::fill(std::begin(m_aStrokeBlendParams), std::end(m_aStrokeBlendParams), 0.0f);
    m_aStrokeBlendParams[0] = 1.0f;
    m_rSmoothing = 0;
    SetupInputEffects();
    SetupDerivedTool();
}

void CToolBase::InitializeTool()
{
    SetupInputEffects();
    SetupTool();
}

void CToolBase::SetupTool()
{
    // InitializeTool comes through here and so sets this flag; ResetTool calls SetupDerivedTool
    // directly and leaves it as it is.
    m_fCleanHead = 1;
    SetupDerivedTool();
}

float CToolBase::ToolPixelSize(const CTabletPoint&)
{
    const float low = SizeLowLimit();
    // A straight line between the limits: with limits of 2 and 10, a size of 0.5 gives 6.
    return low + m_rSize * (SizeHighLimit() - low);
}

CPixel CToolBase::CurrentColour()
{
    uint32_t pixel = 0xFF000000u;
    GetBackboneData(kIdPrimaryPixel, &pixel, sizeof pixel);
    return CPixel(pixel);
}

float CToolBase::CurrentMetallicity()
{
    float metallic = 0;
    GetBackboneData(kIdMetallic, &metallic, sizeof metallic);
    // The finite test comes first because std::clamp would not turn a NaN into a number in range.
    return std::clamp(std::isfinite(metallic) ? metallic : 0.0f, 0.0f, 1.0f);
}

uint32_t CToolBase::Random()
{
    // Each word's low half is multiplied and its high half added as the carry: from {1, 1} the
    // words become 36969 and 18000. A word at 0 stays 0, so both need a non-zero start.
    m_aRandom[0] = 36969u * (m_aRandom[0] & 0xFFFFu) + (m_aRandom[0] >> 16);
    m_aRandom[1] = 18000u * (m_aRandom[1] & 0xFFFFu) + (m_aRandom[1] >> 16);
    return (m_aRandom[0] << 16) + m_aRandom[1];
}
