/*
 * Encodes one component of the paint cells in a rectangle as plain rows or as run-length rows, in
 * either of two stream forms. CRowSource fetches a row at a time and gives two arrays: the values
 * to store and the keys that decide which cells count as equal. EstimateSize and EncodeRuns both
 * split the keys with ForEachRun, which is why the estimated length matches what is written. A
 * source holds one row only, so each Row call replaces the last, and the map must not change
 * between the estimate and the writing. WriteRows gathers encoded rows in a CBatch and passes them
 * to the stream in blocks.
 */
#include "cells/CPaintCellRuns.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "raster/CImNav16.h"

namespace cell_runs {

namespace {

// The older form stores a wet cell as 4095 in plain rows and 65535 in runs.
constexpr uint32_t kWetPlain = 0x0FFF;
constexpr uint32_t kWetRun = 0xFFFF;

// The last branch takes every field not named above it, so a new field without a branch of its own
// would be read as metallic.
template <EField F>
uint32_t FieldOf(const CPaintCell& c)
{
    if constexpr (F == EField::Colour)
        return c.m_nColour;
    else if constexpr (F == EField::Height)
        return c.m_nHeight;
    else if constexpr (F == EField::Wet)
        return c.Wet();
    else if constexpr (F == EField::Gloss)
        return c.Gloss();
    else if constexpr (F == EField::GlossAndWet)
        return c.m_nGlossWet;
    else
        return c.m_nMetallic;
}

// Calls f with the field as a compile-time constant, so that the loops over
// a row's cells choose the field once.
template <class Fn>
void WithField(EField eField, Fn f)
{
    // There is no default: a field without a case calls nothing, and CRowSource::Row would then
    // leave the previous row's values in place.
    switch (eField) {
    case EField::Colour:
        return f(std::integral_constant<EField, EField::Colour>{});
    case EField::Height:
        return f(std::integral_constant<EField, EField::Height>{});
    case EField::Wet:
        return f(std::integral_constant<EField, EField::Wet>{});
    case EField::Gloss:
        return f(std::integral_constant<EField, EField::Gloss>{});
    case EField::GlossAndWet:
        return f(std::integral_constant<EField, EField::GlossAndWet>{});
    case EField::Metallic:
        return f(std::integral_constant<EField, EField::Metallic>{});
    }
}

// The runs of a row of keys: a repeat run of at least two equal cells, else
// a literal run up to the cell that equals the one before it. f(fRepeat,
// first, count) returns false to stop.
template <class F>
void ForEachRun(const uint32_t* pKeys, int32_t w, int32_t nMaxRun, F f)
{
    // Keys 1 2 3 3 3 give a literal run of 3 and then a repeat run of 2: the literal scan notices
    // the pair only at its second cell, so the first 3 has already joined the literal. A longer
    // stretch is cut at nMaxRun; 300 equal cells with a limit of 127 give 127, 127 and 46.
    for (int32_t x = 0; x < w;) {
        int32_t d = 1;
        while (x + d < w && d < nMaxRun && pKeys[x + d] == pKeys[x])
            ++d;
        if (d < 2) {
            while (x + d < w && d < nMaxRun && pKeys[x + d] != pKeys[x + d - 1])
                ++d;
        }
        // The length alone does not tell the kinds apart, as a literal run can also be 2 or
        // longer; the first two keys do. A single cell is a literal run of 1.
        if (!f(d >= 2 && pKeys[x + 1] == pKeys[x], x, d))
            return;
        x += d;
    }
}

// Little-endian values of 1, 2 or 4 bytes, as the processor holds them.
void PutLE(uint8_t* p, uint32_t v, int32_t nSize)
{
    // Copies the low bytes of v, which come first in memory only on a little-endian processor:
    // 0x1234 in 2 bytes is written as 34 12.
    if (nSize == 4)
        std::memcpy(p, &v, 4);
    else if (nSize == 2)
        std::memcpy(p, &v, 2);
    else
        p[0] = uint8_t(v);
}

// The stored value: the older form's wet bit becomes 4095 or 65535.
uint32_t Stored(uint32_t v, const SComponent& c, bool fRunLength)
{
    if (c.eField != EField::Wet || v == 0)
        return v;
    return fRunLength ? kWetRun : kWetPlain;
}

// A batch of encoded rows written to the stream as one block.
class CBatch {
public:
    // Room for about 48, 24 or 12 bytes per cell (8, 4 or 2 rows), the
    // smaller ones only when the older form allows falling back.
    int Make(int32_t w, bool fFallBack)
    {
        // The longest possible run row takes 8 bytes per cell, a 4-byte colour with a 4-byte
        // header, so even the smallest buffer holds one whole row.
        for (int32_t nPerCell : {48, 24, 12}) {
            if (m_buffer.Resize(uint64_t(w) * uint64_t(nPerCell), 0)) {
                m_nRows = nPerCell / 6;
                return kErrNone;
            }
            if (!fFallBack)
                break;
        }
        return kErrOutOfMemory;
    }
    // Makes room for a row of at most n bytes, writing the batch out first
    // when it is full.
    int Room(gCStream& stream, int64_t n)
    {
        // Both limits count: with the smallest buffer two rows are allowed, but two longest colour
        // rows would need 16 bytes per cell of the 12, so the second one forces a flush.
        if (m_nRowsIn < m_nRows && m_nUsed + n <= int64_t(m_buffer.m_nCount))
            return kErrNone;
        return Flush(stream);
    }
    int Flush(gCStream& stream)
    {
        // An empty batch writes nothing. The batch is emptied even when the write fails, so its
        // rows are lost and the caller has to stop on the code.
        const int rc = m_nUsed ? stream.WriteBlock(m_buffer.m_pData, m_nUsed) : kErrNone;
        m_nUsed = 0;
        m_nRowsIn = 0;
        return rc;
    }
    // Hands out the next n bytes without a check against the buffer's end; Room must have reserved
    // the longest form of the row beforehand.
    uint8_t* Put(int32_t n)
    {
        uint8_t* p = m_buffer.m_pData + m_nUsed;
        m_nUsed += n;
        return p;
    }
    void EndRow() { ++m_nRowsIn; }

private:
    CMemBlockT<uint8_t> m_buffer;
    int64_t m_nUsed = 0;
    int32_t m_nRows = 0;
    int32_t m_nRowsIn = 0;
};

// Encodes one row's runs into the batch.
void EncodeRuns(CBatch& batch, const CRowSource& rows, const SForm& form, const SComponent& c)
{
    const uint32_t* pValues = rows.Values();
    ForEachRun(rows.Keys(), rows.Width(), form.nMaxRun, [&](bool fRepeat, int32_t x, int32_t n) {
        // The header's top bit marks a literal run and the other bits hold the count. A repeat of
        // 5 starts with 5, a literal of 3 with 0x80000003 in the older form and 0x83 in the newer,
        // whose limit of 127 keeps the count clear of that bit.
        if (form.fOlder)
            PutLE(batch.Put(4), fRepeat ? uint32_t(n) : uint32_t(n) | 0x80000000u, 4);
        else
            batch.Put(1)[0] = uint8_t(fRepeat ? n : n | 0x80);
        // A repeat run stores the value of its first cell. Colours of alpha 0 share a key even
        // when their RGB differs, so the RGB of the later ones is not kept.
        for (int32_t i = 0; i < (fRepeat ? 1 : n); ++i)
            PutLE(batch.Put(c.nSize), Stored(pValues[x + i], c, true), c.nSize);
        return true;
    });
}

} // namespace

bool ComponentOf(const SForm& form, int nComponent, SComponent& component)
{
    static constexpr SComponent kOlderComponents[5] = {
        {EField::Colour, 4}, {EField::Height, 2}, {EField::Wet, 2}, {EField::Gloss, 1}, {EField::Metallic, 1}};
    // Entry 2 only keeps the numbering in step with the older table; the check below refuses it,
    // since here the wet flag travels in the gloss byte.
    static constexpr SComponent kNewerComponents[5] = {
        {EField::Colour, 4}, {EField::Height, 2}, {EField::Wet, 0}, {EField::GlossAndWet, 1}, {EField::Metallic, 1}};
    if (nComponent < 0 || nComponent > 4 || (!form.fOlder && nComponent == 2))
        return false;
    component = form.fOlder ? kOlderComponents[nComponent] : kNewerComponents[nComponent];
    return true;
}

CRowSource::CRowSource(CPaintCellMap& map, const gCRect& rect, const SComponent& component, CImNav16* pMask)
    : m_nav(&map, nullptr), m_rect(rect), m_component(component), m_pMask(pMask)
{
    // At least one cell is asked for, so an empty rectangle does not count as a failure. Status()
    // has to be checked before the source is used, because Row, EstimateSize and WriteRows do not
    // look at it.
    const uint64_t w = uint64_t(std::max(Width(), 1));
    if (!m_cells.Resize(w, 0) || !m_values.Resize(w, 0) || !m_keys.Resize(w, 0))
        m_nStatus = kErrOutOfMemory;
}

void CRowSource::Row(int32_t r)
{
    const int32_t w = Width();
    const int32_t y = m_rect.top + r;
    std::fill(m_cells.m_pData, m_cells.m_pData + w, kEmptyCell);
    // Clips the columns to the map; what lies outside keeps the empty cell filled in above. With
    // left = -3 map column 0 lands at index 3.
    const int32_t nFirst = std::max(m_rect.left, 0), nEnd = std::min(m_rect.right, m_nav.Width());
    if (y >= 0 && y < m_nav.Height() && nFirst < nEnd) {
        m_nav.StartAt(nFirst, y);
        // GetNext is called for every column, even where it gives no cell, so that the navigator
        // stays in step with x.
        for (int32_t x = nFirst; x < nEnd; ++x)
            if (const CPaintCell* p = m_nav.GetNext())
                m_cells.m_pData[x - m_rect.left] = *p;
    }
    // The mask is indexed from the rectangle's top left corner, not the map's. Cells beyond its
    // width or height are not faded.
    const uint16_t* pMaskRow = m_pMask && r < m_pMask->m_nHeight ? m_pMask->Row(r) : nullptr;
    const int32_t nMasked = pMaskRow ? std::min(w, m_pMask->m_nWidth) : 0;
    WithField(m_component.eField, [&](auto field) {
        constexpr EField F = decltype(field)::value;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = FieldOf<F>(m_cells.m_pData[x]);
            if constexpr (F == EField::Colour) {
                // Scales the alpha by 256 minus the mask's high byte: alpha 200 under 128 becomes
                // 100, and 255 leaves no alpha at all. Shifting v down first keeps the product, at
                // most 0xFFFFFF * 256, within 32 bits.
                if (x < nMasked)
                    v = (((v >> 8) * (256 - (pMaskRow[x] >> 8))) & 0xFF000000u) | (v & 0xFFFFFF);
                // The key is taken after the fade, so cells the mask has emptied join one run. The
                // value keeps its RGB.
                m_keys.m_pData[x] = v < 0x01000000 ? 0 : v;
            } else {
                m_keys.m_pData[x] = v;
            }
            m_values.m_pData[x] = v;
        }
    });
}

