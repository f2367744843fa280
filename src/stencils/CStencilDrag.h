#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CFrisketWidget;
class CStencilView;

// One drag of a stencil with the mouse: what the keys and the current tool
// make of it, and the stencil's values it starts from. The pointer is in
// window pixels; a move goes through the canvas view, so a zoomed or turned
// view moves the stencil under the pointer.
class CStencilDrag {
public:
    enum EAction : int32_t { kNone, kMove, kRotate, kScale, kAspect };
    // The keys and the tool at the time of a step.
    struct SInput {
        bool space = false, turnKey = false, ctrl = false, shift = false;
        int32_t tool = 0;
        bool placing = false;
    };
    // The view tools that drag a stencil without a key held.
    static constexpr int32_t kMoveTool = 4910, kRotateTool = 4911, kZoomTool = 4912;
    static constexpr float kScalePerPixel = 0.001f, kAspectPerPixel = 0.005f;
    // Shift turns in steps of a 24th of a turn.
    static constexpr float kTurnSteps = 24;

    // What a left-button drag does with these keys and tool.
    static EAction LeftAction(const SInput& input);
    // What a right-button drag does (a click opens the menu): Ctrl scales,
    // the turn key turns, else it moves.
    static EAction RightAction(const SInput& input);

    // The stencil's values at the press; the view as it is then.
    CStencilDrag(const CFrisketWidget& stencil, const CStencilView& view, gCRPoint press);
    // Starts again from the stencil's values with a new press point.
    void Restart(const CFrisketWidget& stencil, const CStencilView& view, gCRPoint press);
    // The end grip of a ruler under the pointer: -1 none, 0 the end on the
    // negative side of its length, 1 the other. The grips are the last 12
    // interface units of each end, in a band 38 units wide along the middle.
    static int32_t GripAt(const CFrisketWidget& stencil, const CStencilView& view, gCRPoint pointer);
    // Takes hold of a ruler's end at the press: the way from the pointer to
    // that end stays the same while it is dragged.
    void HoldGrip(const CFrisketWidget& stencil, const CStencilView& view, int32_t grip);
    int32_t Grip() const { return m_nGrip; }
    // Drags the held end: the ruler turns about its pin (unless keepTurn)
    // and grows or shrinks with its other end staying put (unless
    // keepLength). True when a value changed.
    bool GripStep(CFrisketWidget& stencil, const CStencilView& view, gCRPoint pointer, bool keepTurn, bool keepLength,
                  bool shift) const;

    // Applies the action for the pointer to the stencil: true when a value changed.
    bool Step(CFrisketWidget& stencil, const CStencilView& view, EAction action, gCRPoint pointer, bool shift) const;

    // A way in window pixels as canvas pixels: unzoomed and turned back.
    static gCRPoint CanvasWay(const CStencilView& view, gCRPoint way);
    // The new position of a move (canvas pixels), before any snapping.
    gCRPoint MovedPosition(const CStencilView& view, gCRPoint pointer, bool shift) const;
    float TurnedRotation(gCRPoint pointer, bool shift) const;

private:
    gCRPoint m_ptPress{0, 0};
    gCRPoint m_ptPosition{0, 0};
    gCRPoint m_ptPinWindow{0, 0};
    gCRPoint m_ptGrab{0, 0};
    int32_t m_nGrip = -1;
    float m_rScale = 1, m_rRotation = 0, m_rAspect = 1, m_rStartAngle = 0;
};
