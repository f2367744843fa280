#pragma once
#include <array>
#include <cstdint>

// The two cyclic redundancy checks that peers exchange, so both must match
// bit for bit: CRC-16/XMODEM (polynomial 0x1021, initial 0, most significant
// bit first, no final XOR) and CRC-32/JAMCRC (reflected 0xEDB88320, initial
// 0xFFFFFFFF, no final inversion: the common CRC-32 with its bits inverted).
//
// A running 32-bit value starts at 0xFFFFFFFF and each result feeds the next
// call; the number forms take their bytes low byte first, so continuing byte
// by byte over a buffer equals the buffer form.
class CCRC {
public:
    // Most-significant-bit-first table of 0x1021 (entry 1 is 0x1021).
    static const std::array<uint16_t, 256> m_CRCLUT16;
    // Reflected table of 0xEDB88320 (entry 1 is 0x77073096). Callers may feed
    // one byte b into a running value r as (r >> 8) ^ m_CRCLUT32[(r ^ b) & 0xFF].
    static const std::array<uint32_t, 256> m_CRCLUT32;

    // 0 for a null pointer or no bytes; the upper 16 bits are always 0.
    static unsigned int CRC16(const unsigned char* pData, unsigned int nBytes);
    // 0 for a null pointer, 0xFFFFFFFF for no bytes.
    static unsigned int CRC32(const unsigned char* pData, unsigned int nBytes);
    static unsigned int CRC32(unsigned int nRunning, unsigned short nValue);
    static unsigned int CRC32(unsigned int nRunning, unsigned int nValue);
    static unsigned int CRC32(unsigned int nRunning, unsigned long long nValue);
};
