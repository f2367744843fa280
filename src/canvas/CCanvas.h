#pragma once
#include "base/gCGeometry.h"
#include "canvas/CCanvasHighlightOverlayManager.h"
#include "canvas/CLayerManager.h"
#include "cells/CRenderRangeSink.h"
#include "formats/gCImageIO.h"
#include "framework/CGestureData.h"
#include "framework/CTabletPoint.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CImage8.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCanvasRenderSource;
class CCanvasRenderView;
class CCanvasUndo;
class CPV3Renderer;
class gCStream;
struct CProjectInfo;
struct SDocResize;
class CImage;
class CImage16;
class CRegion;
class CStrokeTool;
class CTabletServices;
class CWidget;
class CXFormOverlayManager;
struct CLayerNavs;
class CStickerInstance;
struct CPaintCell;
struct SLayerExport;

// The painting surface of one document: its layers, the images the renderer
// fills, the pending render range, and the view transform that maps the
// canvas (pixels) into its widget: a scale, a rotation about the centre of
// the scaled canvas, a position and two mirrors. A press on the widget runs
// the current tool through a stroke in a modal loop.
class CCanvas : public gCCmdTarget, public CRenderRangeSink {
public:
    // The kinds of canvas.
    enum EType : int32_t { kDocument = 0, kPreviewFollowing = 1, kPreviewFixed = 2, kScratch = 3 };
    // The scale limits of interactive view changes.
    static constexpr float kMinScale = 0.01f;
    static constexpr float kMaxScale = 8.0f;
    // The largest side of a canvas.
    static constexpr int32_t kMaxSide = 32000;
    // The largest tracing image file read (a regular file only).
    static constexpr uint64_t kMaxTracingBytes = gCImageIO::kMaxFileBytes;

    CCanvas();
    ~CCanvas() override;
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    void SetEraserPointer(CStrokeTool* tool) { m_pEraserTool = tool; }
    void SetCurrentTool(CStrokeTool* tool) { m_pCurrentTool = tool; }
    // Where strokes record their undo; null records nothing.
    void SetUndo(CCanvasUndo* undo) { m_pUndo = undo, m_LayerManager.SetUndo(undo); }
    CCanvasUndo* Undo() const { return m_pUndo; }
    int32_t Type() const { return m_nType; }
    void SetType(int type) { m_nType = type; }

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    CLayerManager& LayerManager() { return m_LayerManager; }
    CImage16* MaskImage() const { return m_pMaskImage.get(); }
    // The blank grain handed to tools when neither the layer nor the base paper has one.
    CImage8& PaperStub() { return m_PaperStub; }
    CWidget* CanvasWidget() const { return m_pCanvasWidget; }
    // The spot a script or tutorial highlights on this canvas's view.
    CCanvasHighlightOverlayManager& Highlight() { return m_Highlight; }

    // --- The view ---
    float Scale() const { return m_rScale; }
    float Rotation() const { return m_rRotation; }
    int32_t MirrorH() const { return m_fMirrorH; }
    int32_t MirrorV() const { return m_fMirrorV; }
    void SetMirrors(int32_t mirrorH, int32_t mirrorV) { m_fMirrorH = mirrorH, m_fMirrorV = mirrorV; }
    const gCRect& ViewRect() const { return m_rcView; }
    // Set while an interactive gesture turns, drags or zooms the view.
    void SetViewDragging(int32_t dragging) { m_fViewDragging = dragging; }
    void SetScale(float scale, int redraw);
    void SetRotation(float turns, int redraw);
    void SetVirtualCanvasPos(int32_t left, int32_t top, int redraw);
    void ConstrainCanvasToBackdrop(int redraw);
    // View to canvas and back, in place, for x and y only.
    void Translate(CTabletPoint& point) const;
    void UnTranslate(CTabletPoint& point) const;
    // The pointer in canvas coordinates.
    gCRPoint CursorOnCanvas() const;

