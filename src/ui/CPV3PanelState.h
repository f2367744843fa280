#pragma once
#include <cstdint>
#include <vector>

class gCStream;

// What the program remembers of one panel between runs: whether it was up,
// where it stood (a floating panel's window position, in interface units),
// whether and where it was docked, its content height and the values its
// own pane keeps. Stored as one tagged record whose payload is a run of
// small value records.
class CPV3PanelState {
public:
    // The record of one state inside the panel-state block.
    static constexpr uint32_t kRecordState = 0xFF003E81u;
    // Tags of the value records; any tag from kFirstCustomTag up is a value
    // of the panel's own pane.
    enum ERecord : int32_t {
        kRecID = 0, kRecScale = 1, kRecRotation = 2, kRecVisible = 3, kRecX = 4, kRecY = 5, kRecInWindow = 6,
        kRecContentHeight = 7, kRecUseDefault = 8, kRecDockTray = 9, kRecDockSlot = 10, kRecDocked = 11,
        kRecPaneValue = 12,
    };
    static constexpr int32_t kFirstCustomTag = 100;

    struct SCustomItem {
        int32_t m_nKey = 0;
        int32_t m_nValue = 0;
    };

    int32_t m_nID = 0;
    float m_rScale = 1.0f;
    float m_rScale2 = 1.0f;
    float m_rRotation = 0.0f;
    int32_t m_fVisible = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_fUseDefaultPosition = 0;
    int32_t m_fInWindow = 1;
    int32_t m_nDockTray = -1;
    int32_t m_nDockSlot = -1;
    int32_t m_fDocked = 0;
    int32_t m_nPaneValue = 0;
    int32_t m_nContentHeight = -1;
    std::vector<SCustomItem> m_aCustomItems;

    // Writes the state as one kRecordState record: 0, 6 without a stream,
    // or the stream's failure.
    int PersistPanelState(gCStream* stream) const;
    // Reads the value records of a state's payload, the `length` bytes from
    // the stream's position: 0, 6 without a stream, 16 when a record's
    // header is cut short or its length leads out of the payload. Records of
    // unknown tags are skipped.
    int GetPanelStateFromPersistencyBlock(gCStream* stream, int64_t length);
    // The value of the custom item, or -1 without one.
    int32_t GetCustomDataItem(int32_t key) const;
    // Replaces the item's value or appends the item: 0, or 5 out of memory.
    int SetCustomDataItem(int32_t key, int32_t value);

private:
    void TakeValue(int32_t tag, int32_t raw);
};
