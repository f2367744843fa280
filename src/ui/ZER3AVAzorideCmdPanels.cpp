// The commands that show, hide or toggle a pane, the interface's modes,
// and the colour picker, complementary colour and swatch commands.
#include "base/ErrorCodes.h"
#include "canvas/SLayerProp.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV5Pane.h"
#include "ui/CommandSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"

namespace {

using commands::Pointee;

// The first and last ids of a range are compared inclusively, and for picker types and
// complementary modes the distance from the first id is itself the argument. Those ids must
// therefore stay consecutive: 3001000168 minus 3001000166 gives mode 2, and an id slipped in
// between would shift the modes after it.
enum : uint32_t {
    kShowBlurPanel = 3001000122u,
    kShowColourAdjustmentPanel = 3001000123u,
    kShowAddNoisePanel = 3001000124u,
    kShowWarpPanel = 3001000125u,
    kShowUnmattePanel = 3001000126u,
    kToggleToolPicker = 3001000147u,
    kRetractAllPanels = 3001000118u,
    kPodsMode = 3001000151u,
    kTrayMode = 3001000152u,
    kLightsOut = 3001000153u,
    kFirstPickerType = cidPV3Commands::kGroupColourPickers,
    kLastPickerType = 3001000161u,
    kLoadCustomColourPicker = 3001000162u,
    kCreateCustomColourPicker = 3001000163u,
    kToggleRealBlending = 3001000164u,
    kFirstComplementaryMode = 3001000166u,
    kLastComplementaryMode = 3001000171u,
    kAddGlobalSwatch = 3001000173u,
    kAddLocalSwatch = 3001000174u,
    kShowSwatchesWithNames = 3001000183u,

