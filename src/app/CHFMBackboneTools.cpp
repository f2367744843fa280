// The backbone's switch: tools, colour, settings and per-pen states.
#include "app/CBackboneTool.h"
#include "app/CDocumentHost.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include <algorithm>

namespace {

enum : int {
    kIdStrokeDone = int(0xFF000011),
    kIdAutoClean = int(0xFF000012),
    kIdReloadColour = int(0xFF000013),
    kIdGlobalWeight = int(0xFF000028),
    kIdToolWeight = int(0xFF000029),
    kIdSelectTool = int(0xFF000039),
    kIdDropTool = int(0xFF00003A),
    kIdToolType = int(0xFF00003B),
    kIdToolStore = int(0xFF001076),
    kIdToolNotice = int(0xFF00107B),
    kIdAutoCleanable = int(0xFF00107D),
    kIdMouseMode = int(0xFF00107E),
    kIdCurrentTool = int(0xFF001113),
    kIdHasSize = int(0xFF001116),
    kIdGetTool = int(0xFF001117),
    kIdTransformMode = int(0xFF0011AB),
    kIdChanged = int(0xFF00000D),
    kIdColourChanged = int(0xFF001190),
    kIdColour = int(0xFF001191),
    kIdPrimaryPoint = int(0xFF001192),
    kIdPrimaryRGB = int(0xFF001193),
    kIdPrimaryHLS = int(0xFF001194),
    kIdPrimaryAlpha = int(0xFF001195),
    kIdPrimaryPixel = int(0xFF001196),
    kIdSecondaryPoint = int(0xFF001197),
    kIdSecondaryPixel = int(0xFF00119B),
    kIdMetallic = int(0xFF001081),
    kIdAutoUpdate = int(0xFF00109F),
    kIdScaleGesture = int(0xFF001261),
    kIdRotateGesture = int(0xFF001262),
    kIdMoveGesture = int(0xFF001263),
    kIdStylusStates = int(0xFF0011B0),
    kIdStylusRemove = int(0xFF0011B2),
    kIdStylusAssign = int(0xFF0011B3),
    kIdStylusClear = int(0xFF0011B4),
    kIdStylusFind = int(0xFF0011B5),
    kIdStylusCurrent = int(0xFF0011B8),
    kIdStylusTrack = int(0xFF0011BA),
};
constexpr uint32_t kPropSize = 3000000100u;

template <class T> T* As(int64_t value)
{
    return reinterpret_cast<T*>(uintptr_t(value));
}

// A get writes the member out; a set stores the value in it.
template <class T> void Exchange(T& member, int64_t value, int set)
{
    if (!value)
        return;
    if (set)
        member = *As<const T>(value);
    else
        *As<T>(value) = member;
}

} // namespace

// What 0xFF0011B5 fills in.
struct SStylusStateFind {
    uint64_t nStylusID;
    CStylusState* pState;
};
// What 0xFF001117 fills in.
struct SToolRequest {
    int32_t nType;
    int32_t fCreate;
    CBackboneTool* pTool;
};

bool CHFMBackbone::SwitchTool(int id, int64_t value, int set, SOutcome& out)
{
    CBackboneTool* tool = m_pCurrentTool;
    switch (id) {
    case kIdStrokeDone:
        if (tool && tool->AutoClean())
            tool->ProcessData(kIdReloadColour, this, m_cCurrentColour.m_cPrimary.Pixel(), 1);
        OwnSet(kIdChanged, 0);
        return true;
    case kIdAutoClean:
        if (tool && value) {
            if (set)
                tool->SetAutoClean(*As<const int32_t>(value));
            else
                *As<int32_t>(value) = tool->AutoClean();
        }
        return true;
    case kIdReloadColour:
        if (tool)
            tool->ProcessData(kIdReloadColour, this, m_cCurrentColour.m_cPrimary.Pixel(), 1);
        return true;
    case kIdGlobalWeight:
        Exchange(m_rGlobalWeight, value, set);
        m_rGlobalWeight = ClampUnit(m_rGlobalWeight);
        return true;
    case kIdToolWeight:
        if (tool && value) {
            if (set)
                tool->SetToolWeight(*As<const float>(value));
            else
                *As<float>(value) = tool->ToolWeight();
        }
        return true;
    case kIdSelectTool:
        if ((out.rc = SelectTool(int32_t(value))))
            out.eNext = ENext::kReturn;
        return true;
    case kIdDropTool:
        m_pCurrentTool = nullptr;
        return true;
    case kIdToolType:
    case kIdHasSize:
    case kIdAutoCleanable:
        if (!set && value)
            *As<int32_t>(value) = !tool ? 0 : id == kIdToolType ? tool->Type()
                                          : id == kIdHasSize    ? tool->HasToolProp(kPropSize)
                                                                : tool->AutoCleanable();
        if (set && id != kIdToolType)
            out.eNext = ENext::kReturn;
        return true;
    case kIdToolStore:
        if (!set && value)
            *As<const void*>(value) = &m_cToolStore;
        if (set)
            out.eNext = ENext::kReturn;
        return true;
    case kIdToolNotice:
        if (tool)
            tool->ProcessData(kIdToolNotice, this, 0, 1);
        return true;
    case kIdMouseMode:
        Exchange(m_fTabletMouseMode, value, set);
        return true;
    case kIdCurrentTool:
        if (!set && value)
            *As<CBackboneTool*>(value) = tool;
        return true;
    case kIdGetTool:
        if (value && As<SToolRequest>(value)->nType != -1) {
            SToolRequest& request = *As<SToolRequest>(value);
            request.pTool = GetTool(request.nType, request.fCreate);
        } else {
            out.eNext = ENext::kReturn;
        }
        return true;
    case kIdTransformMode: {
        CBackboneTool* move = GetTool(kToolMove, 0);
        if (!move || !value)
            out = {ENext::kReturn, int(kErrBadParam)};
        else if (set)
            move->SetTransformMode(*As<const int32_t>(value));
        else
            move->TransformMode(*As<int32_t>(value));
        return true;
    }
    default:
        return false;
    }
}

