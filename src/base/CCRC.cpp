/*
 * Computes 16-bit and 32-bit CRCs a byte at a time from tables built at compile time. The 16-bit
 * form shifts left and the 32-bit form right, so their tables and steps cannot be mixed.
 */
#include "base/CCRC.h"

namespace {

constexpr std::array<uint16_t, 256> MakeLut16()
{
    std::array<uint16_t, 256> lut{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned r = n << 8;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1;
        // The cast drops bits shifted past 16: n = 1 ends as 0x11021 and is stored as 0x1021.
        lut[n] = uint16_t(r);
    }
    return lut;
}

constexpr std::array<uint32_t, 256> MakeLut32()
{
    std::array<uint32_t, 256> lut{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t r = n;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        lut[n] = r;
    }
    return lut;
}

uint32_t Step32(uint32_t r, unsigned char b)
{
    return (r >> 8) ^ CCRC::m_CRCLUT32[(r ^ b) & 0xFF];
}

// Continues a running value over the nBytes low bytes of a number, low first.
uint32_t Continue32(uint32_t r, unsigned long long nValue, int nBytes)
{
    // Shifting makes the byte order independent of the machine: 0x1234 feeds 0x34, then 0x12.
    for (int i = 0; i < nBytes; ++i, nValue >>= 8)
        r = Step32(r, static_cast<unsigned char>(nValue));
    return r;
}

} // namespace

constinit const std::array<uint16_t, 256> CCRC::m_CRCLUT16 = MakeLut16();
constinit const std::array<uint32_t, 256> CCRC::m_CRCLUT32 = MakeLut32();

unsigned int CCRC::CRC16(const unsigned char* pData, unsigned int nBytes)
{
    if (!pData)
        return 0;
    uint16_t r = 0;
    for (unsigned int i = 0; i < nBytes; ++i)
        r = uint16_t((r << 8) ^ m_CRCLUT16[(r >> 8) ^ pData[i]]);
    return r;
}

unsigned int CCRC::CRC32(const unsigned char* pData, unsigned int nBytes)
{
    // Null gives 0, whereas an empty buffer gives the start value 0xFFFFFFFF.
    if (!pData)
        return 0;
    uint32_t r = 0xFFFFFFFFu;
    for (unsigned int i = 0; i < nBytes; ++i)
        r = Step32(r, pData[i]);
    // Returned without a final inversion, so it can be passed on as nRunning to the overloads
    // below.
    return r;
}

unsigned int CCRC::CRC32(unsigned int nRunning, unsigned short nValue)
{
    return Continue32(nRunning, nValue, 2);
}

unsigned int CCRC::CRC32(unsigned int nRunning, unsigned int nValue)
{
    return Continue32(nRunning, nValue, 4);
}

unsigned int CCRC::CRC32(unsigned int nRunning, unsigned long long nValue)
{
    return Continue32(nRunning, nValue, 8);
}
