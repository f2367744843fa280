#pragma once
#include <cstdint>

#include "base/CMemBlock.h"
#include "base/gCGeometry.h"
#include "cells/CCellFieldRow.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"

class CImNav16;
class CThreadPool;
class gCStream;

// What the two run-length stream forms of paint cells share: the components
// and their values, the runs of a row, the size estimate, and the chunked
// writer and reader of rows.
namespace cell_runs {

// The stream form: the older one of painting files (16-byte header, int32
// run headers, runs of any length) or the newer one of live collaboration
// (one flag byte, byte run headers, runs of at most 127 cells).
struct SForm {
    bool fOlder;
    int32_t nHeaderBytes;
    int32_t nRunHeaderBytes;
    int32_t nMaxRun;
};
inline constexpr SForm kOlder{true, 16, 4, INT32_MAX};
inline constexpr SForm kNewer{false, 1, 1, 127};

// The field of a cell a component carries.
using EField = CellFieldRow::EField;

struct SComponent {
    EField eField = EField::Colour;
    int32_t nSize = 4;  // bytes per value
};

// The component number of a form as a field: older 0 colour, 1 height, 2 wet
// bit, 3 gloss, 4 metallic; newer 0, 1, 3 (byte 6 whole) and 4. False for a
// number the form does not carry.
bool ComponentOf(const SForm& form, int nComponent, SComponent& component);

// The rows of one component over a rectangle of a map, as values to store
// and keys to compare (colours of alpha 0 compare equal). Cells outside the
// map or in absent tiles give 0. With a mask (older form) the colours'
// alpha is faded by the mask's high byte.
class CRowSource {
public:
    CRowSource(CPaintCellMap& map, const gCRect& rect, const SComponent& component, CImNav16* pMask);
    CRowSource(const CRowSource&) = delete;
    CRowSource& operator=(const CRowSource&) = delete;

    // 0, or 5 when the row buffers could not be made.
    int Status() const { return m_nStatus; }
    int32_t Width() const { return m_rect.right - m_rect.left; }
    int32_t Height() const { return m_rect.bottom - m_rect.top; }
    // Row r of the rectangle into Values() and Keys().
    void Row(int32_t r);
    const uint32_t* Values() const { return m_values.m_pData; }
    const uint32_t* Keys() const { return m_keys.m_pData; }

private:
    CPaintCellNav m_nav;
    gCRect m_rect;
    SComponent m_component;
    CImNav16* m_pMask;
    CMemBlockT<CPaintCell> m_cells;
    CMemBlockT<uint32_t> m_values;
    CMemBlockT<uint32_t> m_keys;
    int m_nStatus = 0;
};

// The exact byte length of a payload (header included) and whether run
// length beats plain rows: plain below 9 x 9 cells and whenever runs save
// fewer than 11 bytes.
int64_t EstimateSize(CRowSource& rows, const SForm& form, int32_t nValueSize, int& fUseRunLength);

// Writes the rows, plain or in runs, in batches through one buffer of about
// 48 bytes per cell of width (the older form falls back to 24 and 12 when
// memory is short). 0, 5 or the stream's code.
int WriteRows(gCStream& stream, CRowSource& rows, const SForm& form, const SComponent& component, bool fRunLength);

// Reads the rows of the rectangle (inside the map) into the map, a tile
// being made only where a value makes it (a colour with alpha, any other
// value not 0). The rows are decoded in bands on the thread pool; the rows
// before a fault are stored. A run that passes the row's end, a run of no
// cells, or a stream that ends before the last row gives 16.
int ReadRows(gCStream& stream, CPaintCellMap& map, const gCRect& rect, const SForm& form,
             const SComponent& component, bool fRunLength);

// One component's rows in a stream, from its position.
struct SPassStream {
    gCStream* pStream;
    SComponent component;
    bool fRunLength;
};
// Reads the passes into the rectangle as reading them one after the other
// with ReadRows would, with the same result and the same first fault (the
// passes before a faulty one stored whole, the faulty one up to its fault).
// Passes whose streams are in memory are decoded together on the pool (the
// application's without one), each band of rows pass after pass while its
// tiles are at hand.
int ReadPasses(const SPassStream* pPasses, int32_t nPasses, CPaintCellMap& map, const gCRect& rect,
               const SForm& form, CThreadPool* pPool);

} // namespace cell_runs
