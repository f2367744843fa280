// The layer commands: those for the current layer, and those for a layer
// given by its index or by a record.
#include "app/CUIPanel.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayerBase.h"
#include "canvas/CPV5TransformPaneSetup.h"
#include "canvas/SLayerProp.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5CommandHost.h"
#include "ui/CommandSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>

namespace {

using commands::CurrentLayer;
using commands::Pointee;
using commands::SetNumber;
using commands::SetRecord;

// The first group acts on the layer that CommandLayer finds. The second, from kCloseSpecificGroup
// on, carries its layer in the command's value, either as a plain index or as the address of a
// record.
enum : uint32_t {
    kAddNewLayer = 3001000021u,
    kDeleteLayer = 3001000022u,
    kClearLayer = 3001000023u,
    kDuplicateLayer = 3001000024u,
    kExportLayer = 3001000025u,
    kExportLayerToChannels = 3001000026u,
    kTransformLayer = cidPV3Commands::kCmdTransformLayer,
    kTransformAllLayers = 3001000028u,
    kMakeStencilFromLayer = 3001000029u,
    kMergeLayerDown = 3001000030u,
    kMergeAllLayers = 3001000031u,
    kEditPaperSettings = 3001000032u,
    kImportImageToLayer = cidPV3Commands::kCmdImportImageToLayer,
    kCloseLayerGroup = 3001000034u,
    kAddLayerGroup = 3001000035u,
    kRevealCurrentLayer = 3001000036u,
    kSelectNextLayer = 3001000039u,
    kSelectPreviousLayer = 3001000040u,
    kToggleLayerVisibility = 3001000041u,
    kToggleLayerLock = 3001000042u,
    kTogglePaintLock = 3001000043u,
    kTogglePositionLock = 3001000044u,
    kToggleLockAll = 3001000045u,
    kEditLayerEffects = 3001000046u,
    kLargeLayerToggle = 3001000047u,
    kMergeVisibleLayers = 3001000048u,
    kCopyVisibleLayers = 3001000049u,

