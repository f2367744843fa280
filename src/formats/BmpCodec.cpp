/*
 * Decodes uncompressed or masked bitmaps of 1 to 32 bits into an image, and encodes 8-bit grey or
 * 32-bit colour ones. Reading has a fixed order: the headers fill m_h and the palette position,
 * the palette is loaded from there, the image is created, and then each file row is turned into
 * pixels through both. Writing builds the headers in memory, then streams the rows from last to
 * first. Failures travel up as error codes.
 */
#include "formats/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "raster/CImage.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kV4HeaderBytes = 108;
constexpr uint32_t kMaxHeaderBytes = 124;
constexpr uint32_t kRGB = 0, kBitFields = 3, kAlphaBitFields = 6;

// Bytes are joined one at a time, low byte first, so neither the host's byte order nor the
// alignment of p matters.
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const uint8_t* p) { return Get16(p) | Get16(p + 2) << 16; }
void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { Put16(p, v), Put16(p + 2, v >> 16); }

// One channel of a masked pixel value, scaled to 0..255.
struct SMask {
    uint32_t nMask = 0;

    // Shifts the masked bits down to bit 0 and scales by the largest value the mask can hold: with
    // mask 0x7C00 a field of 16 gives 16 * 255 / 31 = 131. The product is 64-bit because a wide
    // mask times 255 overflows 32 bits. A zero mask returns nAbsent first, which also avoids a
    // division by zero.
    uint32_t Extract(uint32_t v, uint32_t nAbsent) const
    {
        if (nMask == 0)
            return nAbsent;
        const uint32_t nMax = nMask >> std::countr_zero(nMask);
        return uint32_t(uint64_t((v & nMask) >> std::countr_zero(nMask)) * 255 / nMax);
    }
};

struct SBmpHeader {
    // 64-bit, so that negating the lowest 32-bit height in Read cannot overflow.
    int64_t nWidth = 0;
    int64_t nHeight = 0; // negative: rows top-down
    uint32_t nBits = 0;
    uint32_t nCompression = kRGB;
    uint32_t nPaletteEntries = 0;
    uint32_t nEntryBytes = 4;
    uint32_t nDataOffset = 0;
    SMask red, green, blue, alpha;
    SImageResolution resolution;
};

class CBmpReader {
public:
    explicit CBmpReader(gCStream& stream) : m_stream(stream), m_nStart(stream.GetFilePos())
    {
        m_palette.fill(CPixel(0xFF000000));
    }

    int Read(CImage& image, SImageResolution& resolution)
    {
        int rc = ReadHeaders();
        if (rc || (rc = ReadPalette()) != kErrNone)
            return rc;
        CDecodeTarget target;
        if ((rc = target.Create(image, uint64_t(m_h.nWidth), uint64_t(m_h.nHeight < 0 ? -m_h.nHeight : m_h.nHeight))))
            return rc;
        if ((rc = ReadRows(target)) == kErrNone)
            resolution = m_h.resolution;
        return rc;
    }

private:
    // Offsets count from where the stream stood at construction, so a bitmap may start partway
    // into a stream. The range is checked against the stream's length before seeking, and a failed
    // seek or read also becomes kErrInvalidFile.
    int ReadAt(int64_t nOffset, void* p, uint32_t nBytes)
    {
        if (nOffset < 0 || m_nStart + nOffset + nBytes > m_stream.Length() || m_stream.SetFilePos(m_nStart + nOffset))
            return kErrInvalidFile;
        return m_stream.ReadBlock(p, nBytes) ? kErrInvalidFile : kErrNone;
    }

