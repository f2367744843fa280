#pragma once
#include <cstdint>
#include <vector>

namespace CCollabMessage { class CReader; }

// The paint session's project: the session's project id (chosen by the
// side that asked), the painting the hosting side sends (its chunk id is
// the checksum of the painting's bytes) until the joining side confirms
// it, and whether the painting is on both sides.
class CCollabProject {
public:
    // A new session's project on the hosting (even layer ids) or the joining
    // side; the project id stays.
    void Init(bool hosting);
    // The session is over: everything back to nothing.
    void Reset();

    // The hosting side's painting: the chunk id becomes its checksum and the
    // bytes wait until the joining side confirms them.
    void Buffer(std::vector<uint8_t> painting);
    // The joining side took the painting of that chunk id.
    void Received(uint32_t chunkID);
    // The peer confirmed the chunk id: the painting need not be sent again.
    void Confirmed(uint32_t chunkID);

    // Project id and chunk id, as most session messages begin; nothing
    // without a painting.
    void WritePreamble(std::vector<uint8_t>& bytes) const;
    // Whether the reader's next eight bytes are this project's preamble.
    bool ConfirmPreamble(CCollabMessage::CReader& reader) const;

    bool HasPainting() const { return m_fHasChunk; }
    const std::vector<uint8_t>& Pending() const { return m_aPending; }

    // The painting is sent again this long after the last send while the
    // joining side has not confirmed it, and the session ends at the sixth
    // time it was not.
    static constexpr int64_t kResendMicros = 5000001;
    static constexpr uint32_t kSends = 6;
    // Whether the unconfirmed painting is due again at that time: 1 to send
    // it again, -1 when the joining side never confirmed it, else 0.
    int Due(int64_t now);
    void Sent(int64_t now) { m_nSendMicros = now; }

    uint32_t m_nProjectID = 0;
    uint32_t m_nRemoteVersion = 0;
    uint32_t m_nChunkID = 0;
    uint32_t m_nConfirmedID = 0;
    int32_t m_fRunning = 0;
    int32_t m_fCreated = 0;
    int32_t m_fHosting = 0;

private:
    bool m_fHasChunk = false;
    int64_t m_nSendMicros = 0;
    uint32_t m_nSendCount = 0;
    std::vector<uint8_t> m_aPending;
};
