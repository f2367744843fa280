/*
 * Cuts messages and files into chunks for one peer link, rebuilds arriving ones and keeps both
 * queues. Outgoing transfers wait in m_aOut under m_mtxOut until the send thread pulls their
 * chunks through BufferDataCallback; acknowledgements raise nDone, and Heartbeat erases what is
 * finished. Incoming datagrams enter at RXData and gather in m_aIn under m_mtxIn, and whole
 * transfers pass through m_aReady to the port in the order of their first packets. Init must come
 * before data arrives, since it sets the folder and the limits. No method here takes both mutexes
 * at once.
 */
#include "collab/CCollabICETCP.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collab/CCollabDatagram.h"
#include "collab/CCollabLinkPort.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace CCollabDatagram;

namespace {

// Transfer ids are unique in the process, shared by all links.
std::atomic<uint32_t> s_nUniqueIDSeed{0};

// Zero and the values from kFirstAckKind up are skipped, because a datagram's second number holds
// either a transfer id or an acknowledgement kind, and RXData drops data with id 0. On reaching
// that bound the seed starts again at 1.
uint32_t NextTransferID()
{
    uint32_t id = ++s_nUniqueIDSeed;
    while (id == 0 || id >= kFirstAckKind)
        id = s_nUniqueIDSeed = 1;
    return id;
}

// Time passed since a stamp; none when the stamp is the later (a clock read
// before another thread noted a datagram).
uint64_t Since(uint64_t now, uint64_t stamp)
{
    // A plain unsigned subtraction would wrap to a huge age, and Heartbeat would then drop a
    // transfer that is still arriving.
    return now > stamp ? now - stamp : 0;
}

constexpr uint32_t kLayerExtra = CCollabMessage::Type("lyex");
// The message that announces an asset's file before it.
constexpr uint32_t kAnnouncement = CCollabMessage::Type("ASpv");
// The type and the layer preamble a newer layer-extra message replaces by.
constexpr size_t kLayerExtraKey = 24;

} // namespace

// An outgoing transfer, read from memory (aMessage) or from an open descriptor (nFile). It owns
// the descriptor, so erasing it from the queue or abandoning it after a failed open closes the
// file.
struct CCollabICETCP::SOut {
    uint32_t nID = 0;
    uint32_t nType = 0;
    // T counts the four type bytes but not its own eight: a file of 100 bytes has T = 104 and a
    // stream of 112 bytes.
    uint64_t nLength = 0;  // T
    uint32_t nChunks = 0;  // N
    // Chunks the peer has acknowledged, not chunks sent; the transfer is finished when this
    // reaches nChunks.
    uint32_t nDone = 0;
    // Index of the last chunk handed to the send thread, -1 before the first, so that the next one
    // is nLast + 1.
    int64_t nLast = -1;
    bool fFinished = false, fAllSent = false, fReset = false, fFile = false;
    std::vector<uint8_t> aMessage; // type first
    int nFile = -1;
    ~SOut()
    {
        if (nFile >= 0)
            ::close(nFile);
    }
};

// An incoming transfer. Chunks may come before chunk 0, so nChunks == 0 means that the size is
// still unknown and only the limit bounds what is stored. Once done or stopped, the entry stays
// for a while without its data, just to answer late chunks.
struct CCollabICETCP::SIn {
    uint32_t nID = 0;
    uint32_t nType = 0;
    uint64_t nLength = 0;   // T, once chunk 0 arrived
    uint32_t nChunks = 0;   // N, likewise
    uint32_t nDone = 0;
    std::vector<uint16_t> aGot; // bytes each chunk brought, 0 for none yet
    bool fDone = false, fStopped = false;
    // The payload without T and the type; gaps left by chunks still to come are zero, and aGot
    // tells which parts are real.
    std::vector<uint8_t> aData;
    std::string sPath;
    int nFile = -1;
    uint64_t nLastChunk = 0;
    // Number of the packet that brought chunk 0, the key by which the finished message is put in
    // order in m_aReady.
    uint32_t nFirstPacket = 0;
    ~SIn() { Close(); }
    void Close()
    {
        if (nFile >= 0)
            ::close(nFile);
        nFile = -1;
    }
    // The bytes chunk i must carry, chunk 0 sizing the transfer.
    size_t Expected(uint32_t i) const
    {
        // The stream is T's own 8 bytes and the T bytes it counts. With T = 2 * kChunkBytes,
        // chunks 0 and 1 are full and chunk 2 carries 8 bytes. The index must be below nChunks, or
        // the subtraction wraps.
        const uint64_t stream = nLength + 8;
        return size_t(std::min<uint64_t>(kChunkBytes, stream - uint64_t(kChunkBytes) * i));
    }
};