// Adds up the runs without writing them and stops as soon as they can no longer win. nValueSize
// has to be the size of the source's own component. In the older form, 10 x 10 equal heights make
// 10 runs of 4 + 2 bytes, 76 with the header, against 216 plain.
int64_t EstimateSize(CRowSource& rows, const SForm& form, int32_t nValueSize, int& fUseRunLength)
{
    const int64_t w = rows.Width(), h = rows.Height();
    const int64_t nTotal = w * h * nValueSize;
    fUseRunLength = 0;
    if (w < 9 || h < 9 || nTotal < (form.fOlder ? 17 : 2))
        return nTotal + form.nHeaderBytes;
    int64_t nSize = form.nHeaderBytes;
    bool fGaveUp = false;
    for (int32_t r = 0; r < h && !fGaveUp; ++r) {
        if (nSize >= nTotal - nValueSize) {
            fGaveUp = true;
            break;
        }
        rows.Row(r);
        ForEachRun(rows.Keys(), int32_t(w), form.nMaxRun, [&](bool fRepeat, int32_t, int32_t n) {
            const int64_t nValues = fRepeat ? 1 : n;
            // Tested before the run is added; a literal run counts its values in advance, a repeat
            // run does not.
            fGaveUp = nSize >= nTotal - 2 - (fRepeat ? 0 : int64_t(n) * nValueSize);
            if (!fGaveUp)
                nSize += nValues * nValueSize + form.nRunHeaderBytes;
            return !fGaveUp;
        });
    }
    // nSize includes the header and nTotal does not, so runs are chosen only up to nTotal - 11:
    // for 200 bytes of plain values, at most 189 with the header.
    if (fGaveUp || nSize >= nTotal - 10)
        return nTotal + form.nHeaderBytes;
    fUseRunLength = 1;
    return nSize;
}

// Writes the rows alone, not the payload's header. fRunLength has to agree with what the reader is
// told, since nothing in the rows themselves says which kind they are.
int WriteRows(gCStream& stream, CRowSource& rows, const SForm& form, const SComponent& c, bool fRunLength)
{
    if (rows.Width() <= 0)
        return kErrNone;
    CBatch batch;
    if (const int rc = batch.Make(rows.Width(), form.fOlder))
        return rc;
    // The longest case is a header for every cell. Plain rows are shorter, so the same bound
    // serves both.
    const int64_t nWorstRow = int64_t(rows.Width()) * (c.nSize + form.nRunHeaderBytes);
    for (int32_t r = 0; r < rows.Height(); ++r) {
        if (const int rc = batch.Room(stream, nWorstRow))
            return rc;
        rows.Row(r);
        if (fRunLength) {
            EncodeRuns(batch, rows, form, c);
        } else {
            for (int32_t x = 0; x < rows.Width(); ++x)
                PutLE(batch.Put(c.nSize), Stored(rows.Values()[x], c, false), c.nSize);
        }
        batch.EndRow();
    }
    // Writes the rows still waiting in the last batch; without it they would be lost.
    return batch.Flush(stream);
}

} // namespace cell_runs
