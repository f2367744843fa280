#pragma once
#include <cstdint>

#include "base/CTimer.h"

class CPV3ResourcePane;
class CWidget;

// Clicks on the tiles of a library pane that serves as a picker: a click
// makes the tile's file the pane's pick and a favourite; a second click on
// the same tile within the double-click time closes the pane with OK.
class CLibraryTileClicks {
public:
    static constexpr uint32_t kDoubleClickMs = 500;

    // 1 when the click closed the pane, 0 when the tile is to be lit, -1
    // when the widget is no tile of an item.
    int Click(CPV3ResourcePane& pane, CWidget* tile, uint32_t tileID);

private:
    CWidget* m_pLastClicked = nullptr;
    CTimer m_ClickTimer;
};