// The send thread is the last member declared: it is built after the queues and mutexes its
// callback uses, and destroyed before them.
CCollabICETCP::CCollabICETCP(EICEConnectionType kind, CCollabLinkPort& port)
    : m_eKind(kind), m_rPort(port), m_cSendThread(*this, port)
{
}

CCollabICETCP::~CCollabICETCP()
{
    Stop();
}

void CCollabICETCP::Init(int32_t contactID, std::string receiveFolder, SLimits limits)
{
    m_nContact = contactID;
    m_sFolder = std::move(receiveFolder);
    m_sLimits = limits;
}

// Clearing m_nCurrent makes the next scan begin at the head of the queue. Transfers queued before
// the link came up are kept and go out now.
void CCollabICETCP::ICENegotiationComplete(bool ownThread)
{
    {
        std::lock_guard out(m_mtxOut);
        m_nCurrent = 0;
    }
    m_cSendThread.Start(ownThread);
}

void CCollabICETCP::Stop()
{
    // The thread is stopped before the queues are emptied, and without m_mtxOut held, since it
    // takes that mutex itself in BufferDataCallback.
    m_cSendThread.Stop();
    {
        std::lock_guard out(m_mtxOut);
        m_aOut.clear();
        m_nCurrent = 0;
    }
    std::lock_guard in(m_mtxIn);
    m_aIn.clear();
    m_aReady.clear();
}

uint64_t CCollabICETCP::Limit() const
{
    return m_eKind == eICEFileConnection ? m_sLimits.nMaxFile : m_sLimits.nMaxMessage;
}

// --- Sending --------------------------------------------------------------------------------

int CCollabICETCP::NetSend(std::unique_ptr<gCMemFile>& message)
{
    // The first four bytes are the message type, so anything shorter can't be sent. On this return
    // the message still belongs to the caller.
    if (!message || message->Length() < 4 || uint64_t(message->Length()) > m_sLimits.nMaxMessage)
        return kErrBadParam;
    auto buffer = std::make_unique<SOut>();
    buffer->aMessage.assign(message->Data(), message->Data() + message->Length());
    buffer->nType = ReadU32(buffer->aMessage.data());
    buffer->nLength = buffer->aMessage.size();
    buffer->fReset = CCollabMessage::ResetsLayerQueue(buffer->nType);
    message.reset();
    return Queue(std::move(buffer));
}

// Opens the file when it is queued, not when it is sent, so the length is fixed here and a later
// rename of the path does no harm. Only regular files pass, as chunks are read by offset. On
// failure the caller's buffer closes the descriptor when it goes.
int CCollabICETCP::FileBuffer(const std::string& path, uint32_t type, std::unique_ptr<SOut>& buffer)
{
    buffer = std::make_unique<SOut>();
    buffer->nFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (buffer->nFile < 0 || ::fstat(buffer->nFile, &info) != 0 || !S_ISREG(info.st_mode))
        return kErrFileOpen;
    buffer->fFile = true;
    buffer->nType = type;
    buffer->nLength = uint64_t(info.st_size) + 4;
    buffer->fReset = CCollabMessage::ResetsLayerQueue(type);
    return kErrNone;
}

int CCollabICETCP::SendFile(const std::string& path, uint32_t type, uint32_t& id)
{
    std::unique_ptr<SOut> buffer;
    if (const int rc = FileBuffer(path, type, buffer))
        return rc;
    return Queue(std::move(buffer), &id);
}

