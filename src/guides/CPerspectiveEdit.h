#pragma once
#include "base/gCGeometry.h"
#include "guides/CPerspectiveView.h"
#include <cstdint>
#include <functional>
#include <vector>

class CDrawingAidSet;

// The perspective edited on the canvas with the perspective tool: what lies
// under a view point, and one press-drag-release that moves it, adds a wall
// or a construction line, or deletes one. The set as it was at the press is
// kept, so that a cancelled drag puts it back byte for byte and a finished
// one can be taken back.
class CPerspectiveEdit {
public:
    using CHitObject = CPerspectiveSet::CHitObject;
    // Editing modes: move and edit, delete, add a vertical wall, add a
    // horizontal wall, add a long and a short construction line.
    enum EMode : int32_t { kMove = 0, kDelete = 1, kAddVertical = 2, kAddHorizontal = 3, kAddLong = 4, kAddShort = 5 };
    // The modes a press uses: Ctrl or the pen's eraser end deletes, the
    // sampling modifier moves, else the tool's mode.
    static int32_t PressMode(int32_t toolMode, bool ctrl, bool eraser, bool alt);

    // What lies under the view point (s the interface scale): the active
    // point and wall first, then the other points, then the horizon.
    static CHitObject HitObject(const CPerspectiveSet& set, const CPerspectiveView& view, gCRPoint p, float s);

    // The cursor a press at the view point would show (0: the tool's own):
    // 34 or 43 to delete, 35 over a base line, and for the other handles
    // the arrow (30 to 33) along which a drag moves them, turned with the
    // view (turns).
    static int32_t CursorID(const CPerspectiveSet& set, const CPerspectiveView& view, float s, gCRPoint p,
                            int32_t mode, float viewTurns);

    // A canvas point snapped by the document's aids, with how it snapped
    // (0 not); used while walls and points are dragged.
    using Snapper = std::function<gCRPoint(gCRPoint canvas, int32_t& snapped)>;

    // A press at the view point on the live set: true when it starts a drag
    // (a delete also changes the set but takes no drag). The set is written
    // back after every change. Walls and points snap through snap, the
    // horizon through the canvas grid's gridSnap.
    bool Press(CDrawingAidSet& live, const CPerspectiveView& view, float s, gCRPoint p, int32_t mode,
               Snapper snap = {}, Snapper gridSnap = {});
    // The pointer at a view point; shift keeps a wall's move to one axis.
    void Drag(gCRPoint p, bool shift);
    // Puts the set back as it was at the press.
    int Cancel();
    // The press is over: true with the set's bytes from before the press
    // when the press changed it (for the undo record).
    bool Release(std::vector<uint8_t>& before);
    bool Dragging() const { return m_pLive != nullptr; }
    const CHitObject& Dragged() const { return m_Hit; }
    // Whether a press changed the set (a delete, an add or a move).
    bool Changed() const { return m_fChanged; }

private:
    void Store();
    void AddComponent(gCRPoint p, int32_t mode);
    void EditWall(gCRPoint cur, bool shift);
    void EditWallEndpoint(gCRPoint q);
    void EditWallExtents(gCRPoint p);
    void EditConstruction(gCRPoint p);
    void Delete();

    CDrawingAidSet* m_pLive = nullptr;
    CPerspectiveView m_View{SCanvasView{}, {1, 1}};
    CPerspectiveSet m_Set;
    Snapper m_Snap, m_GridSnap;
    std::vector<uint8_t> m_aSnapshot;
    CHitObject m_Hit;
    bool m_fChanged = false;
    gCRPoint m_ptDown, m_ptOld;
    gCRPoint m_aWallAtDown[2];
    gCRPoint m_aHorizonAtDown[2];
    gCRPoint m_ptPointAtDown;
    float m_rProjectionRatio = 1;
};
