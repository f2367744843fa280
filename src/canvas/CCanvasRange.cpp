// The pending render range: per row the first and last changed column, and
// the rows and columns over all of them.
#include "canvas/CCanvas.h"
#include <algorithm>

namespace {

// Widens inclusive spans by minimum and maximum, so separate changes in one row merge into a
// single span, the gap between them included. AddRenderInvalidationArea updates row spans and
// overall bounds together, while the smaller setters each touch their own part. ResetInvLut clears
// just the rows within the overall bounds, so whoever sets a row's span must also report that row
// through SetStartEndRow.
constexpr int32_t kEmptyStart = 0x7FFFFFFF;
constexpr int32_t kEmptyEnd = -1;

} // namespace

void CCanvas::ResetInvLut()
{
    // An empty range starts past its end, so the loop then touches no row.
    for (int32_t row = std::max(m_nFirstRow, 0); row <= std::min(m_nLastRow, m_nHeight - 1); ++row) {
        m_aRowStart[size_t(row)] = kEmptyStart;
        m_aRowEnd[size_t(row)] = kEmptyEnd;
    }
    m_nFirstRow = kEmptyStart;
    m_nLastRow = kEmptyEnd;
    m_nMinColumn = kEmptyStart;
    m_nMaxColumn = kEmptyEnd;
}

void CCanvas::SetStartEndRow(int32_t first, int32_t last)
{
    if (m_nHeight <= 0)
        return;
    m_nFirstRow = std::min(m_nFirstRow, std::clamp(first, 0, m_nHeight - 1));
    m_nLastRow = std::max(m_nLastRow, std::clamp(last, 0, m_nHeight - 1));
}

void CCanvas::SetStartEndColumn(int32_t row, int32_t start, int32_t end)
{
    if (m_nHeight <= 0 || m_nWidth <= 0)
        return;
    const size_t r = size_t(std::clamp(row, 0, m_nHeight - 1));
    m_aRowStart[r] = std::min(m_aRowStart[r], std::clamp(start, 0, m_nWidth - 1));
    m_aRowEnd[r] = std::max(m_aRowEnd[r], std::clamp(end, 0, m_nWidth - 1));
}

void CCanvas::ForceStartEndColumn(int32_t row, int32_t start, int32_t end)
{
    if (row < 0 || row >= m_nHeight || m_nWidth <= 0)
        return;
    const int32_t first = std::clamp(start, 0, m_nWidth - 1);
    m_aRowStart[size_t(row)] = first;
    // The lower limit is the unclamped start, so a span wholly left of the canvas stays empty: -5
    // to -3 stores 0 and -3.
    m_aRowEnd[size_t(row)] = std::clamp(end, std::min(start, m_nWidth - 1), m_nWidth - 1);
}

void CCanvas::AddMinMaxX(int32_t start, int32_t end)
{
    if (m_nWidth <= 0)
        return;
    m_nMinColumn = std::min(m_nMinColumn, std::clamp(start, 0, m_nWidth - 1));
    m_nMaxColumn = std::max(m_nMaxColumn, std::clamp(end, 0, m_nWidth - 1));
}

// Clips the caller's rectangle in place. Its right and bottom are exclusive, so left 10 and right
// 20 mark columns 10 to 19.
void CCanvas::AddRenderInvalidationArea(gCRect& area)
{
    area.left = std::max(area.left, 0);
    area.right = std::min(area.right, m_nWidth);
    area.top = std::max(area.top, 0);
    area.bottom = std::min(area.bottom, m_nHeight);
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    for (int32_t row = area.top; row < area.bottom; ++row)
        SetStartEndColumn(row, area.left, area.right - 1);
    SetStartEndRow(area.top, area.bottom - 1);
    AddMinMaxX(area.left, area.right - 1);
}

void CCanvas::RowSpan(int32_t row, int32_t& start, int32_t& end) const
{
    // A row outside the canvas reads as empty, like an unchanged one.
    const bool inside = row >= 0 && row < m_nHeight;
    start = inside ? m_aRowStart[size_t(row)] : kEmptyStart;
    end = inside ? m_aRowEnd[size_t(row)] : kEmptyEnd;
}