    // --- Undo hooks ---
    int StartProtect(int kind);
    int EndProtect();
    int ProtectArea(CLayerNavs* navs, const gCRect& area);
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs* navs, CRegion& region);

    // --- The pending render range (columns and rows inclusive) ---
    void ResetInvLut();
    void SetStartEndRow(int32_t first, int32_t last) override;
    void SetStartEndColumn(int32_t row, int32_t start, int32_t end) override;
    void ForceStartEndColumn(int32_t row, int32_t start, int32_t end);
    void AddMinMaxX(int32_t start, int32_t end) override;
    // Right and bottom exclusive; the rectangle is clamped in place.
    void AddRenderInvalidationArea(gCRect& area);
    virtual int Render(gCRect& area, int flag);
    int32_t FirstRow() const { return m_nFirstRow; }
    int32_t LastRow() const { return m_nLastRow; }
    int32_t MinColumn() const { return m_nMinColumn; }
    int32_t MaxColumn() const { return m_nMaxColumn; }
    void RowSpan(int32_t row, int32_t& start, int32_t& end) const;

    // --- Stencils: while their edges are in force, strokes keep out of guides ---
    // Moves a stroke's first point (canvas pixels) out of any guide.
    void FirstUnmaskedPoint(CTabletPoint& point, int32_t slot);
    // The points by which the stroke of the slot goes toward the point:
    // the point alone unless stencil edges are in force. 0 or the stencils' code.
    int PathUnmaskedPoints(const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot);

    // --- The widget and the press ---
    virtual int SetupCanvasWidget(CWidget* widget);
    virtual void SetCanvasEventHandlers(CWidget* widget);
    static int CanvasLDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point);
    static int CanvasLUp(void* user, CWidget* widget, CWidget*& capture, gCPoint& point);
    int EnsureLayerSafeForTool(CStrokeTool* tool, CWidget*& capture, gCPoint& point);
    // The move tool's press at the widget point: a press on paint picks up
    // the active layer (or group) and drags it through the transform
    // overlay; elsewhere the press pans the view. 0 lets the press go on,
    // 2 ends it quietly, other codes are errors.
    int MoveToolPress(CStrokeTool& tool, gCPoint point);
    // What turns a pointer sample (back-buffer pixels of the window) into
    // the canvas widget's coordinates: the window's origin in the widget.
    gCPoint WidgetSampleOffset() const;

    float CurrentPressure() const { return m_rCurrentPressure; }
    int32_t StrokeInProgress() const { return m_fStrokeInProgress; }
    void StopStroke() { m_fStopStroke = 1; }
    int32_t RightButtonEnabled() const { return m_fRightButtonEnabled; }
    CStrokeTool* ToolInUse() const { return m_pToolInUse; }

    int32_t m_fStencilMask = 0;
    int32_t m_fHasSelectionMask = 0;
    int32_t m_fStencilEdges = 0;
    int32_t m_fSelectionEmpty = 0;

private:
    // Turns the view rectangle's centre about its parent's centre while a
    // view gesture turns a canvas that does not fit the parent with a margin.
    void TurnViewAboutBackdrop(float turns);
    void RedrawView(int redraw);

    // Scale and centre the view so that the whole canvas fits the part of
    // the parent that the interface leaves free, in the parent's coordinates.
    void FitView(CWidget& parent);
    static gCRect FreeArea(CWidget& parent);

    // The steps of a press: its checks, the tool and layer it uses, and the stroke.
    int Press(CWidget* widget, CWidget*& capture, gCPoint& point);
    int PressWithTool(CTabletServices& services, CStrokeTool& current, CLayerBase& startLayer);
    int RunStroke(CTabletServices& services, CStrokeTool& tool, CLayerNavs& navs);
    // Offers the press at the widget point to the installed press hook: true when it took it.
    bool PressTakenByHook(gCPoint widgetPoint);
    // A sample in widget coordinates with the view's rotation taken off its
    // tilt direction: 1 when it came from a mouse (it then has no pressure).
    int ReadSample(CTabletServices& services, CTabletPoint& point, gCPoint offset) const;
    // Closes the stroke's undo record and clears its flag: rc, else the closing's error.
    int EndStroke(int rc);

    int32_t m_nType = kDocument;
    CCanvasHighlightOverlayManager m_Highlight;
    CWidget* m_pCanvasWidget = nullptr;
    CStrokeTool* m_pCurrentTool = nullptr;
    CStrokeTool* m_pEraserTool = nullptr;
    CCanvasUndo* m_pUndo = nullptr;
    float m_rCurrentPressure = 0.75f;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    float m_rScale = 1.0f;
    float m_rRotation = 0;
    std::unique_ptr<CImage16> m_pMaskImage;
    CStrokeTool* m_pToolInUse = nullptr;
    int32_t m_fStrokeInProgress = 0;
    int32_t m_fStopStroke = 0;
    std::vector<int32_t> m_aRowStart;
    std::vector<int32_t> m_aRowEnd;
    int32_t m_nFirstRow = 0x7FFFFFFF;
    int32_t m_nLastRow = -1;
    int32_t m_nMinColumn = 0x7FFFFFFF;
    int32_t m_nMaxColumn = -1;
    int32_t m_fRightButtonEnabled = 1;
    gCRect m_rcView;
    int32_t m_fViewDragging = 0;
    int32_t m_fMirrorH = 0;
    int32_t m_fMirrorV = 0;
    CImage8 m_PaperStub;
    CLayerManager m_LayerManager;

    // --- New paintings and document geometry ---