int CCollabICETCP::SendAnnouncedFile(const std::string& path, uint32_t type, const std::vector<uint8_t>& announcement,
                                     uint32_t& id)
{
    if (announcement.size() < 4 || announcement.size() + 4 > m_sLimits.nMaxMessage)
        return kErrBadParam;
    std::unique_ptr<SOut> file;
    if (const int rc = FileBuffer(path, type, file))
        return rc;
    auto notice = std::make_unique<SOut>();
    notice->nType = kAnnouncement;
    notice->aMessage.resize(4);
    WriteU32(notice->aMessage.data(), kAnnouncement);
    // The message becomes the type, then the payload. The payload's first four bytes, at offset 4,
    // are only a place for the file's id, which is known once the lock below is held.
    notice->aMessage.insert(notice->aMessage.end(), announcement.begin(), announcement.end());
    notice->nLength = notice->aMessage.size();
    notice->fReset = CCollabMessage::ResetsLayerQueue(kAnnouncement);
    for (SOut* buffer : {notice.get(), file.get()})
        buffer->nChunks = uint32_t(ChunkCount(buffer->nLength));
    {
        // Two ids in a row: the announcement goes first and names the file's.
        std::lock_guard out(m_mtxOut);
        // Ids are drawn under m_mtxOut so that queue order and id order agree; another link may
        // still take an id between these two, and only the rising order matters.
        notice->nID = NextTransferID();
        file->nID = id = NextTransferID();
        WriteU32(notice->aMessage.data() + 4, file->nID);
        m_aOut.push_back(std::move(notice));
        m_aOut.push_back(std::move(file));
    }
    m_cSendThread.ResumeThread();
    return kErrNone;
}

// Gives the transfer its id and appends it, or puts it in the place of an older layer-extra
// message with the same first kLayerExtraKey bytes. The replacement has a new id, so ids in m_aOut
// don't strictly rise from front to back.
int CCollabICETCP::Queue(std::unique_ptr<SOut> buffer, uint32_t* id)
{
    buffer->nChunks = uint32_t(ChunkCount(buffer->nLength));
    {
        std::lock_guard out(m_mtxOut);
        buffer->nID = NextTransferID();
        if (id)
            *id = buffer->nID;
        bool replaced = false;
        // A newer layer-extra message takes the place of a queued one for the
        // same layer; the head may be in flight and stays.
        if (buffer->nType == kLayerExtra && buffer->aMessage.size() >= kLayerExtraKey)
            for (size_t i = m_aOut.size(); i-- > 1 && !replaced;) {
                // The search runs from the newest entry down to index 1.
                SOut& queued = *m_aOut[i];
                if (queued.nType == kLayerExtra && queued.aMessage.size() >= kLayerExtraKey &&
                    std::equal(buffer->aMessage.begin(), buffer->aMessage.begin() + kLayerExtraKey,
                               queued.aMessage.begin())) {
                    m_aOut[i] = std::move(buffer);
                    replaced = true;
                } else if (queued.nType != kLayerExtra && queued.fReset) {
                    // A newer message must not move ahead of a queued one that resets the layer
                    // queue, so the search ends there and the message is appended.
                    break;
                }
            }
        if (!replaced)
            m_aOut.push_back(std::move(buffer));
    }
    m_cSendThread.ResumeThread();
    return kErrNone;
}

// Writes the id, the index and one chunk's slice of the stream. The caller has checked the room
// and holds m_mtxOut.
void CCollabICETCP::WriteChunk(const SOut& buffer, uint32_t index, uint8_t* out, size_t& written) const
{
    WriteU32(out, buffer.nID);
    WriteU32(out + 4, index);
    // The stream is T, the file's type, then the bytes.
    uint8_t head[12];
    WriteU64(head, buffer.nLength);
    WriteU32(head + 8, buffer.nType);
    // A message already starts with its type in aMessage, so only T is put before it; a file's
    // type isn't in the file and is added here.
    const size_t headLength = buffer.fFile ? 12 : 8;
    const uint64_t from = uint64_t(kChunkBytes) * index;
    const uint64_t to = std::min<uint64_t>(from + kChunkBytes, buffer.nLength + 8);
    size_t at = 8;
    for (uint64_t s = from; s < std::min<uint64_t>(to, headLength); ++s)
        out[at++] = head[s];
    // Turns stream positions into source positions by taking off the head. For a 100-byte file
    // that fits one chunk, from = 0 and to = 112, so bodyFrom = 0 and count = 112 - 12 = 100. In
    // later chunks, from lies past the head and the loop above copies nothing.
    const uint64_t bodyFrom = std::max<uint64_t>(from, headLength) - headLength;
    const size_t count = size_t(to - std::max<uint64_t>(from, headLength));
    if (!buffer.fFile) {
        std::memcpy(out + at, buffer.aMessage.data() + bodyFrom, count);
        at += count;
    } else {
        const ssize_t got = ::pread(buffer.nFile, out + at, count, off_t(bodyFrom));
        at += got > 0 ? size_t(got) : 0;
    }
    written = at;
}

