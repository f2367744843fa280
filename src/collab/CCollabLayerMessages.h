#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "collab/CCollabImageExchange.h"
#include "collab/CCollabLayerSync.h"

class CCanvas;
class CCollabProject;
class CLayerBase;
namespace CCollabMessage { class CReader; }

// The session's share of the layer list: the layer structure ("inly",
// "cydt"), the layer a message names (made, moved or replaced to match the
// peer's list), and the handling of every layer message the peer sends. It
// gives each layer its CCollabLayerSync, holds the pending block messages
// until they leave as block data, and the two block buffers.
class CCollabLayerMessages final : public CCollabLayerHost {
public:
    // Hands a message of the type and payload to the peer: 0 or the failure.
    using Sender = std::function<int(uint32_t type, std::vector<uint8_t> payload)>;

    CCollabLayerMessages(const CCollabProject& project, Sender sender);

    // The canvas of the session's painting (null when none) and the local
    // user's name, which the layer the user paints on carries.
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CCanvas* Canvas() const { return m_pCanvas; }
    void SetUserName(const std::string& name) { m_sUserName = name; }

    // Every layer gets its state; resume keeps the hashes and clears only the
    // pending flags. The first failure.
    int CreateCollabLayerData(int resume);
    // The layer's state, made for a layer added during the session.
    int InitLayer(CLayerBase* layer);
    static CCollabLayerSync* SyncOf(const CLayerBase* layer);

    // The layer structure with names ("inly") or without ("cydt").
    int SendCyclicLayerStructure(int full);
    // Parameters and blocks of the layers first..last that are this side's
    // (every one with force); only the parameters of an empty layer.
    int SendFullLayerData(int32_t first, int32_t last, int force);
    // The peer's message of the type, whose project preamble matched; the
    // transfer that carried it orders the blocks. 0 or the failure.
    int Receive(uint32_t type, const std::vector<uint8_t>& payload, uint32_t transfer);
    // Whether messages of the type are handled here.
    static bool IsLayerMessage(uint32_t type);

    // The pending block messages leave as block data; every layer's
    // heartbeat. Main thread.
    int Heartbeat();
    // Drops the pending block flags of every layer (a message that resets
    // the layer queues went out).
    void ResetLayerQueueFlags();
    // The paper's settings and grain image, and the coloured paper with its
    // image, go to the peer (the host's part).
    int SendPaper();
    int SendColouredPaper();
    // Layer requests of the local user.
    int RequestLayerIntegrityData(int32_t index, uint32_t type);
    int SendLayerDelete(int32_t index);
    int SendLayerAssign(int32_t index, int request);
    // The effects of this side's layer at the index ("lfxc").
    int SendLayerEffects(int32_t index);

    const CCollabProject& Project() const override { return m_rProject; }
    int Send(uint32_t type, std::vector<uint8_t> payload) override;
    std::vector<uint8_t>& RawBuffer() override { return m_aRaw; }
    std::vector<uint8_t>& PackedBuffer() override { return m_aPacked; }
    size_t PendingMessages() const { return m_aPending.size(); }

    // The layer an index, UID and type name, placed to match the peer: null
    // when the fields cannot be read, the index lies outside the list or the
    // layer cannot be made. Unless noRequest, a new layer's parameters are
    // asked for.
    CLayerBase* ExtractCollabLayer(CCollabMessage::CReader& reader, int noRequest);

private:
    int SendCounted(uint32_t type, int32_t index, uint32_t uid);
    int WriteLayerStruct(std::vector<uint8_t>& message, int full) const;
    int ProcessInitialLayerData(CCollabMessage::CReader& reader);
    int ApplyStructureEntry(CCollabMessage::CReader& reader, int32_t k);
    int ProcessCyclicLayerData(CCollabMessage::CReader& reader);
    int ProcessRequestLayerIntegrityData(CCollabMessage::CReader& reader, uint32_t type);
    int ProcessRowColIntegrityData(CCollabMessage::CReader& reader, uint32_t type);
    int ProcessLayerBlocks(CCollabMessage::CReader& reader, uint32_t transfer);
    int ProcessLayerRequest(CCollabMessage::CReader& reader);
    int ProcessPaintLayerParams(CCollabMessage::CReader& reader, int isExtra);
    int ProcessLayerDelete(CCollabMessage::CReader& reader);
    int ProcessPaintLayerAssign(CCollabMessage::CReader& reader, int request);
    int ProcessLayerEffectChange(CCollabMessage::CReader& reader);
    int ReceivePaper(uint32_t type, CCollabMessage::CReader& reader);
    int ReceiveColouredPaper(uint32_t type, CCollabMessage::CReader& reader);
    int ConvertPending(const std::vector<uint8_t>& pending, std::vector<uint8_t>& out);
    CLayerBase* MakeLayer(int32_t index, uint32_t uid, int32_t type);
    void LayersChanged() const;

    const CCollabProject& m_rProject;
    Sender m_fnSend;
    CCanvas* m_pCanvas = nullptr;
    std::string m_sUserName;
    std::deque<std::vector<uint8_t>> m_aPending;
    std::vector<uint8_t> m_aRaw, m_aPacked;
    CCollabImageExchange m_cPaper, m_cColouredPaper;
};