    // Commands that carry a value. Several plain commands above end in one of these, so that the
    // state is changed in one place whether the request comes from a menu or with a value.
    kSetUILightingMode = 3001000438u,
    kColourPickerSetMode = 3001000439u,
    kActivateCustomPickerFromImage = 3001000441u,
    kSetRealBlendState = 3001000442u,
    kCreateCustomPickerForCategory = 3001000444u,
    kSetSwatchDisplayMode = 3001000445u,
    kAddLocalSwatchCopy = 3001000476u,
    // The swatch commands the swatch manager carries out: importing,
    // exporting, appending and clearing a set, loading from the library,
    // saving a set into it and sorting.
    kFirstSwatchFileCommand = 3001000175u,
    kLastSwatchFileCommand = 3001000182u,
    kFirstSwatchLibraryCommand = 3001000185u,
    kLastSwatchLibraryCommand = 3001000188u,
    kFirstSwatchesToLibraryCommand = 3001000190u,
    kLastSwatchesToLibraryCommand = 3001000191u,
    kFirstSwatchSortCommand = 3001000193u,
    kLastSwatchSortCommand = 3001000207u,
    kShowPreciseColourPickerForItem = 3001000426u,
};

// The ids have their top bit set and lie beyond the positive range of int. The explicit cast is
// needed because an enum with int beneath it refuses such a constant; the results are negative, so
// compare them as int and not against the unsigned literal.
enum : int {
    kDataPositionLocked = int(0xFF00102B),
    kDataRealBlend = int(0xFF00114B),
    kDataPickerMode = int(0xFF001124),
    kDataCustomPickerFromImage = int(0xFF001123),
    kDataPositionLockedNotice = int(0xFF0010DE),
};

// Whose pane it is: the command's target, no target, or this manager.
enum class EOwner { kCommand, kNone, kManager };
// What the pane is shown with: nothing, the table's value, the command's
// own id, the command's value, or the current layer.
enum class EValue { kZero, kFixed, kCommandID, kCommandValue, kCurrentLayer };

// One row ties a command to the pane it opens, and RunPanelCommand turns the row into the
// arguments of ShowCommandPanel. The defaults let a short row mean a value of zero and no
// backdrop.
struct SPaneCommand {
    uint32_t nCommand;
    int32_t nPanel;
    int fToggle;
    EOwner eOwner;
    EValue eValue = EValue::kZero;
    // Read when eValue is kFixed and ignored otherwise.
    int64_t nFixed = 0;
    // The pane opens over the main window rather than in a window of its own.
    int fInMainWindow = 0;
};

// RunPanelCommand searches from the top and stops at the first row with the command's id, so a
// second row for the same id would never be reached. Several commands may share a pane: the three
// for the guide set manager hand over their own id, which lets the pane tell them apart. A
// kCommandValue row passes the number on untouched, and it may be an address, as with the prompt
// setup that AddCoopPaintingFriend sends under 3001000419.
constexpr SPaneCommand kPaneCommands[] = {
    {3001000087u, PanelID::kBitmapBrushDesigner, 0, EOwner::kManager},
    {3001000120u, PanelID::kResize, 0, EOwner::kCommand, EValue::kFixed, 1},
    {3001000121u, PanelID::kAbout, 0, EOwner::kCommand},
    {3001000150u, PanelID::kNews, 0, EOwner::kNone},
    {kShowBlurPanel, PanelID::kBlur, 0, EOwner::kCommand, EValue::kCurrentLayer},
    {kShowColourAdjustmentPanel, PanelID::kContrast, 0, EOwner::kCommand, EValue::kCurrentLayer},
    {kShowAddNoisePanel, PanelID::kNoise, 0, EOwner::kCommand, EValue::kCurrentLayer},
    {kShowWarpPanel, PanelID::kWarpTool, 0, EOwner::kNone},
    {kShowUnmattePanel, PanelID::kUnmatte, 0, EOwner::kCommand, EValue::kCurrentLayer},
    {3001000127u, PanelID::kSprayVariant, 1, EOwner::kCommand},
    {3001000128u, PanelID::kCanvasControls, 1, EOwner::kCommand},
    {3001000129u, PanelID::kCustomPickers, 1, EOwner::kCommand},
    {3001000131u, PanelID::kLayers, 1, EOwner::kCommand},
    {3001000132u, PanelID::kSwatches, 1, EOwner::kCommand},
    {3001000133u, PanelID::kTracing, 1, EOwner::kCommand},
    {3001000134u, PanelID::kToolSettings, 1, EOwner::kCommand},
    {3001000135u, PanelID::kPresets, 1, EOwner::kCommand},
    {3001000136u, PanelID::kReferences, 1, EOwner::kCommand},
    {3001000137u, PanelID::kStickers, 1, EOwner::kCommand},
    {3001000138u, PanelID::kStencils, 1, EOwner::kCommand},
    {3001000140u, PanelID::kKeyboardShortcuts, 0, EOwner::kCommand},
    {3001000141u, PanelID::kFloatingPreciseColour, 1, EOwner::kNone},
    {3001000142u, PanelID::kFloatingToolPicker, 1, EOwner::kNone},
    {3001000143u, PanelID::kPreferences, 0, EOwner::kNone},
    {3001000144u, PanelID::kCanvasMover, 1, EOwner::kNone},
    {3001000297u, PanelID::kPackageCreator, 0, EOwner::kNone},
    {3001000298u, PanelID::kInstalledPackages, 0, EOwner::kNone},
    {3001000302u, PanelID::kScriptRecordControls, 1, EOwner::kManager},
    {3001000317u, PanelID::kToolbox, 1, EOwner::kManager},
    {3001000329u, PanelID::kStylusProperties, 0, EOwner::kNone},
    {3001000330u, PanelID::kStylusControl, 0, EOwner::kNone},
    {3001000332u, PanelID::kGuides, 1, EOwner::kManager},
    {3001000348u, PanelID::kGuides, 1, EOwner::kManager},
    {3001000352u, PanelID::kGuideSetManager, 0, EOwner::kNone, EValue::kCommandID},
    {3001000353u, PanelID::kGuideSetManager, 0, EOwner::kNone, EValue::kCommandID},
    {3001000354u, PanelID::kGuideSetManager, 0, EOwner::kNone, EValue::kCommandID},
    // Until the pods dock it, the colour picker floats on its own.
    {3001000148u, PanelID::kPodColourPicker, 1, EOwner::kManager},
    {3001000358u, PanelID::kDocuments, 1, EOwner::kManager},
    {3001000362u, PanelID::kLogin, 0, EOwner::kManager},
    {3001000364u, PanelID::kFriends, 1, EOwner::kManager},
    {3001000366u, PanelID::kAccountInfo, 1, EOwner::kManager},
    {3001000369u, PanelID::kNotifications, 1, EOwner::kManager},
    {3001000370u, PanelID::kPaintSession, 1, EOwner::kManager},
    {3001000372u, PanelID::kActions, 1, EOwner::kManager},

    {3001000415u, PanelID::kGrain, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000422u, PanelID::kCanvas, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000418u, PanelID::kSavePrompt, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000419u, PanelID::kStringPrompt, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000420u, PanelID::kMLStringPrompt, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000423u, PanelID::kYesNoDialog, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000424u, PanelID::kAssignShortcut, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000425u, PanelID::kShadowEdit, 0, EOwner::kCommand, EValue::kCommandValue},
    {kShowPreciseColourPickerForItem, PanelID::kPreciseColour, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000430u, PanelID::kDropDialog, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000432u, PanelID::kGradient, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000433u, PanelID::kPointInput, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000434u, PanelID::kAddToCategory, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000435u, PanelID::kFontPicker, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000437u, PanelID::kAgreement, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000443u, PanelID::kFloatingColourPicker, 0, EOwner::kCommand, EValue::kCommandValue},
    {kCreateCustomPickerForCategory, PanelID::kCustomColour, 0, EOwner::kCommand, EValue::kCommandValue, 0, 1},
    {3001000460u, PanelID::kCustomPresetIcon, 0, EOwner::kCommand, EValue::kCommandValue, 0, 1},
    {3001000461u, PanelID::kStickerCreator, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000465u, PanelID::kGradientCollection, 0, EOwner::kCommand},
    {3001000466u, PanelID::kPatterns, 0, EOwner::kCommand},
    {3001000467u, PanelID::kSampleCollection, 0, EOwner::kCommand},
    {3001000468u, PanelID::kBrushBitmaps, 0, EOwner::kCommand, EValue::kCommandValue},
    {3001000496u, PanelID::kAccountInfo, 0, EOwner::kNone, EValue::kCommandValue},
};

// Four inclusive ranges with gaps between them. 3001000183 lies in a gap because RunColourCommand
// handles it itself, and 3001000200 is cut out of the sort range, so it falls through to the
// switch there and is reported as not handled.
bool IsSwatchManagerCommand(uint32_t command)
{
    return (command >= kFirstSwatchFileCommand && command <= kLastSwatchFileCommand) ||
           (command >= kFirstSwatchLibraryCommand && command <= kLastSwatchLibraryCommand) ||
           (command >= kFirstSwatchesToLibraryCommand && command <= kLastSwatchesToLibraryCommand) ||
           (command >= kFirstSwatchSortCommand && command <= kLastSwatchSortCommand && command != 3001000200u);
}

// The adjustment panes need a layer that may move.
bool TestsPositionLock(uint32_t command)
{
    // This set differs from the rows that take the current layer: the warp pane is tested although
    // it is shown with zero, and the noise pane is not tested although it receives the layer. A
    // new adjustment pane has to be considered for both places.
    return command == kShowBlurPanel || command == kShowColourAdjustmentPanel || command == kShowWarpPanel ||
           command == kShowUnmattePanel;
}

// The pods that the pod visibility commands switch on and off.
struct SPodToggle {
    uint32_t nCommand;
    int32_t nPod;
};
// Rows are matched by id, so their order is free and the pods need not be numbered in step with
// the commands.
constexpr SPodToggle kPodToggles[] = {
    {3001000285u, CPV3PodManager::kStickerPod}, {3001000286u, CPV3PodManager::kStencilPod},
    {3001000287u, CPV3PodManager::kSettingsPod}, {3001000288u, CPV3PodManager::kPresetPod},
    {3001000289u, CPV3PodManager::kSwatchPod},  {3001000290u, CPV3PodManager::kRefsPod},
    {3001000291u, CPV3PodManager::kTracePod},   {3001000292u, CPV3PodManager::kLayerPod},
};

} // namespace

