#pragma once
#include <cstdint>
#include <cstring>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "raster/CImNavBase.h"

// What the 32-bit and the 8-bit run-length forms share: the fields, the
// reader and the encoder. TTraits gives the element's header layout:
//   kLiteralBit   the header flag of a literal run
//   kMaxRun       the longest run
//   kTableUnits   elements per row-table entry
//   Match (a, b)  whether two values may share a repeat run
//   RowStart (block, y) / SetRowStart (block, y, index)  the row table
//
// The reader checks every run header it meets against the block, so damaged
// data never moves it outside the block. A damaged run (or a read past the
// last run) parks the reader on a zero value of its own and raises the read
// error, which the operations that read a form test when they are done.
template <class T, class TTraits>
class CRLEBase : public CMemBlockT<T> {
public:
    using Element = T;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    uint32_t m_fCompressed = 0;  // 1: run form; 0: plain rows
    T* m_pCur = nullptr;         // reader: the element of the current pixel
    int32_t m_fLiteral = 0;      // reader: inside a literal run
    int32_t m_nAvail = 0;        // reader: pixels left in the run, this one included

    // Places the reader on pixel (x, y): kErrNone, or kErrBadParam (reader parked, read error
    // raised) for a position outside the image or damaged data.
    int StartRLE(int32_t x, int32_t y)
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
            return Fail();
        return m_fCompressed ? StartInRuns(x, y) : StartInRows(x, y);
    }

    // The reading step, after the pixel at m_pCur was taken. Reading runs on
    // from a row's last pixel into the next row's first.
    void NextPixel()
    {
        if (m_fLiteral)
            ++m_pCur;
        if (--m_nAvail == 0)
            NextRun();
    }

    // Whether a read since the last ResetReadError met damaged data, left the
    // image or read past the end.
    int ReadError() const { return m_fReadError; }
    void ResetReadError() { m_fReadError = 0; }

    // The element count below which a run form pays: nearest(n x 0.8) in
    // single precision, so the form must save a fifth.
    static int64_t FifthSavingLimit(int64_t n) { return int64_t(float(n) * 0.8f + 0.5f); }

protected:
    // The elements the run form of the navigator's rectangle takes, or
    // W x H when it does not pay. Load turns a source pixel S into T.
    template <class S, class FLoad>
    int64_t CountRuns(const CImNavBase& nav, FLoad fnLoad) const
    {
        const int64_t w = nav.m_nWidth, h = nav.m_nHeight, n = w * h;
        if (w <= 8 || h <= 8 || !nav.m_pData)
            return n;
        int64_t nCount = h * TTraits::kTableUnits;
        if (nCount >= n - 4)
            return n;
        for (int32_t y = 0; y < h; ++y) {
            auto fnCount = [&](bool fLiteral, int32_t, int32_t nRun) {
                const int64_t nLimit = fLiteral ? n - nRun - 2 : n - 2;
                if (nCount >= nLimit)
                    return false;
                nCount += fLiteral ? nRun + 1 : 2;
                return true;
            };
            const bool fPays = ForEachRun(Row<S>(nav, y), int32_t(w), fnLoad, fnCount);
            if (!fPays || (y + 1 < h && nCount >= n - 4))
                return n;
        }
        return nCount < n - 10 ? nCount + 1 : n;
    }

    // Writes the run form into the block, which holds the counted elements:
    // kErrNone, or kErrBadParam when a run would pass the block's end (m_fCompressed unchanged).
    template <class S, class FLoad>
    int WriteRuns(const CImNavBase& nav, FLoad fnLoad)
    {
        T* p = this->m_pData;
        uint64_t nPos = uint64_t(nav.m_nHeight) * TTraits::kTableUnits;
        if (!nav.m_pData || nPos > this->m_nCount)
            return kErrBadParam;
        for (int32_t y = 0; y < nav.m_nHeight; ++y) {
            const S* pRow = Row<S>(nav, y);
            TTraits::SetRowStart(p, y, uint32_t(nPos));
            const bool fFits = ForEachRun(pRow, nav.m_nWidth, fnLoad, [&](bool fLiteral, int32_t x, int32_t nRun) {
                const uint64_t nNeed = fLiteral ? uint64_t(nRun) + 1 : 2;
                if (nPos + nNeed > this->m_nCount)
                    return false;
                p[nPos] = T(fLiteral ? uint32_t(nRun) | TTraits::kLiteralBit : uint32_t(nRun));
                for (int32_t k = 0; k < (fLiteral ? nRun : 1); ++k)
                    p[nPos + 1 + k] = fnLoad(pRow[x + k]);
                nPos += nNeed;
                return true;
            });
            if (!fFits)
                return kErrBadParam;
        }
        if (nPos >= this->m_nCount)
            return kErrBadParam;
        p[nPos] = 0;
        m_fCompressed = 1;
        return kErrNone;
    }

    // The form of the navigator's rectangle: runs when they save a fifth,
    // else plain rows. kErrNone, kErrOutOfMemory (no surface, no memory) or kErrBadParam.
    template <class S, class FLoad>
    int Build(const CImNavBase& nav, FLoad fnLoad)
    {
        if (!nav.m_pData)
            return kErrOutOfMemory;
        const int64_t n = int64_t(nav.m_nWidth) * nav.m_nHeight;
        const int64_t nRuns = CountRuns<S>(nav, fnLoad);
        m_fReadError = 0;
        if (nRuns < FifthSavingLimit(n)) {
            if (!this->Resize(uint64_t(nRuns), 1))
                return kErrOutOfMemory;
            SetSize(nav);
            return WriteRuns<S>(nav, fnLoad);
        }
        m_fCompressed = 0;
        if (!this->Resize(uint64_t(n), 1))
            return kErrOutOfMemory;
        SetSize(nav);
        for (int32_t y = 0; y < nav.m_nHeight; ++y) {
            const S* pRow = Row<S>(nav, y);
            T* pOut = this->m_pData + int64_t(y) * nav.m_nWidth;
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                pOut[x] = fnLoad(pRow[x]);
        }
        return kErrNone;
    }