// Hands out each chunk once, in order, and leaves resending to the send thread. With three chunks
// nLast goes from -1 to 2; the next call finds nothing left, marks fAllSent and goes on to the
// transfer behind, although the first still waits for acknowledgements.
int CCollabICETCP::BufferDataCallback(uint8_t* out, size_t room, size_t& written, bool& reset)
{
    if (room < kDataHeader - 6 + kChunkBytes)
        return kErrBadParam;
    std::lock_guard lock(m_mtxOut);
    for (size_t i = 0; i < m_aOut.size(); ++i) {
        SOut& buffer = *m_aOut[i];
        // Transfers with ids below m_nCurrent have had their turn and are passed over while they
        // wait for acknowledgements.
        if ((m_nCurrent && buffer.nID < m_nCurrent) || buffer.nLength == 0 || buffer.fFinished ||
            buffer.nDone >= buffer.nChunks)
            continue;
        m_nCurrent = buffer.nID;
        const int64_t next = buffer.nLast + 1;
        if (next >= int64_t(buffer.nChunks)) {
            buffer.fAllSent = true;
            if (i + 1 < m_aOut.size() && m_aOut[i + 1]->nID > buffer.nID && !m_aOut[i + 1]->fAllSent)
                m_nCurrent = m_aOut[i + 1]->nID;
            continue;
        }
        buffer.nLast = next;
        reset = buffer.fReset;
        WriteChunk(buffer, uint32_t(next), out, written);
        return kErrNone;
    }
    return kErrHandled;
}

// --- Receiving ------------------------------------------------------------------------------

int CCollabICETCP::RXData(const uint8_t* bytes, size_t length)
{
    SDatagram datagram;
    if (!Parse(bytes, length, datagram) || (!datagram.IsAck() && datagram.nSecond == 0))
        return kErrNone;
    if (datagram.IsAck()) {
        ReceiveAck(datagram.nNumber, datagram.nSecond, AckEntries(datagram));
        return kErrNone;
    }
    // A copy of a packet that arrived before is acknowledged, not used again.
    // The packet is counted and used under one lock: the cumulative number
    // that releases messages never covers a packet not stored yet.
    std::lock_guard in(m_mtxIn);
    if (!m_cSendThread.AccrueACK(datagram.nNumber))
        return kErrNone;
    m_nLastData = CTimer::MicroSeconds();
    std::unique_ptr<SIn>& buffer = m_aIn[datagram.nSecond];
    if (!buffer) {
        buffer = std::make_unique<SIn>();
        buffer->nID = datagram.nSecond;
    } else if (buffer->fStopped || buffer->fDone) {
        buffer->nLastChunk = m_nLastData;
        // The sender evidently missed the earlier answer, so the transfer is reported complete
        // again; a stopped one gets the same answer, which ends the sending.
        m_cSendThread.ACKFile(buffer->nID, false);
        DeliverReady();
        return kErrNone;
    }
    const int rc = ProcessIncomingChunk(*buffer, datagram.nNumber, datagram.nChunk, datagram.pBody, datagram.nBody);
    DeliverReady();
    return rc;
}

// Needs m_mtxIn held, and the port is called under it, so Deliver must not come back into a method
// that locks it. Example: transfers start at packets 10 and 14 and packet 12 is missing. The
// cumulative number is 11, so the second waits even if whole, since 14 > 12.
void CCollabICETCP::DeliverReady()
{
    const uint32_t cumulative = m_cSendThread.Cumulative();
    while (!m_aReady.empty() && m_aReady.begin()->first <= cumulative + 1) {
        m_rPort.Deliver(std::move(m_aReady.begin()->second));
        m_aReady.erase(m_aReady.begin());
    }
}

