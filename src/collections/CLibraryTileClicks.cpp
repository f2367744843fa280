/*
 * Makes the clicked tile's file the pane's pick and a favourite, and closes the pane with OK on a
 * quick second click. The pick is set before the closing, so the pane ends with it in place.
 */
#include "collections/CLibraryTileClicks.h"

#include "base/gCFRef.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include <algorithm>

int CLibraryTileClicks::Click(CPV3ResourcePane& pane, CWidget* tile, uint32_t tileID)
{
    const auto& items = pane.Items();
    if (!tile || tile->ResourceID() != tileID || items.empty())
        return -1;
    // The tile carries its item index as user data; with 5 items a stale 9 becomes 4.
    const int index = std::clamp(int(tile->GetUserData(0)), 0, int(items.size()) - 1);
    if (!items[size_t(index)])
        return -1;
    // A copy: adding the favourite may rebuild the page.
    const gCFRef item(*items[size_t(index)]);
    pane.SetModalObjectRef(item.Reference());
    if (CPV3ResourceCollection* collection = pane.Collection())
        (void)collection->AddFavourite(&item, 1);
    if (tile == m_pLastClicked && m_ClickTimer.ElapsedMilliSeconds() < kDoubleClickMs) {
        // Forgotten, so that a third quick click does not count as another double click.
        m_pLastClicked = nullptr;
        (void)pane.CloseModalPane(CPV3ResourcePane::kResultOK);
        return 1;
    }
    m_pLastClicked = tile;
    m_ClickTimer.StartTimer();
    return 0;
}