// Returns whether the command belongs to this group, while result carries the error code. The
// other Run methods here keep the same contract: false means that result was not touched and
// another group may try the command.
bool ZER3AVAzoride::RunPodCommand(const SCommand& command, int& result)
{
    // Null when there is no pod manager or it is of another type. The pod commands then count as
    // handled and succeed without doing anything, rather than being offered to the next group.
    auto* pods = dynamic_cast<CPV3PodManager*>(PodManager(0));
    if (command.nID == kToggleToolPicker) {
        result = pods ? pods->TogglePodPaneVisible(PanelID::kPodToolPicker, 1) : int(kErrNone);
        return true;
    }
    for (const SPodToggle& toggle : kPodToggles)
        if (toggle.nCommand == command.nID) {
            // The pod comes from the row, not from the command's value.
            result = pods ? pods->TogglePodVisibilityOverride(toggle.nPod, 1) : int(kErrNone);
            return true;
        }
    return false;
}

// Looks for the command in the pane table first and turns to the switch for what is not a plain
// pane. An id that has a row never reaches the switch, so a case added there for such an id would
// be dead.
bool ZER3AVAzoride::RunPanelCommand(const SCommand& command, int& result)
{
    for (const SPaneCommand& pane : kPaneCommands) {
        if (pane.nCommand != command.nID)
            continue;
        // Asked once for both uses: the lock test below and the rows that show their pane with the
        // current layer.
        const int32_t layer = commands::CurrentLayer();
        if (TestsPositionLock(command.nID)) {
            SLayerProp lock(layer, 0);
            // Zeroed before the read, whose result is dropped. If the read fails and leaves the
            // record alone, the layer counts as unlocked and the pane still opens.
            lock.m_rValue = 0;
            (void)commands::GetRecord(kDataPositionLocked, lock);
            // On a locked layer the notice takes the place of the pane. The command is still
            // handled, and its result is that of sending the notice.
            if (lock.m_rValue != 0.0f) {
                result = SetUIData(kDataPositionLockedNotice, nullptr, 0);
                return true;
            }
        }
        // Picks what the pane is shown with. For 3001000120 that is the row's fixed 1, for
        // 3001000353 it is 3001000353 itself, and a row that names no source ends at 0.
        const int64_t value = pane.eValue == EValue::kFixed          ? pane.nFixed
                              : pane.eValue == EValue::kCommandID    ? int64_t(command.nID)
                              : pane.eValue == EValue::kCommandValue ? command.nValue
                              : pane.eValue == EValue::kCurrentLayer ? int64_t(layer)
                                                                     : 0;
        // The kCommand case passes the sender on, which may be null if the command had no target;
        // kManager makes this object the owner.
        gCCmdTarget* owner = pane.eOwner == EOwner::kCommand ? command.pTarget
                             : pane.eOwner == EOwner::kManager ? this
                                                                : nullptr;
        // The backdrop goes along for the rows that set fInMainWindow, which are the custom colour
        // and custom preset icon panes; the others get null.
        result = ShowCommandPanel(pane.nPanel, value, owner, pane.fToggle, pane.fInMainWindow ? Backdrop() : nullptr);
        return true;
    }
    // What follows needs more than showing one pane: a change of mode, a call to another manager
    // or a method of its own.
    switch (command.nID) {
    case kCmdInstallPackageFile:
        result = InstallPackageFile(nullptr);
        return true;
    case kCmdInstallPackageFromData:
        // The value is the address of a file reference carried as a number. A value of zero turns
        // into a null pointer, which makes it the same call as the plain install command above.
        result = InstallPackageFile(reinterpret_cast<const gCFRef*>(intptr_t(command.nValue)));
        return true;
    case kPodsMode:
    case kTrayMode:
        result = SetUIMode(command.nID == kPodsMode ? kModePods : kModeTray, 1);
        return true;
    case kLightsOut:
        // Any mode other than 0 leads back to 0, and 0 leads to 1. The field is read but not
        // written here; the change is left to the command that sets the lighting mode.
        result = ExecuteCommand(kSetUILightingMode, m_nLightingMode == 0 ? 1 : 0);
        return true;
    // Without a workbench there is nothing to retract, and the command succeeds.
    case kRetractAllPanels:
        // Only the tray interface's frame slides away.
        result = Workbench(0) ? RunManagerCommand(kWorkbench, command.nID, 0) : int(kErrNone);
        return true;
    // A nonzero value puts the target pane into solo mode and zero takes it out. A target that is
    // no CPV5Pane becomes null and is passed on as such. Without a state manager the command still
    // counts as handled, and result keeps what the caller put in it.
    case CPV5Pane::kCmdSetPanelSoloMode:
        if (CPV3PanelStateManager* states = CPV3PanelStateManager::Of(this)) {
            auto* pane = dynamic_cast<CPV5Pane*>(command.pTarget);
            result = command.nValue ? states->DoPanelSolo(pane, 1) : states->UndoPanelSolo(pane, 1);
        }
        return true;
    // Both directions share one method, which tells them apart by the command's id.
    case kCmdQuickFlipH:
    case kCmdQuickFlipV:
        result = DoQuickCanvasFlip(command.nID);
        return true;
    case kCmdShowHelp:
        result = ShowHelp();
        return true;
    case kCmdShowSupport:
        result = ShowSupport();
        return true;
    case kCmdShowForums:
        result = ShowForums();
        return true;
    case kCmdShowMemberArea:
        result = ShowMemberArea();
        return true;
    default:
        return false;
    }
}