int CHFMBackbone::SelectTool(int32_t type)
{
    CBackboneTool* old = m_pCurrentTool;
    const CTabletPoint point = old ? old->m_cTabletPoint : CTabletPoint{};
    if (type == kToolChalk)
        type = kToolCrayon;
    CBackboneTool* found = GetTool(type, 0);
    if (!found) {
        m_pCurrentTool = nullptr;
        found = GetTool(kToolOil, 0);
        if (!found) {
            if (old)
                old->ToolUnselected();
            return kErrNone;
        }
    }
    m_pCurrentTool = found;
    if (old && old->Type() != found->Type())
        if (int rc = old->ToolUnselected())
            return rc;
    if (!old || old->Type() != found->Type())
        if (int rc = found->ToolSelected())
            return rc;
    found->m_cTabletPoint = point;
    found->m_nTabletFlags = 0;
    return kErrNone;
}

// --- Colour --------------------------------------------------------------------------

bool CHFMBackbone::SwitchColour(int id, const void* sender, int64_t value, int set, SOutcome& out)
{
    if (id == kIdMetallic) {
        Exchange(m_cCurrentColour.m_rMetallic, value, set);
        m_cCurrentColour.m_rMetallic = ClampUnit(m_cCurrentColour.m_rMetallic);
        return true;
    }
    if (id < kIdColour || id > kIdSecondaryPixel)
        return false;
    if (!value) {
        out.eNext = ENext::kChainWithoutValue;
        return true;
    }
    const bool fPrimary = id <= kIdPrimaryPixel;
    CColourHi::CColourPoint& point = fPrimary ? m_cCurrentColour.m_cPrimary : m_cCurrentColour.m_cSecondary;
    const int field = fPrimary ? id - kIdPrimaryPoint : id - kIdSecondaryPoint; // 0 point .. 4 pixel
    const float metallic = m_cCurrentColour.m_rMetallic;
    float* floats = As<float>(value);
    if (id == kIdColour) {
        Exchange(m_cCurrentColour, value, set);
    } else if (field == 4) {
        if (!set)
            *As<uint32_t>(value) = point.Pixel() | 0xFF000000u;
        out.eNext = set ? ENext::kChain : ENext::kReturn;
        return true;
    } else if (field == 0) {
        Exchange(point, value, set);
    } else if (field == 3) {
        Exchange(point.a, value, set);
        point.a = ClampUnit(point.a);
    } else if (set) {
        field == 1 ? point.SetRGB(floats[0], floats[1], floats[2]) : point.SetHLS(floats[0], floats[1], floats[2]);
    } else {
        const float* from = field == 1 ? &point.r : &point.h;
        std::copy(from, from + 3, floats);
    }
    out.eNext = ENext::kReturn;
    if (set) {
        out.rc = SetBackboneData(kIdColourChanged, sender, int64_t(uintptr_t(&m_cCurrentColour)));
        if (!out.rc && id == kIdColour && metallic != m_cCurrentColour.m_rMetallic)
            SetUIData(kIdMetallic, this, int64_t(uintptr_t(&m_cCurrentColour.m_rMetallic)));
    }
    return true;
}

// --- Settings and pens ---------------------------------------------------------------

bool CHFMBackbone::SwitchSettings(int id, int64_t value, int set, SOutcome& out)
{
    int32_t* flag = id == kIdAutoUpdate      ? &m_fAutoUpdateCheck
                    : id == kIdScaleGesture  ? &m_fScaleGesture
                    : id == kIdRotateGesture ? &m_fRotateGesture
                    : id == kIdMoveGesture   ? &m_fMoveGesture
                                             : nullptr;
    if (!flag)
        return false;
    Exchange(*flag, value, set);
    if (!value && id != kIdAutoUpdate)
        out.eNext = ENext::kChainWithoutValue;
    return true;
}

bool CHFMBackbone::SwitchStylus(int id, int64_t value, int set, SOutcome& out)
{
    switch (id) {
    case kIdStylusStates:
        if (!set && value)
            *As<const void*>(value) = &m_aStylusStates;
        return true;
    case kIdStylusRemove:
        RemoveStylusState(value);
        return true;
    case kIdStylusAssign:
        AssignSettingsToStylus(value);
        return true;
    case kIdStylusClear:
        ClearStylusSettings(value);
        return true;
    case kIdStylusFind:
        if (!value) {
            out.eNext = ENext::kReturn;
        } else if (CStylusState* state = FindStylusState(As<SStylusStateFind>(value)->nStylusID)) {
            As<SStylusStateFind>(value)->pState = state;
        }
        return true;
    case kIdStylusCurrent:
        if (!set && value)
            *As<uint64_t>(value) = m_nCurrentStylusID;
        return true;
    case kIdStylusTrack:
        Exchange(m_fTrackStylusIDs, value, set);
        if (set && !m_fTrackStylusIDs)
            m_nCurrentStylusID = 0;
        return true;
    default:
        return false;
    }
}