int CCollabICETCP::ProcessIncomingChunk(SIn& buffer, uint32_t packet, uint32_t index, const uint8_t* data,
                                        size_t length)
{
    if (index >= 0x7FFFFFFF || length == 0)
        return kErrNone;
    // The file is opened by whichever chunk comes first, not necessarily chunk 0. If opening
    // fails, sPath stays empty and the next chunk tries again.
    if (m_eKind == eICEFileConnection && buffer.nFile < 0 && buffer.sPath.empty())
        if (const int rc = OpenReceivedFile(buffer))
            return rc;
    buffer.nLastChunk = CTimer::MicroSeconds();
    if (index == 0) {
        if (const int rc = StoreFirstChunk(buffer, data, length))
            return rc;
        buffer.nFirstPacket = packet;
    } else {
        // The payload offset: 12 bytes of the stream, T and the type, come before the payload, all
        // of them in chunk 0.
        const uint64_t offset = uint64_t(kChunkBytes) * index - 12;
        // Once the size is known the chunk must fit it exactly; until then only the limit keeps a
        // chunk with a high index from growing the buffer or the file.
        if (buffer.nChunks ? index >= buffer.nChunks || length != buffer.Expected(index)
                           : offset + length > Limit())
            return kErrNone;
        if (buffer.aGot.size() <= index)
            buffer.aGot.resize(size_t(index) + 1);
        if (buffer.aGot[index])
            return kErrNone;
        if (const int rc = StoreChunk(buffer, offset, data, length))
            return rc;
        buffer.aGot[index] = uint16_t(length);
        ++buffer.nDone;
    }
    if (buffer.nChunks && buffer.nDone >= buffer.nChunks)
        Complete(buffer);
    return kErrNone;
}

int CCollabICETCP::StoreFirstChunk(SIn& buffer, const uint8_t* data, size_t length)
{
    if (buffer.nChunks || length < 12)
        return kErrNone;
    const uint64_t total = ReadU64(data);
    // The announced length must hold the type, fit the limit and agree with
    // the bytes this chunk brought.
    if (total < 4 || total - 4 > Limit() || length != std::min<uint64_t>(kChunkBytes, total + 8))
        return kErrNone;
    buffer.nLength = total;
    buffer.nChunks = uint32_t(ChunkCount(total));
    buffer.nType = ReadU32(data + 8);
    // Chunks that came first count only when they fit what chunk 0 says.
    buffer.aGot.resize(buffer.nChunks);
    // Counted anew, starting with chunk 0 itself. If chunks 2 and 3 of four came early and 3 has
    // the wrong length, its mark is cleared and nDone becomes 2.
    buffer.nDone = 1;
    for (uint32_t i = 1; i < buffer.nChunks; ++i) {
        if (buffer.aGot[i] && buffer.aGot[i] != buffer.Expected(i))
            buffer.aGot[i] = 0;
        buffer.nDone += buffer.aGot[i] ? 1 : 0;
    }
    buffer.aGot[0] = uint16_t(length);
    if (buffer.nFile >= 0) {
        // Sets the final size and cuts off whatever early chunks wrote beyond it; the resize below
        // does the same in memory.
        if (::ftruncate(buffer.nFile, off_t(total - 4)) != 0)
            return kErrFileReadWrite;
    } else {
        buffer.aData.resize(size_t(total - 4));
    }
    return StoreChunk(buffer, 0, data + 12, length - 12);
}

// Stores payload bytes at their offset. In memory the buffer grows only while the size is unknown.
// A transfer that is nothing but a type brings no bytes here and is still complete.
int CCollabICETCP::StoreChunk(SIn& buffer, uint64_t offset, const uint8_t* data, size_t length)
{
    if (length == 0)
        return kErrNone;
    if (buffer.nFile >= 0)
        return ::pwrite(buffer.nFile, data, length, off_t(offset)) == ssize_t(length) ? kErrNone : kErrFileReadWrite;
    if (buffer.aData.size() < offset + length) {
        if (buffer.nChunks)
            return kErrNone;
        buffer.aData.resize(size_t(offset + length));
    }
    std::memcpy(buffer.aData.data() + offset, data, length);
    return kErrNone;
}

