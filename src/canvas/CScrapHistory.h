#pragma once
#include <cstdint>

class CCanvas;
class CCanvasUndo;

// The scratch canvas's own undo history, apart from any document's: the
// recorder its strokes write into and the walk back and forth over it. The
// documents layer keeps undo histories and provides this.
class CScrapHistory {
public:
    virtual ~CScrapHistory() = default;
    // Where the canvas records its strokes.
    virtual CCanvasUndo& Recorder() = 0;
    // Binds the history to the canvas of that size and forgets everything: 0 or an error.
    virtual int Initialise(int32_t width, int32_t height, CCanvas* canvas) = 0;
    // Takes back the last record (undo set) or does the first undone one
    // again: 0, 2 when there is none, or the record's error.
    virtual int DoUndoRedo(int undo) = 0;
    virtual int CanUndo() const = 0;
    virtual int CanRedo() const = 0;
};
