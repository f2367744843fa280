// The drawing aid commands: the tracing image, stencils, symmetry, the
// grid, guides and perspective.
#include "app/CUIPanel.h"
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CommandSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>

namespace {

using commands::GetInt;
using commands::Pointee;
using commands::SetNumber;
using commands::SetRecord;

// Most ids here are matched one by one, but two groups are handled as ranges and turned into
// offsets by subtraction, so their ids must stay consecutive and in order: the tracing scale modes
// and the frame commands.
enum : uint32_t {
    kToggleAutoTrace = 3001000209u,
    kToggleTraceVisibility = 3001000210u,
    kLoadTracingImage = 3001000211u,
    kClearTracingImage = 3001000212u,
    kConvertTracingToPaint = 3001000213u,
    kResetTracingScale = 3001000214u,
    kFirstTraceScaleMode = cidPV3Commands::kGroupTracingScale,
    // The distance from kFirstTraceScaleMode is used as an index into kTraceScaleModes without a
    // further check, so the range must not span more than that table's five entries.
    kLastTraceScaleMode = 3001000219u,
    kLoadStencilFromDisk = 3001000221u,
    kRemoveAllStencils = 3001000226u,
    kCreateRuler = 3001000227u,
    kCreateRulerAtPoint = 3001000452u,
    kStencilFromSelection = 3001000229u,
    kToggleSymmetry = 3001000305u,
    kSymmetryMirror = 3001000306u,
    kSymmetryRotate = 3001000307u,
    kAddSymmetryAxis = 3001000311u,
    kRemoveSymmetryAxis = 3001000312u,
    kToggleSymmetryUI = 3001000313u,
    kAllowAxisDrag = 3001000314u,
    kSymmetryMaskToSegment = 3001000315u,
    kClearGuides = 3001000341u,
    kFrameSelection = 3001000343u,
    // Closes a range of three: 3001000344 has no name of its own but is accepted between
    // kFrameSelection and this one.
    kFrameSelectionY = 3001000345u,
    kSaveGuides = 3001000349u,
    kSaveGrid = 3001000350u,
    kSavePerspective = 3001000351u,
    kEditPerspective = 3001000355u,

