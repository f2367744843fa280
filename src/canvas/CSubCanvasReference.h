#pragma once
#include "canvas/CPressNavs.h"
#include "canvas/CScrapReference.h"
#include "framework/CTabletPoint.h"

class CLayer;
class CStrokeTool;

// A floating panel whose picture is the document canvas itself, with a pan
// and zoom of its own: a press in it paints on the document with the
// current tool, into the document's undo history, as a second view would.
// The stroke is event driven: the press starts it, moves and the heartbeat
// continue it, the release ends it. It saves no picture.
class CSubCanvasReference : public CScrapReference {
public:
    enum : int32_t { kTrayLayout = 151034, kButtonMenu = 151040, kMenuID = 100915 };
    static constexpr uint32_t kHeaderBlockID = 0xFF0035D0;
    static constexpr uint32_t kSourceBlockID = 0xFF0035D1;
    // The panel's content is the canvas image fitted into this square.
    static constexpr int32_t kMaxSide = 320;
    // The heartbeat continues a resting stroke at most this often.
    static constexpr uint32_t kHeartbeatMs = 20;
    // The backbone's answers whether undo and redo can run.
    static constexpr int kIdCanUndo = int(0xFF001086), kIdCanRedo = int(0xFF001087);

    CSubCanvasReference();
    ~CSubCanvasReference() override;

    CCanvas* Canvas() const { return m_pDocCanvas; }
    const gCRect& PendingArea() const { return m_rcPending; }
    bool HasStrokeToken() const { return m_pStrokeToken != nullptr; }
    // The content size for a canvas image of that size.
    static gCPoint FittedSize(int32_t width, int32_t height);

    // value: the document canvas (a CCanvas*) the panel shows.
    int PrepareForShow(int a, int b, int64_t value) override;
    // Every panel shown hears what the canvas rendered (the reference
    // windows' manager does this once it exists), stopping at the first
    // error; and that the canvas changed its size.
    static int UpdateShownPanels(CCanvas* canvas, const gCRect& r, int flush);
    static int UpdateShownPanelsResize(CCanvas* canvas);
    int UpdateSubCanvasReferences(CCanvas* canvas, const gCRect& r, int flush) override;
    int UpdateSubCanvasResizeCanvas(CCanvas* canvas) override;

    // The stroke on the document canvas; p in canvas coordinates; codes as
    // the scratch canvas's press.
    int LButtonDown(const gCRPoint& p);
    int MouseMove(const gCRPoint& p);
    int LButtonUp(const gCRPoint& p);

    int ButtonDown(gCPoint point) override;
    int ButtonUp(gCPoint point) override;
    int MouseMove(gCPoint point) override;
    int Heartbeat(gCPoint point) override;

    int ProcessLocalData(int id, const void* sender, int64_t value, int set) override;
    int HandleLocalButtonClick(int32_t control) override;
    void PopupMenuIds(std::vector<int64_t>& first, std::vector<int64_t>& second) const override;
    int HandleLocalPopupSelection(int64_t menu, int64_t item) override;
    int32_t MenuID() const override { return kMenuID; }
    uint32_t FileHeaderBlockID() const override { return kHeaderBlockID; }
    int PersistReferenceSource(gCStream&) override { return 0; }
    int ParseBlock(gCStream& stream, uint32_t id, uint64_t& length) override;

private:
    void FlushPending();
    int StartStroke(CStrokeTool& tool, CLayer& layer, const gCRPoint& p);
    // The navigators over the stroke's layer: 0 or 5.
    int BuildNavs(CPressNavs& navs, CLayer& layer);
    int EndStroke();

    // The panels shown, in the order they were first shown; main thread only.
    static std::vector<CSubCanvasReference*> m_aShown;
    CCanvas* m_pDocCanvas = nullptr;
    gCRect m_rcPending;
    std::unique_ptr<uint8_t> m_pStrokeToken;
    CLayer* m_pStrokeLayer = nullptr;
    CStrokeTool* m_pStrokeTool = nullptr;
    uint64_t m_nLastBeatMs = 0;
    int32_t m_fInHeartbeat = 0;
};
