#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/gCGeometry.h"
#include "canvas/CCollabLayerData.h"
#include "collab/CCollabHashMap.h"

class CCanvas;
class CCollabProject;
class CLayerBase;
namespace CCollabMessage { class CReader; }

// What a shared layer's state needs of the session around it: the project
// (its preamble, whether it runs, whether this side decides ownership), the
// way out to the peer and the two block buffers every layer shares.
class CCollabLayerHost {
public:
    virtual ~CCollabLayerHost() = default;
    virtual const CCollabProject& Project() const = 0;
    // Sends a message of the type; pending block messages ("lyrQ") wait
    // until the host turns them into block data just before they leave.
    virtual int Send(uint32_t type, std::vector<uint8_t> payload) = 0;
    // The bytes of up to 30 blocks, and room for them compressed.
    virtual std::vector<uint8_t>& RawBuffer() = 0;
    virtual std::vector<uint8_t>& PackedBuffer() = 0;
};

// The live session's state of one shared layer (paint, text or sticker): the
// checksum of each 16 x 16 block and their row and column hashes, which the
// peers compare; the blocks waiting to be sent; the transfer that last wrote
// each block. The side that owns the layer sends the blocks where the hashes
// differ; the other side asks for them. The layer owns it.
class CCollabLayerSync final : public CCollabLayerData {
public:
    static constexpr int32_t kSide = 16;
    static constexpr uint32_t kBlocksPerMessage = 30;
    static constexpr size_t kRawCapacity = 0xF000;
    static constexpr size_t kPackedCapacity = 0xF100;
    static constexpr int kLZ4Level = 10;
    // "dmon" follows this long after the last block the peer changed.
    static constexpr int64_t kIntegrityDelayMicros = 2000000;
    // Set while a peer's command runs: no "dmon" meanwhile.
    static int32_t m_fPauseHeartbeat;

    CCollabLayerSync(CLayerBase* layer, CCanvas* canvas, CCollabLayerHost* host);

    // keep = 0 sizes everything anew and hashes every block; else only the
    // pending flags are cleared. The parameter checksum is taken either way.
    int Initialize(int keep);
    int SetSize(int32_t width, int32_t height) override;
    int RecalcAllLocalCRC() override;
    int RecalcLocalCRC(int32_t x, int32_t y);

    // The session's preamble and the layer's index, UID and type: 6 when the
    // project does not run.
    int WriteLayerPreamble(std::vector<uint8_t>& bytes) const;
    // "dmon" after a change, else "rcck": the row and column hashes.
    int SendRowColIntegrityData(int afterChange);
    // Answers the peer's hashes with a request ("rqbk") for the blocks where
    // a differing row meets a differing column; another grid is ignored.
    int ProcessRowColIntegrityData(CCollabMessage::CReader& reader);
    // Answers a request: the owner queues the blocks whose checksums differ,
    // the other side asks back with its own checksums.
    int ProcessBlockRequest(CCollabMessage::CReader& reader);
    // Queues blocks x0..x1 of block row y (clipped to the grid) for sending.
    int QueueRow(int32_t y, int32_t x0, int32_t x1);
    // Queues every block whose checksum changed since it was last taken
    // (after a stroke): blocks without tiles cost nothing.
    int QueueChangedBlocks();
    // The block data message ("lyrw") for a pending block message, whose
    // reader stands after its layer preamble; preamble is its bytes up to
    // there. 16 for a malformed count or sizes beyond the buffers.
    int ConvertPendingBlockMessage(const std::vector<uint8_t>& preamble, CCollabMessage::CReader& pending,
                                   std::vector<uint8_t>& out);
    // The eight byte planes of block (x, y) into out: their size, 0 for an
    // empty block.
    size_t GetSingleBlock(int32_t x, int32_t y, uint8_t* out) const;
    // Paints the blocks of a received "lyrw" sent in the transfer.
    int ProcessPaintLayerBlockBulk(CCollabMessage::CReader& reader, uint32_t transfer);

    // "lypm" (recalc takes the checksum anew) and "lyex".
    int SendParamBlock(int recalc, int force);
    int SendLayerExtra(int force);
    int ProcessPaintLayerParams(CCollabMessage::CReader& reader, int isExtra);
    // Parameters and every block (or a text layer's own data).
    int SendFullLayerData();
    // "dmon" once the peer's blocks have settled.
    int Heartbeat();

    int IsBoss() const;
    // Paint, text and sticker layers have cells; group markers none.
    static bool HasCellSurface(int32_t type);
    void ClearPending();
    const CCollabHashMap& Hashes() const { return m_cHashes; }
    uint32_t LocalParamCRC() const { return m_nLocalParamCRC; }
    uint64_t ChangeCount() const { return m_nChangeCount; }
    void SetChangeCount(uint64_t count) { m_nChangeCount = count; }
    bool Pending(int32_t x, int32_t y) const { return m_aPending[Index(x, y)] != 0; }
    CLayerBase* Layer() const { return m_pLayer; }

private:
    bool Ready() const;
    bool HasCells() const;
    // Whether the layer is the active one with a stencil or selection mask
    // in force: its blocks are then sent as the mask shows them.
    bool Masked() const;
    size_t Index(int32_t x, int32_t y) const { return size_t(y) * size_t(m_cHashes.Width()) + size_t(x); }
    // The block's cells clipped to the layer; no area outside it.
    gCRect BlockRect(int32_t x, int32_t y) const;
    // Starts a message with the layer preamble and a count placeholder.
    int StartCounted(std::vector<uint8_t>& message, size_t& countAt) const;
    int FlushCounted(uint32_t type, std::vector<uint8_t>& message, size_t countAt, uint32_t count);
    int AddToPending(std::vector<uint8_t>& message, size_t& countAt, uint32_t& count, int32_t x, int32_t y);
    int ApplyBlock(int32_t x, int32_t y, bool empty, const uint8_t*& cursor, const uint8_t* end, uint32_t transfer);
    void BlockChanged(int32_t x, int32_t y, gCRect rect);
    int ParamCRC(int withExtra, uint32_t& crc) const;
    int SendParams(uint32_t type, int force, const std::vector<uint8_t>& record);

    CLayerBase* m_pLayer;
    CCanvas* m_pCanvas;
    CCollabLayerHost* m_pHost;
    CCollabHashMap m_cHashes;
    std::vector<uint32_t> m_aStamps;
    std::vector<uint8_t> m_aPending;
    uint32_t m_nLocalParamCRC = 0;
    uint32_t m_nPeerParamCRC = 0;
    uint64_t m_nChangeCount = 0;
    bool m_fDirty = false;
    int64_t m_nDirtyMicros = 0;
};