    kToolSelect = 3001000407u,
    kSetAutoTrace = 3001000446u,
    kSetTraceVisibility = 3001000447u,
    kSetTraceScaleMode = 3001000448u,
    kSetTraceOpacity = 3001000449u,
    kRemoveSpecificStencil = 3001000451u,
    kSetSymmetryState = 3001000469u,
    kSetSymmetryUIVisibility = 3001000474u,
    kSetSymmetryAxisDrag = 3001000475u,
    kGridSetVisibility = 3001000477u,
    kGridSetSnap = 3001000478u,
    kGridSetCenter = 3001000482u,
    kGridSetDivisions = 3001000483u,
    kGuideSetVisibility = 3001000484u,
    kGuideSetSnap = 3001000485u,
    kPerspectiveSetVisibility = 3001000487u,
    kPerspectiveSetSnap = 3001000488u,
    kGuideSetSnapDistance = 3001000492u,
    kPerspectiveStrokeDirSnap = 3001000493u,
    kSymmetrySetClipToSegment = 3001000494u,
};

// The keys under which the aids' settings are read and written. Each literal is above the largest
// int, so the cast is needed to fit the enum's underlying type, and the keys come out negative:
// 0xFF00002E is -16777170.
enum : int {
    kDataTraceVisible = int(0xFF00002E),
    kDataAutoTrace = int(0xFF00002F),
    kDataClearTracing = int(0xFF000031),
    kDataTraceScaleMode = int(0xFF000032),
    kDataTraceOpacity = int(0xFF000033),
    kDataTraceScale = int(0xFF000034),
    kDataTraceOffset = int(0xFF000036),
    kDataTraceToPaint = int(0xFF00003D),
    kDataRemoveStencil = int(0xFF0010A5),
    kDataTracingChanged = int(0xFF001151),
    kDataSymmetryOn = int(0xFF001187),
    kDataSymmetryKind = int(0xFF001188),
    kDataSymmetryAxes = int(0xFF001189),
    kDataSymmetryAxisDrag = int(0xFF00118C),
    kDataSymmetryHandles = int(0xFF00118D),
    kDataSymmetryClip = int(0xFF00118F),
    kDataGridVisible = int(0xFF0011CD),
    kDataGridSnap = int(0xFF0011D1),
    kDataGridCentre = int(0xFF0011D2),
    kDataGridDivisions = int(0xFF0011D4),
    kDataSnapDistance = int(0xFF0011D7),
    kDataPerspectiveVisible = int(0xFF0011DA),
    kDataPerspectiveSnap = int(0xFF0011DF),
    kDataStrokeDirectionSnap = int(0xFF0011E6),
    kDataGuidesVisible = int(0xFF0011E9),
    kDataGuidesSnap = int(0xFF0011EC),
    kDataFrameSelection = int(0xFF0011ED),
    kDataClearGuides = int(0xFF0011F1),
    kDataMakeStencil = int(0xFF0010A1),
    kDataStencilFromSelection = int(0xFF0010AA),
};

// The prompt for a saved set's name.
constexpr uint32_t kStrSaveSetPrompt = 155303;
// The symmetry kinds, and the most axes there are.
constexpr int32_t kRotate = 3, kMirror = 4, kMaxAxes = 24;
// The widgets whose frame the three frame commands follow.
constexpr int32_t kFrameWidgets = 155461;

// The aids a tier-1 command switches through their second-tier command.
struct SToggle {
    // The command as it arrives, carrying no new state of its own.
    uint32_t nCommand;
    // Read to learn the present state; ToggleThrough itself doesn't write it.
    int nData;
    // Receives the address of the inverted state. RunAidArgument has a branch for each id used
    // here, and that branch does the writing.
    uint32_t nSet;
};
// RunAidCommand searches this table before its switch, so an id listed here would never reach a
// case added for it below.
constexpr SToggle kToggles[] = {
    {kToggleAutoTrace, kDataAutoTrace, kSetAutoTrace},
    {kToggleTraceVisibility, kDataTraceVisible, kSetTraceVisibility},
    {kAllowAxisDrag, kDataSymmetryAxisDrag, kSetSymmetryAxisDrag},
    {kSymmetryMaskToSegment, kDataSymmetryClip, kSymmetrySetClipToSegment},
    {3001000333u, kDataGridVisible, kGridSetVisibility},
    {3001000334u, kDataGridSnap, kGridSetSnap},
    {3001000335u, kDataGridCentre, kGridSetCenter},
    {3001000339u, kDataGuidesVisible, kGuideSetVisibility},
    {3001000340u, kDataGuidesSnap, kGuideSetSnap},
    {3001000346u, kDataPerspectiveVisible, kPerspectiveSetVisibility},
    {3001000347u, kDataPerspectiveSnap, kPerspectiveSetSnap},
    {3001000356u, kDataStrokeDirectionSnap, kPerspectiveStrokeDirSnap},
};

// The second-tier commands that set their aid to the value they are given
// (the address of an int32, a float or a colour), and those that set it or,
// without a value, invert it.
struct SAidSet {
    // Must appear in only one of the two tables below: RunAidArgument searches kSetOrToggles first
    // and stops at the first match.
    uint32_t nCommand;
    int nData;
};
// A command sent without a value changes nothing here, which is what sets this table apart from
// kSetOrToggles.
constexpr SAidSet kValueSets[] = {
    {3001000471u, int(0xFF00118A)}, {3001000472u, kDataSymmetryAxes},       {3001000479u, int(0xFF0011CF)},
    {3001000480u, int(0xFF0011D0)}, {3001000481u, int(0xFF0011CE)},
    {kGuideSetVisibility, kDataGuidesVisible}, {kGuideSetSnap, kDataGuidesSnap}, {3001000486u, int(0xFF0011EB)},
    {kPerspectiveSetVisibility, kDataPerspectiveVisible}, {kPerspectiveSetSnap, kDataPerspectiveSnap},
    {3001000489u, int(0xFF0011DD)}, {3001000490u, int(0xFF0011EA)},       {3001000491u, int(0xFF0011DC)},
    {kPerspectiveStrokeDirSnap, kDataStrokeDirectionSnap}, {kSymmetrySetClipToSegment, kDataSymmetryClip},
};
// An address of 0 means "invert" for these. kToggleSymmetry relies on that by sending
// kSetSymmetryState with the value 0.
constexpr SAidSet kSetOrToggles[] = {
    {kSetSymmetryState, kDataSymmetryOn}, {kSetSymmetryAxisDrag, kDataSymmetryAxisDrag},
    {kGridSetVisibility, kDataGridVisible}, {kGridSetSnap, kDataGridSnap}, {kGridSetCenter, kDataGridCentre},
};

// The tracing scale mode of each mode command, in command order.
constexpr int32_t kTraceScaleModes[] = {3, 0, 4, 1, 2};

} // namespace

