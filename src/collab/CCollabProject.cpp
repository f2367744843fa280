/*
 * Keeps track of which painting the two sides of a session hold, known by the CRC-32 of its bytes.
 * On the hosting side Buffer stores the bytes, Due paces their resends and Confirmed frees them,
 * while Received only notes the id. Once a chunk id is set, the preamble methods tie messages to
 * that project and painting.
 */
#include "collab/CCollabProject.h"
#include "base/CCRC.h"
#include "canvas/CLayerBase.h"
#include "collab/CCollabMessage.h"

void CCollabProject::Init(bool hosting)
{
    // Reset assigns a default object, which zeroes the project id too, so it is carried across.
    const uint32_t project = m_nProjectID;
    Reset();
    m_nProjectID = project;
    m_fHosting = hosting ? 1 : 0;
    m_fRunning = 1;
    // New layers of the two sides never share a UID: the host's are even.
    CLayerBase::m_fGenEvenUID = m_fHosting;
}

void CCollabProject::Reset()
{
    *this = CCollabProject();
}

void CCollabProject::Buffer(std::vector<uint8_t> painting)
{
    m_nChunkID = CCRC::CRC32(painting.data(), unsigned(painting.size()));
    m_nConfirmedID = 0;
    m_fHasChunk = true;
    m_aPending = std::move(painting);
}

int CCollabProject::Due(int64_t now)
{
    if (!m_fRunning || !m_fHosting || m_aPending.empty() || m_nChunkID == m_nConfirmedID ||
        now - m_nSendMicros < kResendMicros)
        return 0;
    m_nSendMicros = now;
    // The count rises first: five due calls return 1, the sixth -1.
    return ++m_nSendCount >= kSends ? -1 : 1;
}

void CCollabProject::Received(uint32_t chunkID)
{
    m_nChunkID = m_nConfirmedID = chunkID;
    m_fHasChunk = true;
}

void CCollabProject::Confirmed(uint32_t chunkID)
{
    m_nConfirmedID = chunkID;
    m_aPending.clear();
    m_aPending.shrink_to_fit();
}

void CCollabProject::WritePreamble(std::vector<uint8_t>& bytes) const
{
    if (!m_fHasChunk)
        return;
    CCollabMessage::AppendU32(bytes, m_nProjectID);
    CCollabMessage::AppendU32(bytes, m_nChunkID);
}

bool CCollabProject::ConfirmPreamble(CCollabMessage::CReader& reader) const
{
    uint32_t project = 0, chunk = 0;
    return m_fHasChunk && reader.U32(project) && reader.U32(chunk) && project == m_nProjectID && chunk == m_nChunkID;
}
