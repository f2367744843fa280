#pragma once
#include <cstdint>

// The rings of the brush outline, a row of pixels at a time: an oval or a
// tilted ellipse drawn in two tones so that it shows on any paint, and the
// grey and dark dashes of an oval too thin for that.
//
// A ring pixel at signed distance e from the ring's line (negative inside)
// takes the dark grey 0x101010 where e <= -0.5 and otherwise that grey moved
// toward the light 0xF0F0F0 by min(e + 0.5, 1), in 256ths; its coverage is
// (w - |e|) x 255 held to 0..255 and its alpha 0xB8 x (coverage + 1) / 256.
// Each colour channel of the pixel moves toward the grey by that alpha
// (CPixel::Step with the alpha's weight); the pixel's alpha stays.
//
// Pixel (x, y) is taken at the point (x, y). Every form exists as a scalar
// reference (the ...Reference functions) and as vector code chosen for the
// processor at run time, which gives the same bits.
namespace OutlineRing {

// The colours of the two tones and of the dashes.
constexpr uint32_t kDark = 0xB8101010u, kLight = 0xB8F0F0F0u;
constexpr uint32_t kDashDark = 0xFF202020u, kDashLight = 0xFFB0B0B0u;

// What every ring shares: the centre, the head's length axis u and width
// axis v (unit vectors), and the ring's half-width.
struct SRing {
    float cx = 0, cy = 0;
    float ux = 1, uy = 0, vx = 0, vy = 1;
    float w = 1.7f;
};

// An oval with semi-axes a along u and b along v. Its ring holds the pixels
// whose squared distance d2 from the centre lies between (b - w)^2 and
// (a + w)^2 and between the squared radii of the ellipses (a - w, b - w) and
// (a + w, b + w) in the pixel's direction; e is the distance less the
// (a, b) ellipse's radius in that direction.
struct SOval : SRing {
    float a = 0, b = 0;
};

// The tilted ellipse of a spraying tool's head: radius r, the sample's tilt t
// (1 upright). A pixel with s and c its offsets along v and u has
// d2 = (s + (1 - t) r 1.2)^2 (0.9375 + t / 16) + (c (1.5 - 0.5 t))^2 and lies
// in the ring when (r - w)^2 <= d2 <= (r + w)^2, with e = sqrt(d2) - r.
struct STilted : SRing {
    float r = 0, t = 1;
};

// The dashes of an oval too thin for the two tones: a pixel within a + w of
// the centre whose point lies inside the (a, b) ellipse while 1 to 8 of the 9
// points at offsets -1, 0, +1 around it do becomes kDashDark when bit 2 of
// its angle (from u, with the turn, in -2 pi .. 2 pi) times a, rounded, is
// set, else kDashLight. turn is the head's rotation in 0 .. 2 pi.
struct SDashes : SOval {
    float turn = 0;
};

// Row y, pixels x0 .. x0 + n - 1 of the image at row.
void OvalRow(const SOval& oval, int32_t y, int32_t x0, int32_t n, uint32_t* row);
void TiltedRow(const STilted& tilted, int32_t y, int32_t x0, int32_t n, uint32_t* row);
void DashRow(const SDashes& dashes, int32_t y, int32_t x0, int32_t n, uint32_t* row);
void OvalRowReference(const SOval& oval, int32_t y, int32_t x0, int32_t n, uint32_t* row);
void TiltedRowReference(const STilted& tilted, int32_t y, int32_t x0, int32_t n, uint32_t* row);
void DashRowReference(const SDashes& dashes, int32_t y, int32_t x0, int32_t n, uint32_t* row);

// One ring pixel shaded at distance e (the reference of every ring form).
uint32_t ShadePixel(uint32_t pixel, float e, float w);

} // namespace OutlineRing
