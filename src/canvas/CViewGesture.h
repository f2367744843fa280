#pragma once
#include "framework/ErrorReport.h"
#include <optional>

class CBackdrop;
class CCanvas;

// One change of the view by the pointer, for as long as the object lives:
// the canvas widget holds the pointer (it is the backdrop's modal widget),
// the canvas's view-dragging flag is up and, when asked, the pointer is
// hidden. Begin announces the view change (0xff0010a2 with 0) once; the end
// then shows the whole canvas again, closes the announcement (1) and tells
// the overlays that follow the view.
class CViewGesture {
public:
    CViewGesture(CCanvas& canvas, bool hideCursor);
    ~CViewGesture();
    CViewGesture(const CViewGesture&) = delete;
    CViewGesture& operator=(const CViewGesture&) = delete;

    void Begin();
    bool Begun() const { return m_fBegun; }

private:
    CCanvas& m_Canvas;
    CBackdrop* m_pBackdrop = nullptr;
    bool m_fBegun = false;
    std::optional<CHideCursor> m_HideCursor;
};
