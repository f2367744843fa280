#pragma once
#include "app/CDocumentHost.h"
#include "canvas/CCanvas.h"
#include <cstdint>

class CPV3Renderer;

// One open painting: its canvas and the facts the backbone shows of it.
class CDocument {
public:
    explicit CDocument(CPV3Renderer* renderer);

    CCanvas& Canvas() { return m_Canvas; }
    SProjectInfo& Info() { return m_Info; }
    int32_t* ModifiedFlag() { return &m_fModified; }
    int32_t* PixelSnap() { return &m_nPixelSnap; }
    // A new painting of the info's size on a fresh canvas: 0 or the
    // canvas's code.
    int CreateProject();
    // Puts the canvas on the main window's canvas widget, fitted to it, and
    // shows it lit. 0, or 6 without a window.
    int ShowOnCanvasWidget();

private:
    CCanvas m_Canvas;
    SProjectInfo m_Info;
    int32_t m_fModified = 0;
    int32_t m_nPixelSnap = 1;
};
