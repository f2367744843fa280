#pragma once
#include "brushes/CBrushParts.h"
#include "documents/CDocumentManager.h"
#include <memory>

// The backbone's parts of the program: the brushes' tools and preferences,
// and the document manager that opens, shows and keeps the paintings.
class CDocumentParts : public CBrushParts {
public:
    static std::unique_ptr<CBackboneParts> Make() { return std::make_unique<CDocumentParts>(); }

    std::unique_ptr<CDocumentHost> NewDocumentHost() override { return std::make_unique<CDocumentManager>(); }
};
