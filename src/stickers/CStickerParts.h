#pragma once
#include "documents/CDocumentParts.h"
#include <memory>

// The backbone's parts of the program with the bitmap brushes and stickers:
// the custom bitmap brush, the sticker spray and the sticker manager
// besides the brushes and the document manager below.
class CStickerParts : public CDocumentParts {
public:
    static std::unique_ptr<CBackboneParts> Make() { return std::make_unique<CStickerParts>(); }
    // Sticker layers come from the sticker subsystem from now on.
    static void InstallLayer();

    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override;
    std::unique_ptr<CBackboneModule> NewModule(int module) override;
    // The sticker collection's favourites and last choices.
    void WritePreferences(gCStream& records) override;
};
