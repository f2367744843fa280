#pragma once
#include "base/gCGeometry.h"
#include <cstdint>
#include <optional>
#include <vector>

class CImage8;

// The arithmetic of the layer panel, apart from its widgets: thumbnail
// sizes, where a dragged row lands, how far the list scrolls on its own,
// the opacity a gauge drag gives and the pie the opacity gauge shows.
namespace layerpanel {

// The box thumbnails fit into (interface units), doubled for large rows.
constexpr int32_t kThumbBoxWidth = 50, kThumbBoxHeight = 30;
// A press becomes a drag once the pointer leaves this band around it.
constexpr int32_t kDragBand = 4;
// Auto-scroll: one step per tick of more than 19 ms, from 4 units, 2 more
// after every fifth tick, up to 40.
constexpr int32_t kScrollTickMs = 19, kScrollFirstStep = 4, kScrollStepGrowth = 2, kScrollTicksPerGrowth = 5,
                  kScrollMostStep = 40;
// Opacity per pixel of a gauge drag: 100 pixels span the whole range.
constexpr float kOpacityPerPixel = 0.01f;
// The bands of a group header (pixels) that drop above or below it.
constexpr int32_t kHeaderEdge = 4;

// The canvas fitted into the thumbnail box: only shrunk, never enlarged.
gCPoint ThumbnailSize(int32_t canvasWidth, int32_t canvasHeight, int large);

// True once the pointer's y has left the band around the press's.
inline bool DragBegun(int32_t pressY, int32_t y) { return y < pressY - kDragBand || y > pressY + kDragBand; }

// The auto-scroll step of the tick (0 the first).
int32_t AutoScrollStep(int32_t tick);

// The opacity after the pointer moved by dy pixels (down lowers it).
float DraggedOpacity(float opacity, int32_t dy);

// A row of the list as the drop rules see it, in the list's pixels.
struct SListRow {
    int32_t top = 0, bottom = 0; // inclusive
    int32_t index = 0;           // the layer's (a header: its group's start)
    bool header = false;
    bool dragged = false;
    bool visible = true;
};

// The index a row dropped at y lands on (before the move's adjustment).
// Rows are in the list's child order; minY is 3 at large interface scales.
int32_t DropIndex(const std::vector<SListRow>& rows, int32_t y, int32_t contentHeight, int32_t minY);

// Where the drop marker's middle goes for the pointer at y (interface
// units), or nothing when no row lies there.
std::optional<int32_t> MarkerCentre(const std::vector<SListRow>& rows, int32_t y, int32_t contentHeight);

// The {from, to} of the move a layer row dropped on `drop` sends, or
// nothing when it lands where it was.
std::optional<gCPoint> EntryMove(int32_t from, int32_t drop);

// The same for a group's header: its start g, its end marker e below it
// (e < g); a drop inside its own span moves nothing.
std::optional<gCPoint> GroupMove(int32_t g, int32_t e, int32_t drop);

// The gauge's mask value at a pixel for opacity f (0 < f < 1): 255 inside
// the wedge that runs clockwise from 12 o'clock, 0 outside, a soft edge
// that narrows away from the centre.
uint8_t PieMask(int32_t x, int32_t y, int32_t width, int32_t height, float f);

// The gauge drawn from the ring into the image (both the same size): 0 for
// f <= 0, the ring for f >= 1, else the ring cut to the wedge. 0, or 6
// when the sizes differ or an image cannot be read.
int DrawGauge(CImage8& gauge, const CImage8& ring, float f);

} // namespace layerpanel
