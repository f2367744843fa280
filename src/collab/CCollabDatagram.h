#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The datagrams of a peer link's reliable transfer. Every datagram opens
// with a CRC-16/XMODEM of the bytes after it and two little-endian numbers:
// a data datagram carries its packet number, its transfer id (1 up to
// kFirstAckKind - 1), the chunk index and the chunk's bytes; an
// acknowledgement carries its sender's cumulative packet number, its kind
// and a list of 32-bit entries.
namespace CCollabDatagram {

constexpr size_t kMaxLength = 1500;
constexpr size_t kMinLength = 10;      // CRC and the two numbers
constexpr size_t kDataHeader = 14;     // ... and the chunk index
constexpr size_t kChunkBytes = kMaxLength - kDataHeader; // 1486
constexpr size_t kMaxAckEntries = 371; // at most 1494 bytes
// Acknowledgement kinds; any value from kFirstAckKind up marks an acknowledgement.
constexpr uint32_t kAckPackets = 0xFFFFFFFF, kAckComplete = 0xFFFFFFFE, kAckStopped = 0xFFFFFFFD,
                   kFirstAckKind = 0xFFFFFFF0;
// A transfer's stream is its 64-bit length T and then T bytes; these many
// chunks carry it.
constexpr uint64_t ChunkCount(uint64_t length) { return (length + 8 + kChunkBytes - 1) / kChunkBytes; }

uint32_t ReadU32(const uint8_t* bytes);
uint64_t ReadU64(const uint8_t* bytes);
void WriteU32(uint8_t* bytes, uint32_t value);
void WriteU64(uint8_t* bytes, uint64_t value);

// Writes the CRC of bytes 2 to the end into bytes 0 and 1.
void Seal(uint8_t* datagram, size_t length);

// A datagram as it arrived, its numbers read; the bytes stay the caller's.
struct SDatagram {
    uint32_t nNumber = 0;   // packet number, or the cumulative number
    uint32_t nSecond = 0;   // transfer id, or the acknowledgement's kind
    uint32_t nChunk = 0;    // data only
    const uint8_t* pBody = nullptr; // the chunk's bytes, or the entries
    size_t nBody = 0;
    bool IsAck() const { return nSecond >= kFirstAckKind; }
};
// False for a datagram shorter than 10 or longer than 1500 bytes, one whose
// CRC does not match, and a data datagram without its chunk index.
bool Parse(const uint8_t* bytes, size_t length, SDatagram& datagram);

// The entries of an acknowledgement, ascending and without repeats.
std::vector<uint32_t> AckEntries(const SDatagram& datagram);

// Acknowledgement datagrams of the kind for the entries: at most 371 a
// datagram, each with the cumulative number; one bare datagram for none.
std::vector<std::vector<uint8_t>> Acks(uint32_t cumulative, uint32_t kind, const std::vector<uint32_t>& entries);

} // namespace CCollabDatagram