int CCollabICETCP::OpenReceivedFile(SIn& buffer)
{
    if (m_sFolder.empty())
        return kErrPathName;
    // A name of our own making, never one the peer chose, and never a file
    // that is there already.
    for (int attempt = 0; attempt < 256; ++attempt) {
        uint16_t random = 0;
        if (getrandom(&random, sizeof random, 0) != sizeof random)
            return kErrGeneric;
        char name[8];
        std::snprintf(name, sizeof name, "%04X", random);
        const std::string path = m_sFolder + "/" + name;
        // O_EXCL makes creation fail if the name exists, so nothing is overwritten. Only that
        // failure leads to another name; others end the attempt.
        buffer.nFile = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (buffer.nFile >= 0) {
            buffer.sPath = path;
            return kErrNone;
        }
        if (errno != EEXIST)
            return kErrFileOpen;
    }
    return kErrFileExists;
}

// Turns a whole transfer into a message. On the file link the payload is the path, and the
// descriptor is closed first so that the receiver finds the file fully written. The peer is told
// at once, even if the message still waits its turn in m_aReady.
void CCollabICETCP::Complete(SIn& buffer)
{
    auto message = std::make_unique<CCollabIncoming>();
    message->nType = buffer.nType;
    message->nContact = m_nContact;
    message->nTransfer = buffer.nID;
    if (m_eKind == eICEFileConnection) {
        buffer.Close();
        message->aPayload.assign(buffer.sPath.begin(), buffer.sPath.end());
    } else {
        message->aPayload = std::move(buffer.aData);
    }
    buffer.aData = {};
    buffer.aGot = {};
    buffer.fDone = true;
    m_aReady[buffer.nFirstPacket] = std::move(message);
    m_cSendThread.ACKFile(buffer.nID, false);
}

// --- Acknowledgements -----------------------------------------------------------------------

void CCollabICETCP::ReceiveAck(uint32_t cumulative, uint32_t kind, std::vector<uint32_t> entries)
{
    if (kind == kAckPackets) {
        CCollabTCPSendThread::Points points;
        // Points holds, for each transfer id, how many chunks this acknowledgement newly covers.
        m_cSendThread.ProcessAck(cumulative, 0, std::move(entries), points);
        UpdateIncomingACKCounts(points);
    } else if (kind == kAckComplete && !entries.empty()) {
        AckedTransfers(cumulative, std::move(entries));
    } else if (kind == kAckStopped && !entries.empty()) {
        StoppedTransfers(entries);
    }
}

// The peer has these transfers whole, so they finish whatever their chunk count says. Ids found in
// the queue are taken off the list, and the rest are answered as stopped so that the peer can let
// go of them.
void CCollabICETCP::AckedTransfers(uint32_t cumulative, std::vector<uint32_t> ids)
{
    CCollabTCPSendThread::Points points;
    {
        std::lock_guard out(m_mtxOut);
        for (auto& buffer : m_aOut) {
            const auto found = std::find(ids.begin(), ids.end(), buffer->nID);
            if (found == ids.end())
                continue;
            ids.erase(found);
            if (buffer->fFinished)
                continue;
            buffer->nDone = buffer->nChunks;
            buffer->fFinished = true;
            m_cSendThread.ProcessAck(cumulative, buffer->nID, {}, points);
        }
    }
    // The peer holds transfers this side no longer sends.
    for (const uint32_t id : ids)
        m_cSendThread.ACKFile(id, true);
    // Called after the block above has released m_mtxOut, which this method locks again.
    UpdateIncomingACKCounts(points);
}

// Marks known transfers stopped and frees their data; unknown ids are ignored. A finished one
// keeps its file, since its path has been or will be handed on.
void CCollabICETCP::StoppedTransfers(const std::vector<uint32_t>& ids)
{
    std::lock_guard in(m_mtxIn);
    for (const uint32_t id : ids) {
        const auto found = m_aIn.find(id);
        if (found == m_aIn.end() || found->second->fStopped)
            continue;
        SIn& buffer = *found->second;
        buffer.fStopped = true;
        buffer.aData = {};
        buffer.aGot = {};
        // A file that never arrived whole does not stay.
        if (!buffer.fDone && !buffer.sPath.empty()) {
            buffer.Close();
            (void)::unlink(buffer.sPath.c_str());
        }
    }
}

