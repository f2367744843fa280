#pragma once
#include <memory>

#include "stickers/CStickerParts.h"

class CGradientManager;
class CTextureFillManager;

// The backbone's parts of the program with gradients and fill textures: the
// gradient manager and the texture fill manager on the backbone's chain,
// read from and written to the preferences with the other parts.
class CGradientParts : public CStickerParts {
public:
    static std::unique_ptr<CBackboneParts> Make() { return std::make_unique<CGradientParts>(); }
    // Makes these the backbone's parts and lets the fill take its gradient
    // and texture from the two managers.
    static void InstallLayer();

    std::unique_ptr<CBackboneModule> NewModule(int module) override;
    void ReadPreferences(CPV3PersistencyManager& prefs) override;
    void WritePreferences(gCStream& records) override;

    // The managers of the running backbone, or null.
    static CGradientManager* Gradients();
    static CTextureFillManager* Textures();
};
