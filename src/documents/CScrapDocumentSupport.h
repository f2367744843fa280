#pragma once
#include "canvas/CScrapSupport.h"

// What scratch canvases get from the documents layer: an undo manager of
// their own, the painting-file writer and reader for the scrap panel's
// canvas block, and the document manager's renderer. The program installs
// one (CScrapCanvas::SetSupport).
class CScrapDocumentSupport : public CScrapSupport {
public:
    // The flags of the painting stream inside a scrap panel's block.
    static constexpr uint32_t kSaveFlags = 0x1000050;

    std::unique_ptr<CScrapHistory> NewHistory() override;
    int WritePainting(CCanvas& canvas, gCStream& stream) override;
    int ReadPainting(CCanvas& canvas, gCStream& stream, int64_t length) override;
    CPV3Renderer* Renderer() override;
};