    kCloseSpecificGroup = 3001000380u,
    kToggleSpecificGroupOpen = 3001000381u,
    kRevealSpecificLayer = 3001000382u,
    kDeleteSpecificLayer = 3001000383u,
    kClearSpecificLayer = 3001000384u,
    kExportSpecificLayer = 3001000385u,
    kStencilFromSpecificLayer = 3001000387u,
    kMergeSpecificLayerDown = 3001000388u,
    kMergeSpecificGroup = 3001000389u,
    kDuplicateSpecificLayer = 3001000390u,
    kDuplicateLayerWithOp = 3001000391u,
    kPaperSettingsForLayer = 3001000392u,
    kSelectSpecificLayer = 3001000393u,
    kToggleSpecificVisible = 3001000396u,
    kToggleSpecificLocked = 3001000397u,
    kRasteriseSpecificLayer = 3001000398u,
    kSetSpecificBlend = 3001000399u,
    kSetSpecificBumpBlend = 3001000400u,
    kMoveSpecificLayer = 3001000401u,
    kSetSpecificPaintLocked = 3001000402u,
    kSetSpecificPosLocked = 3001000403u,
    kSetSpecificLockAll = 3001000404u,
    kSpecificLayerEffects = 3001000406u,
};

// Most of these go to the backbone; the two notices, kDataRevealInList and kDataLargeThumbs go out
// with SetUIData instead.
enum : int {
    kDataLayerCount = int(0xFF001002),
    kDataActiveLayer = int(0xFF001004),
    kDataGroupProps = int(0xFF00100B),
    kDataRevealInList = int(0xFF00100D),
    kDataVisible = int(0xFF00100F),
    kDataShown = int(0xFF001010),
    kDataAddLayer = int(0xFF001011),
    kDataDelete = int(0xFF001012),
    kDataClear = int(0xFF001013),
    kDataMerge = int(0xFF001014),
    kDataMove = int(0xFF001015),
    kDataCopy = int(0xFF001016),
    kDataFlatten = int(0xFF001017),
    kDataMergeGroup = int(0xFF001018),
    kDataBlendMode = int(0xFF00101C),
    kDataBumpBlendMode = int(0xFF00101D),
    kDataGroupOpen = int(0xFF001023),
    kDataLocked = int(0xFF001029),
    kDataPositionLocked = int(0xFF00102B),
    kDataPaintLocked = int(0xFF00102C),
    kDataLockAll = int(0xFF00102D),
    kDataRasterise = int(0xFF001031),
    kDataUIDOfIndex = int(0xFF001038),
    kDataLargeThumbs = int(0xFF00103B),
    kDataMergeVisible = int(0xFF00103C),
    kDataStencilFromLayer = int(0xFF0010A9),
    // UI data: the layer cannot be moved, or cannot be seen, so it cannot be transformed.
    kDataPositionLockedNotice = int(0xFF0010DE),
    kDataHiddenNotice = int(0xFF0010D6),
};

// The layer a layer command acts on: the one a layer row's menu carries
// while its choice runs, else the active one.
int32_t CommandLayer()
{
    // Index 0 is a valid layer, so only a negative menu value falls back to the current one.
    const CPV3MenuCustomData* menu = CPV3MenuManager::GetCustomData(CPV3MenuManager::kKeyMenuLayer);
    return menu && menu->m_nValue >= 0 ? int32_t(menu->m_nValue) : CurrentLayer();
}

// A layer property (visibility, a lock) as the layer manager answers it.
float LayerValue(int dataID, int32_t layer)
{
    // The record serves as question and answer: the index goes in, and the value is read from the
    // same object.
    SLayerProp prop(layer, 0);
    // With 0 set beforehand, a property that cannot be read counts as off: the layer then passes
    // for unlocked, and for hidden when kDataShown was asked.
    prop.m_rValue = 0;
    (void)commands::GetRecord(dataID, prop);
    return prop.m_rValue;
}

// Any nonzero value counts as locked.
bool PositionLocked(int32_t layer)
{
    return LayerValue(kDataPositionLocked, layer) != 0.0f;
}

// The layer's unique id; 0 when it has none.
uint32_t LayerUID(int32_t layer)
{
    SLayerProp prop(layer, 0);
    (void)commands::GetRecord(kDataUIDOfIndex, prop);
    return prop.m_nUID;
}

// Asks for the group data of one layer; the answer holds the layer's type and the index where its
// group starts.
CLayerGroupProperties GroupOf(int32_t layer)
{
    CLayerGroupProperties group;
    // Despite its name this field carries the layer index into the request.
    group.m_nUnused = layer;
    // If nothing answers, the type stays kUnset, which is neither an open nor a closed group, so
    // toggling the group does nothing.
    group.m_nLayerType = CLayerBase::kUnset;
    (void)commands::GetRecord(kDataGroupProps, group);
    return group;
}

// The lock a toggle command inverts, with the command that sets it.
struct SLockToggle {
    uint32_t nToggle;
    int nData;
    uint32_t nSet;
};
// In each row the data that is read must be the data that the set command writes, or the toggle
// would invert one property and store another. The lock commands write theirs through
// kPropertySets, visibility through its own case in RunLayerArgument.
constexpr SLockToggle kLockToggles[] = {
    {kToggleLayerVisibility, kDataVisible, kToggleSpecificVisible},
    {kToggleLayerLock, kDataLocked, kToggleSpecificLocked},
    {kTogglePaintLock, kDataPaintLocked, kSetSpecificPaintLocked},
    {kTogglePositionLock, kDataPositionLocked, kSetSpecificPosLocked},
    {kToggleLockAll, kDataLockAll, kSetSpecificLockAll},
};

// The commands of the second tier that run on the current layer as they are.
struct SLayerStep {
    uint32_t nCommand;
    uint32_t nSpecific;
};
// The second id of each row has to be one that RunLayerArgument accepts with a plain layer index,
// since RunLayerCommand passes nothing else.
constexpr SLayerStep kLayerSteps[] = {
    {kDeleteLayer, kDeleteSpecificLayer},       {kClearLayer, kClearSpecificLayer},
    {kDuplicateLayer, kDuplicateSpecificLayer}, {kExportLayer, kExportSpecificLayer},
    {kMakeStencilFromLayer, kStencilFromSpecificLayer}, {kMergeLayerDown, kMergeSpecificLayerDown},
    {kEditPaperSettings, kPaperSettingsForLayer}, {kCloseLayerGroup, kCloseSpecificGroup},
    {kEditLayerEffects, kSpecificLayerEffects},
    {ZER3AVAzoride::kCmdSetLayerOpacity, ZER3AVAzoride::kCmdSetSpecificLayerOpacity},
    {ZER3AVAzoride::kCmdSetLayerName, ZER3AVAzoride::kCmdSetSpecificLayerName},
};

// The set commands of a layer property record and their data.
struct SPropertySet {
    uint32_t nCommand;
    int nData;
};
// These take the address of a SLayerProp whose m_rValue holds the new state. Visibility is left
// out because it also needs a redraw.
constexpr SPropertySet kPropertySets[] = {
    {kToggleSpecificLocked, kDataLocked}, {kSetSpecificPaintLocked, kDataPaintLocked},
    {kSetSpecificPosLocked, kDataPositionLocked}, {kSetSpecificLockAll, kDataLockAll},
};
// Here the second number is m_nValue, an integer such as a blend mode or a destination, and
// SetLayerPair does the sending and recording.
constexpr SPropertySet kPairSets[] = {
    {kSetSpecificBlend, kDataBlendMode}, {kSetSpecificBumpBlend, kDataBumpBlendMode}, {kMoveSpecificLayer, kDataMove},
};

} // namespace

