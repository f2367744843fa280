#pragma once
#include "base/CTimer.h"
#include "base/gCGeometry.h"
#include "base/gCMemFile.h"
#include "widgets/CWidget.h"
#include <cstdint>
#include <vector>

class CDocument;

// The drag that brings new guides out of a guide button onto the canvas of
// the active painting: across and down (155461), across (155462) or down
// (155463). The guides appear once the pointer has gone 4 pixels or the
// press has lasted 500 ms, follow it, and stay where it is released on the
// canvas; released off the canvas they are gone, and Escape or the right
// button puts the guides back as they were. A guide already placed is
// taken up and moved the same way.
class CGuideDrag {
public:
    static constexpr uint32_t kBoth = 155461, kAcross = 155462, kDown = 155463;
    static constexpr int32_t kStartDistance = 4;
    static constexpr uint32_t kStartMs = 500;
    static constexpr uint32_t kKeyEscape = 27;
    static constexpr int kDataChanged = int(0xFF00000D);

    // The button's mouse gesture: the press, each move and the release.
    static int Gesture(void* user, CWidget* widget, CWidget*& taker, gCPoint& point, CWidget::EGestureState state);

    // One step of the drag with the pointer at a canvas position (pixels,
    // real): the dragged guides move there. Exposed to the tests.
    void Begin(CDocument& document, uint32_t which);
    // A placed guide, at the index of its sorted list (1 across, 0 down),
    // taken up to be moved.
    void BeginMove(CDocument& document, int32_t list, int32_t index);
    void MoveTo(const gCRPoint& canvasPoint);
    // MoveTo, unless Escape or the right button asks to cancel the drag.
    void Follow(const gCRPoint& canvasPoint);
    // Keeps the dragged guides on the canvas (0..size, edges included) or
    // takes them away; 0 or the undo record's code.
    int End(const gCRPoint& canvasPoint);
    void Cancel();
    bool Placed() const { return m_fPlaced; }
    bool Dragging() const { return m_pDocument != nullptr; }

private:
    // The guides of the set with the dragged ones at the point.
    void Place(const gCRPoint& canvasPoint, bool keepOnlyInside);
    // While a script records: the guides the drag added, or the guide it moved or took away.
    void ScriptDrag(const gCRPoint& canvasPoint) const;

    CDocument* m_pDocument = nullptr;
    uint32_t m_nWhich = 0;
    bool m_fPlaced = false;
    // The list and index of a placed guide being moved (-1: new guides).
    int32_t m_nMovedList = 0, m_nMovedIndex = -1;
    std::vector<int32_t> m_aBefore[2];
    gCMemFile m_PreDrag;
    gCPoint m_ptDown;
    CTimer m_Timer;
};
