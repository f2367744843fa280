#pragma once
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "framework/CTabletPoint.h"
#include <cstdint>

class CCanvas;
class CDrawingAidSet;
class CImNav;
class CPaintSymmetryManager;
class CWidget;
struct CLayerNavs;
struct SCanvasView;

// Where the canvas grid or the guides put a point, and whether they moved
// it in x and in y.
struct SAxisSnap {
    gCRPoint pt;
    int32_t fX = 0;
    int32_t fY = 0;
};

// The perspective's state of the snap in progress: the object snapped to,
// the sketch-snap direction (a set flag and the two points that define it)
// and the best snap distance so far.
struct SPerspectiveSnapState {
    static constexpr double kNoDistance = 1e11;
    int32_t aObject[2] = {-1, -1};
    int32_t fDirectionSet = 0;
    gCRPoint aDirection[2] = {{-1, -1}, {-1, -1}};
    double rBestDistance = kNoDistance;

    void Clear() { *this = SPerspectiveSnapState{}; }
    // A direction to project onto: set, and its two points apart.
    bool HasDirection() const
    {
        return fDirectionSet && (aDirection[0].x != aDirection[1].x || aDirection[0].y != aDirection[1].y);
    }
};

// The geometry of a document's drawing aids that snapping asks of: where the
// canvas grid, the guides and the perspective put a point, the sketch-snap
// direction, the paint symmetry's copies of a stroke, and how the aids are
// drawn over the view. The document decides
// which aids take part and which answer wins; the aids' own subsystem
// supplies their geometry by overriding these. Until it does, the aids snap
// nothing and draw nothing, and the sketch-snap direction is the plain line
// it was set from.
class CSnapAids {
public:
    virtual ~CSnapAids() = default;

    virtual SAxisSnap GridSnap(const gCRPoint& point);
    virtual SAxisSnap GuideSnap(const gCRPoint& point);
    // The perspective's snap, which may use the guides: count 0 none, 1 on
    // a line, 2 on a point.
    virtual gCRPoint PerspectiveSnap(const gCRPoint& point, const CDrawingAidSet& guides, int32_t& count);

    // Sketch snapping straightens a stroke along its first direction.
    virtual int32_t SketchSnapOn() const { return m_fSketchSnap; }
    void SetSketchSnapOn(int32_t on) { m_fSketchSnap = on != 0; }
    SPerspectiveSnapState& SnapState() { return m_State; }
    // The direction through the point along the vector.
    virtual void SetSketchSnapDirection(const gCRPoint& vector, const gCRPoint& point);
    // The point projected onto the direction; unchanged without one.
    virtual gCRPoint SnapToSketchSnapDirection(const gCRPoint& point) const;

    // Paint symmetry: the copies of a stroke that mirror the tool's points.
    // By default the document's symmetry manager answers.
    virtual int32_t SymmetryOn() const;
    virtual int32_t InSegment(const gCRPoint& point) const;
    virtual int SymmetryToolDown(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point, int32_t segment);
    virtual int SymmetryToolMove(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point);
    virtual int SymmetryMouseMove(CCanvas* canvas, const CTabletPoint& point);
    virtual int SymmetryToolUp(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point);
    void SetSymmetry(CPaintSymmetryManager* symmetry) { m_pSymmetry = symmetry; }

    // The perspective's own data ids on the backbone bus (its settings,
    // counts, block and active wall): true when the aids took the id, with
    // rc their code; false passes it on.
    virtual bool AnswerPerspective(int, const void*, int64_t, int, int&) { return false; }
    // A recorded change of the live perspective played back: 0.
    virtual int ReplayPerspective(const struct SPerspectiveEvent&) { return 0; }
    // Whether a perspective set from a friend may replace the live one:
    // none is taken until the aids' own subsystem judges them.
    virtual bool AcceptsPerspective(const CDrawingAidSet&) const { return false; }

    // A press on a handle of the aids (a point in the canvas widget): true
    // when it starts a drag of the handle, which each further point moves.
    virtual bool AidsPress(const gCPoint&) { return false; }
    virtual void AidsDrag(const gCPoint&) {}
    virtual void AidsRelease() {}

    // The grid, and the guides with the paint symmetry's axes, drawn over a
    // band of the view (see CCanvasSnap); nothing until the aids' subsystem
    // draws them.
    virtual void RenderGrid(const SCanvasView&, const gCRect&, CImNav&) {}
    virtual void RenderGuides(const SCanvasView&, const gCRect&, CImNav&) {}

    // The aids' own cursors: the paint symmetry's and the perspective's
    // overlay widgets with the cursor of the handle under the pointer (0 for
    // none), and the cursor for moving the guide under it (-1 for none).
    virtual CWidget* SymmetryOverlay() const { return nullptr; }
    virtual int32_t SymmetryCursorID() const { return 0; }
    virtual CWidget* PerspectiveOverlay() const { return nullptr; }
    virtual int32_t PerspectiveCursorID() const { return 0; }
    virtual int32_t GuideMovementCursor() const { return -1; }

    // How far in from the view's left and top edges the guides and their
    // labels begin (interface units), left clear by the frame round the
    // painting; one for the program's one window.
    static gCPoint GuideLabelOffset() { return s_ptLabelOffset; }
    static void SetGuideLabelOffset(gCPoint offset) { s_ptLabelOffset = offset; }

private:
    static inline gCPoint s_ptLabelOffset{0, 0};
    SPerspectiveSnapState m_State;
    int32_t m_fSketchSnap = 0;
    CPaintSymmetryManager* m_pSymmetry = nullptr;
};
