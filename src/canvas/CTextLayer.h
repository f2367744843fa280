#pragma once
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "canvas/CCurrentTextProperties.h"
#include "canvas/CLayer.h"
#include "canvas/CXFormOverlayManager.h"
#include "formats/CRichText.h"
#include "formats/gCPsdIO.h"
#include "text/CRichTextWidget.h"

class CWidget;
class CImage;

// A paint layer whose paint is a block of rich text. The text is laid out by
// an editor widget the layer embeds; its rows are drawn into the layer's
// cells through a rotation about the text's centre, so that the layer stack,
// effects and thumbnails treat it as any other paint. The text, the offset
// of the text box's centre from the canvas centre and its rotation (turns)
// are the content; the cells are rebuilt from them after every change.
class CTextLayer : public CLayer {
public:
    // The editor the layer embeds: never in a widget tree, its coordinates
    // go through the owner layer's box, and every change of the text passes
    // the layer's edit gate.
    class CTextLayerRichTextWidget : public CRichTextWidget {
    public:
        explicit CTextLayerRichTextWidget(CTextLayer* owner);
        ~CTextLayerRichTextWidget() override;

        // Editing in place: on takes the undo copy and opens an undo record;
        // off removes the selection and renders the box.
        int SetEditable(int on);
        // Keeps the text's alignment anchor in place when the global
        // alignment changes: the box moves along the text's baseline.
        virtual int UpdateGlobalParagraphAlignment(CRichText::EAlignment& alignment, int redraw);
        // The layer's text replaced by the undo copy, and the copy by the text.
        void SwapWithUndoCopy();

        CBackdrop* Backdrop() override { return nullptr; }
        void BackdropToLocal(gCPoint& point) override;
        void LocalToBackdrop(gCPoint& point) override;
        void BackdropToLocal(gCRect& rect) override;
        void LocalToBackdrop(gCRect& rect) override;
        int AddChar(uint16_t unit) override;
        int Delete(int backspace) override;
        int DeleteSelectedText(int clearAll, int redraw) override;
        int InsertText(const uint16_t* units, int redraw) override;
        int DoPaste() override;
        int MovementKey(uint32_t key) override;
        int CanPaste() override;
        // While a script records, a change of the text marks the active
        // layer's text as waiting to be recorded: every edit, typed or set,
        // lays its rows out again through here.
        int RecalcRows() override;
        // Shown, the caret shows at once and blinks from there; its area of
        // the view is drawn again at once unless m_fSuppressCaretUpdate is set.
        int Caret(int show, int redraw) override;
        // The editor's redraws (box rectangles) go to the canvas's view.
        void InvalidateArea(const gCRect& rect, int redraw) override;

        CTextLayer* m_pLayer = nullptr;
        gCRPoint m_ptOffset;
        float m_rRotation = 0;
        int32_t m_fSuppressCaretUpdate = 0;
        int32_t m_fEditable = 0;
        CRichText m_rtUndoText;

    protected:
        bool TakesKeys(CWidget* taker) override { return !taker && m_fEditable; }

    private:
        // The edit gate with the undo copy taken when a selection is replaced: 0 to go on.
        int BeforeEdit(bool takeUndoCopy);
    };

    // Tool types that choose the drag of a click.
    enum EToolType : int32_t { kToolMove = 4910, kToolRotate = 4911, kToolScale = 4912, kToolText = 4919 };
    // Data ids of this layer.
    enum EDataID : int {
        kIdKey = int(0xff0010ef),
        kIdCursorQuery = int(0xff0010f0),
        kIdScriptText = int(0xff0010fb),
        kIdToolChanged = int(0xff000039),
        kIdEndEditing = int(0xff001184),
        kIdTextChanging = int(0xff001090),
        kIdLayerChanged = int(0xff000011),
        kIdLayerPainted = int(0xff001285),
        kIdSnapWholePixels = int(0xff001156),
        kIdRollBackUndo = int(0xff00108b),
    };
    // Record tags.
    enum ETextTag : uint32_t {
        kTagRTF = 0xff003381,
        kTagOffset = 0xff003382,
        kTagRotation = 0xff003383,
        kTagPadding = 0xff003384,
    };
    // The text part of an undo record keeps this size whenever the RTF fits.
    static constexpr int64_t kUndoTextBytes = 10012;
    // The box hit margin, and the margin of the cursor query.
    static constexpr int kHitMargin = 12;
    static constexpr int kCursorMargin = 3;
    // The system cursor shown over the text.
    static constexpr int32_t kTextCursor = 5;

    CTextLayer();
    ~CTextLayer() override;

    uint32_t FileBlockHeaderID() const override { return kTagTextLayerBlock; }
    CTextLayerRichTextWidget& Widget() { return m_wndText; }
    const CRichText& Text() const { return const_cast<CTextLayerRichTextWidget&>(m_wndText).RichText(); }
    gCRPoint Offset() const { return m_wndText.m_ptOffset; }
    float Rotation() const { return m_wndText.m_rRotation; }
    void SetPlacement(gCRPoint offset, float rotation) { m_wndText.m_ptOffset = offset, m_wndText.m_rRotation = rotation; }
    int32_t Editing() const { return m_wndText.m_fEditable; }
    float FirstBaselineOffset() const { return m_rFirstBaseline; }
    // The anchor fraction across the box's width for an alignment.
    static float AnchorFraction(int32_t alignment);