// Most commands here only find their layer and pass it to the matching command with an argument,
// which does the work and the recording. The layer is fixed once at the start, so every branch
// sees the same one.
bool ZER3AVAzoride::RunLayerCommand(const SCommand& command, int& result)
{
    const int32_t layer = CommandLayer();
    for (const SLayerStep& step : kLayerSteps)
        if (command.nID == step.nCommand) {
            // The index itself is the value, not an address.
            result = ExecuteTier2Command(step.nSpecific, layer, command.pTarget);
            return true;
        }
    for (const SLockToggle& toggle : kLockToggles)
        if (command.nID == toggle.nToggle) {
            result = ToggleLayerProperty(toggle.nData, toggle.nSet, layer, command.pTarget);
            return true;
        }
    switch (command.nID) {
    case kAddNewLayer:
    case kAddLayerGroup:
        // The number tells the two apart: -1 asks for an ordinary layer, kGroupClosed for a group.
        result = SetNumber(kDataAddLayer, command.nID == kAddNewLayer ? -1 : CLayerBase::kGroupClosed);
        // A new layer is recorded even if adding it failed, a new group only if it was added.
        if (result == kErrNone || command.nID == kAddNewLayer)
            Script(command.nID);
        return true;
    case kTransformLayer:
        result = TransformLayer(layer, command.pTarget);
        return true;
    case kTransformAllLayers:
        result = TransformAllLayers(command.pTarget);
        return true;
    case kMergeAllLayers:
        result = SetNumber(kDataFlatten, 0);
        Script(command.nID);
        return true;
    case kImportImageToLayer:
        result = DoLayerImport(nullptr);
        return true;
    case kRevealCurrentLayer:
        result = ExecuteTier2Command(kRevealSpecificLayer, layer, command.pTarget);
        return true;
    case kSelectNextLayer:
    case kSelectPreviousLayer:
        // Before the first layer there is none to select: the first stays.
        result = ExecuteTier2Command(kSelectSpecificLayer,
                                     command.nID == kSelectNextLayer ? layer + 1 : std::max(layer - 1, 0),
                                     command.pTarget);
        return true;
    case kLargeLayerToggle:
        // The member is flipped before its address is sent, so the receiver reads the new state.
        m_fLargeLayerThumbs = m_fLargeLayerThumbs ? 0 : 1;
        result = SetUIData(kDataLargeThumbs, &m_fLargeLayerThumbs, sizeof m_fLargeLayerThumbs);
        return true;
    case kMergeVisibleLayers:
    case kCopyVisibleLayers:
        // Merging names the layer concerned, while copying sends -1: with layer 2, the value is 2
        // for a merge and -1 for a copy.
        result = SetNumber(kDataMergeVisible, command.nID == kMergeVisibleLayers ? layer : -1);
        Script(command.nID);
        return true;
    default:
        return false;
    }
}

// Reads the state and leaves the writing to the set command. That command records the resulting
// value rather than the act of toggling, so a replay reaches the same state whatever it starts
// from.
int ZER3AVAzoride::ToggleLayerProperty(int dataID, uint32_t command, int32_t layer, gCCmdTarget* target)
{
    SLayerProp prop(layer, 0);
    // Only an exact 0 turns into 1; everything else, such as 0.5, becomes 0. A failed read also
    // yields 0 and so asks for 1.
    prop.m_rValue = LayerValue(dataID, layer) == 0.0f ? 1.0f : 0.0f;
    return ExecuteTier2Command(command, commands::AddressOf(prop), target);
}

