#pragma once
#include <cstdint>
#include <memory>

class CCanvas;
class CPV3Renderer;
class CScrapHistory;
class gCStream;

// What a scratch canvas needs of the layers above the canvas: an undo
// history of its own, the painting stream its panel is saved as, and the
// renderer. The documents layer implements it and the program installs it
// (CScrapCanvas::SetSupport).
class CScrapSupport {
public:
    virtual ~CScrapSupport() = default;
    // A new empty history; null when none can be made.
    virtual std::unique_ptr<CScrapHistory> NewHistory() = 0;
    // Writes the canvas as a painting stream without previews: 0 or the writer's error.
    virtual int WritePainting(CCanvas& canvas, gCStream& stream) = 0;
    // Reads a painting stream of length bytes from the stream's position into
    // the canvas (which takes the painting's size): 0 or the reader's error.
    // The bytes come from a painting file: the reader checks every length.
    virtual int ReadPainting(CCanvas& canvas, gCStream& stream, int64_t length) = 0;
    // The renderer scratch canvases draw with; null: none.
    virtual CPV3Renderer* Renderer() = 0;
};
