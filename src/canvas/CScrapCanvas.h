#pragma once
#include "canvas/CCanvas.h"
#include "canvas/CPressNavs.h"
#include <memory>

class CImage;
class CScrapHistory;
class CScrapReference;
class CScrapSupport;
class CWidget;

// A small paintable canvas beside the document, with an undo history of its
// own: the scrap panel's picture, or a test area on a plain widget. Its
// host's mouse events drive the stroke: button down starts it, moves
// continue it, button up ends it. Strokes on it never reach a document's
// history.
class CScrapCanvas : public CCanvas {
public:
    // The press's decisions: stroke started (or nothing to do), a click on
    // the picture, a press that pans the view, the layer or its paper
    // cannot be navigated.
    enum EPress : int { kPressStarted = 0, kPressClick = 2, kPressPans = 4, kPressNoLayer = 5 };
    // The project every scratch canvas starts with.
    static constexpr int32_t kSide = 400;
    static constexpr char kProjectName[] = "Scrap Canvas";

    CScrapCanvas();
    ~CScrapCanvas() override;

    // What the scratch canvases of the program are served by; null: none.
    static void SetSupport(CScrapSupport* support) { m_pSupport = support; }
    static CScrapSupport* Support() { return m_pSupport; }

    // The host: a scrap panel (whose frame widget takes the mouse), or a
    // plain widget when there is no panel.
    void SetHostPanel(CScrapReference* panel) { m_pScrapPanel = panel; }
    void SetHostWidget(CWidget* widget) { m_pHostWidget = widget; }
    CScrapReference* HostPanel() const { return m_pScrapPanel; }

    // Makes the canvas's own history and the renderer's binding: 0, or 10
    // without support installed, 24 when no history can be made.
    int Initialise();
    // A new 400 x 400 painting named "Scrap Canvas", rendered in full.
    int CreateScrapProject();
    // Reads a painting stream into the canvas (its size is the painting's)
    // and renders it in full: 0 or the reader's error.
    int LoadPainting(gCStream& stream, int64_t length);
    int SavePainting(gCStream& stream);

    // The stroke, from the host's events; p in canvas coordinates; tool null
    // takes the backbone's current tool.
    int LButtonDown(const gCRPoint& p, CStrokeTool* tool);
    int MouseMove(const gCRPoint& p);
    int LButtonUp(const gCRPoint& p);
    // Whether a stroke may be painted with the tool: not the text or the selection tool.
    static int AllowedTool(const CStrokeTool* tool);
    CLayer* StrokeLayer() const { return m_pStrokeLayer; }
    CStrokeTool* StrokeTool() const { return m_pStrokeTool; }
    bool HasStrokeToken() const { return m_pStrokeToken != nullptr; }

    // Clears the active layer, as one undoable step, and shows it.
    int ClearCanvas(int redraw);
    // One step back (undo set) or forth in the canvas's own history.
    int DoUndoRedo(int undo, int redraw);
    int CanUndo() const;
    int CanRedo() const;
    // The active layer to the clipboard.
    int CopyToClipboard();

    // Renders the pending range and shows the area on the host.
    int Render(gCRect& area, int flag) override;
    // Renders the whole canvas and shows it.
    int RenderAll(int redraw);
    // The host widget's render procedure: the canvas's composite (user: the canvas).
    static int RenderProc(void* canvas, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity);
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CCanvas::ProcessData;

private:
    CWidget* Host() const;
    void Invalidate(const gCRect& area, int redraw);
    // The navigators over the stroke's layer, with the base paper's grain only.
    int BuildNavs(CPressNavs& navs, CLayer& layer);
    int StartStroke(CStrokeTool& tool, CLayer& layer, const gCRPoint& p);
    // The stroke's end whatever happened: the record closed, the flags and
    // the stroke's tool and layer cleared.
    int EndStroke();
    CStrokeTool* EraserForStroke();

    static CScrapSupport* m_pSupport;
    CScrapReference* m_pScrapPanel = nullptr;
    CWidget* m_pHostWidget = nullptr;
    std::unique_ptr<CScrapHistory> m_pHistory;
    std::unique_ptr<uint8_t> m_pStrokeToken;
    CStrokeTool* m_pStrokeTool = nullptr;
    CLayer* m_pStrokeLayer = nullptr;
};