// A layer that is locked in place or hidden gets a notice instead of a transform, and the status
// of that notice is returned. The lock is tested first, so a layer that is both shows only the
// lock notice.
int ZER3AVAzoride::TransformLayer(int32_t layer, gCCmdTarget* target)
{
    if (PositionLocked(layer))
        return SetUIData(kDataPositionLockedNotice, nullptr, 0);
    if (LayerValue(kDataShown, layer) == 0.0f)
        return SetUIData(kDataHiddenNotice, nullptr, 0);
    // The setup lives on the stack and is passed by address, so it may be used only until the
    // command returns.
    CPV5TransformPaneSetup setup(layer);
    if (s_pPanelFactory && s_pPanelFactory->HasPanel(PanelID::kTransform))
        return ExecuteTier2Command(cidPV3Commands::kCmdTransformSpecificLayer, commands::AddressOf(setup), target);
    // Until the transform pane exists the layer's own handles on the canvas
    // take its place (text layers and single stickers show theirs anyway).
    return CPV5CommandHost::TransformLayer(layer);
}

// One layer that can move is enough to start. The loop sends a single command for all layers and
// leaves: if layers 0 and 1 are locked and 2 is free, it is sent once, at 2. With no layers, or
// only locked ones, the lock notice appears.
int ZER3AVAzoride::TransformAllLayers(gCCmdTarget* target)
{
    const int32_t count = commands::GetInt(kDataLayerCount);
    for (int32_t layer = 0; layer < count; ++layer)
        if (!PositionLocked(layer))
            return ExecuteTier2Command(cidPV3Commands::kCmdTransformSpecificLayer, 0, target);
    return SetUIData(kDataPositionLockedNotice, nullptr, 0);
}

