#pragma once

class CCanvas;
struct CTabletPoint;

// Takes a press on the canvas before any tool sees it: a script waiting for
// a click there. The script subsystem installs one; without it every press
// goes to the tools.
class CCanvasPressHook {
public:
    virtual ~CCanvasPressHook() = default;
    // The pen at the press, in canvas coordinates: true when the press was
    // taken, and then no tool runs.
    virtual bool CanvasPressed(CCanvas& canvas, const CTabletPoint& point) = 0;

    static void Install(CCanvasPressHook* hook);
    static CCanvasPressHook* Current();
};