// The return value says whether the command is one of the aids, not whether it worked; the outcome
// goes into result, where nonzero is an error. For a command that isn't handled, result is left
// unwritten.
bool ZER3AVAzoride::RunAidCommand(const SCommand& command, int& result)
{
    for (const SToggle& toggle : kToggles)
        if (command.nID == toggle.nCommand) {
            result = ToggleThrough(toggle.nData, toggle.nSet, command.pTarget);
            return true;
        }
    if (command.nID >= kFirstTraceScaleMode && command.nID <= kLastTraceScaleMode) {
        // The mode is passed as the number itself, not as an address, and kSetTraceScaleMode reads
        // it that way. The command two after the first, for example, picks entry 2 of the table
        // and sends mode 4.
        result = ExecuteTier2Command(kSetTraceScaleMode, kTraceScaleModes[command.nID - kFirstTraceScaleMode],
                                     command.pTarget);
        return true;
    }
    if (command.nID >= kFrameSelection && command.nID <= kFrameSelectionY) {
        // The offset in the command range is also the offset in the widget ids: 3001000344 is one
        // past kFrameSelection and so sends 155462.
        result = SetNumber(kDataFrameSelection, kFrameWidgets + int32_t(command.nID - kFrameSelection));
        return true;
    }
    switch (command.nID) {
    case kLoadTracingImage:
        result = LoadTracingImage(nullptr);
        return true;
    case kClearTracingImage:
        result = SetBackboneData(kDataClearTracing, command.pTarget, 0);
        Script(command.nID);
        return true;
    case kConvertTracingToPaint:
        result = SetBackboneData(kDataTraceToPaint, command.pTarget, commands::CurrentLayer());
        Script(command.nID);
        return true;
    case kResetTracingScale:
        result = SetRecord(kDataTraceScale, 0.5f);
        // The offset is put back only when the scale was stored; otherwise the first error is kept
        // and returned.
        result = result ? result : SetRecord(kDataTraceOffset, gCPoint{0, 0});
        Script(command.nID);
        return true;
    case kRemoveAllStencils:
        // The value 0 stands for every stencil, so removing all shares the path of removing one.
        result = ExecuteTier2Command(kRemoveSpecificStencil, 0, command.pTarget);
        return true;
    case kLoadStencilFromDisk:
        // The stencil manager asks for the image and makes the stencil.
        result = RunManagerCommand(kStencilManager, command.nID, 0);
        return true;
    case kCreateRuler:
        // The stencil manager makes a guiding ruler (kind 1, mode 1) at random over the view.
        result = SetUIData(kDataMakeStencil, nullptr, 1);
        Script(command.nID);
        return true;
    case kStencilFromSelection:
        // The stencil manager masks everything outside the selection; it
        // records the stencil it makes itself.
        result = SetNumber(kDataStencilFromSelection, 0);
        return true;
    case kToggleSymmetry:
        // The 0 is an absent address rather than the state "off", so SetOrToggle inverts the
        // stored state.
        result = ExecuteTier2Command(kSetSymmetryState, 0, command.pTarget);
        return true;
    case kSymmetryMirror:
    case kSymmetryRotate:
        result = SetRecord(kDataSymmetryKind, command.nID == kSymmetryMirror ? kMirror : kRotate);
        Script(command.nID);
        return true;
    case kAddSymmetryAxis:
    case kRemoveSymmetryAxis:
        // The comparison tells the two commands apart: 1 adds axes, 0 removes them.
        result = ChangeSymmetryAxes(command.nID == kAddSymmetryAxis);
        Script(command.nID);
        return true;
    case kToggleSymmetryUI:
        // Inverts the stored setting directly; kSetSymmetryUIVisibility takes another path and
        // shows or hides a panel.
        result = SetRecord(kDataSymmetryHandles, int32_t(GetInt(kDataSymmetryHandles) ? 0 : 1));
        return true;
    case kClearGuides:
        result = SetNumber(kDataClearGuides, 0);
        return true;
    case kEditPerspective:
        // The panel selects the perspective tool while it is up and puts the previous one back.
        result = ShowCommandPanel(PanelID::kPerspective, 0, nullptr, 0);
        return true;
    case kSaveGuides:
    case kSaveGrid:
    case kSavePerspective:
        // The three commands share one prompt, and the command id passed along is all that
        // distinguishes what is being saved.
        result = AskAboutLayer(kStrSaveSetPrompt, gCString(), command.nID, -1, CPV3StringPromptSetup::kText);
        return true;
    default:
        return false;
    }
}

