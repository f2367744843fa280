#include "collab/CCollabMessage.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include <algorithm>
#include <cstring>

namespace CCollabMessage {

namespace {

uint32_t LittleU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

void AppendU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(value >> shift));
}

std::string TypeText(uint32_t type)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((type >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text;
}

std::unique_ptr<gCMemFile> New(uint32_t type)
{
    auto message = std::make_unique<gCMemFile>();
    return message->WriteUint32(type) == kErrNone ? std::move(message) : nullptr;
}

bool ResetsLayerQueue(uint32_t type)
{
    static constexpr uint32_t kResetting[] = {
        Type("pant"), Type("clab"), Type("resm"), Type("xpnt"), Type("prj0"), Type("prj1"),
        Type("ppr0"), Type("ppr1"), Type("clp0"), Type("clp1"), Type("dell"), Type("lyrq"),
        Type("lyas"), Type("Acmd"), Type("lynm"), Type("lycv"), Type("ASpv"),
    };
    return std::find(std::begin(kResetting), std::end(kResetting), type) != std::end(kResetting);
}

int Split(const uint8_t* bytes, size_t length, CCollabIncoming& message)
{
    if (!bytes || length < 4)
        return kErrBadParam;
    message.nType = LittleU32(bytes);
    message.aPayload.assign(bytes + 4, bytes + length);
    return kErrNone;
}

bool CReader::Take(uint8_t* out, size_t count)
{
    if (Left() < count)
        return false;
    std::memcpy(out, m_aPayload.data() + m_nAt, count);
    m_nAt += count;
    return true;
}

bool CReader::U32(uint32_t& value)
{
    std::array<uint8_t, 4> b;
    if (!Bytes(b))
        return false;
    value = LittleU32(b.data());
    return true;
}

bool SPaintRequest::Read(const std::vector<uint8_t>& payload)
{
    CReader reader(payload);
    return reader.U32(nProjectID) && reader.U32(nVersion) && reader.Bytes(aDocumentID);
}

std::vector<uint8_t> SPaintRequest::Payload() const
{
    std::vector<uint8_t> bytes;
    AppendU32(bytes, nProjectID);
    AppendU32(bytes, nVersion);
    bytes.insert(bytes.end(), aDocumentID.begin(), aDocumentID.end());
    return bytes;
}

std::vector<uint8_t> SPaintRequest::AnswerPayload() const
{
    std::vector<uint8_t> bytes;
    AppendU32(bytes, nProjectID);
    bytes.insert(bytes.end(), aDocumentID.begin(), aDocumentID.end());
    return bytes;
}

} // namespace CCollabMessage
