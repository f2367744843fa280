// Selection events: the selection tool's rectangle (as its four corners),
// ellipse, magic-wand pick and moves of the selection, written while
// recording and made again through the tool's scripted operations, placed
// by the playback transform.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "base/ErrorCodes.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "tools/CSelectionTool.h"
#include "tools/CSelectionUtils.h"

using namespace CScriptVarDef;

namespace {

// Records selection gestures as single command lines and replays them from the same keys. The
// Process methods for shapes and picks read the fields, put them through m_pEvents->transform and
// call the selection tool, which ReplaySelectionTool fetches afresh for each event. Without that
// tool the event is passed over with kErrNone. A pan does not use the tool: it moves the selection
// on the canvas through CSelectionUtils, and reports kErrCancelled when there is no canvas.
constexpr int kDataGetTool = int(0xFF001117);
constexpr int kDataCanvas = int(0xFF00114C);
// The names of the selection modes, from Replace on.
constexpr uint32_t kFirstModeName = 3000000118u;
// Modes 0 to 4 have names, and the string id is the first one plus the mode: mode 2 reads
// 3000000120.
constexpr int32_t kModeCount = 5;

std::u16string Point(const gCRPoint& p)
{
    return u"(" + CScriptManager::GText(p.x) + u", " + CScriptManager::GText(p.y) + u")";
}

} // namespace

// Writes the number with its name in brackets. Replay reads the number back as an int, so the name
// may differ between languages or be empty: mode 7 gives "7 ()".
std::u16string SelectionModeText(int mode)
{
    gCString name = mode >= 0 && mode < kModeCount ? AppString(kFirstModeName + uint32_t(mode)) : gCString();
    if (IsMissingText(name))
        name = gCString();
    return u"\tMode: " + IntText(mode) + u" (" + ScriptUnits(name) + u")";
}

// Asks for the tool by type through the backbone. The dynamic_cast yields null both when no tool
// came back and when it is of another class, so callers test the result.
CSelectionTool* ReplaySelectionTool()
{
    SToolRequest request;
    request.nType = CSelectionTool::kType;
    (void)gCCmdTarget::GetBackboneData(kDataGetTool, &request, sizeof request);
    return dynamic_cast<CSelectionTool*>(request.pTool);
}

// The caller must pass four corners; their order is kept by the keys PtA to PtD and is the order
// in which replay hands them to the tool.
int CScriptManager::ScriptSelectionRectangle(const gCRPoint* corners, int mode)
{
    std::u16string line = CommandPreamble() + u"\tCommandID: SelectionQuad" + SelectionModeText(mode);
    static constexpr std::u16string_view kKeys[] = {u"\tPtA: ", u"\tPtB: ", u"\tPtC: ", u"\tPtD: "};
    for (int i = 0; i < 4; ++i)
        line += std::u16string(kKeys[i]) + Point(corners[i]);
    return RecordCommandEvent(line);
}

int CScriptManager::ScriptSelectionEllipse(const gCRPoint& centre, float longRadius, float shortRadius, float rotation,
                                           int mode)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: SelectionEllipse" + SelectionModeText(mode) +
                              u"\tLoc: " + Point(centre) + u"\tLongRad: " + GText(longRadius) + u"\tShortRad: " +
                              GText(shortRadius) + u"\tRot: " + GText(rotation));
}

int CScriptManager::ScriptSelectionWand(const gCRPoint& point, int mode)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: SelectionMagicWand" + SelectionModeText(mode) +
                              u"\tLoc: " + Point(point));
}

int CScriptManager::ScriptSelectionPan(const gCRPoint& offset)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: SelectionPan\tOff: " + Point(offset));
}

int CScriptManager::ProcessSelectionQuad(std::u16string_view text)
{
    CScriptFields fields(*this);
    int32_t mode = 0;
    (void)fields.FoundCommandInt(u"Mode:", text, mode);
    gCRPoint corners[4];
    static constexpr std::u16string_view kKeys[] = {u"PtA:", u"PtB:", u"PtC:", u"PtD:"};
    for (int i = 0; i < 4; ++i) {
        (void)fields.FoundCommandPoint(kKeys[i], text, corners[i]);
        // Corners are placed one by one, so under a turned playback the rectangle becomes a turned
        // quadrilateral, which two opposite corners could not describe.
        m_pEvents->transform.Transform(corners[i]);
    }
    CSelectionTool* tool = ReplaySelectionTool();
    return tool ? tool->ScriptDoSelectionRectangle(corners, mode) : int(kErrNone);
}

int CScriptManager::ProcessSelectionEllipse(std::u16string_view text)
{
    CScriptFields fields(*this);
    const SScriptTransform& transform = m_pEvents->transform;
    int32_t mode = 0;
    (void)fields.FoundCommandInt(u"Mode:", text, mode);
    gCRPoint centre;
    if (fields.FoundCommandPoint(u"Loc:", text, centre))
        transform.Transform(centre);
    // Radii are lengths, so they are scaled but not moved: a radius of 40 at a size factor of 2
    // becomes 80.
    float radii[2] = {0, 0}, rotation = 0;
    if (fields.FoundCommandReal(u"LongRad:", text, radii[0]))
        radii[0] *= transform.SizeFactor();
    if (fields.FoundCommandReal(u"ShortRad:", text, radii[1]))
        radii[1] *= transform.SizeFactor();
    // The transform's rotation is added as it is, in the same unit as the recorded angle; the
    // stencil events convert it first.
    if (fields.FoundCommandReal(u"Rot:", text, rotation))
        rotation += transform.rRotation;
    CSelectionTool* tool = ReplaySelectionTool();
    return tool ? tool->ScriptDoSelectionEllipse(centre, radii[0], radii[1], rotation, mode) : int(kErrNone);
}

int CScriptManager::ProcessSelectionWand(std::u16string_view text)
{
    CScriptFields fields(*this);
    int32_t mode = 0;
    (void)fields.FoundCommandInt(u"Mode:", text, mode);
    gCRPoint point;
    // The point is transformed only if it was read, so a line without a place leaves it at its
    // initial value.
    if (fields.FoundCommandPoint(u"Loc:", text, point))
        m_pEvents->transform.Transform(point);
    CSelectionTool* tool = ReplaySelectionTool();
    return tool ? tool->ScriptDoSelectionWand(point, mode) : int(kErrNone);
}

// The move is turned and scaled as the playback places points, so that a
// turned replay moves the selection with the painting.
int CScriptManager::ProcessSelectionPan(std::u16string_view text)
{
    CScriptFields fields(*this);
    gCRPoint offset;
    if (fields.FoundCommandPoint(u"Off:", text, offset)) {
        // An offset is a difference between two points, so the transform's shift must not enter
        // it. Transforming the origin as well and subtracting cancels the shift: with a doubling
        // and a shift of (100, 50), the offset (3, 4) goes to (106, 58), the origin to (100, 50),
        // and the result is (6, 8).
        gCRPoint origin;
        m_pEvents->transform.Transform(origin);
        m_pEvents->transform.Transform(offset);
        offset = gCRPoint{offset.x - origin.x, offset.y - origin.y};
    }
    CCanvas* canvas = nullptr;
    (void)GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    if (!canvas)
        return kErrCancelled;
    (void)CSelectionUtils::PanSelection(canvas, CSelectionUtils::BackdropOf(canvas),
                                        CSelectionUtils::ViewOffsetOf(*canvas, offset), 0, 1);
    // The result of the pan itself is dropped, so a selection that could not be moved does not end
    // the playback.
    return kErrNone;
}
