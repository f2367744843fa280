// The backbone's switch: tools, colour, settings and per-pen states.
#include "app/BackboneRecords.h"
#include "app/CBackboneTool.h"
#include "app/CDocumentHost.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include <algorithm>

namespace {

// The casts make these ids negative ints, but their order stays that of the hex values, which the
// range test in SwitchColour relies on.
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
    kIdWholePixels = int(0xFF001156),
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

} // namespace

// Returns false only for ids it does not know. For the others, out carries the error code and what
// happens to the call afterwards. The tool is taken once at entry and may be null, so the cases
// have to test it.
bool CHFMBackbone::SwitchTool(int id, const SArg& arg, int set, SOutcome& out)
{
    CBackboneTool* tool = m_pCurrentTool;
    uint32_t primary = m_cCurrentColour.m_cPrimary.Pixel();
    switch (id) {
    case kIdStrokeDone:
    case kIdReloadColour:
        // A reload always reaches the tool, while the end of a stroke reloads the colour just for
        // a tool with auto clean on.
        if (tool && (id == kIdReloadColour || tool->AutoClean()))
            tool->ProcessData(kIdReloadColour, &primary, sizeof primary, 1);
        if (id == kIdStrokeDone)
            OwnSet(kIdChanged);
        // The end of a stroke (-1) also tells the interface, whose panes
        // stepped aside while it passed under them.
        if (id == kIdStrokeDone && arg.nSize == -1)
            (void)SetUIData(kIdStrokeDone, nullptr, -1);
        return true;
    case kIdAutoClean:
        // The second branch asks for a get explicitly, so a set whose value cannot be read changes
        // nothing and writes nothing back.
        if (int32_t v = 0; tool && set && arg.Read(v))
            tool->SetAutoClean(v);
        else if (tool && !set)
            arg.Write(int32_t(tool->AutoClean()));
        return true;
    case kIdGlobalWeight:
        // Exchange stores the value as it came, so the clamp has to follow on the member itself.
        if (arg.Exchange(m_rGlobalWeight, set))
            m_rGlobalWeight = ClampUnit(m_rGlobalWeight);
        return true;
    case kIdToolWeight:
        if (float v = 0; tool && set && arg.Read(v))
            tool->SetToolWeight(v);
        else if (tool && !set)
            arg.Write(tool->ToolWeight());
        return true;
    case kIdSelectTool:
        if (int32_t type = 0; arg.Read(type) && (out.rc = SelectTool(type)))
            out.eNext = ENext::kReturn;
        return true;
    case kIdDropTool:
        // Only the pointer is cleared, without ToolUnselected. The next SelectTool then finds no
        // old tool and starts from a blank tablet point.
        m_pCurrentTool = nullptr;
        return true;
    case kIdToolType:
    case kIdHasSize:
    case kIdAutoCleanable:
        // Without a tool all three questions are answered with 0. A set of the tool type goes on,
        // while a set of the other two returns here.
        if (!set)
            arg.Write(int32_t(!tool                ? 0
                              : id == kIdToolType  ? tool->Type()
                              : id == kIdHasSize   ? tool->HasToolProp(kPropSize)
                                                   : tool->AutoCleanable()));
        else if (id != kIdToolType)
            out.eNext = ENext::kReturn;
        return true;
    case kIdToolStore:
        // Hands out the address of the store itself, so the receiver works on the live object.
        if (!set)
            arg.Write(static_cast<const void*>(&m_cToolStore));
        else
            out.eNext = ENext::kReturn;
        return true;
    case kIdToolNotice:
        if (tool)
            tool->ProcessData(kIdToolNotice, nullptr, 0, 1);
        return true;
    case kIdMouseMode:
        arg.Exchange(m_fTabletMouseMode, set);
        return true;
    case kIdCurrentTool:
        if (!set)
            arg.Write(tool);
        return true;
    case kIdGetTool:
        // Type -1 and a missing record are turned away; otherwise pTool may still come back null
        // if GetTool finds nothing.
        if (SToolRequest* request = arg.Record<SToolRequest>(); request && request->nType != -1)
            request->pTool = GetTool(request->nType, request->fCreate);
        else
            out.eNext = ENext::kReturn;
        return true;
    case kIdTransformMode:
        // Addresses the move tool whichever tool is current, and does not create it for the
        // purpose. If it does not exist yet, the caller gets kErrBadParam.
        if (CBackboneTool* move = GetTool(kToolMove, 0); !move || !arg.Record<int32_t>())
            out = {ENext::kReturn, int(kErrBadParam)};
        else if (set)
            move->SetTransformMode(*arg.Record<int32_t>());
        else
            move->TransformMode(*arg.Record<int32_t>());
        return true;
    default:
        return false;
    }
}

