#pragma once
#include "collections/CImageTilePane.h"

class CFrisketWidget;

// The stencil library: a tile per image of the stencil folders. Pressing a
// tile and letting go makes a stencil of its image at a random place over
// the view; pressing and moving 5 pixels makes it under the pointer and
// drags it out onto the painting until the button is released, the pane
// standing aside meanwhile.
class CPV3FrisketPane : public CImageTilePane {
public:
    static constexpr int32_t kPanelID = 124000;
    static constexpr uint32_t kAddButton = 124026u;
    static constexpr SImageTileLayout kLayout{kPanelID, 0x73746E63u /* 'stnc' */, 124310, 124311, 124312, kAddButton,
                                              3001000228u, 100021, int(0xFF001142), 1};
    // How far a press goes before it drags a stencil out.
    static constexpr int32_t kDragStart = 5;

    CPV3FrisketPane();
    CPV3ResourceCollection* Collection() override;
    int HandleLocalButtonDown(CPV3Control* control) override;
    int HandleLocalButton(CPV3Control* control) override;

protected:
    int AddToCategory(int group) override;

private:
    // Follows a press on the tile of the item: 0 or the code.
    int PressOnItem(CWidget& tile, const gCFRef& item);
    // A stencil of the item's image placed at the point (window pixels;
    // (-1, -1) at random, (-2, -2) under the pointer), or null.
    static CFrisketWidget* MakeStencil(const gCFRef& item, gCPoint where);
};
