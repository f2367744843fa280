#pragma once
#include "ui/CPV3Control.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3ScrollBar;
class CPV5Pane;
class CWidget;

// A pane's scrolled list of blocks stacked top to bottom: the clip widget,
// the list widget scrolled inside it and the scroll bar at its right. The
// blocks of a rebuilt list go out of sight at once but live on until the
// list is dropped or emptied on show, since the click that rebuilt the list
// may still be running in one of their controls.
class CStackedList {
public:
    using Controls = std::vector<std::unique_ptr<CPV3Control>>;
    // The gap between two blocks, in pixels.
    static constexpr int kBlockGap = 2;

    CStackedList() = default;
    ~CStackedList();
    CStackedList(const CStackedList&) = delete;
    CStackedList& operator=(const CStackedList&) = delete;

    // Makes the three widgets in the content below `top` (interface units;
    // the list the content's width less the bar's wide) and the scroll bar's
    // control. kErrNone, or 24 when a widget cannot be made.
    int Build(CPV5Pane& pane, CWidget* content, uint32_t barID, uint32_t clipID, uint32_t listID, int32_t barControl,
              float top = 0);
    CWidget* Clip() const { return m_pClip; }
    CWidget* List() const { return m_pList; }
    CPV3ScrollBar* ScrollBar() const { return m_pBar; }
    const std::vector<CWidget*>& Blocks() const { return m_aBlocks; }
    // The list's width in interface units.
    int Width() const;

    // Takes every block out of the list, with the pane's controls bound
    // inside them, to be freed later.
    void Retire(Controls& controls);
    // Frees what Retire kept; only where no control of theirs can be running.
    void FreeRetired();
    // Appends a block made inside the list.
    void Add(CWidget* block) { m_aBlocks.push_back(block); }
    // Stacks the blocks kBlockGap apart from y = 0; the list becomes as high
    // as they are, and the scroll bar follows.
    void Stack(int redraw);
    // Scrolls the list so that the widget inside it shows in the clip.
    void EnsureVisible(CWidget* item, int redraw);

private:
    CWidget* m_pClip = nullptr; // the pane's widgets
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pBar = nullptr; // among the pane's controls
    std::vector<CWidget*> m_aBlocks;
    Controls m_aRetiredControls;
    std::vector<std::unique_ptr<CWidget>> m_aRetiredBlocks;
};