// Reads the state, inverts it and sends it on as an explicit value, so the second-tier command
// sets rather than toggles. Any nonzero state counts as on: 0 becomes 1, and 1 or 5 becomes 0. If
// the read fails, its error is returned and nothing is switched.
int ZER3AVAzoride::ToggleThrough(int dataID, uint32_t command, gCCmdTarget* target)
{
    int32_t state = 0;
    if (const int rc = commands::GetRecord(dataID, state))
        return rc;
    state = state ? 0 : 1;
    // The value sent is the address of a local, so it is valid only until this call returns and
    // must not be kept.
    return ExecuteTier2Command(command, commands::AddressOf(state), target);
}

// A value that is given is stored exactly as it is, while an inverted one is always 0 or 1. With
// no value and a stored 1, for example, 0 is written.
int ZER3AVAzoride::SetOrToggle(int dataID, int64_t value)
{
    const int32_t* given = Pointee<const int32_t>(value);
    const int32_t state = given ? *given : (GetInt(dataID) ? 0 : 1);
    return SetRecord(dataID, state);
}

// Steps the axis count by one for rotation and by two for mirroring. Removing stops at 2: rotation
// goes from 3 to 2 and then stays there, and mirroring goes from 4 to 2. Any other symmetry kind
// takes no step.
int ZER3AVAzoride::ChangeSymmetryAxes(int add)
{
    const int32_t axes = GetInt(kDataSymmetryAxes);
    int32_t changed = axes;
    switch (GetInt(kDataSymmetryKind)) {
    case kRotate:
        changed = add ? axes + 1 : axes >= 3 ? axes - 1 : axes;
        break;
    case kMirror:
        // An odd count can drop below the minimum when two are taken away, so it is raised again:
        // 3 becomes 1, then 2.
        changed = add ? axes + 2 : axes >= 3 ? std::max(axes - 2, 2) : axes;
        break;
    default:
        break;
    }
    // Adding stops at 24: a mirrored 23 would become 25 and is cut to 24.
    changed = std::min(changed, kMaxAxes);
    // At either limit the count is unchanged, so nothing is written and the command still
    // succeeds.
    return changed == axes ? int(kErrNone) : SetRecord(kDataSymmetryAxes, changed);
}