// Makes the tool of this type current and carries the old tool's tablet point over to it.
// ToolUnselected and ToolSelected are called only when the type changes: choosing oil while oil is
// in hand just clears the tablet flags.
int CHFMBackbone::SelectTool(int32_t type)
{
    CBackboneTool* old = m_pCurrentTool;
    const CTabletPoint point = old ? old->m_cTabletPoint : CTabletPoint{};
    if (type == kToolChalk)
        type = kToolCrayon;
    CBackboneTool* found = GetTool(type, 0);
    if (!found) {
        // An unknown type falls back to oil. If that is missing too, the backbone is left without
        // a tool and the old one is told so.
        m_pCurrentTool = nullptr;
        found = GetTool(kToolOil, 0);
        if (!found) {
            if (old)
                old->ToolUnselected();
            return kErrNone;
        }
    }
    // The pointer moves before either tool is told, so both already see the new tool as current.
    // An error from one of them does not put the old tool back.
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

// A colour id's target: the whole colour, a point, its RGB or HLS triple,
// its alpha or its packed pixel.
bool CHFMBackbone::SwitchColour(int id, const SArg& arg, int set, SOutcome& out)
{
    // This id lies outside the colour range tested below, so it has to be caught first.
    if (id == kIdMetallic) {
        if (arg.Exchange(m_cCurrentColour.m_rMetallic, set))
            m_cCurrentColour.m_rMetallic = ClampUnit(m_cCurrentColour.m_rMetallic);
        return true;
    }
    // Works because the ids from kIdColour to kIdSecondaryPixel are consecutive: the whole colour,
    // five for the primary, five for the secondary.
    if (id < kIdColour || id > kIdSecondaryPixel)
        return false;
    if (!arg.pData) {
        out.eNext = ENext::kChainWithoutValue;
        return true;
    }
    const bool fPrimary = id <= kIdPrimaryPixel;
    CColourHi::CColourPoint& point = fPrimary ? m_cCurrentColour.m_cPrimary : m_cCurrentColour.m_cSecondary;
    // kIdPrimaryHLS gives 0x1194 - 0x1192 = 2 and kIdSecondaryPixel 0x119B - 0x1197 = 4. kIdColour
    // gives -1, so it has to be tested before the fields.
    const int field = fPrimary ? id - kIdPrimaryPoint : id - kIdSecondaryPoint; // 0 point .. 4 pixel
    // Remembered before the exchange can overwrite it, for the comparison at the end.
    const float metallic = m_cCurrentColour.m_rMetallic;
    using STriple = float[3];
    STriple* triple = arg.Record<STriple>();
    if (id == kIdColour) {
        arg.Exchange(m_cCurrentColour, set);
    } else if (field == 4) {
        // The packed pixel can only be read here, with its top byte forced to FF. A set leaves the
        // colour alone and passes the call on.
        if (!set)
            arg.Write(point.Pixel() | 0xFF000000u);
        out.eNext = set ? ENext::kChain : ENext::kReturn;
        return true;
    } else if (field == 0) {
        arg.Exchange(point, set);
    } else if (field == 3) {
        if (arg.Exchange(point.a, set))
            point.a = ClampUnit(point.a);
    } else if (triple && set) {
        field == 1 ? point.SetRGB((*triple)[0], (*triple)[1], (*triple)[2])
                   : point.SetHLS((*triple)[0], (*triple)[1], (*triple)[2]);
    } else if (triple) {
        // Copies three floats from r or h onwards, so r, g, b and h, l, s must stay neighbours in
        // that order in CColourPoint.
        const float* from = field == 1 ? &point.r : &point.h;
        std::copy(from, from + 3, *triple);
    }
    out.eNext = ENext::kReturn;
    if (set) {
        // The notice's id is one below kIdColour, so this nested call fails the range test and
        // cannot loop back here.
        out.rc = SetBackboneData(kIdColourChanged, &m_cCurrentColour, sizeof m_cCurrentColour);
        // Only the whole colour carries a metallic value along, and the interface hears of it when
        // it really changed.
        if (!out.rc && id == kIdColour && metallic != m_cCurrentColour.m_rMetallic)
            SetUIData(kIdMetallic, &m_cCurrentColour.m_rMetallic, sizeof m_cCurrentColour.m_rMetallic);
    }
    return true;
}

// --- Settings and pens ---------------------------------------------------------------

bool CHFMBackbone::SwitchSettings(int id, const SArg& arg, int set, SOutcome& out)
{
    // Maps the id to its member, so that the five flags share one exchange.
    int32_t* flag = id == kIdAutoUpdate      ? &m_fAutoUpdateCheck
                    : id == kIdWholePixels   ? &m_fWholePixels
                    : id == kIdScaleGesture  ? &m_fScaleGesture
                    : id == kIdRotateGesture ? &m_fRotateGesture
                    : id == kIdMoveGesture   ? &m_fMoveGesture
                                             : nullptr;
    if (!flag)
        return false;
    // A gesture flag that could not be exchanged is passed on without a value; the other two let
    // that go unmarked.
    if (!arg.Exchange(*flag, set) && id != kIdAutoUpdate && id != kIdWholePixels)
        out.eNext = ENext::kChainWithoutValue;
    return true;
}

bool CHFMBackbone::SwitchStylus(int id, const SArg& arg, int set, SOutcome& out)
{
    uint64_t pen = 0;
    switch (id) {
    case kIdStylusStates:
        if (!set)
            arg.Write(static_cast<const void*>(&m_aStylusStates));
        return true;
    case kIdStylusRemove:
    case kIdStylusAssign:
    case kIdStylusClear:
        // An argument that cannot be read leaves pen at 0, which removing and clearing take as all
        // pens.
        arg.Read(pen);
        id == kIdStylusRemove   ? RemoveStylusState(int64_t(pen))
        : id == kIdStylusAssign ? AssignSettingsToStylus(int64_t(pen))
                                : ClearStylusSettings(int64_t(pen));
        return true;
    case kIdStylusFind:
        // An unknown pen leaves pState as the caller set it, so it should be null beforehand.
        if (SStylusStateFind* find = arg.Record<SStylusStateFind>(); !find)
            out.eNext = ENext::kReturn;
        else if (CStylusState* state = FindStylusState(find->nStylusID))
            find->pState = state;
        return true;
    case kIdStylusCurrent:
        if (!set)
            arg.Write(m_nCurrentStylusID);
        return true;
    case kIdStylusTrack:
        // Forgetting the pen when tracking stops makes the first pen reported after a restart of
        // tracking count as a change, so its settings are restored.
        if (arg.Exchange(m_fTrackStylusIDs, set) && set && !m_fTrackStylusIDs)
            m_nCurrentStylusID = 0;
        return true;
    default:
        return false;
    }
}
