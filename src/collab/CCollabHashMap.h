#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The block checksums of a layer (W x H, row by row) and their pyramid: width
// levels halve the width (rounded up) down to 2 columns, height levels halve
// the height down to 2 rows, each cell the CRC-32 steps of its one or two
// cells below. The last levels give each block row and each block column one
// 64-bit value (low half the level's first cell, high half its second, 0 when
// there is none), which two peers compare instead of every block. Changing one
// block rewalks one path through each pyramid.
class CCollabHashMap {
public:
    // An unchanged size does nothing; else everything is made anew, zeroed:
    // 0, or 6 for a side that is not positive.
    int SetSize(int32_t width, int32_t height);
    void Reset();
    // Ignored outside the map.
    void SetHash(int32_t x, int32_t y, uint32_t crc);
    // Every level and every row and column value from the base map.
    void RebuildAll();

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    bool Empty() const { return m_cBaseLevel.aCells.empty(); }
    uint32_t Hash(int32_t x, int32_t y) const { return m_cBaseLevel.aCells[size_t(y) * size_t(m_nWidth) + size_t(x)]; }
    const std::vector<uint64_t>& RowHashes() const { return m_aRows; }
    const std::vector<uint64_t>& ColumnHashes() const { return m_aColumns; }
    size_t WidthLevels() const { return m_aWidthLevels.size(); }
    size_t HeightLevels() const { return m_aHeightLevels.size(); }
    // The base map itself, row by row (for a rebuild from many checksums).
    std::vector<uint32_t>& Base() { return m_cBaseLevel.aCells; }

private:
    struct SLevel {
        int32_t nWidth = 0, nHeight = 0;
        std::vector<uint32_t> aCells;
        uint32_t At(int32_t x, int32_t y) const { return aCells[size_t(y) * size_t(nWidth) + size_t(x)]; }
    };
    const SLevel& Below(const std::vector<SLevel>& levels, size_t level) const;
    void SetWidthCell(size_t level, int32_t j, int32_t y);
    void SetHeightCell(size_t level, int32_t x, int32_t i);
    void SetRowHash(int32_t y);
    void SetColumnHash(int32_t x);

    int32_t m_nWidth = 0, m_nHeight = 0;
    SLevel m_cBaseLevel;
    std::vector<SLevel> m_aWidthLevels, m_aHeightLevels;
    std::vector<uint64_t> m_aRows, m_aColumns;
};
