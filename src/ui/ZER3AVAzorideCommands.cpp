// Running a command: counting it, ending a transform in progress, its tier
// and the report of a failing result.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CXFormOverlayManager.h"
#include "framework/ErrorReport.h"
#include "ui/CCursorSettings.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <bit>
#include <iterator>

namespace {

using Cmd = cidPV3Commands;

// The tiers by id: the separators after the plain and argument commands
// belong to the tier before them.
constexpr uint32_t kLastTier1 = Cmd::kLastPlainCommand + 1, kLastTier2 = Cmd::kLastArgumentCommand + 1;
// The first row of the plain range is its group heading, no command.
constexpr uint32_t kFirstWithoutArgument = Cmd::kFirstPlainCommand + 1;

// Backbone data: end a transform in progress (the value: 1 applies it, 0 drops it).
constexpr int kDataEndTransform = int(0xFF00114F);

// Commands that leave a transform in progress running: view changes, the
// transform's own popup menu and those of stickers and layers, and a few
// that only touch the interface.
constexpr int64_t kKeepsTransform[] = {
    3001000453, 3001000474, 3001000089, 3001000090, 3001000091, 3001000092, 3001000093, 3001000094,
    3001000095, 3001000096, 3001000144, 3000000543, 3000000544, 3000000545, 3000000546, 3000000547,
    3000000548, 3000000549, 3000000550, 3000000553, 3000000554, 3000000555, 3000000556, 3000000557,
    3000000558, 3000000559, 3001000431,
};
// Commands that drop it: a new painting, another one opened or imported, quitting.
constexpr int64_t kDropsTransform[] = {Cmd::kCmdFileNew, Cmd::kCmdFileOpen, Cmd::kCmdFileImport, Cmd::kCmdQuit};

// A plain linear search, so the two lists need no order. Ids are compared as int64_t because
// values such as 3001000453 do not fit a signed 32-bit int.
bool IsIn(const int64_t* first, const int64_t* last, int64_t command)
{
    return std::find(first, last, command) != last;
}

// The text of a failing result: an error code's, or the message string's.
gCString ResultText(int result)
{
    // A positive result below kErrCodeCount is an error code and is shifted by kStrErrorCodes to
    // reach its string. Any other result is taken as a string id as it stands, so a command can
    // fail with its own message.
    const uint32_t text = result > 0 && result < kErrCodeCount ? ZER3AVAzoride::kStrErrorCodes + uint32_t(result)
                                                               : uint32_t(result);
    const gCString shown = AppString(text);
    // A missing text becomes an empty string, so the caller still reports the failure, only
    // without a description.
    return IsMissingText(shown) ? gCString() : shown;
}

} // namespace

// Failures end here: they go to ReportError and the return value is kErrNone either way, so a
// caller cannot tell from it whether the command ran, was refused or failed.
int ZER3AVAzoride::ExecuteCommand(uint32_t command, int64_t value, gCCmdTarget* target, ECommandOrigin origin)
{
    // Counted before the origin check, so refused commands raise the count too.
    ++m_nCommandCount;
    // A command that did not come from the user must pass IsRemoteCommand. A refused one leaves
    // before EndTransform and so does not disturb a transform in progress.
    if (origin != ECommandOrigin::kUser && !IsRemoteCommand(command))
        return kErrNone;
    // Must precede the dispatch, so that the command finds the transform already applied or
    // dropped.
    EndTransform(int64_t(command));
    // The tiers are told apart by upper bound alone; tiers 1 and 2 check their exact ranges
    // themselves. The value is not handed to tier 1, nor the target to tier 3.
    const int result = command <= kLastTier1   ? ExecuteTier1Command(command, target)
                       : command <= kLastTier2 ? ExecuteTier2Command(command, value, target)
                                               : ExecuteTier3Command(command, value);
    // kErrHandled is a success here. The report carries kErrGeneric as its code; what went wrong
    // is told only by the text.
    if (result != kErrNone && result != kErrHandled)
        ReportError(kErrGeneric, ResultText(result));
    return kErrNone;
}

int ZER3AVAzoride::ExecuteTier1Command(uint32_t command, gCCmdTarget* target)
{
    // The group heading and the separator after the last plain command land in this tier by id but
    // do nothing, without an error.
    if (command < kFirstWithoutArgument || command > Cmd::kLastPlainCommand)
        return kErrNone;
    // Families are asked in this order and the first to claim the id ends the search, so order
    // matters if two ranges ever overlap.
    static constexpr Family kFamilies[] = {&ZER3AVAzoride::RunFileCommand,    &ZER3AVAzoride::RunLayerCommand,
                                           &ZER3AVAzoride::RunToolCommand,    &ZER3AVAzoride::RunCanvasCommand,
                                           &ZER3AVAzoride::RunEditCommand,    &ZER3AVAzoride::RunPanelCommand,
                                           &ZER3AVAzoride::RunColourCommand,  &ZER3AVAzoride::RunAidCommand,
                                           &ZER3AVAzoride::RunGeneralCommand, &ZER3AVAzoride::RunContentCommand,
                                           &ZER3AVAzoride::RunPodCommand,     &ZER3AVAzoride::RunFriendCommand,
                                           &ZER3AVAzoride::RunCategoryCommand, &ZER3AVAzoride::RunCursorCommand,
                                           &ZER3AVAzoride::RunPresetCommand,   &ZER3AVAzoride::RunToolboxCommand};
    return RunFamilies(kFamilies, SCommand{command, 0, target});
}

