#pragma once
#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"

// An area of the plane as an unsorted list of rectangles with integer
// corners (right and bottom exclusive): dirty and opaque areas of widgets,
// changed blocks of the canvas and the undo manager.
//
// AddRect, RemoveRect, Subtract and IntersectRect keep the rectangles
// disjoint and non-empty. AddRectFast appends without any test, for callers
// whose rectangles are disjoint already (tiles, blocks, slices). A cut
// rectangle keeps its place in the list for its first piece; its other
// pieces go to the end.
//
// Changing operations return kErrNone, or kErrOutOfMemory when memory runs out.
class CRegion : public gCBaseObject {
public:
    CRegion() = default;
    explicit CRegion(const gCRect& rc);
    CRegion(const CRegion& other);
    CRegion& operator=(const CRegion&) = delete;
    virtual ~CRegion() = default;

    // Bounds to 0 and the list emptied, its storage freed.
    void Reset();
    int AddRect(gCRect rc);
    // Appends the rectangle unchanged (empty ones ignored) and widens the bounds.
    int AddRectFast(const gCRect& rc);
    // AddRect of each rectangle of the other region; stops at the first error.
    int Add(const CRegion& other);
    int RemoveRect(const gCRect& rc);
    int Subtract(const CRegion& other);
    // This region becomes the rectangle minus the other region.
    int SubtractFromRect(const CRegion& other, const gCRect& rc);
    // Keeps only the area inside the rectangle: 1 when some area remains,
    // else 0. An empty rectangle or region returns 0 and changes nothing.
    int IntersectRect(const gCRect& rc);
    // Bounds = union of the rectangles, or all 0 without rectangles.
    void RecalcBounds();
    // Copies the list in its order: 0, or the array's error.
    int GetRects(gCArray<gCRect>& aRects) const;
    // Moves the region; a region without rectangles stays as it is.
    void Offset(gCPoint pt);

    int IsEmpty() const { return IsEmptyRect(m_rcBounds); }
    static int IsEmptyRect(const gCRect& rc) { return rc.left >= rc.right || rc.top >= rc.bottom; }

    gCRect m_rcBounds;
    gCArray<gCRect> m_aRects;

private:
    // Removes the area of rc from the list without touching the bounds;
    // fTouched tells whether anything was removed or cut.
    int Cut(const gCRect& rc, bool& fTouched);
    // Cuts crAccum's pieces by every rectangle of the list.
    int CutAccumulated();
};