private:
    template <class S>
    static const S* Row(const CImNavBase& nav, int32_t y)
    {
        return reinterpret_cast<const S*>(nav.RowAddress(y));
    }

    void SetSize(const CImNavBase& nav)
    {
        m_nWidth = nav.m_nWidth;
        m_nHeight = nav.m_nHeight;
    }

    // Splits a row into runs, left to right, calling fnRun (literal flag,
    // first column, length) for each; false as soon as fnRun answers false.
    // A repeat run is a stretch of 2 or more matching values; a literal run
    // takes values while each differs from the one before it.
    template <class S, class FLoad, class FRun>
    static bool ForEachRun(const S* pRow, int32_t w, FLoad fnLoad, FRun fnRun)
    {
        for (int32_t x = 0; x < w;) {
            int32_t n = 1;
            const T first = fnLoad(pRow[x]);
            while (x + n < w && n < TTraits::kMaxRun && TTraits::Match(first, fnLoad(pRow[x + n])))
                ++n;
            const bool fLiteral = n < 2;
            while (fLiteral && x + n < w && n < TTraits::kMaxRun &&
                   !TTraits::Match(fnLoad(pRow[x + n - 1]), fnLoad(pRow[x + n])))
                ++n;
            if (!fnRun(fLiteral, x, n))
                return false;
            x += n;
        }
        return true;
    }

    int StartInRows(int32_t x, int32_t y)
    {
        const uint64_t n = uint64_t(m_nWidth) * uint64_t(m_nHeight);
        if (this->m_nCount < n)
            return Fail();
        const uint64_t i = uint64_t(y) * uint64_t(m_nWidth) + uint64_t(x);
        m_pCur = this->m_pData + i;
        m_fLiteral = 1;
        m_nAvail = int32_t(n - i);
        return kErrNone;
    }

    int StartInRuns(int32_t x, int32_t y)
    {
        const uint64_t nTable = uint64_t(m_nHeight) * TTraits::kTableUnits;
        if (this->m_nCount < nTable)
            return Fail();
        uint64_t i = TTraits::RowStart(this->m_pData, y);
        if (i < nTable)
            return Fail();
        for (int64_t s = 0;;) {
            int32_t n = 0;
            bool fLiteral = false;
            if (!RunAt(i, n, fLiteral) || n == 0)
                return Fail();
            if (x < s + n) {
                m_nAvail = int32_t(s + n - x);
                m_fLiteral = fLiteral;
                m_pCur = this->m_pData + i + 1 + (fLiteral ? x - s : 0);
                return kErrNone;
            }
            s += n;
            i += fLiteral ? uint64_t(n) + 1 : 2;
        }
    }

    // The run whose header is element i: false when the header or the run's
    // values lie outside the block or a literal run is empty; n = 0 for the
    // end mark.
    bool RunAt(uint64_t i, int32_t& n, bool& fLiteral) const
    {
        if (i >= this->m_nCount)
            return false;
        const uint32_t h = uint32_t(this->m_pData[i]);
        n = int32_t(h & ~TTraits::kLiteralBit);
        fLiteral = (h & TTraits::kLiteralBit) != 0;
        if (n == 0)
            return !fLiteral;
        const uint64_t nLast = i + (fLiteral ? uint64_t(n) : 1);
        return nLast < this->m_nCount;
    }

    // Moves into the run after the current one. A plain form or the end mark
    // parks the reader; a step taken from the parked reader read past the data.
    void NextRun()
    {
        if (m_pCur == &m_nParked) {
            m_fReadError = 1;
            m_nAvail = 1;
            return;
        }
        if (!m_fCompressed) {
            Park();
            return;
        }
        T* pHeader = m_fLiteral ? m_pCur : m_pCur + 1;
        int32_t n = 0;
        bool fLiteral = false;
        if (!RunAt(uint64_t(pHeader - this->m_pData), n, fLiteral)) {
            Fail();
            return;
        }
        if (n == 0) {
            Park();
            return;
        }
        m_nAvail = n;
        m_fLiteral = fLiteral;
        m_pCur = pHeader + 1;
    }

    void Park()
    {
        m_nParked = 0;
        m_pCur = &m_nParked;
        m_fLiteral = 0;
        m_nAvail = 1;
    }

    int Fail()
    {
        Park();
        m_fReadError = 1;
        return kErrBadParam;
    }

    T m_nParked = 0;
    int32_t m_fReadError = 0;
};
