#pragma once
#include "base/CTimer.h"
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "raster/CImage.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CAdjustmentScriptLine;
class CCanvas;
class CImWidget;
class CLayer;
class CLayerBase;
class CPaintCellMap;
class CRoRectWidget;
class CPV4SliderCreator;
class CThreadPool;

// The base of the layer adjustment panes (blur, contrast and colour, noise,
// unmatte). A derived pane supplies DoAdjustment, which writes the adjusted
// cells of a rectangle; the base opens the pane on a paint layer, previews
// the adjustment live in its preview view and, a tile at a time, on the
// canvas (never touching the real layer), keeps the unselected parts of the
// layer by the selection mask, and on accept records one undo step and
// adjusts the whole layer through the pane's apply data id.
class CAdjustmentDlgBase : public CPV5Pane {
public:
    enum EWidget : uint32_t { kPreviewView = 122102, kControlArea = 122104, kSourceBounds = 122105 };
    // The title-bar menu and its item that shows the layer alone.
    static constexpr int32_t kPreviewMenu = 122101, kItemLayerAlone = 3000000921;
    // A press on the preview moves the source area once the pointer has
    // gone further than this (interface units).
    static constexpr int32_t kDragSlop = 5;
    enum EData : int {
        kDataLayerHidden = int(0xFF0010D6),
        kDataLayerNothingToAdjust = int(0xFF0010D9),
        kDataLayerLocked = int(0xFF0010DD),
        kDataConvertLayer = int(0xFF001031),
        kDataLayersChanged = int(0xFF001001),
        kDataDocumentModified = int(0xFF00000D),
        // A layer changed as a whole (the value is its UID): a live
        // session's friend gets all of it.
        kDataSendLayerWhole = int(0xFF001286),
        // A played "LayerAdjustment" event: the record head as the sender,
        // the event line (a gCString) as the value.
        kDataReplayAdjustment = int(0xFF001120),
    };
    // The question asked before a text or sticker layer is turned into paint.
    static constexpr int32_t kRasterizeRequest = 3000000490;
    static constexpr uint32_t kStrRasterizeQuestion = 3000000491u, kStrOK = 3000000016u, kStrCancel = 3000000015u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u;
    // The canvas refresh: tiles of this side, after the parameters have been
    // still this long, at least kTileGapMs + 1 apart.
    static constexpr int32_t kTileSize = 200;
    static constexpr uint32_t kStillMs = 200, kTileGapMs = 4;
    enum EPreviewState : int32_t { kWaiting = 0, kRendering = 1, kFinished = 2 };

    // Every adjustment record begins with these two fields.
    struct SRecordHead {
        int32_t nLayerIndex = 0;
        int32_t nType = 0;
    };

    CAdjustmentDlgBase();
    ~CAdjustmentDlgBase() override;

    // The common opening on the layer of the show value's low 32 bits:
    // 0 to show, 2 to stay hidden (a message says why).
    int PrepareCommonShow(int64_t value, int startAdjustment);
    // The adjust area, the saved cells and the first, unadjusted preview.
    int PreparePreviewForShow();
    // Every control takes the pane's value.
    int PrepareSlidersForShow();
    // A parameter changed: the preview view at once, the canvas after a pause.
    int StartAdjustment();
    // One rectangle adjusted into the preview layer (preview 1, shown on the
    // canvas image) or into the layer itself (preview 0).
    int AdjustLayerRect(gCRect rect, int preview, int thisLayerOnly);
    // Moves the layer's cells of the rectangle back towards the saved cells
    // by the selection mask: unselected cells keep their values exactly.
    int ApplySelectionMerge(CLayer* layer, const gCRect& rect);
    // The whole layer adjusted: 0, or the first error.
    int DoFinalAdjustment();
    // The final pass of an applied record; once it succeeded, while a
    // script records this painting, the adjustment's event line.
    int ApplyFinalAdjustment();
    // A played event line: the pane of the head's type takes the layer,
    // its replay start values and the line's fields, then the accept road.
    // 0, or the code of a field that could not be read (nothing applied).
    int ReplayAdjustment(const SRecordHead& head, const gCString& line);
    // The layer recorded for undo with the apply id and the record. Always 0.
    int SaveUndoData(int32_t layerIndex, uint32_t dataID, const void* record, int32_t size);
    // One heartbeat of the canvas refresh: at most one tile.
    int PreviewHeartbeat();
    // Asks whether to turn the layer into paint.
    virtual int QueryForRasterize();

