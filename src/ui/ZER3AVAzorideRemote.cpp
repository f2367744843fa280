// The commands that scripts and the peers of a live paint session may run:
// those that edit the painting, with their values read from text into the
// records the commands take.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/SLayerProp.h"
#include "ui/CCommandEvent.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>

namespace {

// What a command takes from outside, and from which types of value.
enum class EArg {
    kNone,       // nothing
    kLayer,      // a layer index (a number)
    kLayerOrUID, // from a script a layer index, from a peer the layer's unique id
    kNumber,     // a number
    kReal,       // the address of a float
    kFlag,       // the address of an int32 flag
    kPixel,      // a colour (a number)
    kLayerProp,  // the address of a layer property record
    kLayerPair,  // the address of a layer pair record
    kTool,       // a tool id (a number)
    kAllStencils,// 0: every stencil
    kStream,     // the address of a stream of the event's data
};

struct SRemoteCommand {
    uint32_t nCommand;
    EArg eArg;
};

// In command order. Nothing that opens, saves, prints or quits, installs,
// loads a script, opens a web page, changes the language, touches the
// clipboard or shows a pane.
constexpr SRemoteCommand kRemoteCommands[] = {
    {3001000021u, EArg::kNone},       // Add New Layer
    {3001000022u, EArg::kNone},       // Delete Layer
    {3001000023u, EArg::kNone},       // Clear Layer
    {3001000024u, EArg::kNone},       // Duplicate Layer
    {3001000029u, EArg::kNone},       // Make Stencil From Layer
    {3001000030u, EArg::kNone},       // Merge Layer Down
    {3001000031u, EArg::kNone},       // Merge All Layers
    {3001000034u, EArg::kNone},       // Close Layer Group
    {3001000035u, EArg::kNone},       // Add Layer Group
    {3001000039u, EArg::kNone},       // Select Next Layer
    {3001000040u, EArg::kNone},       // Select Previous Layer
    {3001000041u, EArg::kNone},       // Toggle Layer Visibility
    {3001000042u, EArg::kNone},       // Toggle Layer Lock
    {3001000043u, EArg::kNone},       // Toggle Paint Lock
    {3001000044u, EArg::kNone},       // Toggle Position Lock
    {3001000045u, EArg::kNone},       // Toggle Lock All
    {3001000048u, EArg::kNone},       // Merge Visible Layers
    {3001000049u, EArg::kNone},       // Copy Visible Layers
    {3001000053u, EArg::kNone},       // Reset Current Tool
    {3001000079u, EArg::kNone},       // Tool Size +1% .. Tool Pressure -10%
    {3001000080u, EArg::kNone},
    {3001000081u, EArg::kNone},
    {3001000082u, EArg::kNone},
    {3001000083u, EArg::kNone},
    {3001000084u, EArg::kNone},
    {3001000085u, EArg::kNone},
    {3001000086u, EArg::kNone},
    {3001000089u, EArg::kNone},       // Canvas Zoom In .. Canvas Reset All
    {3001000090u, EArg::kNone},
    {3001000091u, EArg::kNone},
    {3001000092u, EArg::kNone},
    {3001000093u, EArg::kNone},
    {3001000094u, EArg::kNone},
    {3001000095u, EArg::kNone},
    {3001000103u, EArg::kNone},       // Rotate 90 Clockwise, Anticlockwise, 180
    {3001000104u, EArg::kNone},
    {3001000105u, EArg::kNone},
    {3001000110u, EArg::kNone},       // Undo
    {3001000111u, EArg::kNone},       // Redo
    {3001000115u, EArg::kNone},       // Crop To Selection
    {3001000116u, EArg::kNone},       // Clear
    {3001000212u, EArg::kNone},       // Clear Tracing Image
    {3001000213u, EArg::kNone},       // Convert Tracing Image To Paint
    {3001000214u, EArg::kNone},       // Reset Tracing Scale
    {3001000240u, EArg::kNone},       // Clean Brush
    {3001000248u, EArg::kNone},       // Deselect All, Select All, Invert Selection, Select Layer Contents
    {3001000249u, EArg::kNone},
    {3001000250u, EArg::kNone},
    {3001000251u, EArg::kNone},
    {3001000306u, EArg::kNone},       // Symmetry Mirror, Symmetry Rotate
    {3001000307u, EArg::kNone},
    {3001000311u, EArg::kNone},       // Add and Remove Symmetry Axis
    {3001000312u, EArg::kNone},
    {3001000380u, EArg::kLayer},      // CID_CloseSpecificLayerGroup
    {3001000381u, EArg::kLayer},      // CID_ToggleSpecificLayerGroupOpen
    {3001000383u, EArg::kLayer},      // CID_DeleteSpecificLayer
    {3001000384u, EArg::kLayer},      // CID_ClearSpecificLayer
    {3001000387u, EArg::kLayer},      // CID_CreateStencilFromSpecificLayer
    {3001000388u, EArg::kLayerOrUID}, // CID_MergeSpecificLayerDown
    {3001000389u, EArg::kLayerOrUID}, // CID_MergeSpecificGroup
    {3001000390u, EArg::kLayer},      // CID_DuplicateSpecificLayer
    {3001000391u, EArg::kLayerPair},  // CID_DuplicateLayerWithLayerOp
    {3001000393u, EArg::kLayer},      // CID_SelectSpecificLayer
    {3001000396u, EArg::kLayerProp},  // CID_ToggleSpecificLayerVisible
    {3001000397u, EArg::kLayerProp},  // CID_ToggleSpecificLayerLocked
    {3001000398u, EArg::kLayer},      // CID_RasteriseSpecificLayer
    {3001000399u, EArg::kLayerPair},  // CID_SetSpecificLayerBlend
    {3001000400u, EArg::kLayerPair},  // CID_SetSpecificLayerBumpBlend
    {3001000401u, EArg::kLayerPair},  // CID_MoveSpecificLayer
    {3001000402u, EArg::kLayerProp},  // CID_SetSpecificLayerPaintLocked
    {3001000403u, EArg::kLayerProp},  // CID_SetSpecificLayerPosLocked
    {3001000404u, EArg::kLayerProp},  // CID_SetSpecificLayerLockAll
    {3001000407u, EArg::kTool},       // CID_ToolSelect
    {3001000408u, EArg::kReal},       // CID_SetSpecificToolSize
    {3001000409u, EArg::kReal},       // CID_SetSpecificToolPressure
    {3001000412u, EArg::kReal},       // CID_CanvasSetZoomLevel
    {3001000413u, EArg::kPixel},      // CID_SetCanvasColour
    {3001000414u, EArg::kFlag},       // CID_SetCanvasLightingState
    {3001000442u, EArg::kFlag},       // CID_SetRealBlendState
    {3001000446u, EArg::kFlag},       // CID_SetAutoTrace
    {3001000447u, EArg::kFlag},       // CID_SetTraceVisibility
    {3001000448u, EArg::kNumber},     // CID_SetTraceScaleMode
    {3001000449u, EArg::kReal},       // CID_SetTraceOpacityValue
    {3001000451u, EArg::kAllStencils},// CID_RemoveSpecificStencil
    {3001000504u, EArg::kStream},     // CID_LoadTraceImageFromStream
    {3001000506u, EArg::kStream},     // CID_LayerImportFromStream
};

const SRemoteCommand* RemoteCommand(uint32_t command)
{
    const auto* found = std::lower_bound(std::begin(kRemoteCommands), std::end(kRemoteCommands), command,
                                         [](const SRemoteCommand& row, uint32_t id) { return row.nCommand < id; });
    return found != std::end(kRemoteCommands) && found->nCommand == command ? found : nullptr;
}

bool IsNumber(SCommandValue::EType type)
{
    return type == SCommandValue::kUInt32 || type == SCommandValue::kInt32;
}

// Whether a value of the type is what the command takes.
bool Takes(EArg arg, SCommandValue::EType type)
{
    switch (arg) {
    case EArg::kNone:
        return type == SCommandValue::kNone;
    case EArg::kLayer:
    case EArg::kLayerOrUID:
    case EArg::kNumber:
        return IsNumber(type);
    case EArg::kTool:
        return type == SCommandValue::kToolID || type == SCommandValue::kUInt32;
    case EArg::kReal:
        return type == SCommandValue::kReal;
    case EArg::kFlag:
        return type == SCommandValue::kFlag;
    case EArg::kPixel:
        return type == SCommandValue::kPixel;
    case EArg::kLayerProp:
        return type == SCommandValue::kLayerProp;
    case EArg::kLayerPair:
        return type == SCommandValue::kLayerTwoOp;
    case EArg::kAllStencils:
        return IsNumber(type);
    case EArg::kStream:
        return false;
    }
    return false;
}

// The records a command's value points to, alive until the command has run.
struct SRecords {
    float rReal = 0;
    int32_t nFlag = 0;
    SLayerProp prop;
};

// The index of the layer with the unique id, -1 when there is none.
int32_t LayerOfUID(int64_t uid)
{
    SLayerProp query;
    query.m_nUID = uint32_t(uid);
    query.m_nValue = -1;
    (void)commands::GetRecord(int(0xFF001037), query);
    return query.m_nValue;
}

// The command's value for the read value: false when there is none.
bool Argument(EArg arg, const SCommandValue& value, ECommandOrigin origin, SRecords& records, int64_t& argument)
{
    switch (arg) {
    case EArg::kNone:
        argument = 0;
        return true;
    case EArg::kLayerOrUID:
        argument = origin == ECommandOrigin::kPeer ? LayerOfUID(value.nFirst) : value.nFirst;
        return argument >= 0;
    case EArg::kAllStencils:
        argument = 0;
        return value.nFirst == 0;
    case EArg::kReal:
        records.rReal = value.rValue;
        argument = commands::AddressOf(records.rReal);
        return true;
    case EArg::kFlag:
        records.nFlag = int32_t(value.nFirst);
        argument = commands::AddressOf(records.nFlag);
        return true;
    case EArg::kLayerProp:
        records.prop = SLayerProp(int32_t(value.nFirst), 0);
        records.prop.m_rValue = value.rValue;
        argument = commands::AddressOf(records.prop);
        return true;
    case EArg::kLayerPair:
        records.prop = SLayerProp(int32_t(value.nFirst), int32_t(uint32_t(value.nSecond)));
        argument = commands::AddressOf(records.prop);
        return true;
    case EArg::kStream:
        return false;
    default:
        argument = value.nFirst;
        return true;
    }
}

} // namespace

