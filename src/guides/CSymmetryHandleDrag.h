#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CDocument;
struct SCanvasView;

// The paint symmetry's handles on the canvas while its axes are editable:
// the centre (a press within 11 pixels of it) moves, an axis (a press
// within 6 pixels of one) turns them all. Shift keeps the centre on the
// line it started on, or turns in steps of 1/24 turn. One undo record marks
// the whole drag.
class CSymmetryHandleDrag {
public:
    enum EHandle : int32_t { kNone = 0, kCentre = 35, kAxis = 40 };
    static constexpr int32_t kCentreReach = 11;
    static constexpr double kAxisReachSq = 36;

    // The handle under a widget point of the view: kNone, kCentre or kAxis.
    static int32_t HandleAt(CDocument& document, const SCanvasView& view, gCPoint point);
    // Starts a drag when a handle lies under the point: false otherwise.
    bool Press(CDocument& document, gCPoint point);
    // The pointer at a widget point: the centre or the axes follow it.
    void Drag(gCPoint point, int32_t shift);
    // The drag is over: a drag that changed the settings is recorded once.
    void Release();

private:
    CDocument* m_pDocument = nullptr;
    int32_t m_nHandle = kNone;
    bool m_fChanged = false;
    gCRPoint m_ptPin;        // the centre at the press, canvas pixels
    float m_rStartRotation = 0;
    double m_rStartAngle = 0;
};
