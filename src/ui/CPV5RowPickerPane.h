#pragma once
#include <cstdint>
#include <vector>

#include "ui/CPV5Pane.h"

class CPV3ScrollBar;
class CRoRectWidget;

// A modal pane that lists the items of a file a row each in a scrolling
// list and lets the user select rows (a click, with Ctrl and Shift as
// ClickRow takes them; Ctrl+A and Ctrl+D where several may be chosen) before
// OK puts the selected items to use. The panes that import brushes and
// gradients of other programs' files are such panes.
class CPV5RowPickerPane : public CPV5Pane {
public:
    enum EWidget : uint32_t { kScrollBar = 128810, kClip = 128811, kList = 128812, kRowButton = 128823 };
    static constexpr uint32_t kSelectedColour = 0xFFC8DCF8u, kRowColour = 0xFFFFFFFFu;

    CPV5RowPickerPane();
    ~CPV5RowPickerPane() override;

    const std::vector<bool>& Selection() const { return m_aSelected; }
    void SetSelection(std::vector<bool> selected);
    // The selection as a click on the row leaves it, with the keys held.
    void ClickRowWith(int32_t row, bool ctrl, bool shift);
    // The items of the selected rows, in row order.
    std::vector<size_t> SelectedItems() const;

protected:
    // How a click on row c changes the selection: by default ClickListRow.
    virtual void ClickRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift) const;
    // Whether any number of rows may be chosen (Ctrl+A and Ctrl+D).
    virtual bool ChoosesMany() const { return true; }
    // Builds the row of the item at y in the list: its height, or a
    // negative number when the row cannot be built (it is left out).
    virtual float AddRow(size_t item, float y) = 0;
    // The list's rows again, one per item.
    int UpdateListContents(size_t items);
    // A row's box (of the widget id) at y of the height, to be filled and
    // then finished.
    CRoRectWidget* NewRow(uint32_t id, float y, float height);
    // Gives the row its button and keeps it as the item's row: 0, or 24 (the
    // row is removed).
    int FinishRow(CWidget* row, size_t item);
    bool HasRows() const { return !m_aRows.empty(); }

    int LocalSetup(int64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int ContentSizeChanged(gCPoint size) override;

    static constexpr float kListWidth = 320;

private:
    void ShowSelection(int redraw);

    CWidget* m_pClip = nullptr; // the content owns the widgets
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    std::vector<CWidget*> m_aRows;
    std::vector<CPV3Control*> m_aRowButtons;
    std::vector<bool> m_aSelected;
};