    // --- Text and placement ---
    // Replaces the text; neither moves nor renders the layer.
    int SetText(const CRichText& text);
    int SetTextFromScript(const CRichText& text, const gCRPoint& offset, float rotation);
    // Imported PSD text becomes live text with its anchor on the PSD's anchor position: 6 for null data.
    int SetPSTextInfo(gCPsdIO::CTextLayerData* data);
    // Places an empty text for typing, its first baseline starting at the canvas point.
    void SetInitialTextOrigin(gCRPoint point);
    int UpdateUIWithChangedProperties();
    // After the layout changed: the anchor and the first baseline stay, and the union of the old and new areas renders.
    int UpdateLayerChangedArea(const gCPoint& oldSize, const gCRRect& oldBounds, int notify);
    // Draws the text into the cells of a canvas rectangle.
    int RenderLayer(gCRect rect, int render, int notify);
    // The text's script event while a script records (-1 for the active
    // layer); 6 for an index outside the list.
    int ScriptText(int32_t layerIndex);
    void NotifyTextChange();

    // --- Geometry ---
    gCPoint BoxSize() const;
    // Box to canvas and back (exact halves of the box).
    gCRPoint BoxToCanvas(gCRPoint q) const;
    gCRPoint CanvasToBox(gCRPoint p) const;
    // The canvas bounds of a box rectangle.
    gCRRect GetWidgetRectBounds(const gCRect& r) const;
    gCRRect BoxBounds() const;
    // View to box and back, through the canvas's view.
    void TranslateFromUIToWidget(gCRPoint& p) const;
    void TranslateFromWidgetToUI(gCRPoint& p) const;
    void TranslateFromUIToWidget(gCPoint& p) const;
    void TranslateFromWidgetToUI(gCPoint& p) const;
    void InvalidateCanvasArea(gCRect r, int flag);
    gCRRect GetEditBounds() const { return BoxBounds(); }

    // --- Editing ---
    // A press of the text or a transform tool at a view point of the canvas widget: 2 handled, 0 not.
    int ButtonDownL(CWidget* canvasWidget, CWidget*& captured, gCPoint& point);
    // The box hit test for a view point.
    int PointInText(gCPoint point) const;
    // The caret's blink, while editing.
    int HeartbeatProc() { return Editing() ? m_wndText.Heartbeat() : int(kErrNone); }
    // The view over a box rectangle (its canvas bounds grown by 1) is drawn
    // again, at once with redraw; the cells stay as they are.
    void RedrawBoxArea(const gCRect& box, int redraw);
    // Draws the caret, or the selection, inverted and turned and zoomed with
    // the text, into the canvas widget's image over an area of it (the
    // widget's pixels): 0, or 5 when its tables or the image cannot be had.
    int RenderSelection(const gCRect& area, CImage* image);
    int DoCopy();
    int DoCut();
    int DoPaste();
    int DoUndo();
    // Whether a change of the text (or of the placement) is refused; the
    // caller sends the notice and returns its result.
    bool EditRefused(bool ownershipNeeded = true) const;
    void SetEditable(int on) { (void)m_wndText.SetEditable(on); }
    // Ends editing and tells the peers.
    void EndEditing(bool tellPeers);

    // --- Messages ---
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CLayer::ProcessData;

    // --- Layer operations ---
    int Clear() override;
    int Copy(CLayerBase* pOther) override;
    int MoveToPaintLayer(CLayer* pDest) override;
    int Resize(const SDocResize& resize) override;
    int RotateDocument90(int direction) override;
    int RotateDocument180() override;
    int Transform(const CDynamicTransformInfo& info, gCPoint canvasSize, int import) override;
    int TestHitTransformObject(const gCRPoint& point) override;
    int HitTransformObject(const gCRPoint& point) override;
    int SetXFormOverlay() override;
    static int XFormCallbackProc(void* object, int64_t value, CXFormOverlayManager::CXFormParams& params, int state);

    // --- Records ---
    int LoadLayerData(gCStream& stream, int64_t nLength, gCProgress* pProgress) override;
    int ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress) override;
    int SaveExtraLayerData(gCStream& stream, CImNav16* pMaskNav) override;
    int PersistLayerPropertyUndoData(gCStream& stream) override;
    // The text's RTF, as the records hold it.
    int WriteTextRTF(gCStream& stream);
    // The loader's scale (1 outside a scaled load).
    static float m_rLoadScale;

private:
    int HandleKey(uint32_t key, const gCPoint& oldSize, const gCRRect& oldBounds);
    int StyleChange(int id, const void* value, const gCPoint& oldSize, const gCRRect& oldBounds);
    int AllSettings(const CCurrentTextProperties& record, const gCPoint& oldSize, const gCRRect& oldBounds);
    int ReadStyle(int id, void* value);
    // Ends a style change: render unless only the typing style changed.
    int FinishStyleChange(int id, const gCPoint& oldSize, const gCRRect& oldBounds);
    // Applies a change to the selection, or with editing off to the whole text with the selection kept.
    template <class F> int ApplyToText(F apply);
    // Runs an edit of the text with the caret held still, then tells the
    // interface the new properties and redraws what the edit changed.
    template <class Edit> int EditInPlace(Edit edit);
    int CursorQuery(const void* canvasWidget, void* value);
    // A move, rotate or scale drag from the start point.
    int Drag(int mode, bool outside);
    int ClickInside(CWidget*& captured, gCPoint point);
    // Cells rendered again after the placement changed from the bounds.
    int RenderAfterPlacement(const gCRRect& before, int render, int notify);
    void RefreshAfterDocumentChange();
    void RotateOffset(float turns);
    void RescaleFonts(float factor);
    gCPoint CanvasSize() const;

    CTextLayerRichTextWidget m_wndText;
    int32_t m_fRerenderAllBlocks = 0;
    float m_rFirstBaseline = 0;
};
