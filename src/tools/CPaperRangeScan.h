#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

#include "base/gCGeometry.h"
#include "tools/CPaperRange.h"

class CPaperGrain;

// The paper range measured in two passes, so that the rows' paper values can
// be read on several threads while the range stays what one pass over them
// in order gives: Plan lays out the rows' runs inside the tool's circle,
// ReadRows reads the values of any rows (each row by one thread, rows apart
// on as many as wanted), and Fold pulls the range over every row in order.
// Its buffers stay from measurement to measurement.
class CPaperRangeScan {
public:
    // Rows nFirstRow.. nFirstRow + nRowCount - 1 of the rectangle (from its
    // top) around the tool centre ptCentre of the diameter, as Rows() rows
    // of cells inside its circle.
    void Plan(const gCRect& rc, int32_t nFirstRow, int32_t nRowCount, float rDiameter, gCRPoint ptCentre);
    int32_t Rows() const { return int32_t(m_aRows.size()); }
    // The paper values of planned rows nFirst..nEnd - 1 (see MeasurePaperRange).
    void ReadRows(const CPaperGrain& grain, int32_t nDepth, bool fScaled, int32_t nFirst, int32_t nEnd);
    // The range over every planned row, in order. pLut is the Gaussian table.
    SPaperRange Fold(const float* pLut) const;
    // Pulls the range over planned rows nFirst..nEnd - 1 in order: Fold is
    // FoldRows over every row from an empty range.
    void FoldRows(const float* pLut, int32_t nFirst, int32_t nEnd, SPaperRange& range) const;

private:
    // The run of one row inside the tool's circle.
    struct SRow {
        int32_t m_nY = 0;
        int32_t m_nLeft = 0;
        int32_t m_nCount = 0;
        size_t m_nOffset = 0;
        float m_rDy = 0;
        // The row's least and greatest value, found as it is read.
        int32_t m_nMin = 0;
        int32_t m_nMax = 0;
    };

    void FoldRow(const SRow& row, const float* pLut, SPaperRange& range) const;
    // Whether no value of the row can move the range: none lies beyond it by
    // enough to be pulled a whole step at the row's greatest weight.
    bool RowLeavesRange(const SRow& row, const float* pLut, const SPaperRange& range) const;

    std::vector<SRow> m_aRows;
    std::vector<int32_t> m_aValues;
    float m_rScale = 1;
    gCRPoint m_ptCentre{};
};