// Carries out the colour commands that come without a value. The ranges are tested before the
// switch, and most cases pass the work on, either to the swatch manager or to a command that
// RunColourArgument or the pane table answers.
bool ZER3AVAzoride::RunColourCommand(const SCommand& command, int& result)
{
    if (command.nID >= kFirstPickerType && command.nID <= kLastPickerType) {
        // The offset becomes the picker mode, so the first id of the group selects mode 0.
        // RunColourArgument stores the mode and announces it.
        result = ExecuteTier2Command(kColourPickerSetMode, command.nID - kFirstPickerType, command.pTarget);
        return true;
    }
    if (command.nID >= kFirstComplementaryMode && command.nID <= kLastComplementaryMode) {
        // 3001000166 gives mode 0 and 3001000171 gives mode 5. The present mode goes along as the
        // second argument.
        result = cidPV3Commands::SetComplementaryColourDisplay(int32_t(command.nID - kFirstComplementaryMode),
                                                                m_nComplementaryMode);
        return true;
    }
    if (IsSwatchManagerCommand(command.nID)) {
        // The manager receives the same id and tells the commands apart itself; none of them needs
        // a value, hence the 0.
        result = RunManagerCommand(kSwatchManager, command.nID, 0);
        return true;
    }
    switch (command.nID) {
    case kLoadCustomColourPicker:
        result = LoadCustomColourPicker(nullptr);
        return true;
    case kCreateCustomColourPicker:
        // Leads to the custom colour row of the pane table with a value of zero, and keeps the
        // sender as the pane's owner.
        result = ExecuteTier2Command(kCreateCustomPickerForCategory, 0, command.pTarget);
        return true;
    case kToggleRealBlending:
        result = ToggleThrough(kDataRealBlend, kSetRealBlendState, this);
        return true;
    case kAddGlobalSwatch:
    case kAddLocalSwatch:
        // The script call depends on this result: an add that the manager refused is not scripted.
        result = RunManagerCommand(kSwatchManager, command.nID, 0);
        if (result == kErrNone)
            Script(command.nID);
        return true;
    case kShowSwatchesWithNames: {
        // Turns any nonzero mode into 0 and 0 into 1. The new mode travels as the address of this
        // local, so the command must have finished with it before the block ends. The field
        // changes in RunColourArgument, not here.
        int32_t named = m_nSwatchDisplayMode ? 0 : 1;
        result = ExecuteTier2Command(kSetSwatchDisplayMode, commands::AddressOf(named), nullptr);
        return true;
    }
    default:
        return false;
    }
}

