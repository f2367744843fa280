#pragma once
#include "collections/CImageTilePane.h"

// The pattern library. Picked with nobody asking (from the menu), a pattern
// becomes the canvas's coloured paper.
class CPV4PatternPane : public CImageTilePane {
public:
    static constexpr int32_t kPanelID = 150950;
    static constexpr SImageTileLayout kLayout{kPanelID, 0x7074726Eu /* 'ptrn' */, 124310, 124311, 124312, 150951,
                                              3001000325u, 100054, int(0xFF001160), 1};
    static constexpr uint32_t kStrNotLoaded = 3000000239u;

    CPV4PatternPane();
    CPV3ResourceCollection* Collection() override;

protected:
    int AddToCategory(int group) override;
    int ApplyPick(const gCFRef& picked) override;
};