public:
    // The canvas, its images and the layer stack for a new painting: 0, 6
    // for a size outside 1..kMaxSide, 24 when the images cannot be made (the
    // old painting stays), or a code of the layer manager or the tracing image.
    int CreateProject(CProjectInfo* project);
    int ResizeDocument(const SDocResize* resize, int32_t protect);
    // The canvas's own images and row tables for a new size: 0, 6, or 5 with
    // the old ones kept.
    int ResizeBase(int32_t width, int32_t height);
    int RotateDocument90(int32_t direction, int32_t protect);
    int RotateDocument180(int32_t protect);
    // The image as a new layer above the active one, brought up in the
    // transform overlay: 0 (also for an image without a visible pixel) or
    // the layer manager's code. The image is taken: deleted unless pooled.
    int ImportImageToLayer(CImage* image);
    static int32_t GetPixelsFromOtherUnit(float value, float resolution, int32_t unit);
    static float GetUnitValueFromPixels(int32_t pixels, float resolution, int32_t unit);
    static bool IsAcceptedSize(int32_t width, int32_t height);
    CImage* CanvasImage() const { return m_pCanvasImage.get(); }
    CImage* SparkleImageA() const { return m_pSparkleImageA.get(); }
    CImage* SparkleImageB() const { return m_pSparkleImageB.get(); }

private:
    // The images a size needs, made together so that none is missing.
    struct SCanvasImages {
        std::unique_ptr<CImage> m_pCanvas;
        std::unique_ptr<CImage16> m_pMask;
        std::unique_ptr<CImage> m_pSparkleA;
        std::unique_ptr<CImage> m_pSparkleB;
        int Create(int32_t width, int32_t height);
    };
    // A new painting of the present size keeps the present images, cleared.
    bool HasImagesOfSize(int32_t width, int32_t height) const;
    void TakeClearedImages(SCanvasImages& images);
    int AdoptCanvasImages(SCanvasImages& images, int32_t width, int32_t height);
    int TurnDocument(int32_t width, int32_t height, const std::function<int()>& turnLayers);
    int OpenTracingImage(CProjectInfo& project);
    void ClearSelectionFlags();
    std::unique_ptr<CImage> m_pCanvasImage;
    std::unique_ptr<CImage> m_pSparkleImageA;
    std::unique_ptr<CImage> m_pSparkleImageB;

    // --- Data messages and undo hooks ---
