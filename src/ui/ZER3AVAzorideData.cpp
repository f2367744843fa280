// The user-interface data bus: the registry of the interface objects that
// hear it, the ids the manager answers itself, and the broadcast.
#include "app/CHFMBackbone.h"
#include "app/CHFMSound.h"
#include "canvas/CanvasDataIDs.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4PointInputPane.h"
#include "ui/CStickerImportDlg.h"
#include "ui/CStringPrompt.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <iterator>
#include <new>

namespace {

using BusArg = CHFMBackbone::SArg;

// Backbone data: the current tool's id (an int32).
constexpr int kDataCurrentTool = int(0xFF00003B);
// Ids that make sure an adjustment pane exists.
constexpr int kDataContrastPane = int(0xFF00111A), kDataBlurPane = int(0xFF00111C),
              kDataNoisePane = int(0xFF00111D), kDataNoPane = int(0xFF00111E), kDataUnmattePane = int(0xFF001121);

// A layer adjustment's record: its second int32 is the adjustment's kind.
struct SLayerAdjustment {
    // This struct is laid over the sender's raw bytes, so the order and width of its fields are
    // the data format. nLayer is not read here but keeps nKind at offset 4.
    int32_t nLayer;
    int32_t nKind;
};

// Kinds without a pane, such as 1 or 5, give 0, which EnsureAdjustmentPane takes as nothing to
// open.
int32_t PanelForAdjustmentKind(int32_t kind)
{
    switch (kind) {
    case 0:
        return PanelID::kContrast;
    case 2:
        return PanelID::kBlur;
    case 3:
        return PanelID::kNoise;
    case 4:
        return ZER3AVAzoride::kPanelNoPane;
    case 8:
        return PanelID::kUnmatte;
    default:
        return 0;
    }
}

// The adjustment pane an id asks for, 0 for none.
int32_t AdjustmentPanel(int id, const BusArg& arg)
{
    switch (id) {
    case kDataContrastPane:
        return PanelID::kContrast;
    case kDataBlurPane:
        return PanelID::kBlur;
    case kDataNoisePane:
        return PanelID::kNoise;
    case kDataNoPane:
        return ZER3AVAzoride::kPanelNoPane;
    case kDataUnmattePane:
        return PanelID::kUnmatte;
    case ZER3AVAzoride::kDataLayerAdjustment: {
        const SLayerAdjustment* record = arg.Record<SLayerAdjustment>();
        return record ? PanelForAdjustmentKind(record->nKind) : 0;
    }
    default:
        return 0;
    }
}

} // namespace

// One id passes through here in a fixed order: the tool-group event if it belongs to that group,
// then the backdrop, then the manager's own handling, and last the registered objects, unless the
// manager has answered it.
int ZER3AVAzoride::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (GetGroupIDForBackboneEvent(id) == kToolGroup)
        SendToolGroupEvent(data, size);
    if (CBackdrop* backdrop = Backdrop())
        backdrop->ProcessData(id, data, size, set);
    int answer = kErrNone;
    if (HandleOwnData(id, data, size, set, answer))
        return answer;
    return Broadcast(id, data, size, set);
}

