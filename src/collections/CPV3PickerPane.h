#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "collections/CLibraryTileClicks.h"
#include "collections/CPV3ResourcePane.h"

class CTextList;
class gCFRef;

// A library pane that serves as a picker: a click on a tile makes its file
// the pick and a favourite and lights that tile alone; a second click on it
// within the double-click time closes the pane with OK, which hands the
// file to whoever asked. Opened with nobody asking (from a menu), OK makes
// the pane apply the pick itself. A right click on a tile opens the item's
// edit menu.
class CPV3PickerPane : public CPV3ResourcePane {
public:
    int HandleLocalButton(CPV3Control* control) override;
    int HandleLocalRButton(CPV3Control* control) override;

protected:
    explicit CPV3PickerPane(uint32_t tileID) : m_nTileID(tileID) {}

    uint32_t TileID() const { return m_nTileID; }
    // A click on a control that is no tile.
    virtual int HandleOtherButton(CWidget*) { return kErrNone; }
    // Lit tiles are light blue, others white; a pane of other tiles says how
    // it lights them.
    static constexpr uint32_t kTileColour = 0xFFFFFFFFu, kLitTileColour = 0xFFBCD4FFu;
    virtual void SetTileLitState(CWidget* tile, int lit, int redraw);
    // The pick put to use when nobody asked for it: 0, or the failure,
    // which the user has been shown; 2 leaves it to the base, which hands
    // it to the target.
    virtual int ApplyPick(const gCFRef&) { return 2; }
    // Whether the tile shows the pick (two empty references are alike).
    bool ShowsPick(const gCFRef& item);
    // Whether someone other than the interface asked for a pick.
    bool Asked() const;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    // Appends the items of the menu list resource: 0, or 6 without it.
    static int AppendListItems(CTextList& list, int32_t listID);

private:
    void LightTile(CWidget* tile);

    uint32_t m_nTileID;
    CLibraryTileClicks m_Clicks;
};