// Handles the commands that carry a value. What nValue holds depends on the command: usually an
// address, but a plain number for the scale mode and the stencil to remove. Several branches leave
// result as the caller set it when no usable value comes, yet still return true, so result needs a
// value beforehand.
bool ZER3AVAzoride::RunAidArgument(const SCommand& command, int& result)
{
    for (const SAidSet& set : kSetOrToggles)
        if (command.nID == set.nCommand) {
            result = SetOrToggle(set.nData, command.nValue);
            return true;
        }
    for (const SAidSet& set : kValueSets)
        if (command.nID == set.nCommand) {
            // Whatever its real type, the value is read as 32 bits and passed on as an int32_t. A
            // float of 1.0 therefore travels as 0x3F800000 and is not converted to the integer 1.
            const int32_t* value = Pointee<const int32_t>(command.nValue);
            result = value ? SetRecord(set.nData, *value) : int(kErrNone);
            return true;
        }
    // Worked out for every remaining command, but it may be dereferenced only in the cases whose
    // value really is the address of an int32_t. For kSetTraceScaleMode it would be a small number
    // taken for an address.
    const int32_t* flag = Pointee<const int32_t>(command.nValue);
    switch (command.nID) {
    case kSetAutoTrace:
        if (flag) {
            result = SetBackboneData(kDataAutoTrace, command.pTarget, *flag);
            ScriptF(command.nID, *flag);
        }
        return true;
    case kSetTraceVisibility:
        if (flag) {
            // Any nonzero flag is stored as 1, whereas the automatic tracing case above stores the
            // number it was given.
            result = SetBackboneData(kDataTraceVisible, command.pTarget, *flag ? 1 : 0);
            ScriptF(command.nID, *flag);
        }
        return true;
    case kSetTraceScaleMode: {
        CBackdrop* backdrop = Backdrop();
        if (backdrop)
            backdrop->SetRedrawPrevented(1);
        // Choosing a scale mode also makes the tracing image visible. Redrawing is held off during
        // this step alone, and the two calls around it must stay paired so that the backdrop is
        // released again.
        result = SetBackboneData(kDataTraceVisible, this, 1);
        if (backdrop)
            backdrop->SetRedrawPrevented(0);
        // Each step runs only if the one before it succeeded: the mode is stored once the image is
        // visible, and the change is announced once the mode is stored.
        result = result ? result : SetRecord(kDataTraceScaleMode, int32_t(command.nValue));
        result = result ? result : SetNumber(kDataTracingChanged, 0);
        Script(command.nID, int32_t(command.nValue));
        return true;
    }
    case kSetTraceOpacity:
        // A missing, infinite or NaN opacity is neither stored nor scripted, but the command still
        // counts as handled.
        if (const float* opacity = Pointee<const float>(command.nValue); opacity && std::isfinite(*opacity)) {
            result = SetRecord(kDataTraceOpacity, *opacity);
            Script(command.nID, *opacity);
        }
        return true;
    case kCreateRulerAtPoint:
        // The value is the stencil manager's construction record (0: at
        // random over the view); the manager records the ruler it makes.
        result = RunManagerCommand(kStencilManager, command.nID, command.nValue);
        return true;
    case kRemoveSpecificStencil:
        // The value is the stencil to remove, 0 for every one; the stencil
        // manager records the removal for undo.
        result = SetNumber(kDataRemoveStencil, command.nValue);
        // Only the removal of every stencil is scripted here; the removal of a particular one is
        // not.
        if (command.nValue == 0)
            Script(command.nID, uint32_t(0));
        return true;
    case kSetSymmetryUIVisibility:
        // A missing value counts as off. When hiding, a panel that GetPanel doesn't find is simply
        // skipped.
        if (flag && *flag)
            result = ShowCommandPanel(PanelID::kSymmetryPuck, 0, nullptr, 0, Backdrop());
        else if (CUIPanel* puck = GetPanel(PanelID::kSymmetryPuck, nullptr, 0, nullptr))
            result = puck->Hide(0, 1, 0);
        return true;
    case kGridSetDivisions:
        // The divisions travel as a point: across, then down.
        if (const gCPoint* divisions = Pointee<const gCPoint>(command.nValue))
            result = SetRecord(kDataGridDivisions, *divisions);
        return true;
    case kGuideSetSnapDistance:
        // The distance arrives as a float but is stored as a whole number, with halves rounded
        // away from zero: 7.4 gives 7 and 7.5 gives 8. The finite test comes first because lround
        // has no defined result for NaN or infinity.
        if (const float* distance = Pointee<const float>(command.nValue); distance && std::isfinite(*distance))
            result = SetRecord(kDataSnapDistance, int32_t(std::lround(*distance)));
        return true;
    default:
        return false;
    }
}
