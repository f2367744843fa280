// The warp tool's settings, its local data and the messages it answers.
#include "tools/CWarpTool.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "canvas/CMousePressure.h"
#include "canvas/CUICommandHost.h"
#include "cells/CPaintCellMap.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "tools/CLocalDataReader.h"
#include "tools/CWarpAdjustInfo.h"

namespace {

// A setting value kept within lo .. hi; not a number gives the fallback.
float ClampSetting(float v, float lo, float hi, float fallback)
{
    // The test for not a number comes first because std::clamp would hand such a value through
    // unchanged.
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

// The factor by which a pressure-driven amount A scales a setting at
// pressure p (1 when the pressure does not drive it).
float PressureFactor(float a, float p)
{
    if (a == CToolBase::kNotDriven)
        return 1.0f;
    // A positive amount grows from 0 with the pressure, a negative one falls from 1: -0.5 at
    // pressure 0.5 gives 0.75.
    return a > 0 ? a * p : 1.0f + a * p;
}

} // namespace

CWarpTool::CWarpTool() : CToolBase(kType)
{
    InitializeTool();
}

CWarpTool::~CWarpTool() = default;

void CWarpTool::ResetTool()
{
    m_rMove = 0.5f;
    m_rSwirl = 0;
    m_rExpand = 0;
    m_rHardness = 0.5f;
    m_fRestore = 0;
    CToolBase::ResetTool();
}

void CWarpTool::CalcInputEffectsBeforeStrokeSegment()
{
    // Starts again from the setting for each segment, so that the pressure factors of earlier
    // segments do not pile up.
    m_rEffectiveHardness = m_rHardness;
    const float a = InputEffect(kInputPressure, kPropHardness);
    if (a != kNotDriven)
        m_rEffectiveHardness *= PressureFactor(a, m_ptSegEnd.pressure);
}

float CWarpTool::ToolPixelSize(const CTabletPoint& pt)
{
    const float f = PressureFactor(InputEffect(kInputPressure, kPropSize), pt.pressure);
    const float low = SizeLowLimit();
    // With the limits 1 and 150, a size setting of 0.5 and a factor of 1 this gives 1 + 149 x 0.5
    // = 75.5.
    m_rDabSize = low + (SizeHighLimit() - low) * f * m_rSize;
    // The caller gets at least 3, while m_rDabSize keeps the smaller true size for DabStrength to
    // fade by.
    return std::max(3.0f, m_rDabSize);
}

float CWarpTool::ToolAdvance(float size)
{
    // Hardness blends between a step that grows with the size and a step of 1: size 32 at hardness
    // 0.5 gives 3 x 0.5 + 0.5 = 2.
    const float h = m_rEffectiveHardness;
    return (1.0f + size / 16.0f) * (1.0f - h) + h;
}

// The weight's pressure amount decides: 0 takes the mouse weight of the
// tablet services (the curve the airbrush also uses), else the pressure.
float CWarpTool::DabStrength(float p) const
{
    const float a = InputEffect(kInputPressure, kPropWeight);
    float l = 1.0f;
    if (a == 0)
        l = MousePressure(kType, 0, CTabletServices::m_rGlobalWeight, CTabletServices::m_rLocalWeight);
    else if (a != kNotDriven)
        l = a > 0 ? a * p : 1.0f + a * p;
    // Squaring weakens light pressure: 0.5 gives about 0.25. The factor 1.007 lets values just
    // under 1, such as 0.997, still reach full strength.
    float w = std::clamp(l * l * 1.007f, 0.0f, 1.0f);
    // Dabs below the 3 pixel floor of ToolPixelSize fade instead of shrinking: a true size of 1.5
    // halves the strength.
    if (m_rDabSize < 3.0f)
        w *= m_rDabSize / 3.0f;
    return w;
}

int32_t CWarpTool::RestoreMode() const
{
    // An inverted pen or the Ctrl key turns restoring on whatever the setting says; neither can
    // turn it off.
    if (CTabletPoint::m_fInverted)
        return 1;
    if (CAppBase::m_pApp && CAppBase::m_pApp->IsCtrlKeyDown())
        return 1;
    return m_fRestore ? 1 : 0;
}

int CWarpTool::SetLocalToolProperty(int id, float value)
{
    // Values are stored as given; AddDabChunk clamps move, swirl, expand and hardness when it uses
    // them.
    switch (id) {
    case kPropRestore: m_fRestore = value != 0 ? 1 : 0; break;
    case kPropMove: m_rMove = value; break;
    case kPropExpand: m_rExpand = value; break;
    case kPropSwirl: m_rSwirl = value; break;
    case kPropHardness: m_rHardness = value; break;
    default: break;
    }
    return kErrNone;
}

float CWarpTool::GetLocalToolProperty(int id)
{
    switch (id) {
    case kPropRestore: return m_fRestore ? 1.0f : 0.0f;
    case kPropMove: return m_rMove;
    // Expand and swirl are reported from -1 .. 1 as 0 .. 1, so a neutral 0 reads as 0.5.
    case kPropExpand: return (m_rExpand + 1.0f) / 2.0f;
    case kPropSwirl: return (m_rSwirl + 1.0f) / 2.0f;
    case kPropHardness: return m_rHardness;
    default: return 0;
    }
}

int CWarpTool::SaveLocalToolData(gCStream& stream)
{
    // The order of the items must match LoadLocalToolData. After the first error nothing more is
    // written and that error is returned.
    int rc = stream.WriteReal(m_rMove);
    rc = rc ? rc : stream.WriteReal(m_rSwirl);
    rc = rc ? rc : stream.WriteReal(m_rExpand);
    rc = rc ? rc : stream.WriteReal(m_rHardness);
    return rc ? rc : stream.WriteInt32(m_fRestore);
}

int CWarpTool::LoadLocalToolData(gCStream& stream, int64_t nLength)
{
    if (nLength <= 0)
        return kErrNone;
    // All five items are read as raw 32-bit values, and the first four are then reinterpreted as
    // floats. No setting changes until the whole read has succeeded.
    int32_t v[5] = {};
    int32_t* items[5] = {&v[0], &v[1], &v[2], &v[3], &v[4]};
    CLocalDataReader reader(stream, nLength);
    if (const int rc = reader.ReadItems(items, 5))
        return rc;
    m_rMove = ClampSetting(std::bit_cast<float>(v[0]), -1.0f, 1.0f, 0.5f);
    m_rSwirl = ClampSetting(std::bit_cast<float>(v[1]), -1.0f, 1.0f, 0.0f);
    m_rExpand = ClampSetting(std::bit_cast<float>(v[2]), -1.0f, 1.0f, 0.0f);
    m_rHardness = ClampSetting(std::bit_cast<float>(v[3]), 0.0f, 1.0f, 0.5f);
    m_fRestore = v[4] != 0 ? 1 : 0;
    return kErrNone;
}

int CWarpTool::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kIdUnscriptWarp:
        if (!set || !data || size != int64_t(sizeof(CWarpAdjustInfo)))
            return kErrNone;
        return UnscriptWarpData(*static_cast<const CWarpAdjustInfo*>(data));
    case kIdReturnTool:
        // The tool number travels in the size argument itself; UnscriptWarpData uses it when a
        // replay ends.
        if (set)
            m_nReturnTool = int32_t(size);
        return kErrNone;
    case kIdCommand:
        // The command number also arrives as the size. Undo and redo share one call because
        // ProcessUndo swaps two states.
        if (size != int64_t(CUICommandHost::kCmdUndo) && size != int64_t(CUICommandHost::kCmdRedo))
            return kErrNone;
        ProcessUndo();
        return kErrHandled;
    default: return kErrNone;
    }
}