    int32_t LayerIndex() const { return m_nLayerIndex; }
    int32_t PreviewState() const { return m_nPreviewState; }
    const gCRect& AdjustArea() const { return m_rectAdjust; }
    const gCRect& SourceArea() const { return m_rectSource; }
    CImage* PreviewImage() const;
    // The preview view shows the adjusted layer alone over a checkerboard.
    int SingleLayerPreview() const { return m_fSingleLayerPreview; }
    int SetSingleLayerPreview(int on);
    // The whole canvas fitted into the preview, shown while the source area
    // is dragged, and where it stands in the preview view's image.
    const CImage& Overview() const { return m_imBlank; }
    gCRect OverviewRect() const;
    // The source area centred on the canvas point under a pixel of the
    // overview, kept inside the canvas.
    gCRect SourceAreaAt(gCPoint viewPoint) const;
    // A press on the preview view at a pixel of its image: while the button
    // is held the view shows the overview with the source area's outline,
    // which follows the pointer once it has moved; released, the view shows
    // the adjusted new area.
    int DragSourceArea(gCPoint start);
    // The outline of the source area over the overview, once made.
    CRoRectWidget* SourceBounds() const { return m_pBoundsWidget; }
    // The canvas point under a point of the preview view's image: false
    // outside the source area shown there.
    bool PreviewToCanvas(gCPoint viewPoint, gCPoint& canvasPoint) const;

protected:
    // Supplied by each pane.
    virtual int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) = 0;
    virtual int ProcessOK() = 0;
    virtual int SetupAdjustmentControls() { return 0; }
    virtual int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) { return 0; }
    virtual int GetControlValue(int32_t id, float& value) { return 2; }
    virtual int HandleControlValueChange(int32_t id, float value) { return 0; }
    // The type the pane's records and event lines carry.
    virtual int32_t AdjustmentType() const = 0;
    // The pane's own fields of its event line, with the values applied.
    virtual void AddScriptFields(CAdjustmentScriptLine& line) const = 0;
    // A played line: the replay's start values, then the line's fields.
    virtual int ReadScriptFields(const CAdjustmentScriptLine& line) = 0;
    // The pane's own opening command, run again after the layer was
    // converted; a pane without one (0) is shown again by its panel id.
    virtual uint32_t OpeningCommand() const { return 0; }
    // The painting being adjusted: the active document's.
    virtual CCanvas* ActiveCanvas() const;
    // Whether DoAdjustment makes each cell from the same cell of its source
    // alone: the final pass then runs in row bands side by side.
    virtual bool AdjustsCellsAlone() const { return false; }
    // The pool the final pass's bands run on (null: the application's).
    virtual CThreadPool* BandPool() const { return nullptr; }

    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int DoPostHideOperations(int64_t result) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    // The preview view's press: a pane that paints on its preview strokes
    // there (StrokeOnPreview); with Shift, or in any other pane, the press
    // drags the source area.
    static int PreviewPress(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // A stroke from a press at a point of the preview view's image until the
    // button is released; kErrNotImplemented where the pane paints nothing.
    virtual int StrokeOnPreview(gCPoint) { return kErrNotImplemented; }
    int32_t m_fSingleLayerPreview = 0;

    int AddSlider(int32_t id, CPV4SliderCreator& creator, float value);
    // A switch labelled with the string of its id, on or off.
    int AddToggle(int32_t id, int on);
    // A colour row labelled with the string of its id: its swatch opens the
    // precise colour picker and its eyedropper picks from the painting;
    // either choice comes back as ProcessColour.
    int AddColourSampler(int32_t id);
    // The sampler's swatch shows the colour, opaque.
    void ShowSamplerColour(int32_t id, CPixel colour);
    virtual int ProcessColour(CPixel colour, int32_t samplerID) { return 0; }
    CImWidget* PreviewView() const { return m_pPreviewView; }
    // Clips the rectangle to the layer: false when nothing is left.
    static bool ClipToLayer(gCRect& rect, const CLayer& layer);
    // Records the undo step, then sends the apply id on the backbone bus
    // with the record's address and size (as the step's redo sends it).
    int SendApply(uint32_t dataID, const void* record, int32_t size);
    // The adjusted layer when it is a paint layer, else null.
    CLayer* AdjustedPaintLayer() const;
    // The layer image: the adjusted layer rendered alone, lit, at canvas size.
    CImage* LayerImage() const { return m_pLayerImage.get(); }
    void DiscardWorkingData();
    // The source area adjusted again into the preview view.
    int UpdatePreviewArea();
    // Once the canvas has been refreshed, it is refreshed again, tile by tile.
    void RestartCanvasRefresh();

    int32_t m_nLayerIndex = -1;
    int32_t m_fUseLayerImage = 0;
    int32_t m_fCopySource = 0;

private:
    static int Heart(void* user, CWidget* widget);
    int AdjustPreviewRect(CCanvas& canvas, CLayer& layer, const gCRect& rect, int thisLayerOnly);
    int AdjustFinalRect(CCanvas& canvas, CLayer& layer, const gCRect& rect);
    // DoAdjustment over the rectangle in bands of whole tile rows, which
    // never make or write one tile together: 0, or a band's first failure.
    int AdjustInBands(CLayer& destination, CLayer& source, const gCRect& rect);
    static void AdjustBand(void* user, int32_t band);
    int MakePreviewLayer(CCanvas& canvas, CLayer& layer);
    int MakeLayerImage(CCanvas& canvas);
    int SaveCells(CLayer& layer);
    // Whether the tile, mapped by the view, shows in the canvas window.
    bool TileShown(CCanvas& canvas, const gCRect& tile) const;
    int SetPreviewBlank();
    int CopyCanvasToPreview(CCanvas& canvas);
    // The copied area laid over the checkerboard of the canvas.
    void CheckerPreview(CCanvas& canvas);
    int MakeOverview(CCanvas& canvas);
    void ShowOverview();
    void ShowSourceBounds(int redraw);
    void HideSourceBounds(int redraw);
    int RefreshWholeCanvas(CCanvas& canvas);
    bool LayerOpenForShow(CLayerBase* layer);

    gCRect m_rectPreview;
    gCRect m_rectSource;
    gCRect m_rectAdjust;
    std::unique_ptr<CPaintCellMap> m_pSavedCells;
    std::unique_ptr<CImage> m_pLayerImage;
    std::unique_ptr<CLayer> m_pPreviewLayer;
    int32_t m_nPreviewState = kFinished;
    CTimer m_timPreview;
    int32_t m_nTileColumn = 0;
    int32_t m_nTileRow = 0;
    CImWidget* m_pPreviewView = nullptr; // the content owns the widgets
    CRoRectWidget* m_pBoundsWidget = nullptr;
    CImage m_imBlank;
    float m_rControlsTop = 0;
};
