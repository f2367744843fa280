/*
 * Checks the 16-bit and 32-bit checksums against fixed values, slow bitwise loops and zlib. CRC16
 * starts at 0 and shifts left; CRC32 starts at all ones and shifts right. CRC32 returns its
 * register without the closing inversion, which is why a result can be passed on as the running
 * value of a further call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include <zlib.h>

#include "base/CCRC.h"

namespace {

const unsigned char kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

// Bit-at-a-time references, independent of the tables.
uint32_t BitwiseCRC16(const std::vector<unsigned char>& data)
{
    uint32_t r = 0;
    for (unsigned char b : data) {
        // The byte enters at the top because this form shifts left. Byte 0x01 gives 0x0100, seven
        // shifts make 0x8000, and the eighth pushes the bit out and leaves 0x1021, the value
        // expected in table entry 1.
        r ^= uint32_t(b) << 8;
        for (int i = 0; i < 8; ++i)
            r = ((r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1) & 0xFFFF;
    }
    return r;
}

uint32_t BitwiseJamCRC(const std::vector<unsigned char>& data)
{
    uint32_t r = 0xFFFFFFFF;
    for (unsigned char b : data) {
        r ^= b;
        for (int i = 0; i < 8; ++i)
            r = (r & 1) ? (r >> 1) ^ 0xEDB88320 : r >> 1;
    }
    return r;
}

} // namespace

TEST(CCRC, TablesAndCheckValues)
{
    EXPECT_EQ(CCRC::m_CRCLUT16[1], 0x1021);
    EXPECT_EQ(CCRC::m_CRCLUT32[1], 0x77073096u);
    EXPECT_EQ(CCRC::m_CRCLUT32[128], 0xEDB88320u);
    EXPECT_EQ(CCRC::CRC16(kDigits, 9), 0x31C3u);
    EXPECT_EQ(CCRC::CRC32(kDigits, 9), 0x340BC6D9u);
    EXPECT_EQ(~CCRC::CRC32(kDigits, 9), 0xCBF43926u); // the common CRC-32
}

TEST(CCRC, NullAndEmptyInput)
{
    // Null input gives 0 from both functions, while zero bytes leave the start value, which for
    // CRC32 is all ones.
    EXPECT_EQ(CCRC::CRC16(nullptr, 5), 0u);
    EXPECT_EQ(CCRC::CRC16(kDigits, 0), 0u);
    EXPECT_EQ(CCRC::CRC32(nullptr, 5), 0u);
    EXPECT_EQ(CCRC::CRC32(kDigits, 0), 0xFFFFFFFFu);
}

TEST(CCRC, MatchesReferencesOnRandomData)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(11);
    for (size_t nBytes : {1u, 2u, 7u, 64u, 1000u}) {
        std::vector<unsigned char> data(nBytes);
        for (unsigned char& b : data)
            b = static_cast<unsigned char>(rng());
        EXPECT_EQ(CCRC::CRC16(data.data(), unsigned(nBytes)), BitwiseCRC16(data));
        EXPECT_EQ(CCRC::CRC32(data.data(), unsigned(nBytes)), BitwiseJamCRC(data));
        // zlib's crc32 is the common CRC-32, the bitwise inverse.
        EXPECT_EQ(CCRC::CRC32(data.data(), unsigned(nBytes)), ~uint32_t(crc32(0, data.data(), unsigned(nBytes))));
    }
}

TEST(CCRC, RunningFormsEqualTheBufferForm)
{
    const unsigned int start = 0xFFFFFFFF;
    // Integers are consumed low byte first: 0x3231 feeds 0x31 and then 0x32, the characters 1 and
    // 2.
    EXPECT_EQ(CCRC::CRC32(start, static_cast<unsigned short>(0x3231)), CCRC::CRC32(kDigits, 2));
    EXPECT_EQ(CCRC::CRC32(start, 0x34333231u), CCRC::CRC32(kDigits, 4));
    EXPECT_EQ(CCRC::CRC32(start, 0x3837363534333231ull), CCRC::CRC32(kDigits, 8));

    const unsigned long long nValue = 0x0123456789ABCDEFull;
    const unsigned int nRunning = CCRC::CRC32(kDigits, 3);
    EXPECT_EQ(CCRC::CRC32(nRunning, nValue),
              CCRC::CRC32(CCRC::CRC32(nRunning, 0x89ABCDEFu), 0x01234567u));

    // Byte by byte through the public table, as callers feed single bytes.
    unsigned int r = start;
    for (unsigned char b : kDigits)
        r = (r >> 8) ^ CCRC::m_CRCLUT32[(r ^ b) & 0xFF];
    EXPECT_EQ(r, CCRC::CRC32(kDigits, 9));
}