    int ReadHeaders()
    {
        uint8_t b[kFileHeaderBytes + kMaxHeaderBytes + 16] = {};
        if (ReadAt(0, b, kFileHeaderBytes + 4) || b[0] != 'B' || b[1] != 'M')
            return kErrInvalidFile;
        m_h.nDataOffset = Get32(b + 10);
        const uint32_t nSize = Get32(b + 14);
        if (nSize != kCoreHeaderBytes && nSize != kInfoHeaderBytes && nSize != 52 && nSize != 56 &&
            nSize != kV4HeaderBytes && nSize != kMaxHeaderBytes)
            return kErrInvalidFile;
        uint8_t* h = b + kFileHeaderBytes;
        if (ReadAt(kFileHeaderBytes + 4, h + 4, nSize - 4))
            return kErrInvalidFile;
        if (nSize == kCoreHeaderBytes) {
            // This short header has unsigned 16-bit sizes, so its rows are bottom-up, and its
            // palette entries take 3 bytes.
            m_h.nWidth = Get16(h + 4);
            m_h.nHeight = Get16(h + 6);
            m_h.nBits = Get16(h + 10);
            m_h.nEntryBytes = 3;
            m_nPaletteAt = kFileHeaderBytes + nSize;
            return CheckDepth();
        }
        m_h.nWidth = int32_t(Get32(h + 4));
        m_h.nHeight = int32_t(Get32(h + 8));
        m_h.nBits = Get16(h + 14);
        m_h.nCompression = Get32(h + 16);
        m_h.resolution.SetPerMetre(Get32(h + 24), Get32(h + 28));
        m_h.nPaletteEntries = Get32(h + 32);
        m_nPaletteAt = kFileHeaderBytes + nSize;
        // Masks follow a 40-byte header; longer headers hold them.
        const bool fMasked = m_h.nCompression == kBitFields || m_h.nCompression == kAlphaBitFields;
        if (fMasked && nSize == kInfoHeaderBytes) {
            const uint32_t nMaskBytes = m_h.nCompression == kAlphaBitFields ? 16 : 12;
            // Read to h + 40, where longer headers hold their masks, so the offsets below serve
            // both layouts. The palette then starts after the masks.
            if (ReadAt(m_nPaletteAt, h + nSize, nMaskBytes))
                return kErrInvalidFile;
            m_nPaletteAt += nMaskBytes;
        }
        if (fMasked) {
            m_h.red.nMask = Get32(h + 40);
            m_h.green.nMask = Get32(h + 44);
            m_h.blue.nMask = Get32(h + 48);
            // A 52-byte header ends before h + 52, which is still zero from the buffer's
            // initialisation. An alpha mask of 0 makes Extract give 255, so the pixels come out
            // opaque.
            m_h.alpha.nMask = nSize >= 56 || m_h.nCompression == kAlphaBitFields ? Get32(h + 52) : 0;
        }
        return CheckDepth();
    }

    // The depths and compressions read, and the default masks.
    int CheckDepth()
    {
        const uint32_t n = m_h.nBits;
        const bool fMasked = m_h.nCompression == kBitFields || m_h.nCompression == kAlphaBitFields;
        if (m_h.nWidth <= 0 || m_h.nHeight == 0 || (m_h.nCompression != kRGB && !fMasked) ||
            (fMasked && n != 16 && n != 32) || (n != 1 && n != 4 && n != 8 && n != 16 && n != 24 && n != 32))
            return kErrInvalidFile;
        if (!fMasked && n == 16)
            m_h.red.nMask = 0x7C00, m_h.green.nMask = 0x03E0, m_h.blue.nMask = 0x001F;
        // The alpha mask stays 0 here, so the top byte of an unmasked 32-bit pixel is ignored.
        if (!fMasked && n == 32)
            m_h.red.nMask = 0xFF0000, m_h.green.nMask = 0xFF00, m_h.blue.nMask = 0xFF;
        if (fMasked && (m_h.red.nMask == 0 || m_h.green.nMask == 0 || m_h.blue.nMask == 0))
            return kErrInvalidFile;
        return kErrNone;
    }

