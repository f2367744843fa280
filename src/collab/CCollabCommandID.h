#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "base/gCString.h"
#include "ui/CCollabCommandChannel.h"

class CCanvas;
class CCollabLayerMessages;
namespace CCollabMessage { class CReader; }

// Layer-stack commands of a paint session travel as commands, not blocks:
// the user's command goes to the peer ("Acmd") with the UIDs of the layers it
// concerns, and the peer maps them to its own positions, rewrites the
// position in the value and runs the command, so both stacks stay equal. Only
// the twenty layer commands below travel; a peer never runs anything else
// here (no imports, no streams, no files). Renames and conversions of a layer
// ("lynm", "lycv") travel beside them.
class CCollabCommandID final : public CCollabCommandChannel {
public:
    // Runs a peer's command: (id, command string, value type, value). The
    // default runs it through the interface's manager as the peer's.
    using Runner = std::function<int(uint32_t id, const gCString& command, const gCString& type, const gCString& value)>;

    static constexpr uint32_t kAddNewLayer = 3001000021u, kMergeAllLayers = 3001000031u,
                              kAddLayerGroup = 3001000035u, kMergeVisibleLayers = 3001000048u,
                              kDeleteLayer = 3001000383u, kClearLayer = 3001000384u, kMergeDown = 3001000388u,
                              kMergeGroup = 3001000389u, kDuplicateLayer = 3001000390u,
                              kDuplicateWithOp = 3001000391u, kSetOpacity = 3001000394u,
                              kToggleVisible = 3001000396u, kToggleLocked = 3001000397u, kRasterise = 3001000398u,
                              kSetBlend = 3001000399u, kSetBumpBlend = 3001000400u, kMoveLayer = 3001000401u,
                              kPaintLocked = 3001000402u, kPosLocked = 3001000403u, kLockAll = 3001000404u;
    // The last id run as a plain command rather than through the script player.
    static constexpr uint32_t kLastTier1 = 3001000376u;
    static constexpr uint32_t kMaxUIDs = 10000;

    explicit CCollabCommandID(CCollabLayerMessages& layers, Runner runner = {});

    static bool SupportedCommandID(uint32_t id);
    // The session's painting's document id (0 while none is shared).
    void SetSharedDocumentID(int32_t id) { m_nSharedDocument = id; }
    int32_t SharedDocumentID() const override { return m_nSharedDocument; }
    // The user's command: the layers it concerns from the value and the
    // active layer. 0 with nothing sent outside a session, while a peer's
    // change is applied, or for a command that does not travel.
    int SendCommandID(uint32_t id, const gCString& type, const gCString& value) override;
    int SendCommandID(uint32_t id, const gCString& type, const gCString& value, int32_t g, uint32_t f, uint32_t h);
    // A peer's "Acmd", its reader after the project preamble.
    int ProcessCommandID(CCollabMessage::CReader& reader);
    // "Acmd", "lynm" and "lycv" are handled here: the peer's message of the
    // type, its reader after the project preamble.
    static bool IsCommandMessage(uint32_t type);
    int Receive(uint32_t type, CCollabMessage::CReader& reader);
    int SendLayerNameChange(int32_t index);
    int ProcessLayerNameChange(CCollabMessage::CReader& reader);
    // The layer of the UID became a layer of the type ("lycv"); the peer's
    // conversion is repeated for its own layers only.
    int SendConvertLayer(uint32_t uid, int32_t type);
    int ProcessLayerConverted(CCollabMessage::CReader& reader);
    // The parameter block of the layer at the index (every layer for -1).
    int SendLayerParams(int32_t index);
    // An undo (1) or redo (0) step of the record's kind, its layer R and
    // the second layer S it names, on the shared painting.
    int SendUndoRedo(int undo, int32_t kind, uint32_t R, uint32_t S);
    bool Busy() const { return m_fBusy; }

private:
    bool Sending() const;
    CCanvas* Canvas() const;
    uint32_t UIDAt(int32_t index) const;
    int32_t IndexOf(uint32_t uid) const;
    int SendNumbered(uint32_t id, int32_t value, uint32_t f, uint32_t h);
    int RunReceived(uint32_t id, const gCString& command, const gCString& type, const gCString& value);
    int Apply(uint32_t id, const gCString& command, const gCString& type, const gCString& value, uint32_t f,
              uint32_t h, const std::vector<uint32_t>& uids);

    CCollabLayerMessages& m_rLayers;
    Runner m_fnRun;
    int32_t m_nSharedDocument = 0;
    bool m_fBusy = false;
};
