#pragma once
#include "app/CCollabLink.h"
#include "collab/CCollabTCPSendThread.h"
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCollabLinkPort;
struct CCollabIncoming;
class gCMemFile;

// What a peer may make this side hold: a message's bytes, and a file.
struct SCollabTransferLimits {
    uint64_t nMaxMessage = uint64_t(64) << 20;
    uint64_t nMaxFile = uint64_t(1) << 30;
};

// A link's reliable transfer: every message (paint link) or file (file
// link) handed to it becomes a numbered transfer, cut into chunks that each
// fill one datagram; the receiving side puts them back together and hands
// the whole message, or the received file's path, to the session manager
// once, in order. The send thread moves the datagrams and resends them.
class CCollabICETCP {
public:
    using SLimits = SCollabTransferLimits;
    // Unfinished incoming transfers are dropped when the link brought
    // nothing for this long (µs): the sender resends for about a minute
    // before it gives up, and what it counts as delivered is never sent again.
    static constexpr uint64_t kInTimeout = 60000000;
    // Finished ones of the file link stay this long to answer late copies.
    static constexpr uint64_t kDoneTimeout = 10000000;

    CCollabICETCP(EICEConnectionType kind, CCollabLinkPort& port);
    ~CCollabICETCP();

    // The contact whose messages arrive here (its session id), where the
    // file link writes what it receives, and the limits.
    void Init(int32_t contactID, std::string receiveFolder, SLimits limits = {});
    // The link is up: the send thread starts afresh (without a thread of
    // its own when the link is driven by hand, SendThread().Pass()).
    void ICENegotiationComplete(bool ownThread = true);
    // Stops the send thread and empties both queues.
    void Stop();

    // Queues a message; the transfer takes it on 0 (kErrBadParam for an
    // empty one, the caller keeping it).
    int NetSend(std::unique_ptr<gCMemFile>& message);
    // Queues a file, announced with the message type, into `id`.
    int SendFile(const std::string& path, uint32_t type, uint32_t& id);
    // Queues an asset's announcement ("ASpv" with the payload, whose first
    // four bytes become the file's transfer id) and right after it the file,
    // whose id goes into `id`: the peer hears of the file before it comes.
    // kErrBadParam for a payload shorter than 4 bytes or too long.
    int SendAnnouncedFile(const std::string& path, uint32_t type, const std::vector<uint8_t>& announcement,
                          uint32_t& id);
    // A datagram of the peer (link's worker thread). 0 or a file error.
    int RXData(const uint8_t* bytes, size_t length);
    // Main thread: drops what is finished or stale and wakes the sender.
    int Heartbeat();
    size_t OutQueueLength();
    // Stops a transfer: an incoming one is marked stopped before or while
    // it comes (what came of its file goes, late chunks are answered as
    // done, so the sender stops too), an outgoing one is sent no further. 0.
    int StopTransfer(uint32_t id, int incoming);
    // −1 for no such transfer, else its share done from 0 to 1.
    float FileProgressByID(uint32_t id, int incoming);

    // The send thread's side: the next chunk (transfer id, index, bytes)
    // written at `out`: 0, or 2 when nothing is to be sent now.
    int BufferDataCallback(uint8_t* out, size_t room, size_t& written, bool& reset);
    CCollabTCPSendThread& SendThread() { return m_cSendThread; }

private:
    struct SOut;
    struct SIn;
    int Queue(std::unique_ptr<SOut> buffer, uint32_t* id = nullptr);
    // The buffer of the file to send: 0 or kErrFileOpen.
    static int FileBuffer(const std::string& path, uint32_t type, std::unique_ptr<SOut>& buffer);
    void WriteChunk(const SOut& buffer, uint32_t index, uint8_t* out, size_t& written) const;
    int ReceiveData(const uint8_t* bytes, size_t length);
    void ReceiveAck(uint32_t cumulative, uint32_t kind, std::vector<uint32_t> entries);
    void AckedTransfers(uint32_t cumulative, std::vector<uint32_t> ids);
    void StoppedTransfers(const std::vector<uint32_t>& ids);
    void UpdateIncomingACKCounts(const CCollabTCPSendThread::Points& points);
    int ProcessIncomingChunk(SIn& buffer, uint32_t packet, uint32_t index, const uint8_t* data, size_t length);
    // Hands on the complete transfers whose turn it is: a transfer's first
    // packet is sent after every packet of the transfers before it, so once
    // all packets below it arrived, those are complete and handed on.
    void DeliverReady();
    int StoreFirstChunk(SIn& buffer, const uint8_t* data, size_t length);
    int StoreChunk(SIn& buffer, uint64_t offset, const uint8_t* data, size_t length);
    int OpenReceivedFile(SIn& buffer);
    void Complete(SIn& buffer);
    uint64_t Limit() const;

    const EICEConnectionType m_eKind;
    CCollabLinkPort& m_rPort;
    int32_t m_nContact = -1;
    std::string m_sFolder;
    SLimits m_sLimits;

    std::mutex m_mtxOut;
    std::vector<std::unique_ptr<SOut>> m_aOut;
    uint32_t m_nCurrent = 0;

    std::mutex m_mtxIn;
    std::map<uint32_t, std::unique_ptr<SIn>> m_aIn;
    std::map<uint32_t, std::unique_ptr<CCollabIncoming>> m_aReady; // by the first packet's number
    uint64_t m_nLastData = 0; // µs

    CCollabTCPSendThread m_cSendThread;
};