    // Up to 256 entries; indices past them give black.
    int ReadPalette()
    {
        if (m_h.nBits > 8)
            return kErrNone;
        const uint32_t nMax = 1u << m_h.nBits;
        // A count of 0, or one too large, means the full 1 << nBits, which keeps the read inside
        // b: at most 256 entries of 4 bytes.
        const uint32_t nCount = m_h.nPaletteEntries == 0 || m_h.nPaletteEntries > nMax ? nMax : m_h.nPaletteEntries;
        uint8_t b[256 * 4];
        if (ReadAt(m_nPaletteAt, b, nCount * m_h.nEntryBytes))
            return kErrInvalidFile;
        for (uint32_t i = 0; i < nCount; ++i) {
            const uint8_t* p = b + i * m_h.nEntryBytes;
            m_palette[i] = CPixel(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
        return kErrNone;
    }

    CPixel Pixel(const uint8_t* pRow, int32_t x) const
    {
        const uint32_t n = m_h.nBits;
        if (n <= 8) {
            const uint32_t nBit = uint32_t(x) * n;
            // The leftmost pixel sits in the high bits: at 4 bits, x = 3 gives nBit 12, so byte 1
            // is shifted by 8 - 4 - 4 = 0 and its low half is taken. The mask keeps the index
            // below 1 << n, inside m_palette.
            const uint32_t nIndex = (pRow[nBit / 8] >> (8 - n - nBit % 8)) & ((1u << n) - 1);
            return m_palette[nIndex];
        }
        if (n == 24) {
            const uint8_t* p = pRow + size_t(x) * 3;
            return CPixel(0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
        const uint32_t v = n == 16 ? Get16(pRow + size_t(x) * 2) : Get32(pRow + size_t(x) * 4);
        return CPixel(m_h.alpha.Extract(v, 255) << 24 | m_h.red.Extract(v, 0) << 16 | m_h.green.Extract(v, 0) << 8 |
                      m_h.blue.Extract(v, 0));
    }

    int ReadRows(const CDecodeTarget& target)
    {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
        // 16 bytes.
        const uint64_t nStride = (uint64_t(m_h.nWidth) * m_h.nBits + 31) / 32 * 4;
        const uint64_t nData = nStride * uint64_t(target.Height());
        if (m_nStart + m_h.nDataOffset + nData > uint64_t(m_stream.Length()))
            return kErrInvalidFile;
        std::vector<uint8_t> row;
        if (!Allocate(row, size_t(nStride)))
            return kErrOutOfMemory;
        for (int32_t nFileRow = 0; nFileRow < target.Height(); ++nFileRow) {
            if (ReadAt(int64_t(m_h.nDataOffset + nStride * uint64_t(nFileRow)), row.data(), uint32_t(nStride)))
                return kErrInvalidFile;
            // With a positive height the file starts at the bottom: of 10 rows, file row 0 goes to
            // image row 9.
            CPixel* pOut = target.Row(m_h.nHeight < 0 ? nFileRow : target.Height() - 1 - nFileRow);
            for (int32_t x = 0; x < target.Width(); ++x)
                pOut[x] = Pixel(row.data(), x);
        }
        return kErrNone;
    }

    gCStream& m_stream;
    const long long m_nStart;
    SBmpHeader m_h;
    uint32_t m_nPaletteAt = 0;
    std::array<CPixel, 256> m_palette;
};

// The file and info headers of the written bitmap.
std::vector<uint8_t> WriteHeaders(const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params,
                                  uint32_t nStride)
{
    const uint32_t nHeaderBytes = source.fGrey ? kInfoHeaderBytes : kV4HeaderBytes;
    const uint32_t nPaletteBytes = source.fGrey ? 256 * 4 : 0;
    const uint32_t nOffset = kFileHeaderBytes + nHeaderBytes + nPaletteBytes;
    std::vector<uint8_t> b(nOffset, 0);
    b[0] = 'B', b[1] = 'M';
    // Summed in 64 bits and capped, so a huge image records the largest value rather than a
    // wrapped one.
    Put32(&b[2], uint32_t(std::min<uint64_t>(uint64_t(nOffset) + uint64_t(nStride) * source.nHeight, UINT32_MAX)));
    Put32(&b[10], nOffset);
    uint8_t* h = &b[kFileHeaderBytes];
    Put32(h, nHeaderBytes);
    Put32(h + 4, source.nWidth);
    Put32(h + 8, source.nHeight);
    Put16(h + 12, 1);
    Put16(h + 14, source.fGrey ? 8 : 32);
    Put32(h + 16, source.fGrey ? kRGB : kBitFields);
    // Dots per inch become dots per metre, rounded to nearest: 96 / 0.0254 + 0.5 truncates to
    // 3780.
    Put32(h + 24, uint32_t(ClampedDPI(params.m_nXDPI) / 0.0254 + 0.5));
    Put32(h + 28, uint32_t(ClampedDPI(params.m_nYDPI) / 0.0254 + 0.5));
    if (source.fGrey) {
        Put32(h + 32, 256);
        // Each entry repeats its index in blue, green and red, 128 giving 0x808080, so a grey byte
        // serves directly as its palette index.
        for (uint32_t i = 0; i < 256; ++i)
            Put32(h + nHeaderBytes + i * 4, i * 0x010101u);
    } else {
        Put32(h + 40, 0x00FF0000);
        Put32(h + 44, 0x0000FF00);
        Put32(h + 48, 0x000000FF);
        Put32(h + 52, 0xFF000000);
        Put32(h + 56, 0x73524742); // 'sRGB'
    }
    return b;
}

} // namespace

bool BmpCodec::Sniff(const uint8_t* pHead, size_t nBytes)
{
    return nBytes >= 2 && pHead[0] == 'B' && pHead[1] == 'M';
}

int BmpCodec::Read(gCStream& stream, CImage& image, SImageResolution& resolution)
{
    CBmpReader reader(stream);
    return reader.Read(image, resolution);
}

// Rows bottom-up, each padded to 4 bytes.
int BmpCodec::Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params)
{
    const uint32_t nRowBytes = source.nWidth * (source.fGrey ? 1 : 4);
    // Only grey rows can need padding, as 4-byte pixels already fill whole groups: 5 grey pixels
    // take 5 bytes and 3 of padding.
    const uint32_t nStride = (nRowBytes + 3) / 4 * 4;
    std::vector<uint8_t> headers;
    try {
        headers = WriteHeaders(source, params, nStride);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (const int rc = stream.WriteBlock(headers.data(), (long long)headers.size()))
        return rc;
    const uint8_t kPad[4] = {};
    // Runs from nHeight - 1 down to 0 to match the positive height in the header; a height of 0
    // writes no rows.
    for (uint32_t y = source.nHeight; y-- > 0;) {
        int rc = stream.WriteBlock(source.Row(y), nRowBytes);
        if (!rc && nStride > nRowBytes)
            rc = stream.WriteBlock(kPad, nStride - nRowBytes);
        if (rc)
            return rc;
    }
    return kErrNone;
}
