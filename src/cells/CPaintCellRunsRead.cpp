// Reading the rows of the run-length stream forms. The rows are framed one
// after the other (every run header checked against the row's width and the
// bytes at hand), then decoded in bands of whole tile rows on the thread pool:
// each band writes its own tiles, straight into their cells, a tile row
// segment at a time.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include "cells/CCellFieldRow.h"
#include "cells/CPaintCellRuns.h"
#include "cells/CPaintCellTile.h"
#include "framework/CThreadPoolBands.h"

namespace cell_runs {

namespace {

constexpr int32_t kTileMask = CPaintCellMap::kTileSide - 1;
// The most bytes a stream that is not in memory is read in at once.
constexpr int64_t kMostWindowBytes = int64_t(64) << 20;
// Plain rows are read in batches of this many rows; a batch cut off by the
// stream's end is not stored.
constexpr int32_t kPlainBatchRows = 8;

// A little-endian value of 1, 2 or 4 bytes.
template <int32_t S>
uint32_t Get(const uint8_t* p)
{
    if constexpr (S == 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    } else if constexpr (S == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else {
        return p[0];
    }
}

// One run-length row of w values from p (nBytes at hand), run headers of H
// bytes and values of S bytes, into pValues when given. 1 when the row lies
// whole in the bytes (nUsed its length), 0 when they end inside it, -1 for
// a malformed row: a run of no cells or one that passes the row's end.
template <int32_t H, int32_t S>
int ParseRow(const uint8_t* p, int64_t nBytes, int32_t w, uint32_t* pValues, int64_t& nUsed)
{
    constexpr uint32_t nFlag = H == 4 ? 0x80000000u : 0x80u;
    int64_t at = 0;
    for (int32_t x = 0; x < w;) {
        if (at + H > nBytes)
            return 0;
        const uint32_t h = Get<H>(p + at);
        at += H;
        const bool fRepeat = (h & nFlag) == 0;
        const int64_t n = h & (nFlag - 1);
        if (n == 0 || n > w - x)
            return -1;
        const int64_t nValueBytes = (fRepeat ? 1 : n) * S;
        if (at + nValueBytes > nBytes)
            return 0;
        if (pValues && fRepeat) {
            std::fill_n(pValues + x, n, Get<S>(p + at));
        } else if (pValues) {
            for (int64_t i = 0; i < n; ++i)
                pValues[x + i] = Get<S>(p + at + i * S);
        }
        at += nValueBytes;
        x += int32_t(n);
    }
    nUsed = at;
    return 1;
}

using RowParser = int (*)(const uint8_t* p, int64_t nBytes, int32_t w, uint32_t* pValues, int64_t& nUsed);

template <int32_t H>
RowParser ParserWithHeader(int32_t nSize)
{
    return nSize == 4 ? &ParseRow<H, 4> : nSize == 2 ? &ParseRow<H, 2> : &ParseRow<H, 1>;
}

RowParser ParserOf(const SForm& form, int32_t nSize)
{
    return form.nRunHeaderBytes == 4 ? ParserWithHeader<4>(nSize) : ParserWithHeader<1>(nSize);
}

// A plain row of w values of nSize bytes.
void PlainRow(const uint8_t* p, int32_t w, int32_t nSize, uint32_t* pValues)
{
    if (nSize == 4)
        std::memcpy(pValues, p, size_t(w) * 4);
    else if (nSize == 2)
        for (int32_t x = 0; x < w; ++x)
            pValues[x] = Get<2>(p + 2 * x);
    else
        for (int32_t x = 0; x < w; ++x)
            pValues[x] = p[x];
}

// Whether a value makes a missing tile: a colour with alpha, any other
// value that is not 0.
bool Makes(uint32_t v, EField eField)
{
    return eField == EField::Colour ? v >= 0x01000000u : v != 0;
}

// Values 0..w - 1 into the field of map row y from column x0. A tile that
// is there takes them all; a missing one is made at the first value that
// makes it, and the values before that one stay unwritten, as cell after
// cell would leave them. Unusable tiles are passed over.
void StoreRow(CPaintCellMap& map, int32_t x0, int32_t y, int32_t w, EField eField, const uint32_t* pValues)
{
    const int32_t nTileRow = (y & kTileMask) * CPaintCellMap::kTileSide;
    for (int32_t i = 0; i < w;) {
        const int32_t x = x0 + i;
        const int32_t n = std::min(w - i, kTileMask + 1 - (x & kTileMask));
        const int32_t nSlot = map.SlotOf(x, y);
        int32_t nFrom = 0;
        CPaintCellMap::CPaintCellTile* pTile = map.GetTile(nSlot, 1);
        if (!pTile) {
            while (nFrom < n && !Makes(pValues[i + nFrom], eField))
                ++nFrom;
            if (nFrom < n)
                pTile = map.GetTile(nSlot, 0);
        }
        if (CPaintCell* pCells = pTile ? pTile->Cells() : nullptr)
            CellFieldRow::Put(pCells + nTileRow + (x & kTileMask) + nFrom, pValues + i + nFrom, n - nFrom, eField);
        i += n;
    }
}

// The stream's bytes from a position on: a memory stream's own, else read
// into a buffer a window at a time. A window holds at least nLeast bytes
// where the stream has them; when memory is short it may shrink by halves
// down to nLeastWhenShort.
class CBytes {
public:
    CBytes(gCStream& stream, int64_t nLeast, int64_t nLeastWhenShort)
        : m_Stream(stream), m_pMemory(dynamic_cast<gCMemFile*>(&stream)), m_nLeast(nLeast),
          m_nLeastWhenShort(nLeastWhenShort)
    {
    }

    // Whether the bytes are the stream's own, and stay where they are.
    bool InMemory() const { return m_pMemory != nullptr; }

    // The bytes from nPos up to the stream's end, at most a window of them:
    // 0, 5, or the stream's code.
    int At(int64_t nPos, const uint8_t*& p, int64_t& nBytes)
    {
        p = nullptr;
        nBytes = 0;
        if (m_pMemory) {
            const int64_t nEnd = std::min<int64_t>(m_pMemory->Length(), int64_t(m_pMemory->Capacity()));
            if (m_pMemory->Data() && nPos < nEnd) {
                p = m_pMemory->Data() + nPos;
                nBytes = nEnd - nPos;
            }
            return kErrNone;
        }
        const int64_t nRest = m_Stream.Length() - nPos;
        if (nRest <= 0)
            return kErrNone;
        if (const int rc = MakeBuffer(nRest))
            return rc;
        nBytes = std::min<int64_t>(nRest, int64_t(m_Buffer.m_nCount));
        p = m_Buffer.m_pData;
        if (const int rc = m_Stream.SetFilePos(nPos))
            return rc;
        return m_Stream.ReadBlock(m_Buffer.m_pData, nBytes);
    }

private:
    int MakeBuffer(int64_t nRest)
    {
        if (m_Buffer.m_pData)
            return kErrNone;
        if (m_Buffer.Resize(uint64_t(std::max(std::min(nRest, kMostWindowBytes), m_nLeast)), 0))
            return kErrNone;
        for (int64_t n = m_nLeast; n >= m_nLeastWhenShort; n /= 2)
            if (m_Buffer.Resize(uint64_t(n), 0))
                return kErrNone;
        return kErrOutOfMemory;
    }

    gCStream& m_Stream;
    gCMemFile* m_pMemory;
    int64_t m_nLeast;
    int64_t m_nLeastWhenShort;
    CMemBlockT<uint8_t> m_Buffer;
};

// Rows of one pass framed in bytes at hand: rectangle rows nFirst..nFirst +
// nRows - 1, row r's bytes from pBytes + pStart[r] to pBytes + pEnd[r] (run
// rows) or nRowBytes each from pBytes (plain rows).
struct SFramed {
    EField eField;
    int32_t nSize;
    RowParser pParse;  // null for plain rows
    const uint8_t* pBytes;
    const int64_t* pStart;
    const int64_t* pEnd;
    int64_t nRowBytes;
    int32_t nFirst;
    int32_t nRows;

    void Decode(int32_t r, int32_t w, uint32_t* pValues) const
    {
        if (!pParse) {
            PlainRow(pBytes + nRowBytes * (r - nFirst), w, nSize, pValues);
            return;
        }
        int64_t nUsed = 0;
        (void)pParse(pBytes + pStart[r], pEnd[r] - pStart[r], w, pValues, nUsed);
    }
};

// One pass over the rectangle, framed a window of the stream at a time.
class CPass {
public:
    CPass(gCStream& stream, const gCRect& rect, const SForm& form, const SComponent& c, bool fRunLength)
        : m_Stream(stream), m_nWidth(rect.right - rect.left), m_nHeight(rect.bottom - rect.top),
          m_Bytes(stream, Least(form, c, fRunLength, m_nWidth), LeastWhenShort(form, c, fRunLength, m_nWidth)),
          m_nPos(stream.GetFilePos())
    {
        m_Rows = SFramed{c.eField, c.nSize, fRunLength ? ParserOf(form, c.nSize) : nullptr, nullptr, nullptr,
                         nullptr, int64_t(m_nWidth) * c.nSize, 0, 0};
        if (fRunLength && (!m_Starts.Resize(uint64_t(m_nHeight), 0) || !m_Ends.Resize(uint64_t(m_nHeight), 0)))
            m_nStatus = kErrOutOfMemory;
    }

    bool InMemory() const { return m_Bytes.InMemory(); }
    bool Done() const { return m_nRow >= m_nHeight; }

    // Frames the rows that follow in the next window of bytes into rows:
    // 0 with at least one row; else the fault, with the rows before it
    // (16 for a malformed row or a stream that ends before the last row).
    int Frame(SFramed& rows)
    {
        rows = m_Rows;
        rows.nFirst = m_nRow;
        const uint8_t* p = nullptr;
        int64_t nBytes = 0;
        if (m_nStatus)
            return m_nStatus;
        if (const int rc = m_Bytes.At(m_nPos, p, nBytes))
            return rc;
        rows.pBytes = p;
        int64_t nUsed = 0;
        const int nFault = rows.pParse ? FrameRuns(p, nBytes, rows, nUsed) : FramePlain(nBytes, rows, nUsed);
        m_nRow += rows.nRows;
        m_nPos += nUsed;
        return rows.nRows == 0 ? kErrFileReadWrite : nFault;
    }

    // Leaves the stream after the last row read.
    int Finish() { return m_Stream.SetFilePos(m_nPos); }

private:
    static int64_t Least(const SForm&, const SComponent& c, bool fRunLength, int32_t w)
    {
        // The worst case of eight run rows, or a batch of plain rows.
        return fRunLength ? int64_t(std::max(w, 1)) * 48 : int64_t(std::max(w, 1)) * c.nSize * kPlainBatchRows;
    }
    static int64_t LeastWhenShort(const SForm& form, const SComponent& c, bool fRunLength, int32_t w)
    {
        // Older streams may cut the run rows' window to two rows.
        const int64_t nLeast = Least(form, c, fRunLength, w);
        return fRunLength && form.fOlder ? nLeast / 4 : nLeast;
    }

    int FrameRuns(const uint8_t* p, int64_t nBytes, SFramed& rows, int64_t& nUsed)
    {
        rows.pStart = m_Starts.m_pData;
        rows.pEnd = m_Ends.m_pData;
        for (int32_t r = m_nRow; r < m_nHeight; ++r) {
            int64_t nRow = 0;
            const int nFramed = rows.pParse(p + nUsed, nBytes - nUsed, m_nWidth, nullptr, nRow);
            if (nFramed < 0)
                return kErrFileReadWrite;
            if (nFramed == 0)
                break;
            m_Starts.m_pData[r] = nUsed;
            nUsed += nRow;
            m_Ends.m_pData[r] = nUsed;
            ++rows.nRows;
        }
        return kErrNone;
    }

    // Whole batches of plain rows, the last one as long as the rows left.
    int FramePlain(int64_t nBytes, SFramed& rows, int64_t& nUsed) const
    {
        const int32_t nLeft = m_nHeight - m_nRow;
        rows.nRows = int32_t(std::min<int64_t>(nLeft, nBytes / rows.nRowBytes));
        if (rows.nRows < nLeft)
            rows.nRows -= rows.nRows % kPlainBatchRows;
        nUsed = rows.nRowBytes * rows.nRows;
        return kErrNone;
    }

    gCStream& m_Stream;
    int32_t m_nWidth;
    int32_t m_nHeight;
    CBytes m_Bytes;
    int64_t m_nPos;
    int32_t m_nRow = 0;
    SFramed m_Rows{};
    CMemBlockT<int64_t> m_Starts;
    CMemBlockT<int64_t> m_Ends;
    int m_nStatus = kErrNone;
};

// Framed rows of one or more passes decoded into the rectangle's cells on
// the thread pool, in bands of whole map tile rows. Within a band the rows
// go in the order of the list, so that a tile sees the passes one after the
// other, as reading them in turn would show it: a later pass finds the tiles
// an earlier one made.
class CDecode {
public:
    CDecode(CPaintCellMap& map, const gCRect& rect, const SFramed* pRows, int32_t nCount, CThreadPool* pPool)
        : m_Map(map), m_Rect(rect), m_pRows(pRows), m_nCount(nCount), m_pPool(pPool)
    {
        m_nFirst = rect.bottom - rect.top;
        for (int32_t i = 0; i < nCount; ++i) {
            if (pRows[i].nRows <= 0)
                continue;
            m_nFirst = std::min(m_nFirst, pRows[i].nFirst);
            m_nEnd = std::max(m_nEnd, pRows[i].nFirst + pRows[i].nRows);
        }
    }

    int Run()
    {
        if (m_nFirst >= m_nEnd)
            return kErrNone;
        const int32_t yFirst = m_Rect.top + m_nFirst, yLast = m_Rect.top + m_nEnd - 1;
        const int32_t nBands = (yLast >> CPaintCellMap::kTileShift) - (yFirst >> CPaintCellMap::kTileShift) + 1;
        CThreadPoolBands::ForThisThread().Run(nBands, &CDecode::Band, this, m_pPool);
        return m_nError.load();
    }

private:
    // The first rectangle row of band b: bands end where map tile rows do.
    int32_t BandStart(int32_t b) const
    {
        if (b == 0)
            return m_nFirst;
        const int32_t yFirstTile = (m_Rect.top + m_nFirst) & ~kTileMask;
        return std::min(yFirstTile + b * (kTileMask + 1) - m_Rect.top, m_nEnd);
    }

    static void Band(void* pUser, int32_t nBand)
    {
        CDecode& job = *static_cast<CDecode*>(pUser);
        const int32_t w = job.m_Rect.right - job.m_Rect.left;
        CMemBlockT<uint32_t> values;
        if (!values.Resize(uint64_t(w), 0)) {
            job.m_nError.store(kErrOutOfMemory);
            return;
        }
        const int32_t r0 = job.BandStart(nBand), r1 = job.BandStart(nBand + 1);
        for (int32_t i = 0; i < job.m_nCount;) {
            const int32_t nEnd = job.GroupEnd(i);
            for (int32_t r = r0; r < r1; ++r)
                for (int32_t k = i; k < nEnd; ++k) {
                    const SFramed& rows = job.m_pRows[k];
                    if (r < rows.nFirst || r >= rows.nFirst + rows.nRows)
                        continue;
                    rows.Decode(r, w, values.m_pData);
                    StoreRow(job.m_Map, job.m_Rect.left, job.m_Rect.top + r, w, rows.eField, values.m_pData);
                }
            i = nEnd;
        }
    }

    // The end of the group of row lists from i that may go row by row
    // together: fields that share no bit and make a missing tile exactly
    // where they are not 0, so that neither the order of their writes nor
    // which of them makes a tile changes a cell. A colour goes alone: its
    // values of alpha 0 are written only where the tile is already there.
    int32_t GroupEnd(int32_t i) const
    {
        uint64_t nBits = CellFieldRow::Bits(m_pRows[i].eField);
        int32_t j = i + 1;
        if (m_pRows[i].eField == EField::Colour)
            return j;
        for (; j < m_nCount; ++j) {
            const uint64_t nField = CellFieldRow::Bits(m_pRows[j].eField);
            if (m_pRows[j].eField == EField::Colour || (nBits & nField) != 0)
                break;
            nBits |= nField;
        }
        return j;
    }

    CPaintCellMap& m_Map;
    gCRect m_Rect;
    const SFramed* m_pRows;
    int32_t m_nCount;
    CThreadPool* m_pPool;
    int32_t m_nFirst;
    int32_t m_nEnd = 0;
    std::atomic<int> m_nError{kErrNone};
};

bool IsEmpty(const gCRect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

int ReadRows(gCStream& stream, CPaintCellMap& map, const gCRect& rect, const SForm& form, const SComponent& c,
             bool fRunLength)
{
    if (IsEmpty(rect))
        return kErrNone;
    CPass pass(stream, rect, form, c, fRunLength);
    while (!pass.Done()) {
        SFramed rows;
        const int nFault = pass.Frame(rows);
        if (const int rc = CDecode(map, rect, &rows, 1, nullptr).Run())
            return rc;
        if (nFault)
            return nFault;
    }
    return pass.Finish();
}

int ReadPasses(const SPassStream* pPasses, int32_t nPasses, CPaintCellMap& map, const gCRect& rect,
               const SForm& form, CThreadPool* pPool)
{
    if (IsEmpty(rect) || nPasses <= 0)
        return kErrNone;
    std::vector<std::unique_ptr<CPass>> passes;
    std::vector<SFramed> rows;
    int nFault = kErrNone;
    for (int32_t i = 0; i < nPasses && !nFault; ++i) {
        const SPassStream& source = pPasses[i];
        auto pPass = std::make_unique<CPass>(*source.pStream, rect, form, source.component, source.fRunLength);
        if (!pPass->InMemory())
            break;
        while (!pPass->Done() && !nFault) {
            rows.emplace_back();
            nFault = pPass->Frame(rows.back());
        }
        passes.push_back(std::move(pPass));
    }
    if (const int rc = CDecode(map, rect, rows.data(), int32_t(rows.size()), pPool).Run())
        return rc;
    if (nFault)
        return nFault;
    for (const auto& pPass : passes)
        if (const int rc = pPass->Finish())
            return rc;
    // Passes from a stream that is not in memory are read in turn.
    for (int32_t i = int32_t(passes.size()); i < nPasses; ++i)
        if (const int rc = ReadRows(*pPasses[i].pStream, map, rect, form, pPasses[i].component, pPasses[i].fRunLength))
            return rc;
    return kErrNone;
}

} // namespace cell_runs
