#pragma once
#include "base/gCGeometry.h"
#include "documents/CDrawingAidSet.h"
#include "toolbox/CRefGeometry.h"
#include <cstdint>

class CDocument;
class CImage;

// A reference window's own copy of its painting's canvas grid, laid over the
// source image as if the image were the canvas.
class CRefGrid {
public:
    CRefGrid() : m_Set(CDrawingAidSet::kGrid) {}
    // Takes the painting's grid as it is now; 0 or the copy's code.
    int CopyFrom(CDocument& document);
    int32_t Visible() const { return m_Set.Visible(); }
    void SetVisible(int32_t visible) { m_Set.SetVisible(visible); }
    // Draws the lines over the destination rectangle of the display image
    // (its pixels) for the view: 0, or 8 when they lie too close to draw.
    int Render(CImage& dest, const CRefGeometry& view, const gCRect& drawn) const;

private:
    CDrawingAidSet m_Set;
    gCPoint m_ptDivisions;
};

// Drawing a reference window's display image and thumbnail.
namespace RefDisplay {

// The part of the display image over area (source pixels relative to the
// content offset, scaled by the zoom) drawn again: the visible part of the
// source stretched into place, the grid (when given) over it, and what
// lies outside the image filled with kOutside. 0, 5 when the display
// image cannot be locked, or the grid's code.
constexpr uint32_t kOutside = 0xFFF0F0F8u;
int Rebuild(CImage& dest, CImage& source, const CRefGeometry& view, const gCRRect& area, const CRefGrid* grid);
// The whole display image drawn again.
int Rebuild(CImage& dest, CImage& source, const CRefGeometry& view, const CRefGrid* grid);
// The place of a w by h picture fitted into a target of tw by th, centred.
gCRect ThumbnailRect(gCPoint picture, gCPoint target);
// The display image fitted into the target (cleared first); 0 or the stretch's code.
int Thumbnail(CImage& target, CImage& display, gCPoint area);

} // namespace RefDisplay
