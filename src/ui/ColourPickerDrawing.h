#pragma once
#include <cstdint>

class CImage;
class CImageBase;
class CImWidget;
class CWidget;

// The drawing and the geometry that the colour pickers share: shapes cut
// into their widgets' alpha, the diamond of lightness and saturation, hue
// rings, the projection of a press onto the diamond and the small ring
// markers. Pixels keep their alpha byte wherever colours are drawn, and
// transparent pixels are left alone.
namespace ColourPickerDrawing {

// The grey of a picker while colours come from the tracing image.
inline constexpr uint32_t kTraceGrey = 0xE6E6E6u;

// The alpha (32-bit images: the alpha byte; 8-bit masks: the value) of a
// ring between the radii around the bottom-right pixel (inner below 0: a
// quarter disc), with edges one pixel wide. 0, 5 when it cannot be locked.
int ShapeQuarterRing(CImageBase* image, float inner, float outer);

// The image's alpha a ring whose radii are fractions of its size (as
// CPV3Control::CreateAlphaCircle), transparent inside the ring too.
int RingAlpha(CImageBase* image, float outer, float inner);

// Every pixel grey 0x808080 with the alpha of a diamond whose half diagonal
// is r × √2 around the image's centre, its edge one pixel wide.
int ShapeDiamond(CImage* image, float r);

// The diamond in the hue: across from black (left) to white (right), down
// from full saturation (top) to grey (bottom); c is the half diagonal in
// pixels. Greyed, every pixel is kTraceGrey. 0, 5 when it cannot be locked.
int RenderDiamond(CImage* image, float hue, float c, int greyed);

// Each pixel of the ring (alpha at least 1) in the hue that hueAt gives for
// its offset from the image's centre (x right, y down), at lightness 0.5
// and saturation 1; greyed, kTraceGrey. 0, 5 when it cannot be locked.
int RenderHueRing(CImage* image, float (*hueAt)(float dx, float dy), int greyed);

// A press at (dx, dy) from the diamond's centre (c its half diagonal):
// lightness from the column, saturation from the height within the column.
// Beyond the top or bottom edge the point is projected onto the edge of its
// quarter; distance says how far beyond the edge it lies (0 inside).
struct SDiamondPick {
    float rLightness;
    float rSaturation;
    float rDistance;
};
SDiamondPick PickDiamond(float dx, float dy, float c);

// A marker: an 8 × 8 image widget, visible, not active, a thin ring with a
// drop shadow, added to the parent at its middle; null with the failure in rc.
CImWidget* MakeMarker(CWidget* parent, float scale, int& rc);

// The top-left corner that centres a widget of size w × h on (x, y) in its
// parent's interface units, each rounded half away from zero.
int32_t Centred(float at, int32_t size);

} // namespace ColourPickerDrawing
