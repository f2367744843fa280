#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class gCStream;

// The rows of PSD channel data as the file stores them: raw, PackBits with
// its table of row lengths, or one zlib stream with or without prediction
// (each row's samples stored as differences from the one before). Each row
// comes out as one byte per sample, the high-order byte of a 16-bit sample.
// Every length is checked against the end of the data the rows belong to
// before anything is read or allocated, and a row is decoded straight into
// one row buffer, so a damaged file costs at most one row of memory.
class CPsdRowReader {
public:
    enum ECompression : int { kRaw = 0, kPackBits = 1, kZip = 2, kZipPredicted = 3 };
    // The widest row the reader takes: the widest painting.
    static constexpr int64_t kMaxWidth = 32000;

    CPsdRowReader();
    ~CPsdRowReader();
    CPsdRowReader(const CPsdRowReader&) = delete;
    CPsdRowReader& operator=(const CPsdRowReader&) = delete;

    // Prepares the reading of nRows rows of nWidth samples of nBytes (1 or
    // 2) bytes from the stream's position, the data ending at nEnd. PackBits
    // data starts with nTableRows row lengths (the merged image lists the
    // rows of every channel of the file, also those not read). 0;
    // kErrInvalidFile for an unknown compression, rows or a table that
    // cannot lie in the data, or a side out of range; kErrOutOfMemory.
    int Begin(gCStream& stream, int nCompression, int64_t nWidth, int nBytes, int64_t nRows, int64_t nTableRows,
              int64_t nEnd);
    // The next row's samples, valid until the next call: 0, or
    // kErrFileReadWrite when the data is damaged or ends early.
    int NextRow(gCStream& stream, const uint8_t*& pSamples);

private:
    int ReadPackedRow(gCStream& stream);
    int InflateRow(gCStream& stream);
    void UndoPrediction();
    const uint8_t* Samples();

    struct SZip;
    int m_nCompression = kRaw;
    int m_nBytes = 1;
    int64_t m_nWidth = 0;
    int64_t m_nRow = 0;
    int64_t m_nEnd = 0;
    std::vector<uint8_t> m_row;
    std::vector<uint8_t> m_samples;
    std::vector<uint16_t> m_table;
    std::unique_ptr<SZip> m_pZip;
};
