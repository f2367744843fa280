/*
 * Decodes the rows of a PSD channel one at a time into a single row buffer. Begin has to succeed
 * first: it checks the sizes, allocates the buffers, then reads the PackBits table of row lengths
 * or opens the zlib stream where the compression needs it. NextRow picks the decoder, undoes
 * prediction and hands out one byte per sample. Rows can only be taken in order, because each
 * decoder carries on from where the file position and the zlib state were left.
 */
#include "formats/CPsdRowReader.h"

#include <algorithm>
#include <new>
#include <zlib.h>

#include "base/CMemBlock.h"
#include "formats/PsdStreamSupport.h"
#include "formats/gCPsdIO.h"

using namespace psd;

namespace {

// The compressed bytes read from the file at a time.
constexpr size_t kZipChunk = size_t(64) << 10;

} // namespace

// The zlib stream of a compressed channel and the bytes it is fed from.
struct CPsdRowReader::SZip {
    // Zeroed because inflateInit reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream z{};
    bool fOpen = false;
    std::vector<uint8_t> input;

    ~SZip()
    {
        if (fOpen)
            inflateEnd(&z);
    }
};

// Defined here, where SZip is complete, because the unique_ptr member has to be able to delete it.
CPsdRowReader::CPsdRowReader() = default;
CPsdRowReader::~CPsdRowReader() = default;

int CPsdRowReader::Begin(gCStream& stream, int nCompression, int64_t nWidth, int nBytes, int64_t nRows,
                         int64_t nTableRows, int64_t nEnd)
{
    if (nCompression < kRaw || nCompression > kZipPredicted || nWidth < 0 || nWidth > kMaxWidth || nRows < 0 ||
        (nBytes != 1 && nBytes != 2) || nEnd > stream.Length())
        return kErrInvalidFile;
    m_nCompression = nCompression;
    m_nBytes = nBytes;
    m_nWidth = nWidth;
    m_nRow = 0;
    m_nEnd = nEnd;
    const int64_t nLeft = nEnd - stream.GetFilePos();
    const int64_t nRowBytes = nWidth * nBytes;
    // Raw rows and the row table must lie in the data; 64-bit sums cannot
    // wrap with both factors bounded.
    if (nCompression == kRaw && (nRows > INT64_MAX / std::max<int64_t>(nRowBytes, 1) || nRows * nRowBytes > nLeft))
        return kErrInvalidFile;
    // Each table entry takes 2 bytes, hence the half. As nRows is not negative, the first test
    // also rejects a negative table size.
    if (nCompression == kPackBits && (nTableRows < nRows || nTableRows > nLeft / 2))
        return kErrInvalidFile;
    try {
        m_row.assign(size_t(nRowBytes), 0);
        m_samples.resize(size_t(nWidth));
        if (nCompression == kPackBits)
            m_table.resize(size_t(nTableRows));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (nCompression == kPackBits) {
        int rc = m_table.empty() ? kErrNone : stream.ReadBlock(m_table.data(), 2 * int64_t(m_table.size()));
        // The lengths are stored high byte first: the bytes 01 2C load as 0x2C01 on a
        // little-endian machine and swap to 0x012C, which is 300.
        for (uint16_t& v : m_table)
            v = uint16_t(v >> 8 | v << 8);
        return rc;
    }
    if (nCompression < kZip)
        return kErrNone;
    // zlib's state points back to its z_stream, so the struct sits on the heap and keeps its
    // address until inflateEnd.
    m_pZip.reset(new (std::nothrow) SZip);
    if (!m_pZip)
        return kErrOutOfMemory;
    if (inflateInit(&m_pZip->z) != Z_OK)
        return kErrOutOfMemory;
    m_pZip->fOpen = true;
    return kErrNone;
}

int CPsdRowReader::NextRow(gCStream& stream, const uint8_t*& pSamples)
{
    int rc = kErrNone;
    if (m_nCompression == kRaw)
        rc = m_row.empty() ? kErrNone : stream.ReadBlock(m_row.data(), int64_t(m_row.size()));
    else if (m_nCompression == kPackBits)
        rc = ReadPackedRow(stream);
    else
        rc = InflateRow(stream);
    ++m_nRow;
    if (rc)
        return rc;
    if (m_nCompression == kZipPredicted)
        UndoPrediction();
    pSamples = Samples();
    return kErrNone;
}

int CPsdRowReader::ReadPackedRow(gCStream& stream)
{
    if (size_t(m_nRow) >= m_table.size())
        return kErrFileReadWrite;
    std::fill(m_row.begin(), m_row.end(), uint8_t(0));
    const unsigned nPacked = m_table[size_t(m_nRow)];
    // A row stored in no bytes is an empty row, not a failure.
    if (nPacked == 0 || m_row.empty())
        return Skip(stream, nPacked);
    if (int64_t(nPacked) > m_nEnd - stream.GetFilePos())
        return kErrFileReadWrite;
    // Unpacked straight into the row buffer: no block of its own per row.
    gCOSMemBlock row;
    row.m_pData = m_row.data();
    row.m_nCount = m_row.size();
    return gCPsdIO::DeRLE(stream, row, unsigned(m_nBytes), nPacked);
}

int CPsdRowReader::InflateRow(gCStream& stream)
{
    z_stream& z = m_pZip->z;
    z.next_out = m_row.data();
    z.avail_out = uInt(m_row.size());
    while (z.avail_out > 0) {
        // Refilled only when used up: input left over after one row belongs to the next, and a
        // refill would overwrite it.
        if (z.avail_in == 0) {
            const int64_t nLeft = m_nEnd - stream.GetFilePos();
            if (nLeft <= 0)
                return kErrFileReadWrite;
            std::vector<uint8_t>& in = m_pZip->input;
            in.resize(size_t(std::min<int64_t>(nLeft, int64_t(kZipChunk))));
            if (const int rc = stream.ReadBlock(in.data(), int64_t(in.size())))
                return rc;
            z.next_in = in.data();
            z.avail_in = uInt(in.size());
        }
        const int zr = inflate(&z, Z_NO_FLUSH);
        // The stream ending before the last row is filled is damage too.
        if (zr != Z_OK && !(zr == Z_STREAM_END && z.avail_out == 0))
            return kErrFileReadWrite;
    }
    return kErrNone;
}

void CPsdRowReader::UndoPrediction()
{
    if (m_nBytes == 1) {
        // The first sample is stored whole and the sums wrap at 8 bits: 10, 5, 255 becomes 10, 15,
        // 14.
        for (size_t i = 1; i < m_row.size(); ++i)
            m_row[i] = uint8_t(m_row[i] + m_row[i - 1]);
        return;
    }
    uint16_t previous = 0;
    // Samples are high byte first and summed whole, so a carry reaches the high byte: 00 FF, 00 02
    // becomes 00 FF, 01 01.
    for (size_t i = 0; i + 1 < m_row.size(); i += 2) {
        previous = uint16_t(previous + (m_row[i] << 8 | m_row[i + 1]));
        m_row[i] = uint8_t(previous >> 8);
        m_row[i + 1] = uint8_t(previous);
    }
}

const uint8_t* CPsdRowReader::Samples()
{
    if (m_nBytes == 1)
        return m_row.data();
    // Keeps the first byte of each pair, the high-order one; the row itself stays as decoded.
    for (size_t x = 0; x < m_samples.size(); ++x)
        m_samples[x] = m_row[2 * x];
    return m_samples.data();
}