public:
    // The canvas's answer to a data message (data: the value record, size:
    // its bytes, or the value itself for the ids that carry it directly),
    // then the tracing manager's and the layer manager's.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    // The tracing image's keeper, which hears every message first; null: none.
    void SetTracingManager(std::unique_ptr<class CCanvasTracing> manager);
    class CCanvasTracing* TracingManager() const { return m_pTracingManager.get(); }
    // Keeps the record that StartProtect opened open while it lives; End
    // closes it at once and gives the closing's result.
    class CCanvasUndoProtector {
    public:
        explicit CCanvasUndoProtector(CCanvas* canvas) : m_pCanvas(canvas) {}
        ~CCanvasUndoProtector() { (void)End(); }
        CCanvasUndoProtector(const CCanvasUndoProtector&) = delete;
        CCanvasUndoProtector& operator=(const CCanvasUndoProtector&) = delete;
        int End()
        {
            CCanvas* canvas = m_pCanvas;
            m_pCanvas = nullptr;
            return canvas ? canvas->EndProtect() : kErrNone;
        }

    private:
        CCanvas* m_pCanvas;
    };
    int ProtectAreaSafe(CLayerNavs* navs, const gCRect& area);
    int ProtectLayerParamData(int32_t index);
    int ProtectStickerAdded(CLayerBase* layer, int32_t value, CStickerInstance* sticker);
    int ProtectStickerDeleted(CLayerBase* layer, int32_t value, CStickerInstance* sticker);
    int ProtectStickerChanged(CLayerBase* layer, int32_t value, CStickerInstance* sticker);
    int ProtectStickerZOrderChanged(CLayerBase* layer, int32_t from, int32_t to, CStickerInstance* sticker);
    // The scale that fits a canvas into an area without enlarging it.
    static float FitScale(int32_t areaWidth, int32_t areaHeight, int32_t width, int32_t height);
    // The bounding box of the pixels the selection mask selects at least
    // slightly (right and bottom exclusive; empty when none is): 0, or 5
    // when the mask cannot be read.
    int SelectionBounds(gCRect& bounds);
    // Stores the flag; a change is told to the backbone with the new value.
    void SetHasSelectionMask(int32_t has);
    // Copies the paper settings between the record and the layer stack (set 1) or back (0).
    void HandleCanvasInfoRequest(CCanvasInfo* info, int set) { m_LayerManager.HandleCanvasInfoRequest(info, set); }
    CStrokeTool* CurrentTool() const { return m_pCurrentTool; }
    int32_t Lighting() const { return m_fLighting; }
    float LightParameter() const { return m_rLightParameter; }
    float LightAngle() const { return m_rLightAngle; }

private:
    int HandOn(int id, const void* data, int64_t size, int set);
    // The ids whose answer changes the view; false for any other id.
    bool AnswerViewData(int id, const void* data, int64_t size, int set, int& rc);
    // The lighting ids, likewise.
    bool AnswerLightData(int id, const void* data, int64_t size, int set, int& rc);
    int NewPainting(CProjectInfo* project);
    int RenderWholeOrPart(gCRect area);
    int TurnViewHalf();
    int FitViewMessage();
    int ExportLayerThroughSelection(SLayerExport& request);
    int CropToSelection();
    // The canvas image over the rectangle into the result, each alpha
    // weighted by how much the mask selects the pixel: 0, or 5.
    int CutToSelection(CImage& result, const gCRect& rect);
    int32_t IndexOfLayer(const CLayerBase* layer) const;
    std::unique_ptr<class CCanvasTracing> m_pTracingManager;
    // --- Rendering, the canvas on screen and export ---
public:
    // The renderer that fills the canvas image; none leaves it as it is.
    void SetRenderer(CPV3Renderer* renderer) { m_pRenderer = renderer; }
    CPV3Renderer* Renderer() const { return m_pRenderer; }
    // Replaces the pending range by the rectangle (right and bottom
    // exclusive) and renders it; with redraw the widget redraws at once.
    virtual int InvalidateAndRender(gCRect area, int redraw);
    // Renders one layer alone into the canvas image (its lit look); a
    // negative index renders the whole stack with that selector.
    virtual int PrelightLayer(int32_t index, int32_t opaquePaper, int32_t layersBelow);
    // Renders what the layer's cells occupy, block by block, and tells the
    // interface that the canvas's contents changed.
    int RenderOnlyActiveLayerBlocks(CLayer* layer);
    // Renders the layer of the request into its image over the rectangle
    // and leaves the render range exactly the rectangle.
    int ExportLayer(SLayerExport* request, gCRect area);
    // Writes the painting as an image file of the type into the stream.
    int CompositeForExport(gCStream& stream, int32_t fileType);
    int CreateEffectWorking(int32_t width, int32_t height);
    CImage* EffectWorkingImage() const { return m_pEffectWorkingImage.get(); }
    // What the renderer reads of this canvas.
    CCanvasRenderSource& RenderSource();
    // The canvas on its widget: the screen updater's host.
    CCanvasRenderView& RenderView();

    int32_t m_fLighting = 1;
    float m_rLightParameter = 1.0f / 3.0f;
    float m_rLightAngle = 0.875f;

