/*
 * Sends settings with an image to the other side and takes the same from it, over four consecutive
 * message types counted from m_nFirst. Offer sends a header and then the chunks, Heartbeat repeats
 * what stays unconfirmed, and Receive sorts incoming messages into headers, chunks and replies.
 * The outgoing and incoming images are kept apart, and the CRC in every message ties it to one
 * image, so leftovers of another are ignored.
 */
#include "collab/CCollabImageExchange.h"
#include "base/CCRC.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include <algorithm>

namespace {

// The four types' places after the first.
constexpr uint32_t kHeader = 0, kHeaderReply = 1, kChunkType = 2, kChunkReply = 3;

} // namespace

// The project is held by reference and must outlive this object; each message begins with its
// preamble.
CCollabImageExchange::CCollabImageExchange(const CCollabProject& project, uint32_t first, Sender sender)
    : m_rProject(project), m_nFirst(first), m_fnSend(std::move(sender))
{
}

void CCollabImageExchange::Reset()
{
    m_nCRC = m_nInCRC = 0;
    m_nWidth = m_nHeight = 0;
    m_aSettings.clear();
    m_aImage.clear();
    m_cHeader = SOut{true};
    m_aChunks.clear();
    m_fReceiving = false;
    m_aIn.clear();
    m_aArrived.clear();
}

// An offer without an image has no chunks, so the header's confirmation alone is enough.
bool CCollabImageExchange::Confirmed() const
{
    return m_cHeader.fConfirmed &&
           std::all_of(m_aChunks.begin(), m_aChunks.end(), [](const SOut& chunk) { return chunk.fConfirmed; });
}

// Replaces any earlier offer before sending, so late replies to that one no longer match m_nCRC. A
// failed send ends the round, but the chunks not reached stay listed as unconfirmed for Heartbeat.
int CCollabImageExchange::Offer(std::vector<uint8_t> settings, std::vector<uint8_t> image, int32_t width,
                                int32_t height, int64_t now)
{
    m_aSettings = std::move(settings);
    m_aImage = std::move(image);
    m_nWidth = width;
    m_nHeight = height;
    m_nCRC = m_aImage.empty() ? 0 : CCRC::CRC32(m_aImage.data(), unsigned(m_aImage.size()));
    m_cHeader = SOut{};
    m_aChunks.assign(Chunks(m_aImage.size()), SOut{});
    if (const int rc = SendHeader(now))
        return rc;
    for (uint32_t i = 0; i < m_aChunks.size(); ++i)
        if (const int rc = SendChunk(i, now))
            return rc;
    return kErrNone;
}

int CCollabImageExchange::SendHeader(int64_t now)
{
    std::vector<uint8_t> message;
    m_rProject.WritePreamble(message);
    CCollabMessage::AppendU32(message, m_nCRC);
    CCollabMessage::AppendU32(message, uint32_t(m_nWidth));
    CCollabMessage::AppendU32(message, uint32_t(m_nHeight));
    CCollabMessage::AppendU32(message, uint32_t(m_aImage.size()));
    // The settings carry no length and must come last: the receiver takes all that is left in the
    // message as settings.
    message.insert(message.end(), m_aSettings.begin(), m_aSettings.end());
    // Noted before the send, so a failed attempt counts towards the limit too.
    m_cHeader.nSentMicros = now;
    ++m_cHeader.nSends;
    return m_fnSend(m_nFirst + kHeader, std::move(message));
}

// The index must be below m_aChunks.size(). For an image of 2 * kChunk + 10 bytes, chunk 2 starts
// at 2 * kChunk and has size 10.
int CCollabImageExchange::SendChunk(uint32_t index, int64_t now)
{
    const size_t offset = size_t(index) * kChunk;
    const size_t size = std::min(kChunk, m_aImage.size() - offset);
    std::vector<uint8_t> message;
    m_rProject.WritePreamble(message);
    CCollabMessage::AppendU32(message, m_nCRC);
    CCollabMessage::AppendU32(message, index);
    CCollabMessage::AppendU32(message, uint32_t(size));
    message.insert(message.end(), m_aImage.begin() + ptrdiff_t(offset), m_aImage.begin() + ptrdiff_t(offset + size));
    m_aChunks[index].nSentMicros = now;
    ++m_aChunks[index].nSends;
    return m_fnSend(m_nFirst + kChunkType, std::move(message));
}

// Each part has its own timer and count, the first send by Offer included, and is given up once
// the count is used up. Chunks don't wait for the header: a receiver without it drops them
// unanswered, and they are repeated later.
int CCollabImageExchange::Heartbeat(int64_t now)
{
    if (!m_cHeader.fConfirmed && m_cHeader.nSends < kHeaderSends && now - m_cHeader.nSentMicros > kResendMicros)
        if (const int rc = SendHeader(now))
            return rc;
    for (uint32_t i = 0; i < m_aChunks.size(); ++i) {
        const SOut& chunk = m_aChunks[i];
        if (!chunk.fConfirmed && chunk.nSends < kChunkSends && now - chunk.nSentMicros > kResendMicros)
            if (const int rc = SendChunk(i, now))
                return rc;
    }
    return kErrNone;
}