bool ZER3AVAzoride::IsRemoteCommand(uint32_t command)
{
    return RemoteCommand(command) != nullptr;
}

int ZER3AVAzoride::ExecuteEventCommand(ECommandOrigin origin, const gCString& command, const gCString& type,
                                       const gCString& text)
{
    const uint32_t id = cidPV3Commands::GetCommandIDForCommandString(command);
    const SRemoteCommand* remote = RemoteCommand(id);
    SCommandValue value;
    if (!remote || value.Parse(type, text) != kErrNone || !Takes(remote->eArg, value.eType))
        return kErrBadParam;
    SRecords records;
    int64_t argument = 0;
    if (!Argument(remote->eArg, value, origin, records, argument))
        return kErrBadParam;
    return ExecuteCommand(id, argument, nullptr, origin);
}

int ZER3AVAzoride::ExecuteStreamCommand(ECommandOrigin origin, const gCString& command, std::span<const uint8_t> bytes)
{
    const uint32_t id = cidPV3Commands::GetCommandIDForCommandString(command);
    const SRemoteCommand* remote = RemoteCommand(id);
    if (!remote || remote->eArg != EArg::kStream || bytes.size() > kMaxStreamBytes)
        return kErrBadParam;
    gCMemFile stream;
    if (!bytes.empty())
        if (const int rc = stream.WriteBlock(bytes.data(), int64_t(bytes.size())))
            return rc;
    (void)stream.Rewind();
    return ExecuteCommand(id, commands::AddressOf(stream), nullptr, origin);
}
