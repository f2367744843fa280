#pragma once
#include "app/CDocumentHost.h"
#include "canvas/CCanvas.h"
#include "documents/CHFMUndoManager.h"
#include <cstdint>

class CPV3Renderer;

// One open painting: its canvas, the undo manager that records its strokes,
// and the facts the backbone shows of it.
class CDocument {
public:
    explicit CDocument(CPV3Renderer* renderer);

    CCanvas& Canvas() { return m_Canvas; }
    CHFMUndoManager& Undo() { return m_Undo; }
    // Takes back (fUndo 1) or makes again (0) the last change and shows the
    // painting as it then is: 0 or the undo manager's code.
    int DoUndoRedo(int fUndo);
    CProjectInfo& Info() { return m_Info; }
    int32_t* ModifiedFlag() { return &m_Info.m_fModified; }
    int32_t* PixelSnap() { return &m_nPixelSnap; }
    // A new painting of the info's size on a fresh canvas: 0 or the
    // canvas's code.
    int CreateProject();
    // Puts the canvas on the main window's canvas widget, fitted to it, and
    // shows it lit. 0, or 6 without a window.
    int ShowOnCanvasWidget();

private:
    CCanvas m_Canvas;
    CHFMUndoManager m_Undo;
    CProjectInfo m_Info;
    int32_t m_nPixelSnap = 1;
};