// Carries out the colour commands that bring a value. What nValue holds depends on the command:
// the number itself for the picker mode, an address for the image and the swatch display mode.
// Reading one as the other would follow a small number as a pointer.
bool ZER3AVAzoride::RunColourArgument(const SCommand& command, int& result)
{
    switch (command.nID) {
    case kColourPickerSetMode:
        // Stored before SetUIData, which is given the field's own address. The script call after
        // it is made whatever SetUIData answers.
        m_nColourPickerMode = int32_t(command.nValue);
        result = SetUIData(kDataPickerMode, &m_nColourPickerMode, sizeof m_nColourPickerMode);
        Script(command.nID, m_nColourPickerMode);
        return true;
    case kActivateCustomPickerFromImage:
        // The colour picker takes the image from the data's address.
        result = SetUIData(kDataCustomPickerFromImage, Pointee<CImage>(command.nValue), 0);
        return true;
    case kAddLocalSwatchCopy:
        // Unlike the plain add commands, this one hands its value on to the manager and makes no
        // script call.
        result = RunManagerCommand(kSwatchManager, command.nID, command.nValue);
        return true;
    case kSetSwatchDisplayMode:
        // A null address is ignored: the command counts as handled and result stays as it came in.
        if (const int32_t* mode = Pointee<int32_t>(command.nValue)) {
            // SetUIData gets a local copy, not the sender's variable. The field follows after the
            // call, so while the data is being delivered it still holds the former mode, the
            // reverse of the order used for the picker mode.
            int32_t copy = *mode;
            result = SetUIData(kDataSwatchDisplay, &copy, sizeof copy);
            m_nSwatchDisplayMode = copy;
        }
        return true;
    default:
        return false;
    }
}