// RunCursorCommand also enters here directly. That skips ExecuteCommand's count and EndTransform,
// which have already run for the outer command, and lets the result travel back to be reported
// once.
int ZER3AVAzoride::ExecuteTier2Command(uint32_t command, int64_t value, gCCmdTarget* target)
{
    if (command < Cmd::kFirstArgumentCommand || command > Cmd::kLastArgumentCommand)
        return kErrNone;
    static constexpr Family kFamilies[] = {&ZER3AVAzoride::RunLayerArgument,  &ZER3AVAzoride::RunToolArgument,
                                           &ZER3AVAzoride::RunCanvasArgument, &ZER3AVAzoride::RunPanelCommand,
                                           &ZER3AVAzoride::RunColourArgument, &ZER3AVAzoride::RunAidArgument,
                                           &ZER3AVAzoride::RunFileArgument,   &ZER3AVAzoride::RunCursorArgument,
                                           &ZER3AVAzoride::RunFriendCommand,  &ZER3AVAzoride::RunPresetCommand};
    return RunFamilies(kFamilies, SCommand{command, value, target});
}

// Claims the ids 3001000454 to 3001000457, both ends included. The first three are the ones
// RunCursorCommand sends for its style, fade and magnify commands.
bool ZER3AVAzoride::RunCursorArgument(const SCommand& command, int& result)
{
    if (command.nID < 3001000454u || command.nID > 3001000457u)
        return false;
    result = RunManagerCommand(kCursorManager, command.nID, command.nValue);
    return true;
}

// Listed in both tiers' tables. When reached through tier 1, nValue is 0, because plain commands
// carry no argument.
bool ZER3AVAzoride::RunPresetCommand(const SCommand& command, int& result)
{
    constexpr uint32_t kCreatePreset = 3001000234u, kManagePresets = 3001000272u;
    constexpr uint32_t kAddCanvasPreset = 3001000099u, kAddCanvasPresetForCategory = 3001000416u;
    if (command.nID == kAddCanvasPreset || command.nID == kAddCanvasPresetForCategory) {
        result = RunManagerCommand(kCanvasPresetManager, command.nID, command.nValue);
        return true;
    }
    if (command.nID != kCreatePreset && command.nID != kManagePresets)
        return false;
    result = RunManagerCommand(kToolPresetManager, command.nID, command.nValue);
    return true;
}

bool ZER3AVAzoride::RunToolboxCommand(const SCommand& command, int& result)
{
    constexpr uint32_t kFirst = 3001000318u, kLast = 3001000323u;
    if (command.nID < kFirst || command.nID > kLast)
        return false;
    result = RunManagerCommand(kToolbox, command.nID, command.nValue);
    return true;
}

// Translates plain cursor commands into argument commands, so that the setting itself is changed
// in one place, behind tier 2.
bool ZER3AVAzoride::RunCursorCommand(const SCommand& command, int& result)
{
    constexpr uint32_t kFirstStyle = cidPV3Commands::kGroupCursorStyles, kLastStyle = kFirstStyle + 2,
                       kToggleFade = 3001000263u, kToggleMagnify = 3001000264u;
    constexpr uint32_t kSetStyle = 3001000454u, kSetFade = 3001000455u, kSetMagnify = 3001000456u;
    if (command.nID >= kFirstStyle && command.nID <= kLastStyle) {
        // The distance from the first style is the argument: kFirstStyle + 2 becomes kSetStyle
        // with the value 2.
        result = ExecuteTier2Command(kSetStyle, int64_t(command.nID - kFirstStyle), this);
        return true;
    }
    if (command.nID != kToggleFade && command.nID != kToggleMagnify)
        return false;
    // The toggles turn the cursor manager's setting over, when there is one.
    if (const CCursorSettings* cursors = CCursorSettings::Of(this)) {
        const bool fade = command.nID == kToggleFade;
        const bool on = fade ? cursors->FadeToolCursor() != 0.0f : cursors->MagnifyPreciseCursor() != 0;
        // The value travels as an integer, so the fade is sent as the bits of a float: switching
        // on sends 1.0f as 0x3F800000, switching off sends 0. The receiver has to turn the bits
        // back, not convert the number.
        const int64_t fadeOn = std::bit_cast<uint32_t>(on ? 0.0f : 1.0f);
        result = ExecuteTier2Command(fade ? kSetFade : kSetMagnify, fade ? fadeOn : int64_t(!on), this);
    }
    // The id is claimed even without cursor settings; result then keeps the kErrNone that
    // RunFamilies gave it.
    return true;
}

// A family returns true to claim a command and leaves its outcome in result. An id that no family
// claims yields kErrNone, so it raises no error report.
int ZER3AVAzoride::RunFamilies(std::span<const Family> families, const SCommand& command)
{
    int result = kErrNone;
    for (Family family : families)
        if ((this->*family)(command, result))
            return result;
    return kErrNone;
}

void ZER3AVAzoride::EndTransform(int64_t command)
{
    if (IsIn(std::begin(kKeepsTransform), std::end(kKeepsTransform), command))
        return;
    // Applying is the default: a command in neither list keeps the user's transform, and a new
    // command that should drop it must be added to kDropsTransform.
    const int apply = IsIn(std::begin(kDropsTransform), std::end(kDropsTransform), command) ? 0 : 1;
    (void)SetBackboneData(kDataEndTransform, this, apply);
    // The on-canvas overlay of the painting's layers ends the same way.
    CXFormOverlayManager* overlay = CXFormOverlayManager::Current();
    if (overlay && overlay->IsAttached())
        (void)overlay->Change(overlay->Params(),
                              apply ? CXFormOverlayManager::kStateApply : CXFormOverlayManager::kStateCancel);
}