// Carries out the commands that name their layer. The two tables are searched first, then the
// switch; false means the id belongs elsewhere. A branch that finds nothing to do still returns
// true and may leave result as the caller set it.
bool ZER3AVAzoride::RunLayerArgument(const SCommand& command, int& result)
{
    // Meaningful only for commands whose value is an index. For those that carry an address this
    // is a truncated pointer, so they must read command.nValue instead.
    const auto layer = int32_t(command.nValue);
    for (const SPropertySet& set : kPropertySets)
        if (command.nID == set.nCommand) {
            const SLayerProp* prop = Pointee<SLayerProp>(command.nValue);
            // A missing record is no error: nothing is set or recorded, and the command succeeds.
            result = prop ? SetRecord(set.nData, *prop) : int(kErrNone);
            if (prop)
                ScriptLayerProp(command.nID, uint32_t(prop->m_nLayerIndex), prop->m_rValue);
            return true;
        }
    for (const SPropertySet& set : kPairSets)
        if (command.nID == set.nCommand) {
            result = SetLayerPair(set.nData, command.nID, command.nValue);
            return true;
        }
    switch (command.nID) {
    case kCmdSetSpecificLayerOpacity:
        result = AskLayerOpacity(layer);
        return true;
    case kCmdSetSpecificLayerName:
        result = AskLayerName(layer);
        return true;
    case kCloseSpecificGroup: {
        const CLayerGroupProperties group = GroupOf(layer);
        // The layer may be any member of the group; the one that is closed is the group's start.
        // If layer 5 belongs to a group starting at 3, the state of 3 is set and 5 is recorded. A
        // negative start means there is no group to close.
        if (group.m_nGroupStartIndex >= 0) {
            result = SetRecord(kDataGroupOpen, SLayerProp(group.m_nGroupStartIndex, CLayerBase::kGroupClosed));
            Script(command.nID, layer);
        }
        return true;
    }
    case kToggleSpecificGroupOpen: {
        const int32_t state = GroupOf(layer).m_nLayerType;
        // An ordinary layer has neither type and is passed over without being recorded. Here the
        // given layer must be the group itself, as its own index is sent.
        if (state == CLayerBase::kGroupOpen || state == CLayerBase::kGroupClosed) {
            const int32_t toggled = state == CLayerBase::kGroupOpen ? CLayerBase::kGroupClosed : CLayerBase::kGroupOpen;
            result = SetRecord(kDataGroupOpen, SLayerProp(layer, toggled));
            Script(command.nID, layer);
        }
        return true;
    }
    case kRevealSpecificLayer:
        result = SetUIData(kDataRevealInList, command.pTarget, layer);
        Script(command.nID, layer);
        return true;
    case kDeleteSpecificLayer:
        // Recorded before the deletion, while the index still refers to this layer; afterwards it
        // may refer to another.
        Script(command.nID, layer);
        result = SetNumber(kDataDelete, layer);
        return true;
    case kClearSpecificLayer:
    case kRasteriseSpecificLayer:
        result = SetNumber(command.nID == kClearSpecificLayer ? kDataClear : kDataRasterise, layer);
        Script(command.nID, layer);
        return true;
    case kExportSpecificLayer:
        result = ExportLayerToFile(layer);
        return true;
    case kStencilFromSpecificLayer:
        result = SetRecord(kDataStencilFromLayer, layer);
        Script(command.nID, layer);
        return true;
    case kMergeSpecificLayerDown:
    case kMergeSpecificGroup:
        // Merging is the one action here that refuses outright when no document is active.
        if (DocumentBus::ActiveID() == 0) {
            result = kErrBadParam;
        } else if (command.nID == kMergeSpecificGroup || layer > 0) {
            // Merging down needs a layer below, so 3 is paired with 2, while layer 0 is left alone
            // without an error. A group merge names only the group and has no such limit.
            result = command.nID == kMergeSpecificGroup ? SetNumber(kDataMergeGroup, layer)
                                                        : SetRecord(kDataMerge, SLayerProp(layer, layer - 1));
            ScriptWithUID(command.nID, uint32_t(layer), LayerUID(layer));
        }
        return true;
    case kDuplicateSpecificLayer:
        // The pair asks for the copy directly above its source: layer 2 is sent with 3.
        result = SetRecord(kDataCopy, SLayerProp(layer, layer + 1));
        Script(command.nID, layer);
        return true;
    case kDuplicateLayerWithOp:
        // Uses the same data as a plain duplicate, but the caller supplies the second number
        // instead of layer + 1.
        result = SetLayerPair(kDataCopy, command.nID, command.nValue);
        return true;
    case kPaperSettingsForLayer:
        result = ShowCommandPanel(PanelID::kLayerCanvasControls, layer, nullptr, 0);
        return true;
    case kSelectSpecificLayer:
        result = SetNumber(kDataActiveLayer, layer);
        Script(command.nID, layer);
        return true;
    case kToggleSpecificVisible:
        if (const SLayerProp* prop = Pointee<SLayerProp>(command.nValue)) {
            result = SetRecord(kDataVisible, *prop);
            // The redraw follows the change so that it shows the new visibility; without a
            // backdrop the property is still set and recorded.
            if (CBackdrop* backdrop = Backdrop())
                backdrop->PassRedraw();
            ScriptLayerProp(command.nID, uint32_t(prop->m_nLayerIndex), prop->m_rValue);
        }
        return true;
    case kSpecificLayerEffects:
        // The full value is forwarded rather than the narrowed index.
        result = ShowCommandPanel(PanelID::kLayerEffects, command.nValue, nullptr, 0);
        return true;
    case cidPV3Commands::kCmdTransformSpecificLayer:
        // The pane copies the setup before the command returns.
        result = ShowCommandPanel(PanelID::kTransform, command.nValue, command.pTarget, 0);
        return true;
    default:
        return false;
    }
}

// Sends a layer with a second number and records both. A null address succeeds without doing
// anything; otherwise the command is recorded even if the backbone refused it, and the refusal is
// returned.
int ZER3AVAzoride::SetLayerPair(int dataID, uint32_t command, int64_t value)
{
    const SLayerProp* pair = Pointee<SLayerProp>(value);
    if (!pair)
        return kErrNone;
    // A copy is sent so that the caller's record stays as it was, and the recording below shows
    // what was asked for.
    SLayerProp sent = *pair;
    const int rc = SetRecord(dataID, sent);
    // The casts turn a negative number into a large unsigned one: -1 is recorded as 4294967295.
    Script(command, uint32_t(pair->m_nLayerIndex), uint32_t(pair->m_nValue));
    return rc;
}
