/*
 * Builds and takes apart the byte form of the peers' messages: a four-byte type followed by a
 * payload. The append functions write numbers with the low byte first, and Split and CReader read
 * them in the same order. CReader moves through a payload field by field and refuses to read past
 * its end, so fields must be read in the order they were written. SPaintRequest combines both
 * sides for the paint handshake.
 */
#include "collab/CCollabMessage.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include <algorithm>
#include <cstring>

namespace CCollabMessage {

namespace {

// The caller must make sure of four bytes. Each is widened before the shift, so a high top byte
// does not overflow a signed int. The bytes 01 02 00 00 give 0x0201, or 513.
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

void AppendU8(std::vector<uint8_t>& bytes, uint8_t value)
{
    bytes.push_back(value);
}

void AppendU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void AppendU64(std::vector<uint8_t>& bytes, uint64_t value)
{
    AppendU32(bytes, uint32_t(value));
    AppendU32(bytes, uint32_t(value >> 32));
}

// Overwrites bytes already there, such as a length known only later. The vector does not grow:
// what would fall behind its end is left out.
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4 && offset + size_t(i) < bytes.size(); ++i)
        bytes[offset + size_t(i)] = uint8_t(value >> (8 * i));
}

// Starts with the highest byte and shows unprintable ones as "?", so a damaged type can still be
// logged.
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

// Exactly four bytes are valid and give an empty payload.
int Split(const uint8_t* bytes, size_t length, CCollabIncoming& message)
{
    if (!bytes || length < 4)
        return kErrBadParam;
    message.nType = LittleU32(bytes);
    message.aPayload.assign(bytes + 4, bytes + length);
    return kErrNone;
}

// All or nothing: when too few bytes are left, neither the output nor the position changes.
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

bool CReader::I32(int32_t& value)
{
    uint32_t u = 0;
    if (!U32(u))
        return false;
    value = int32_t(u);
    return true;
}

bool CReader::U16(uint16_t& value)
{
    std::array<uint8_t, 2> b;
    if (!Bytes(b))
        return false;
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

// The low half comes first, as AppendU64 writes it. If only the high half is missing, the value is
// untouched but the position has moved on by four.
bool CReader::U64(uint64_t& value)
{
    uint32_t low = 0, high = 0;
    if (!U32(low) || !U32(high))
        return false;
    value = uint64_t(high) << 32 | low;
    return true;
}

bool CReader::Skip(size_t count)
{
    if (Left() < count)
        return false;
    m_nAt += count;
    return true;
}

// Fields read before a failure keep their new values, so use the request only when this returns
// true. Extra bytes at the end are ignored.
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

// Leaves out the version, so Read does not fit this form: it would take the first four bytes of
// the document id for the version.
std::vector<uint8_t> SPaintRequest::AnswerPayload() const
{
    std::vector<uint8_t> bytes;
    AppendU32(bytes, nProjectID);
    bytes.insert(bytes.end(), aDocumentID.begin(), aDocumentID.end());
    return bytes;
}

} // namespace CCollabMessage
