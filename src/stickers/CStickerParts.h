#pragma once
#include "documents/CDocumentParts.h"
#include <memory>

// The backbone's parts of the program with the bitmap brushes: the custom
// bitmap brush besides the brushes and the document manager below.
class CStickerParts : public CDocumentParts {
public:
    static std::unique_ptr<CBackboneParts> Make() { return std::make_unique<CStickerParts>(); }

    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override;
};