// True means the id is settled and answer is returned to the sender. False lets the broadcast go
// on, and answer is then ignored.
bool ZER3AVAzoride::HandleOwnData(int id, const void* data, int64_t size, int set, int& answer)
{
    const BusArg arg{data, size};
    // The panes hear a drag's data after the manager.
    if (HandleDragData(id, data, size))
        return false;
    if (HandleCollabData(id, data, size, answer))
        return true;
    switch (id) {
    case kDataResetView:
    case kDataPaintingOpened:
        // Goes through ExecuteCommand, so it is counted like other commands. The id is still
        // broadcast afterwards.
        ExecuteCommand(cidPV3Commands::kCmdCanvasResetAll, 0);
        return false;
    case kDataSavedAll:
    case kDataDiscardedLast:
    case kDataSaveCancelled:
        // For these ids size is a number belonging to the message, not a byte count.
        answer = HandleSavePromptResponse(id, int32_t(size));
        return true;
    case CHFMSound::kIdPlaySound:
        // Without a sound object the id is still settled, and the registered objects do not hear
        // it.
        answer = m_pSound ? m_pSound->ProcessData(id, data, size, set) : int(kErrNone);
        return true;
    case kDataAskRasterize:
        answer = TriggerYesNoDialog(id);
        return true;
    case int(kCanvasFreeArea):
        // This area can only be read; an attempt to set it is swallowed without effect.
        if (!set)
            arg.Write(AvailableCanvasArea());
        return true;
    case kDataColourChosen:
        // Only a colour sent in the manager's own name is passed on under the second id. Here size
        // holds the address of a CColourPoint. A nonzero answer stops the id; otherwise it is
        // broadcast as well.
        if (data == this && set && size)
            if ((answer = SetBackboneData(int(0xFF001192), reinterpret_cast<const void*>(intptr_t(size)),
                                          sizeof(CColourHi::CColourPoint))))
                return true;
        return false;
    case CStickerImportDlg::kDataOpen:
        answer = OpenStickerImporter(data, size, set);
        return true;
    case kDataYesNoAnswer:
        // The void pointer has lost its type, so senders must pass the object as a gCCmdTarget
        // pointer; the dynamic_cast then gives null for an object of another class.
        answer = HandleYesNoDialog(dynamic_cast<CPV3YesNoDialog*>(static_cast<gCCmdTarget*>(const_cast<void*>(data))),
                                   int(size));
        return true;
    case CPV4PointInputPane::kDataAnswer: {
        auto* pane = dynamic_cast<CPV4PointInputPane*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        // Here size is the address of two int32 values, x then y.
        const auto* point = reinterpret_cast<const int32_t*>(intptr_t(size));
        // With either part absent the id still counts as settled, with the kErrNone that
        // ProcessData put into answer.
        if (!pane || !point)
            return true;
        SPointAnswer reply{gCPoint{point[0], point[1]}, pane->DPI(), pane->SizeUnits()};
        answer = HandlePointInput(pane, reply);
        return true;
    }
    case kDataPromptText: {
        auto* prompt = dynamic_cast<CStringPrompt*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        answer = prompt && text ? HandleStringPrompt(prompt, *text) : int(kErrNone);
        return true;
    }
    case kDataStyleColour: {
        uint32_t* colour = arg.Record<uint32_t>();
        // A set without a colour record is treated like a read: the kept colour is written back
        // and nothing changes.
        if (!colour || !set) {
            arg.Write(m_nStyleColour.m_nValue);
            return true;
        }
        // The panes hear the colour as it is kept: always opaque.
        m_nStyleColour = CPixel(*colour | 0xFF000000u);
        // Broadcast from here because ProcessData would send the caller's own value. If that was
        // 0x00336699, the panes get 0xFF336699. Returning true afterwards prevents a second round.
        answer = Broadcast(id, &m_nStyleColour, sizeof m_nStyleColour, set);
        return true;
    }
    default:
        if (int32_t* kept = KeptValue(id))
            arg.Exchange(*kept, set);
        // Runs before the broadcast that follows the return, so the pane is asked for before the
        // id goes round.
        EnsureAdjustmentPane(id, data, size, set);
        return false;
    }
}

// Hands out the member's address so that one Exchange call serves all these options; null means
// the id is not one of them.
int32_t* ZER3AVAzoride::KeptValue(int id)
{
    switch (id) {
    case kDataUseRTS:
        return &m_fUseRTSServices;
    case kDataUseWacom:
        return &m_fUseWacomServices;
    case kDataSwatchDisplay:
        return &m_nSwatchDisplayMode;
    case kDataKeptOption1:
        return &m_nKeptOption1;
    case kDataKeptOption2:
        return &m_nKeptOption2;
    default:
        return nullptr;
    }
}