int CCollabImageExchange::Receive(uint32_t type, CCollabMessage::CReader& reader, const HeaderSink& header,
                                  const ImageSink& image)
{
    if (!Handles(type))
        return kErrBadParam;
    if (type - m_nFirst == kHeader)
        return ReceiveHeader(reader, header);
    if (type - m_nFirst == kChunkType)
        return ReceiveChunk(reader, image);
    return ReceiveConfirmation(type - m_nFirst, reader);
}

int CCollabImageExchange::ReceiveHeader(CCollabMessage::CReader& reader, const HeaderSink& header)
{
    uint32_t crc = 0, width = 0, height = 0, length = 0;
    if (!reader.U32(crc) || !reader.U32(width) || !reader.U32(height) || !reader.U32(length))
        return kErrFileReadWrite;
    // Checked before the buffer below is sized by this number.
    if (length > kMaxImage)
        return kErrInvalidFile;
    // A header is applied once per image; a repeated one is only answered.
    if (!m_fReceiving || crc != m_nInCRC || length != m_aIn.size()) {
        const bool image = length != 0 && width != 0 && height != 0;
        // The sink runs before any state changes. If it refuses, the previous image stays as it
        // was and no reply goes out, so the sender tries again.
        if (const int rc = header(reader.Rest(), reader.Left(), image))
            return rc;
        m_fReceiving = true;
        m_nInCRC = crc;
        m_aIn.assign(image ? length : 0, 0);
        m_aArrived.assign(Chunks(m_aIn.size()), 0);
    }
    std::vector<uint8_t> reply;
    m_rProject.WritePreamble(reply);
    CCollabMessage::AppendU32(reply, crc);
    return m_fnSend(m_nFirst + kHeaderReply, std::move(reply));
}

int CCollabImageExchange::ReceiveChunk(CCollabMessage::CReader& reader, const ImageSink& image)
{
    uint32_t crc = 0, index = 0, size = 0;
    if (!reader.U32(crc) || !reader.U32(index) || !reader.U32(size))
        return kErrFileReadWrite;
    // Chunks of another image, beyond this one or claiming more bytes than
    // they bring are dropped.
    if (!m_fReceiving || crc != m_nInCRC || index >= m_aArrived.size() || size > kChunk || reader.Left() < size ||
        size_t(index) * kChunk + size > m_aIn.size())
        return kErrNone;
    // Each entry of m_aArrived is 0 for missing, 1 for stored and 2 once the image was handed on.
    // A second copy is not stored again, but it is answered, since the first reply may have been
    // lost.
    const bool applied = m_aArrived[index] == 2;
    if (!m_aArrived[index]) {
        std::copy(reader.Rest(), reader.Rest() + size, m_aIn.begin() + ptrdiff_t(size_t(index) * kChunk));
        m_aArrived[index] = 1;
    }
    std::vector<uint8_t> reply;
    m_rProject.WritePreamble(reply);
    CCollabMessage::AppendU32(reply, crc);
    CCollabMessage::AppendU32(reply, 1);
    CCollabMessage::AppendU32(reply, index);
    // If the reply fails, the chunk stays stored; its next copy is answered and can still complete
    // the image.
    if (const int rc = m_fnSend(m_nFirst + kChunkReply, std::move(reply)))
        return rc;
    const bool complete = std::all_of(m_aArrived.begin(), m_aArrived.end(), [](uint8_t got) { return got != 0; });
    if (applied || !complete || CCRC::CRC32(m_aIn.data(), unsigned(m_aIn.size())) != m_nInCRC)
        return kErrNone;
    // The image is handed on once, only when every chunk is there and the CRC matches. It is
    // marked applied even if the sink fails, and the sink's result goes to the caller.
    const int rc = image(m_aIn);
    m_aArrived.assign(m_aArrived.size(), 2); // applied: later copies change nothing
    return rc;
}

// Reads the CRC and, for chunks, a count and that many indexes. ReceiveChunk confirms one at a
// time, but any count is taken; one larger than the message ends in a read error, with the indexes
// read so far already confirmed.
int CCollabImageExchange::ReceiveConfirmation(uint32_t place, CCollabMessage::CReader& reader)
{
    uint32_t crc = 0;
    if (!reader.U32(crc))
        return kErrFileReadWrite;
    if (crc != m_nCRC)
        return kErrNone;
    if (place == kHeaderReply) {
        m_cHeader.fConfirmed = true;
        return kErrNone;
    }
    uint32_t count = 0;
    if (!reader.U32(count))
        return kErrFileReadWrite;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t index = 0;
        if (!reader.U32(index))
            return kErrFileReadWrite;
        if (index < m_aChunks.size())
            m_aChunks[index].fConfirmed = true;
    }
    return kErrNone;
}
