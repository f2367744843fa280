#pragma once
// PackBits as the PSD writer packs it, over one channel of an image's rows.
#include <cstddef>
#include <cstdint>
#include <vector>

// One channel of an image's rows as contiguous samples: the rows of an 8-bit
// image as they are, one byte of each pixel of a 32-bit image gathered.
class CChannelRows {
public:
    CChannelRows(const uint8_t* pFirst, size_t nRowBytes, int32_t nWidth, int32_t nHeight, int nBytesPerPixel,
                 int nByte)
        : m_pFirst(pFirst), m_nRowBytes(nRowBytes), m_nWidth(nWidth), m_nHeight(nHeight),
          m_nStep(nBytesPerPixel), m_nByte(nByte)
    {
    }

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    // The first sample of row y and the bytes from one sample to the next.
    const uint8_t* Samples(int32_t y) const { return m_pFirst + size_t(y) * m_nRowBytes + size_t(m_nByte); }
    int Step() const { return m_nStep; }
    // The samples of row y, valid until the next call.
    const uint8_t* Row(int32_t y);

private:
    const uint8_t* m_pFirst;
    size_t m_nRowBytes;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int m_nStep;
    int m_nByte;
    std::vector<uint8_t> m_row;
};

// The packed size of a row: 2 per run, n + 1 per literal of n samples.
uint16_t PackedRowLength(const uint8_t* pRow, int nWidth);
// Packs a row into the buffer; a packet that would not fit ends the row.
// The bytes written.
int PackRow(const uint8_t* pRow, int nWidth, uint8_t* pOut, int nOutSize);
// The same for row y of a channel, read in place.
uint16_t PackedRowLength(CChannelRows& c, int32_t y);
int PackRow(CChannelRows& c, int32_t y, uint8_t* pOut, int nOutSize);