void ZER3AVAzoride::EnsureAdjustmentPane(int id, const void* data, int64_t size, int set)
{
    // Only a set that carries data may open a pane; merely reading a value must not.
    if (!data || !size || !set)
        return;
    if (const int32_t panel = AdjustmentPanel(id, BusArg{data, size}))
        GetPanel(panel, nullptr, 1, nullptr);
}

// --- The tool-group event ---------------------------------------------------------------------

int ZER3AVAzoride::GetGroupIDForBackboneEvent(int id)
{
    return id == kDataToolSelected ? kToolGroup : 0;
}

int ZER3AVAzoride::GetActiveCommandIDForGroup(int group, int32_t toolID)
{
    if (group != kToolGroup)
        return -1;
    // Tool id 0 stands for the current tool, which is then asked for over the backbone.
    if (toolID == 0)
        GetBackboneData(kDataCurrentTool, &toolID, sizeof toolID);
    // A command id above the signed range, as 3001000454 is, comes out negative, so a negative
    // result other than -1 is not an error.
    return int(cidPV3Commands::GetToolCommandFromToolID(toolID));
}

void ZER3AVAzoride::SendToolGroupEvent(const void* data, int64_t size)
{
    int32_t toolID = 0;
    BusArg{data, size}.Read(toolID);
    const SToolGroupEvent event{kToolGroup, GetActiveCommandIDForGroup(kToolGroup, toolID)};
    // Every object hears it, first registered first, whatever it answers.
    ++m_nBroadcastDepth;
    // The count is fixed before the loop, so an object registered during the event does not hear
    // it. The raised depth keeps removals from shifting the entries.
    const size_t count = m_aTargets.size();
    for (size_t i = 0; i < count; ++i)
        if (CPV3UIBaseObject* target = m_aTargets[i])
            target->ProcessData(kDataToolGroup, &event, sizeof event, 1);
    EndBroadcast();
}

// --- The registry and the broadcast ---------------------------------------------------------

int ZER3AVAzoride::RegisterTarget(CPV3UIBaseObject* target)
{
    if (!target)
        return kErrBadParam;
    // Registering twice succeeds and keeps the first position, which decides when the object is
    // called. The list holds plain pointers, so an object must be removed before it is destroyed.
    if (std::find(m_aTargets.begin(), m_aTargets.end(), target) != m_aTargets.end())
        return kErrNone;
    try {
        m_aTargets.push_back(target);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

int ZER3AVAzoride::RemoveTarget(CPV3UIBaseObject* target)
{
    if (!target)
        return kErrBadParam;
    // A running broadcast walks by index: the entry keeps its place, empty.
    if (m_nBroadcastDepth > 0)
        std::replace(m_aTargets.begin(), m_aTargets.end(), target, static_cast<CPV3UIBaseObject*>(nullptr));
    else
        m_aTargets.erase(std::remove(m_aTargets.begin(), m_aTargets.end(), target), m_aTargets.end());
    // Removing an object that was not registered also succeeds.
    return kErrNone;
}

// Runs from the last registered to the first. With A, B and C registered, C hears the id first,
// and if it answers kErrHandled, B and A do not hear it.
int ZER3AVAzoride::Broadcast(int id, const void* data, int64_t size, int set)
{
    // While any broadcast runs no entry moves (leavers leave an empty
    // entry, newcomers go behind the start), so an index stays valid and
    // no object is skipped or offered the id twice.
    ++m_nBroadcastDepth;
    for (size_t i = m_aTargets.size(); i-- > 0;) {
        CPV3UIBaseObject* target = m_aTargets[i];
        if (target && target->ProcessData(id, data, size, set) == kErrHandled)
            break;
    }
    EndBroadcast();
    // The sender is not told whether an object handled the id or what the others answered.
    return kErrNone;
}

// Broadcasts can nest, as when an object sends data while answering. Only the outermost one,
// taking the depth from 1 to 0, may close the gaps; an outer loop still relies on its index until
// then.
void ZER3AVAzoride::EndBroadcast()
{
    if (--m_nBroadcastDepth == 0)
        m_aTargets.erase(std::remove(m_aTargets.begin(), m_aTargets.end(), nullptr), m_aTargets.end());
}
