#pragma once
#include "collab/CCollabManager.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class gCMemFile;

// The messages two instances exchange over the paint link: the type's four
// characters as a little-endian uint32 (the last character travels first),
// then the payload, all numbers little-endian.
namespace CCollabMessage {

// The type of four characters, the first the most significant.
constexpr uint32_t Type(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}
// The type's four characters for the log; bytes outside printable ASCII show as "?".
std::string TypeText(uint32_t type);

// A new message of the type, its payload still to be written.
std::unique_ptr<gCMemFile> New(uint32_t type);

// Whether messages of the type keep the layer queues in order: the link
// sends nothing of a later transfer past one of these while its chunks are
// unacknowledged.
bool ResetsLayerQueue(uint32_t type);

// A received message's bytes as the queue takes them: kErrBadParam when
// fewer than the type's four bytes arrived.
int Split(const uint8_t* bytes, size_t length, CCollabIncoming& message);

// Appends the number as four little-endian bytes.
void AppendU32(std::vector<uint8_t>& bytes, uint32_t value);
// The same for one, two and eight bytes.
void AppendU8(std::vector<uint8_t>& bytes, uint8_t value);
void AppendU16(std::vector<uint8_t>& bytes, uint16_t value);
void AppendU64(std::vector<uint8_t>& bytes, uint64_t value);
// Writes the number over the four bytes at the offset (a count written last).
void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

// Reads a payload from its first byte; every read fails past the end.
class CReader {
public:
    explicit CReader(const std::vector<uint8_t>& payload) : m_aPayload(payload) {}
    bool U32(uint32_t& value);
    bool I32(int32_t& value);
    bool U8(uint8_t& value) { return Take(&value, 1); }
    bool U16(uint16_t& value);
    bool U64(uint64_t& value);
    // Steps over count bytes: false past the end.
    bool Skip(size_t count);
    size_t Position() const { return m_nAt; }
    // Back to a position already read.
    void Seek(size_t position) { m_nAt = position < m_aPayload.size() ? position : m_aPayload.size(); }
    template <size_t N> bool Bytes(std::array<uint8_t, N>& bytes) { return Take(bytes.data(), N); }
    size_t Left() const { return m_aPayload.size() - m_nAt; }
    // The unread rest of the payload.
    const uint8_t* Rest() const { return m_aPayload.data() + m_nAt; }

private:
    bool Take(uint8_t* out, size_t count);
    const std::vector<uint8_t>& m_aPayload;
    size_t m_nAt = 0;
};

// The paint request ("pant"): the requesting side's project id, its
// protocol version and the offered document's identifier.
struct SPaintRequest {
    static constexpr uint32_t kVersion = 2;
    uint32_t nProjectID = 0;
    uint32_t nVersion = kVersion;
    std::array<uint8_t, 16> aDocumentID{};
    // False when the payload is too short.
    bool Read(const std::vector<uint8_t>& payload);
    // The request's payload, and the accepting side's answer ("clab",
    // "resm": the project id and the document's identifier).
    std::vector<uint8_t> Payload() const;
    std::vector<uint8_t> AnswerPayload() const;
};

} // namespace CCollabMessage