int CCollabICETCP::StopTransfer(uint32_t id, int incoming)
{
    if (!incoming) {
        {
            std::lock_guard out(m_mtxOut);
            for (auto& buffer : m_aOut)
                if (buffer->nID == id)
                    buffer->fFinished = true;
        }
        // The peer drops what it has of it.
        m_cSendThread.ACKFile(id, true);
        return kErrNone;
    }
    {
        // A transfer not begun yet is known as stopped when it comes.
        std::lock_guard in(m_mtxIn);
        std::unique_ptr<SIn>& buffer = m_aIn[id];
        if (!buffer) {
            buffer = std::make_unique<SIn>();
            buffer->nID = id;
        }
        buffer->nLastChunk = CTimer::MicroSeconds();
    }
    // The lock is released first, because StoppedTransfers takes the same mutex.
    StoppedTransfers({id});
    return kErrNone;
}

void CCollabICETCP::UpdateIncomingACKCounts(const CCollabTCPSendThread::Points& points)
{
    if (points.empty())
        return;
    std::lock_guard out(m_mtxOut);
    for (auto& buffer : m_aOut) {
        const auto found = points.find(buffer->nID);
        if (buffer->fFinished || found == points.end())
            continue;
        // Capped at nChunks, so a count that is too high can't push the progress above 1.
        buffer->nDone = std::min(buffer->nChunks, buffer->nDone + found->second);
        if (buffer->nDone >= buffer->nChunks)
            buffer->fFinished = true;
    }
}

// --- Heartbeat and progress -----------------------------------------------------------------

int CCollabICETCP::Heartbeat()
{
    size_t waiting;
    {
        std::lock_guard out(m_mtxOut);
        for (size_t i = 0; i < m_aOut.size();) {
            const SOut& buffer = *m_aOut[i];
            if (!buffer.fFinished && buffer.nLength && buffer.nDone < buffer.nChunks) {
                ++i;
                continue;
            }
            // When the current transfer goes, the turn passes to the one behind it, whose id may
            // be lower where Queue replaced a message in place; 0 lets the scan start at any id.
            if (buffer.nID == m_nCurrent)
                m_nCurrent = i + 1 < m_aOut.size() ? m_aOut[i + 1]->nID : 0;
            m_aOut.erase(m_aOut.begin() + ptrdiff_t(i));
        }
        waiting = m_aOut.size();
    }
    {
        std::lock_guard in(m_mtxIn);
        const uint64_t now = CTimer::MicroSeconds();
        // Silence is judged for the whole link, not for one transfer: a transfer waiting behind
        // others stays as long as any new data packet came within the last 60 seconds.
        const bool silent = Since(now, m_nLastData) > kInTimeout;
        for (auto it = m_aIn.begin(); it != m_aIn.end();) {
            const SIn& buffer = *it->second;
            const bool finished = buffer.fDone || buffer.fStopped;
            // Finished entries go at once on the paint link and 10 seconds after their last chunk
            // on the file link. Messages still waiting in m_aReady are not touched by this.
            const bool drop = finished ? m_eKind == eICEPaintConnection || Since(now, buffer.nLastChunk) > kDoneTimeout
                                       : silent;
            it = drop ? m_aIn.erase(it) : std::next(it);
        }
        DeliverReady();
    }
    m_cSendThread.TestTimerResume(waiting);
    return kErrNone;
}

size_t CCollabICETCP::OutQueueLength()
{
    std::lock_guard out(m_mtxOut);
    return m_aOut.size();
}

float CCollabICETCP::FileProgressByID(uint32_t id, int incoming)
{
    if (incoming) {
        std::lock_guard in(m_mtxIn);
        const auto found = m_aIn.find(id);
        if (found == m_aIn.end())
            return -1;
        const SIn& buffer = *found->second;
        if (buffer.fDone)
            return 1;
        // Before chunk 0 the total is unknown, so each chunk counts as one hundredth: 5 chunks
        // give 0.05.
        return buffer.nChunks ? float(buffer.nDone) / float(buffer.nChunks) : buffer.nDone / 100.0f;
    }
    std::lock_guard out(m_mtxOut);
    for (const auto& buffer : m_aOut)
        if (buffer->nID == id)
            return buffer->nChunks ? float(buffer->nDone) / float(buffer->nChunks) : 0;
    return -1;
}