protected:
    // The renderer's run over the canvas image: whole or the pending range.
    int RenderIntoImage(CImage* image, int32_t whole, int32_t opaquePaper, int32_t selector, int32_t layersBelow);
    // What a preview canvas builds on: a widget that shows the canvas without
    // taking its presses.
    void AttachDisplayWidget(CWidget* widget) { m_pCanvasWidget = widget; }

private:
    // A flat layer's cells copied into the canvas image, laid over the paper
    // when asked: 0, 5 when the image cannot be locked, or the copy's code.
    int PrelightFlatLayer(CLayer& layer, bool onPaper);
    CPV3Renderer* m_pRenderer = nullptr;
    std::unique_ptr<CImage> m_pEffectWorkingImage;
    std::unique_ptr<CCanvasRenderSource> m_pRenderSource;
    std::unique_ptr<CCanvasRenderView> m_pRenderView;

    // --- Snapping a stroke's points to the painting's drawing aids (canvas/CCanvasSnap.h) ---
public:
    // Where strokes snap their points; null snaps nothing.
    void SetSnap(class CCanvasSnap* snap) { m_pSnap = snap; }
    class CCanvasSnap* Snap() const { return m_pSnap; }

private:
    class CCanvasSnap* m_pSnap = nullptr;
    // --- View navigation and hover: the widget's other callbacks and the view loops ---
public:
    static int CanvasMouseMove(void* user, CWidget* widget, CWidget*& capture, gCPoint& point);
    static int CanvasRDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point);
    static int CanvasMDown(void* user, CWidget* widget, CWidget*& capture, gCPoint& point);
    static int MouseWheelProc(void* user, CWidget* widget, CWidget*& capture, gCPoint& point, gCPoint delta);
    static int GestureProc(void* user, CWidget* widget, CWidget*& capture, const gCPoint& point,
                           const CGestureData& data, EGestureState state);
    // One zoom step in (1) or out (0): 0, or the scale message's error.
    int DoZoom(int zoomIn);
    // The move, rotate and zoom tools' loops over the view; DragCanvas gives
    // 2 when the pointer never moved far enough to drag.
    int DragCanvas(CStrokeTool* tool);
    int HandleCanvasRotationLoop(CStrokeTool* tool);
    int HandleCanvasZoomLoop(CStrokeTool* tool);
    // A view replayed from a script, which may come from anyone: 6 and no
    // change when a value is not a number.
    int ScriptProcessXForm(float scale, float rotation, gCRPoint position);
    // The scale limits of a view replayed from a script.
    static constexpr float kMinScriptScale = 0.1f;
    static constexpr float kMaxScriptScale = 10.0f;
    // The overlays that follow the view learn that it changed.
    void CanvasGeometryChanged();
    int32_t ViewDragging() const { return m_fViewDragging; }
    // Set: the wheel pans and zooms only with Control; clear: it always zooms.
    static int32_t m_fMouseWheelZoomWithControlKey;
    // The key number that makes a right-button drag turn the view (Alt by
    // default; a window manager that takes Alt-drags wants another key).
    static uint32_t m_nRotateViewKey;

