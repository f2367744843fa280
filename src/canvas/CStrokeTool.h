#pragma once
#include "app/CBackboneTool.h"
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "framework/CTabletPoint.h"
#include <cstdint>

class CCanvas;
struct CLayerNavs;

// What a press on the canvas asks of the tool it drives. The tools live in a
// layer above the canvas and implement this; the backbone makes them.
class CStrokeTool : public CBackboneTool {
public:
    // The tool types that a press treats apart.
    enum EStrokeToolType : int32_t {
        kTypeOil = 4900, kTypePencil = 4901, kTypePaletteKnife = 4905, kTypeEraser = 4906,
        kTypeSampler = 4909, kTypeMove = 4910, kTypeRotate = 4911, kTypeZoom = 4912, kTypeAirbrush = 4914,
        kTypeText = 4919, kTypeStickerSpray = 4920, kTypeSelection = 4922, kTypeClone = 4923, kTypeWarp = 4926,
    };

    using CBackboneTool::CBackboneTool;

    // The time guard of preview strokes: while the flag is set, stroke
    // loops stop once the timer has run kWatchdogMs.
    static constexpr uint32_t kWatchdogMs = 1000;
    static CTimer m_timWatchdog;
    static int32_t m_fUseWatchdog;

    // The stroke, with points in canvas coordinates and the navigators over
    // the layer being painted: 0, or an error that ends the press. The tool
    // may move the point (to where no stencil covers it).
    virtual int ToolDown(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& point) = 0;
    // live is 1 when no paint-symmetry copies are in force, else 0.
    virtual int ToolMove(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& point, int live) = 0;
    virtual int ToolUp(CCanvas* canvas, CLayerNavs* navs, CTabletPoint& point) = 0;

    // The paint-symmetry segment the stroke's first point lies in (0 without symmetry).
    virtual void SetSymmetrySegment(int32_t) {}
    // The pencil draws forwards again at each stroke start.
    virtual void SetReversed(int) {}
    // Whether the tool reads the pointer itself while it paints on the
    // document canvas (1, the canvas's own view), or takes only the points
    // it is handed (0, a second view of the painting): the state before.
    virtual int SetStylusPoll(int) { return 1; }
    // The sticker spray places stickers rather than paint (its paint flag is 0).
    virtual int32_t PlacesStickers() const { return 0; }
    // The pointer hovering over the canvas (a point in canvas coordinates):
    // 0, or an error for the hover's caller.
    virtual int MouseMove(CCanvas* canvas, CTabletPoint& point) { return 0; }
    // A tool that runs its own modal loop for a press (the selection's
    // shapes): the loop's result, or kErrNotImplemented when the press runs
    // as a stroke. The hover form answers kErrHandled when it drew.
    virtual int HandleCanvasDragLoop(CCanvas*) { return kErrNotImplemented; }
    virtual int HandleCanvasMoveLoop(CCanvas*) { return kErrNone; }
    // A tool whose press is always a straight line from press to release
    // (the fill tool's drag modes), as Control makes it for any tool.
    virtual int DrawsLineOnPress() const { return 0; }
    // The move tool's press looks for paint in every layer, top down,
    // rather than in the active layer alone.
    virtual int32_t SearchesAllLayers() const { return 0; }
    // The move, rotate and zoom tools: whether they act on the view (they
    // then drag a placed sticker under the press instead).
    virtual int32_t ActsOnView() const { return 0; }

    // A preview's sample stroke sets aside the stroke state it changes (the
    // segment end point, the reversed flag, the smoothing noise) and starts
    // from a still tool drawing in the given direction; the end puts the
    // state back.
    virtual void BeginSampleStroke(int32_t reversed) { SetReversed(reversed); }
    virtual void EndSampleStroke() {}
    // The value of a setting, by its id; 0 for a setting the tool lacks.
    virtual float ToolSetting(uint32_t) { return 0; }
};
