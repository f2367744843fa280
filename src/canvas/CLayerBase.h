#pragma once
#include <cstdint>

class CPaintCellMap;

// An entry of the canvas's layer list: a content layer or a group marker,
// with the flags that decide whether a tool may change it.
class CLayerBase {
public:
    enum EType : int32_t { kPaint = 0, kGroupOpen = 1, kGroupClosed = 2, kGroupEnd = 3, kText = 4, kSticker = 5 };

    explicit CLayerBase(int32_t type) : m_nLayerType(type) {}
    virtual ~CLayerBase() = default;

    int32_t LayerType() const { return m_nLayerType; }
    // The cells of a content layer; null for group markers.
    virtual CPaintCellMap* CellMap() { return nullptr; }
    // Shown itself and inside shown groups.
    virtual int32_t IsEffectivelyVisible() const { return m_fVisible; }
    // The edit test: pixels not preserved, not locked, and the local user's
    // layer unless ownership is overridden.
    bool CanBeChanged() const { return !m_fPreservePixels && !m_fLockAll && (m_fOwned || m_fOverrideOwned); }

    int32_t m_nLayerType;
    int32_t m_fVisible = 1;
    int32_t m_fPreservePixels = 0;
    int32_t m_fLockAll = 0;
    int32_t m_fOwned = 1;
    // No tool has used the layer yet.
    int32_t m_fNewLayer = 0;

    static int32_t m_fOverrideOwned;
};