private:
    int Hover(CWidget* widget);
    int RightDown(CWidget* widget, CWidget*& capture);
    // The right-button drag: true when the view moved.
    bool RightDrag();
    // Beats while held() says the button is down; each position of the
    // pointer that differs from the last goes to step, which says whether
    // it becomes the last. start is where the pointer was at first.
    void FollowPointer(gCPoint start, const std::function<bool()>& held,
                       const std::function<bool(gCPoint pointer, gCPoint last)>& step);
    // The view turned so that the pointer's direction from the pivot turned
    // as far as it did since the start.
    void TurnViewWithPointer(gCPoint pointer, gCPoint pivot, float startAngle, float startRotation);
    // The view zoomed by a drag of dx pixels to the right.
    void ZoomViewBy(int32_t dx);
    // A view tool's loop while the left button is down: step sees where the
    // pointer started and each new position. False without tablet services.
    bool ToolViewLoop(bool hideCursor, const std::function<bool(gCPoint start, gCPoint pointer, gCPoint last)>& step);
    int WheelZoom(int32_t dy);
    void WheelPan(gCPoint delta);
    // Wheel zoom units not yet making a whole notch.
    int32_t m_nWheelZoomRest = 0;
    void Gesture(const CGestureData& data, EGestureState state);
    // Where the pointer is, in the canvas widget's coordinates.
    gCPoint ViewPointer() const;
    // Opens the menu of the sticker under the pointer (true, rc its result),
    // or false when no sticker of the active layer is there.
    bool RightClickOnSticker(int& rc);
    // The widget point in canvas coordinates.
    gCRPoint CanvasPointAt(gCPoint point) const;
    // Drags the overlay attached at the press until the button comes up,
    // then applies the move (or, with endOnly, tells the object the drag
    // ended and leaves the edit open): 0 or the overlay's failure.
    int DragTransformOverlay(CXFormOverlayManager& overlay, gCPoint start, bool endOnly = false);
    // The overlay holds something other than this canvas's layers (the
    // tracing image, a stencil).
    bool OverlayHoldsOtherObject(const CXFormOverlayManager& overlay) const;
    // What the view turns about: the parent's centre when the canvas does
    // not fit it with a margin, else the view's own centre.
    gCPoint ViewPivot() const;
    // Sends the scale on the backbone, as every view change of the user does.
    int SendScale(float scale);
    // Moves the view by scrolling what the window shows.
    void ScrollViewBy(gCPoint delta);
    // The canvas's context menu at the pointer, and what its choice does.
    void ShowContextMenu(gCPoint pointer);
    void SetScaleWithin(float scale, float lowest, float highest, int redraw);

    // --- The selection's operations and its marquee (canvas/CCanvasSelectionHooks.cpp) ---
public:
    // The kind of the undo record last opened, -1 without one or without undo.
    int32_t LastUndoKind() const;
    // Where the selection's messages, marquee and overlay are served; null: nowhere.
    static void SetSelectionMarquee(class CSelectionMarqueeHost* host) { m_pSelectionMarquee = host; }
    static class CSelectionMarqueeHost* SelectionMarquee() { return m_pSelectionMarquee; }
    // The canvas widget's heartbeat: the edited text's caret blinks, the marquee's ants move, the highlighted spot fades.
    static int CanvasHeartbeat(void* user, CWidget* widget);

private:
    static class CSelectionMarqueeHost* m_pSelectionMarquee;

    // --- The live preview of layer transforms (canvas/CCanvasXFormPreview.cpp) ---
public:
    // The renderer's dynamic transform changed by change for the entry at
    // the index (-1 every layer): the display tiles the layers cover before
    // and after are drawn again through it and invalidated on the widget.
    // 0 (also without renderer or widget), or a tile collection's or the
    // render's code.
    int PreviewTransform(int32_t index, const std::function<void(struct CDynamicTransformInfo&)>& change);
    // The widget-size image the preview draws into, while it is shown; null otherwise.
    CImage* DynamicDisplayImage() const;

private:
    std::unique_ptr<CImage> m_pDynamicImage;

    // --- The document's perspective guides, which the perspective tool edits (canvas/CPerspectiveManager.h) ---
public:
    // Null while the canvas belongs to no document.
    void SetPerspectiveManager(class CPerspectiveManager* manager) { m_pPerspectiveManager = manager; }
    class CPerspectiveManager* PerspectiveManager() const { return m_pPerspectiveManager; }

private:
    class CPerspectiveManager* m_pPerspectiveManager = nullptr;

    // --- Special tool loops (a straight line, colour sampling, sizing the tool by dragging, the text tool's click) and colour sampling ---
