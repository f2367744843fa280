#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "canvas/CCanvas.h"
#include "canvas/CStrokeTool.h"
#include <cstdint>

class CCanvasInfo;
class CImage;
class CWidget;
struct CLayerNavs;

// A small canvas without a document that shows previews: the sample stroke
// of a tool, and a paper preview with a crayon stroke. It has its own layer
// stack and composite image, rendered by the lit renderer it is given, but
// keeps no undo. Its two strokes drive a real tool along a fixed path, so a
// preview shows exactly what the tool paints.
//
// A pane typically makes one, SetType(kPreviewFixed) unless it follows the
// current tool, then SetupPreview (or SetupCanvasWidget over its widget),
// draws with RenderBrushProxy or RenderCrayonProxy and shows CanvasImage().
class CProxyCanvas : public CCanvas {
public:
    // The stroke colour the previews start with.
    static constexpr uint32_t kDefaultStrokeColour = 0xFF6070A0u;
    // A sample stroke that runs longer than this is cut short.
    static constexpr uint32_t kSampleTimeLimitMs = CStrokeTool::kWatchdogMs;
    // UI data: a preview is ready (sender: the canvas; data: 1 when it timed out).
    static constexpr int kIdPreviewReady = int(0xFF0010D8);
    // The tool gets the colour its head takes up (0 cleans it).
    static constexpr int kIdToolColour = int(0xFF000013);

    CProxyCanvas();
    ~CProxyCanvas() override;

    // A painting of the size with the canvas settings (null: the defaults):
    // 0, 2, or the project's error, which the user is shown.
    int SetupPreview(int32_t width, int32_t height, CCanvasInfo* info);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CCanvas::ProcessData;
    // A painting of the widget's size shown through the widget's own shape:
    // 0, 6 without a widget, or the project's error.
    int SetupCanvasWidget(CWidget* widget) override;
    // The pending range into the composite image, then that area of the
    // widget (one more pixel right and below) is invalidated.
    int Render(gCRect& area, int flag) override;

    // The first layer emptied and made ready for the tool to show itself on:
    // the eraser gets paint to remove, the palette knife paint to push. 0.
    int ClearCanvas(CStrokeTool* tool);
    // The sample stroke of the current tool, or of the tool from the origin
    // (canvas pixels) with the widget invalidated with redraw: 0 or the first
    // error of the tool or renderer.
    int RenderBrushProxy(int redraw);
    int RenderBrushProxy(CStrokeTool* tool, const gCRPoint& origin, int redraw);
    // A crayon stroke from start that leaves the canvas below its bottom
    // edge, rendered in full; the second form stretches the composite image
    // into target afterwards. 0 or the first error.
    int RenderCrayonProxy(const gCRPoint& start, CPixel colour);
    int RenderCrayonProxy(const gCRPoint& start, CImage* target, CPixel colour);
    // The stroke colour (alpha always 0xff), and the sample stroke again.
    int SetStrokeColour(CPixel colour, int redraw);
    CPixel StrokeColour() const { return m_StrokeColour; }

    // The preview's pressure curve over the tablet services' weights.
    static float WeightedPressure(float x);
    // The widget's render procedure: the composite image through the
    // widget's own image as a mask (or as it stands without a mask image).
    static int CanvasRenderProc(void* canvas, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity);

private:
    struct SSavedColour;
    int CreatePreviewProject(int32_t width, int32_t height, CCanvasInfo* info);
    int RenderFull();
    CLayer* FirstLayer();
    void FillForEraser(CLayer& layer);
    void FillForKnife(CLayer& layer, CStrokeTool& tool);
    // The sample stroke's points after the press: 0 or the tool's error;
    // timedOut tells whether the time limit cut it short.
    int SamplePath(CStrokeTool& tool, CLayerNavs& navs, const gCRPoint& start, const gCRPoint& step, float pressure,
                   int32_t& timedOut);
    int CrayonStroke(CStrokeTool& crayon, CLayerNavs& navs, const gCRPoint& start);
    int RenderPending();

    CPixel m_StrokeColour{kDefaultStrokeColour};
};
