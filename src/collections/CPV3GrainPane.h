#pragma once
#include "collections/CImageTilePane.h"

// The paper grains of the canvas preset manager's grain collection. Picked
// with nobody asking (from the menu), a grain becomes the canvas grain.
class CPV3GrainPane : public CImageTilePane {
public:
    static constexpr int32_t kPanelID = 124500;
    static constexpr SImageTileLayout kLayout{kPanelID, 0x676E696Du /* 'gnim' */, 124510, 124511, 124512, 124513,
                                              3001000098u, 100028, int(0xFF001162), 1};
    static constexpr uint32_t kStrNotLoaded = 3000000239u;

    CPV3GrainPane();
    CPV3ResourceCollection* Collection() override;

protected:
    int AddToCategory(int group) override;
    int ApplyPick(const gCFRef& picked) override;
};