public:
    // A straight stroke of the tool on the layer from the press to the
    // release, painted after the release: 0, 6 for a layer it cannot paint,
    // 5 when navigators cannot be made, or the first error of the tool.
    int HandleLineDrawLoop(CStrokeTool* tool, CLayer* layer);
    // Samples the colour under the pointer into the current colour until
    // the button is up: 0.
    int HandleCanvasSampleLoop();
    // Sizes the current tool by dragging left and right: 0 or the first
    // error of the size messages.
    int HandleBrushScaleLoop();
    // The press with a text layer active (or null) or the text tool: 2 when
    // it made a text layer, 0 when the press goes on, or an error.
    int HandleTextToolLoop(CLayerBase* layer, CWidget*& capture, gCPoint point);
    // The colour shown at a canvas point, as the sampler's settings read it.
    CPixel SampleCanvasAtPoint(gCPoint point);
    // The colour at a canvas point becomes the current colour: 0.
    int SampleColourAtCanvasPoint(gCRPoint point);
    // The colour with its alpha at a point of the main backdrop (over the
    // canvas widget only), of all layers or the active one; 0 when nothing is there.
    CPixel SampleColourFromLayersWithAlpha(gCPoint point, int allLayers);
    // The key number that makes a press sample colour (Alt by default; a
    // window manager that takes Alt-drags wants another key).
    static uint32_t m_nSampleKey;

private:
    struct SSampler;
    // The colour sampler's settings (its defaults when there is none) and the tool itself.
    SSampler ReadSampler() const;
    // The composite cell at a canvas point or around it, as the settings ask.
    CPaintCell SampleCell(const SSampler& sampler, gCRPoint point, int32_t area);
    // A sample with alpha becomes the current colour as the settings ask.
    void TakeSample(const SSampler& sampler, const CPaintCell& cell);
    // One pass of the sample loop at a view pixel.
    void SampleAtViewPixel(const SSampler& sampler, gCPoint pixel);
    // The line loop's steps: its points while the button is down, and the painting after it.
    int FollowLine(CTabletServices& services, CStrokeTool& tool, CLayerNavs& navs, CTabletPoint& start, CTabletPoint& last);
    int PaintLine(CStrokeTool& tool, CLayerNavs& navs, const CTabletPoint& start, const CTabletPoint& end);
    // The point turned about the start to the nearest 15 degrees.
    static void SnapLineAngle(const CTabletPoint& start, CTabletPoint& point);
    int AddTextLayerAt(gCPoint point);
    // A layer's first use by a tool records the whole layer for undo: 0, 2
    // when it is locked (with the notice), or the record's error.
    int EnsureFreshLayerSafe(const CStrokeTool& tool, CLayerBase& layer);

    // --- Dynamic tiles: the window areas layers shown through a live transform cover ---
public:
    // Adds to the region, in the canvas widget's coordinates, where the
    // entry (-1 every layer, a group start marker its members, any other
    // index clamped into the list that entry alone) falls on the visible
    // canvas through the renderer's layer transform, cut into 256 x 256
    // window tiles. Without a transform in force the whole visible canvas.
    // Nothing is removed from the region. 0, 8 for a group start marker
    // without its end marker, 5 when the tile grid cannot be allocated, or
    // the region's code.
    int GetDynamicTilesDisplayCoarse(CRegion& region, int layerIndex, CPV3Renderer* renderer);

    // --- Strokes driven by another widget's events (the scratch canvas, the sub-canvas panel) ---
public:
    // The layer the stroke paints (a paint layer added above one that takes
    // no paint); null with rc set by a refusal, or 0 when nothing happens.
    CLayer* LayerForStroke(const CStrokeTool& tool, int& rc);
    CStrokeTool* EraserTool() const { return m_pEraserTool; }
    void SetStrokeInProgress(int32_t inProgress) { m_fStrokeInProgress = inProgress; }
    void SetRightButtonEnabled(int32_t enabled) { m_fRightButtonEnabled = enabled; }
    void SetCurrentPressure(float pressure) { m_rCurrentPressure = pressure; }
    void SetToolInUse(CStrokeTool* tool) { m_pToolInUse = tool; }
};
