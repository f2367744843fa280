#pragma once
#include "base/gCGeometry.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCanvas;
class CImage;
class CReferenceWindow;
class CScrapCanvas;
class gCStream;

// The scrap panel: a floating reference window whose picture is a scratch
// canvas the user paints on with the current tools, with undo and redo of
// its own; it is saved with the painting. The window that frames it lives
// above the canvas (CReferenceWindow) and hands it its mouse events in the
// frame widget's coordinates.
class CScrapReference {
public:
    // The reference kinds: an image, a scrap panel, a sub-canvas panel.
    enum EKind : int32_t { kImageReference = 0, kScrapPanel = 1, kSubCanvasPanel = 2 };
    // Where a point of the frame lies: on the picture, or elsewhere.
    static constexpr int32_t kHitPicture = 8;
    enum : int32_t {
        kTrayLayout = 151033, kButtonMenu = 151039, kButtonUndo = 151041, kButtonRedo = 151042,
        kMenuID = 100914,
    };
    enum : int64_t {
        kItemUndo = 3000000763, kItemRedo = 3000000764, kItemCopy = 3000000765, kItemHidden = 3000000317,
    };
    static constexpr uint32_t kHeaderBlockID = 0xFF003580;
    static constexpr uint32_t kCanvasBlockID = 0xFF003581;
    static constexpr uint32_t kFrameColour = 0xFFFFFFFF;
    // Backbone data: the panel's undo state changed (sender the panel).
    static constexpr int kIdUndoStateChanged = int(0xFF0010C4);
    // The tray buttons' opacity when active and when not.
    static constexpr int kOpacityActive = 160, kOpacityInactive = 60;

    CScrapReference();
    virtual ~CScrapReference();
    CScrapReference(const CScrapReference&) = delete;
    CScrapReference& operator=(const CScrapReference&) = delete;

    // The window that frames the panel; null: none.
    void SetWindow(CReferenceWindow* window) { m_pWindow = window; }
    CReferenceWindow* Window() const { return m_pWindow; }
    int32_t Kind() const { return m_nKind; }
    int32_t TrayLayout() const { return m_nTrayLayout; }
    CScrapCanvas* ScratchCanvas() const { return m_pCanvas.get(); }
    CImage* Picture() const { return m_pPicture; }
    gCPoint ContentSize() const { return m_ptContentSize; }

    // Takes the picture when the panel has none: a new scratch canvas, or
    // the one loaded from a painting. 0 or the canvas's error.
    virtual int PrepareForShow(int a, int b, int64_t value);

    // The frame widget's procedures, points in the frame's coordinates.
    virtual int ButtonDown(gCPoint point);
    virtual int ButtonUp(gCPoint point);
    virtual int MouseMove(gCPoint point);
    // The pointer rests at the point while the heartbeat runs.
    virtual int Heartbeat(gCPoint point);

    // The undo and redo buttons follow the scratch canvas's history.
    void UpdateUndoRedoButton(int redraw);
    // The canvas area r is to be shown again on the picture's widget.
    void InvalidateArea(gCRect r, int redraw);
    virtual int HandleLocalButtonClick(int32_t control);
    virtual int DoReferencePopupMenu();
    // The two id lists of the popup menu: hidden items, greyed items.
    virtual void PopupMenuIds(std::vector<int64_t>& first, std::vector<int64_t>& second) const;
    virtual int HandleLocalPopupSelection(int64_t menu, int64_t item);
    virtual int ProcessLocalData(int id, const void* sender, int64_t value, int set);
    virtual int32_t MenuID() const { return kMenuID; }
    virtual uint32_t FrameColour() const { return kFrameColour; }
    virtual const char* Name() const { return ""; }

    // The document canvas rendered the area (flush: show it now); the
    // document was resized. Only a sub-canvas panel answers them.
    virtual int UpdateSubCanvasReferences(CCanvas*, const gCRect&, int) { return 0; }
    virtual int UpdateSubCanvasResizeCanvas(CCanvas*) { return 0; }

    // --- Persistence: saved as the reference windows are, with this header
    // and one canvas block {uint32 tag, int64 length, painting stream} ---
    virtual uint32_t FileHeaderBlockID() const { return kHeaderBlockID; }
    virtual int PersistReferenceSource(gCStream& stream);
    // One block of a saved panel, the stream after its 12-byte header: 0,
    // 17 for a canvas block longer than the stream, or the reader's error.
    virtual int ParseBlock(gCStream& stream, uint32_t id, uint64_t& length);
    // A new scratch canvas read from the painting stream; on failure the
    // panel keeps what it had.
    int LoadCanvas(gCStream& stream, uint64_t length);

    // The panel's view of its picture: the content zoom, the offset of the
    // picture's shown part and the window's interface scale.
    void SetContentView(float zoom, gCRPoint offset, float interfaceScale);
    // Where a frame point lies (kHitPicture or 0), and the picture point.
    int32_t GetHitLocation(gCPoint point, gCRPoint& picture) const;
    gCRPoint GetTranslatedLocation(gCPoint point) const;

protected:
    // The panel as seen by the subclass: a kind, a tray and a picture of its own.
    CScrapReference(int32_t kind, int32_t trayLayout);
    void SetPicture(CImage* picture, int32_t maxSide);
    // The frame widget's button down: the picture point goes to press,
    // whose code decides (0 capture, 4 pan, 2 click).
    int FramePress(gCPoint point, const std::function<int(const gCRPoint&)>& press);
    void SendUndoStateChanged();

    CReferenceWindow* m_pWindow = nullptr;
    std::unique_ptr<CScrapCanvas> m_pCanvas;
    CImage* m_pPicture = nullptr;
    gCPoint m_ptContentSize;
    float m_rContentZoom = 1.0f;
    gCRPoint m_ptContentOffset;
    float m_rInterfaceScale = 1.0f;
    int32_t m_fCaptured = 0;

private:
    int MakeScratchCanvas();
    int32_t m_nKind = kScrapPanel;
    int32_t m_nTrayLayout = kTrayLayout;
    int32_t m_fInHeartbeat = 0;
};
