#pragma once
#include "documents/CSnapAids.h"
#include "guides/CGuideDrag.h"
#include "guides/CGuideLabels.h"
#include "guides/CPerspectiveEdit.h"
#include "guides/CPerspectiveOverlay.h"
#include "guides/CSymmetryHandleDrag.h"

class CDocument;

// A document's drawing aids as snapping and the screen see them: the canvas
// grid, the guides and the paint symmetry's axes, read from the document's
// live sets at each call.
class CDrawingAids : public CSnapAids {
public:
    explicit CDrawingAids(CDocument& document) : m_rDocument(document) {}

    // Every new document gets these aids.
    static void InstallLayer();

    SAxisSnap GridSnap(const gCRPoint& point) override;
    SAxisSnap GuideSnap(const gCRPoint& point) override;
    void RenderGrid(const SCanvasView& view, const gCRect& rc, CImNav& nav) override;
    void RenderGuides(const SCanvasView& view, const gCRect& rc, CImNav& nav) override;
    bool AidsPress(const gCPoint& point) override;
    void AidsDrag(const gCPoint& point) override;
    void AidsRelease() override;

    // The snap distance in canvas pixels: the document's, in screen pixels, over the zoom.
    float Tolerance() const;

    // --- The perspective (CDrawingAidsPerspective.cpp) ---
    gCRPoint PerspectiveSnap(const gCRPoint& point, const CDrawingAidSet& guides, int32_t& count) override;
    int32_t SketchSnapOn() const override;
    void SetSketchSnapDirection(const gCRPoint& vector, const gCRPoint& point) override;
    bool AnswerPerspective(int id, const void* data, int64_t size, int set, int& rc) override;
    int ReplayPerspective(const SPerspectiveEvent& event) override;
    bool AcceptsPerspective(const CDrawingAidSet& set) const override;
    // While the perspective tool edits the shown guides, the canvas is their
    // overlay and the pointer shows what a press there would do.
    CWidget* PerspectiveOverlay() const override;
    int32_t PerspectiveCursorID() const override;
    // The active wall stepped on (Page Down) or back (Page Up) while the
    // guides are shown: whether it was.
    bool AdvanceActiveWall(bool backwards);
    // The next frame of the active wall's pulse: its area of the canvas
    // drawn again, while the perspective tool is current.
    void PulseActiveWall();
    // The live perspective as the canvas's view shows it, its mappings current.
    CPerspectiveView PerspectiveView() const;
    CPerspectiveSet LivePerspective(const CPerspectiveView& view) const;
    // The perspective's content becomes the set (written into the live set).
    void StorePerspective(const CPerspectiveSet& set);
    // A press, drag or release of the perspective tool on the canvas.
    bool PerspectivePress(const gCPoint& point);
    void PerspectiveDrag(const gCPoint& point);
    void PerspectiveRelease();
    // The drag in progress put back as it was at the press.
    int CancelPerspectiveDrag();

private:
    // With the move tool a press within 4 interface pixels of a guide takes
    // it up (down guides first); it follows once the pointer has gone more
    // than 2 pixels, and is let go where the button is released.
    static constexpr float kGuideReach = 4;
    static constexpr int32_t kGuideDragStart = 2;
    bool GuidePress(const gCPoint& point);
    void GuideDrag(const gCPoint& point);
    gCRPoint CanvasPoint(const gCPoint& widgetPoint) const;

    void RenderPerspective(const SCanvasView& view, const gCRect& rc, CImNav& nav);
    // Shows or hides the perspective; the first showing of an empty one
    // makes the room perspective.
    void SetPerspectiveVisible(int32_t visible);
    bool AnswerPerspectiveSetting(int id, const void* data, int64_t size, int set);
    // While a script records: the events that made the live perspective of
    // the set before.
    void ScriptPerspectiveChanges(const CPerspectiveSet& before) const;
    float InterfaceScale() const;
    bool PerspectiveToolCurrent() const;

    // The guides' position labels along the view's left and top edges.
    void RenderGuideLabels(const SCanvasView& view, const gCRect& rc, CImNav& nav);

    CDocument& m_rDocument;
    CGuideLabels m_Labels;
    CSymmetryHandleDrag m_HandleDrag;
    CGuideDrag m_GuideMove;
    bool m_fGuidePress = false;
    gCPoint m_ptGuidePress;
    gCRPoint m_ptGuideAt;
    CPerspectiveOverlay m_PerspectiveOverlay;
    // The active wall's outline, pulsing while the perspective tool is current
    // (guarded by m_PerspectiveOverlay's lock); the pulse value a press froze.
    CPerspectiveOverlay m_ActiveWallOverlay{CPerspectiveOverlay::kActiveWall};
    float m_rHeldPulse = 0;
    // The pulse runs a while from each change of the active wall (and each
    // finished edit), then holds its first colour: the pair it was for and
    // when it began.
    gCPoint m_ptPulsedWall{-1, -1};
    int64_t m_nPulseStart = 0;
    // The last frame the tool panel's heartbeat asked for: without one the
    // highlight rests rather than stopping partway.
    int64_t m_nLastPulseFrame = INT64_MIN / 2;
    bool Pulsing(int64_t now) const;
    CPerspectiveEdit m_PerspectiveEdit;
    bool m_fPerspectivePress = false;
    // Where the pointer was at the press or the last move of a drag.
    gCPoint m_ptLastDrag{0, 0};
    bool m_fDefaultPerspectivePending = true;
};
