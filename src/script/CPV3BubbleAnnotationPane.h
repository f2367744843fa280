#pragma once
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CScriptManager;
class CTxWidget;

// One note box: what it says, where its tail points (canvas pixels), the
// size of its text area (interface pixels), the side and place of its tail
// and whether its script waits for it to close.
class CPV3BubbleAnnotationData {
public:
    CPV3BubbleAnnotationData(int32_t id = -1, int32_t wait = 0, gCString text = gCString())
        : m_nID(id), m_fWait(wait), m_sText(std::move(text))
    {
    }
    int32_t m_nID;
    int32_t m_fWait;
    int32_t m_fCloseButton = 0;
    gCString m_sText;
    float m_rX = 0, m_rY = 0;
    float m_rWidth = 0, m_rHeight = 0;
    int32_t m_nSide = 1;
    float m_rTailPosition = 0;
    // The script that shows it (and waits for it, when it waits).
    CScriptManager* m_pManager = nullptr;
};

// The speech bubble a script shows over the painting: a box of text with a
// tail whose tip points at a place of the canvas, kept on the desktop. A
// waiting box closes on a click, Return, Enter or Escape and then lets its
// script go on; "DismissNoteBox" closes boxes by their id (-1: all).
class CPV3BubbleAnnotationPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 140000;
    // The tails' pictures, by the index NoteBoxPlacement::TailImage gives.
    static constexpr int32_t kTailImages = 140130;
    enum EWidget : uint32_t { kBox = 140001, kTail = 140002, kTailImage = 140130, kText = 140140, kHint = 140105,
                              kCloseMark = 140010 };
    static constexpr int kDataDismiss = int(0xFF001185);

    CPV3BubbleAnnotationPane();
    ~CPV3BubbleAnnotationPane() override;

    const CPV3BubbleAnnotationData& Record() const { return m_Data; }
    // Closes the box when id is -1 or its own: true when it closed.
    bool Dismiss(int32_t id);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    // At the place PrepareForShow found for the tail's tip, when there is a painting.
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;

private:
    // The tip's place on the desktop, from the canvas point through the active view.
    bool TipOnDesktop(gCPoint& tip) const;

    CPV3BubbleAnnotationData m_Data;
    CTxWidget* m_pText = nullptr;
    int32_t m_fResumed = 0;
    gCPoint m_ptPlace{0, 0};
    int32_t m_fPlaced = 0;
};
