#pragma once
// The steps of a stroke driven by a panel's or a widget's mouse events on a
// canvas of its own (the scratch canvas) or on the document's (the
// sub-canvas panel): the press's decisions, the samples and the tool's
// down, move, hover and up.
#include "canvas/CanvasPressSupport.h"
#include "canvas/CScrapCanvas.h"
#include "framework/CTabletPoint.h"
#include <algorithm>


namespace canvaspress {

// What a press with the tool does before any stroke: CScrapCanvas's
// kPressPans or kPressClick, or 0 to stroke with the tool. The selection
// tool pans too when fSelectionPans. With the pen's eraser end the eraser
// (eraser() gives it, null for none) takes the tool's place; a stroking
// tool's weight becomes the tablet's local weight.
template <class TEraser>
int DecideStrokePress(CStrokeTool*& tool, bool fSelectionPans, TEraser&& eraser)
{
    CAppBase& app = *CAppBase::m_pApp;
    if (app.IsKeyDown(kKeySpace))
        return CScrapCanvas::kPressPans;
    const int32_t type = tool->Type();
    if (app.IsKeyDown(CCanvas::m_nSampleKey) && type != CStrokeTool::kTypeSelection &&
        type != CStrokeTool::kTypeClone)
        return CScrapCanvas::kPressClick;
    if (type == CStrokeTool::kTypeSampler)
        return CScrapCanvas::kPressClick;
    if ((type >= CStrokeTool::kTypeMove && type <= CStrokeTool::kTypeZoom) ||
        (fSelectionPans && type == CStrokeTool::kTypeSelection))
        return CScrapCanvas::kPressPans;
    if (type != CStrokeTool::kTypeWarp) {
        if (CTabletPoint::m_fInverted)
            if (CStrokeTool* pEraser = eraser())
                tool = pEraser;
        CTabletServices::m_rLocalWeight = std::clamp(tool->ToolWeight(), 0.0f, 1.0f);
    }
    return kErrNone;
}

// A sample placed at p with the view's rotation taken off its tilt
// direction: 1 when it came from a mouse (it then has no pressure).
int ReadStrokePoint(const CCanvas& canvas, CTabletPoint& point, const gCRPoint& p);

// The stroke's first sample: a mouse's pressure from the first point's
// curve, snapped to the grid; a pencil starts unreversed.
CTabletPoint FirstStrokePoint(CCanvas& canvas, CStrokeTool& tool, const gCRPoint& p);

// A sample of the stroke under way, snapped, becomes the canvas's current
// pressure and moves the tool: the tool's answer.
int MoveStroke(CCanvas& canvas, CStrokeTool& tool, CPressNavs& navs, const gCRPoint& p);

// The tool follows the mouse without a stroke (no pressure): its answer.
int HoverStroke(CCanvas& canvas, CStrokeTool& tool, const gCRPoint& p);

// The stroke's last sample, with the current pressure for a mouse or a
// pencil, snapped, lifts the tool: the tool's answer.
int ReleaseStroke(CCanvas& canvas, CStrokeTool& tool, CPressNavs& navs, const gCRPoint& p);

} // namespace canvaspress
