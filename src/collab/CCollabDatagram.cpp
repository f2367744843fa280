/*
 * Packs numbers and entries into sealed datagrams and reads them back. Acks lays out header and
 * entries and then calls Seal; Parse tests the length, then the checksum, and only then reads the
 * numbers that AckEntries works from. Nothing here keeps state, and a parsed body points into the
 * caller's buffer, so that buffer must outlive the SDatagram.
 */
#include "collab/CCollabDatagram.h"
#include "base/CCRC.h"
#include <algorithm>

namespace CCollabDatagram {

uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint64_t ReadU64(const uint8_t* bytes)
{
    return uint64_t(ReadU32(bytes)) | uint64_t(ReadU32(bytes + 4)) << 32;
}

void WriteU32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

void WriteU64(uint8_t* bytes, uint64_t value)
{
    WriteU32(bytes, uint32_t(value));
    WriteU32(bytes + 4, uint32_t(value >> 32));
}

namespace {

// Leaves out the two bytes that hold the checksum itself. The subtraction would wrap for a length
// below 2, so callers must pass at least that.
uint16_t Checksum(const uint8_t* datagram, size_t length)
{
    return uint16_t(CCRC::CRC16(datagram + 2, unsigned(length - 2)));
}

} // namespace

void Seal(uint8_t* datagram, size_t length)
{
    const uint16_t crc = Checksum(datagram, length);
    datagram[0] = uint8_t(crc);
    datagram[1] = uint8_t(crc >> 8);
}

bool Parse(const uint8_t* bytes, size_t length, SDatagram& datagram)
{
    if (!bytes || length < kMinLength || length > kMaxLength)
        return false;
    if (Checksum(bytes, length) != (uint16_t(bytes[0]) | uint16_t(bytes[1]) << 8))
        return false;
    datagram.nNumber = ReadU32(bytes + 2);
    datagram.nSecond = ReadU32(bytes + 6);
    // IsAck looks at nSecond, so this has to follow its reading. A tail shorter than one entry is
    // cut off: 17 bytes leave 7 after the header and give an nBody of 4.
    if (datagram.IsAck()) {
        datagram.pBody = bytes + kMinLength;
        datagram.nBody = (length - kMinLength) / 4 * 4;
        return true;
    }
    if (length < kDataHeader)
        return false;
    datagram.nChunk = ReadU32(bytes + 10);
    datagram.pBody = bytes + kDataHeader;
    datagram.nBody = length - kDataHeader;
    return true;
}

std::vector<uint32_t> AckEntries(const SDatagram& datagram)
{
    std::vector<uint32_t> entries;
    for (size_t at = 0; at + 4 <= datagram.nBody; at += 4)
        entries.push_back(ReadU32(datagram.pBody + at));
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

std::vector<std::vector<uint8_t>> Acks(uint32_t cumulative, uint32_t kind, const std::vector<uint32_t>& entries)
{
    std::vector<std::vector<uint8_t>> datagrams;
    size_t at = 0;
    // Runs once even without entries, which yields the bare 10-byte datagram; 400 entries yield
    // two datagrams, of 371 and 29.
    do {
        const size_t count = std::min(kMaxAckEntries, entries.size() - at);
        std::vector<uint8_t> datagram(kMinLength + 4 * count);
        WriteU32(datagram.data() + 2, cumulative);
        WriteU32(datagram.data() + 6, kind);
        for (size_t i = 0; i < count; ++i)
            WriteU32(datagram.data() + kMinLength + 4 * i, entries[at + i]);
        // Must come last, since the checksum covers the fields written above.
        Seal(datagram.data(), datagram.size());
        datagrams.push_back(std::move(datagram));
        at += count;
    } while (at < entries.size());
    return datagrams;
}

} // namespace CCollabDatagram
