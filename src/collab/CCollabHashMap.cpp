/*
 * Keeps one checksum per block and folds them, level by level, into one value for each row and
 * each column. SetSize comes first and makes the levels; after that SetHash updates the cells
 * above one block, while a caller that writes through Base() has to call RebuildAll itself. The
 * row and column values are read from the last levels, so both methods compute them after the
 * levels they depend on.
 */
#include "collab/CCollabHashMap.h"
#include "base/CCRC.h"
#include "base/ErrorCodes.h"

namespace {

// One pyramid cell from its one or two cells below.
uint32_t Combine(uint32_t first, const uint32_t* second)
{
    // A lone cell takes one CRC step and a pair takes two, so a null second is not the same as a
    // second cell of 0.
    uint32_t c = CCRC::CRC32(0xFFFFFFFFu, first);
    return second ? CCRC::CRC32(c, *second) : c;
}

} // namespace

int CCollabHashMap::SetSize(int32_t width, int32_t height)
{
    if (width == m_nWidth && height == m_nHeight && !Empty())
        return kErrNone;
    // Reset comes before the check, so a bad size leaves the map empty, not at its old size.
    Reset();
    if (width <= 0 || height <= 0)
        return kErrBadParam;
    // Width 5 gives levels of 3 and then 2 columns, each at full height. A width of 1 or 2 gets
    // none, and the base map then serves as the last level.
    for (int32_t c = (width + 1) / 2; width > 2 && c >= 2; c = c == 2 ? 0 : (c + 1) / 2)
        m_aWidthLevels.push_back(SLevel{c, height, std::vector<uint32_t>(size_t(c) * size_t(height))});
    for (int32_t r = (height + 1) / 2; height > 2 && r >= 2; r = r == 2 ? 0 : (r + 1) / 2)
        m_aHeightLevels.push_back(SLevel{width, r, std::vector<uint32_t>(size_t(width) * size_t(r))});
    m_nWidth = width;
    m_nHeight = height;
    m_cBaseLevel.nWidth = width;
    m_cBaseLevel.nHeight = height;
    m_cBaseLevel.aCells.assign(size_t(width) * size_t(height), 0);
    m_aRows.assign(size_t(height), 0);
    m_aColumns.assign(size_t(width), 0);
    return kErrNone;
}

void CCollabHashMap::Reset()
{
    // Empty() is true from here on, which makes SetHash and RebuildAll return at once until
    // SetSize succeeds.
    m_nWidth = m_nHeight = 0;
    m_cBaseLevel = SLevel{};
    m_aWidthLevels.clear();
    m_aHeightLevels.clear();
    m_aRows.clear();
    m_aColumns.clear();
}

const CCollabHashMap::SLevel& CCollabHashMap::Below(const std::vector<SLevel>& levels, size_t level) const
{
    return level == 0 ? m_cBaseLevel : levels[level - 1];
}

void CCollabHashMap::SetWidthCell(size_t level, int32_t j, int32_t y)
{
    const SLevel& below = Below(m_aWidthLevels, level);
    const uint32_t first = below.At(2 * j, y);
    // The last cell over an odd width stands alone: with 5 columns below, j = 2 reads column 4 and
    // no column 5.
    const uint32_t second = 2 * j < below.nWidth - 1 ? below.At(2 * j + 1, y) : 0;
    SLevel& cells = m_aWidthLevels[level];
    cells.aCells[size_t(y) * size_t(cells.nWidth) + size_t(j)] =
        Combine(first, 2 * j < below.nWidth - 1 ? &second : nullptr);
}

void CCollabHashMap::SetHeightCell(size_t level, int32_t x, int32_t i)
{
    const SLevel& below = Below(m_aHeightLevels, level);
    const uint32_t first = below.At(x, 2 * i);
    const uint32_t second = 2 * i < below.nHeight - 1 ? below.At(x, 2 * i + 1) : 0;
    SLevel& cells = m_aHeightLevels[level];
    cells.aCells[size_t(i) * size_t(cells.nWidth) + size_t(x)] =
        Combine(first, 2 * i < below.nHeight - 1 ? &second : nullptr);
}

void CCollabHashMap::SetRowHash(int32_t y)
{
    const SLevel& top = m_aWidthLevels.empty() ? m_cBaseLevel : m_aWidthLevels.back();
    const uint64_t high = top.nWidth > 1 ? top.At(1, y) : 0;
    m_aRows[size_t(y)] = uint64_t(top.At(0, y)) | high << 32;
}

void CCollabHashMap::SetColumnHash(int32_t x)
{
    const SLevel& top = m_aHeightLevels.empty() ? m_cBaseLevel : m_aHeightLevels.back();
    const uint64_t high = top.nHeight > 1 ? top.At(x, 1) : 0;
    m_aColumns[size_t(x)] = uint64_t(top.At(x, 0)) | high << 32;
}

void CCollabHashMap::SetHash(int32_t x, int32_t y, uint32_t crc)
{
    if (Empty() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    m_cBaseLevel.aCells[size_t(y) * size_t(m_nWidth) + size_t(x)] = crc;
    // With 5 rows, y = 4 changes cell 2 of the level of 3 and then cell 1 of the level of 2. The
    // lowest level goes first, as each one reads the level below it.
    int32_t i = y;
    for (size_t level = 0; level < m_aHeightLevels.size(); ++level)
        SetHeightCell(level, x, i /= 2);
    SetColumnHash(x);
    int32_t j = x;
    for (size_t level = 0; level < m_aWidthLevels.size(); ++level)
        SetWidthCell(level, j /= 2, y);
    SetRowHash(y);
}

void CCollabHashMap::RebuildAll()
{
    if (Empty())
        return;
    // Each level is finished before the next is started, because the next one reads its cells.
    for (size_t level = 0; level < m_aWidthLevels.size(); ++level)
        for (int32_t y = 0; y < m_nHeight; ++y)
            for (int32_t j = 0; j < m_aWidthLevels[level].nWidth; ++j)
                SetWidthCell(level, j, y);
    for (size_t level = 0; level < m_aHeightLevels.size(); ++level)
        for (int32_t i = 0; i < m_aHeightLevels[level].nHeight; ++i)
            for (int32_t x = 0; x < m_nWidth; ++x)
                SetHeightCell(level, x, i);
    for (int32_t y = 0; y < m_nHeight; ++y)
        SetRowHash(y);
    for (int32_t x = 0; x < m_nWidth; ++x)
        SetColumnHash(x);
}
