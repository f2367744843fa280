#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

// How a reference window shows its source image: the source and display
// image sizes, the content zoom (1: the whole image fills the image area)
// and offset (the source pixel at the image area's top-left), and the
// window's rotation. Frame points are pixels of the display image plus the
// frame's 10-pixel border.
struct CRefGeometry {
    static constexpr int kBorder = 10;
    // Zoom and image-area limits: the user's paths never zoom out past the
    // whole image, and stored or replayed values are held to the same.
    static constexpr float kMinZoom = 1.0f, kMaxZoom = 1000.0f;
    static constexpr int32_t kMaxSide = 4096, kDefaultSide = 340, kFitSide = 320, kMinFrame = 120;

    gCRPoint ptSource;  // S
    gCRPoint ptDisplay; // D
    float rZoom = 1;
    gCRPoint ptOffset;
    float rRotation = 0;

    // The offset held so that at least two thirds of the image area show image.
    gCRPoint ClampedOffset() const;
    // A frame point to source pixels, and back (with clamp: into the display image).
    gCRPoint FrameToSource(const gCRPoint& p) const;
    gCRPoint SourceToFrame(const gCRPoint& p, bool clamp) const;
    // A zoom step for a pointer move of d points: left zooms in, right
    // out, never below kMinZoom; the view's centre stays on its source point.
    void ZoomStep(const gCRPoint& d);
    // A pan by d points turned by the rotation, one source pixel per point;
    // d becomes the turned vector.
    void Pan(gCRPoint& d);
    bool Valid() const { return ptSource.x > 0 && ptSource.y > 0 && ptDisplay.x > 0 && ptDisplay.y > 0; }

    // Zoom from a file or a script: kept within kMinZoom..kMaxZoom (NaN: 1).
    static float SaneZoom(float zoom);
    // An image-area side from a file or a script: 1..kMaxSide.
    static int32_t SaneSide(int32_t side);
    // The image area of a new window: the source size, scaled down to fit
    // kFitSide when a side is larger.
    static gCPoint FitArea(gCPoint source);
    // The frame size for an image area of the size: no side below kMinFrame,
    // the aspect of `aspect` kept where a side is raised.
    static gCPoint MinFrame(gCPoint frame, gCPoint aspect);
    // The frame a pinch makes of the start frame: scaled, each side held to
    // kMinFrame..kMaxPinch with the start's aspect kept at a limit.
    static constexpr int32_t kMaxPinch = 1000;
    static gCPoint PinchFrame(float scale, gCPoint start);
    // The random tilt of a new window, radians in [-0.05, 0.05), from three rand() draws.
    static float Tilt(uint32_t a, uint32_t b, uint32_t c);
    // Where a point (frame units, relative to the frame's origin) falls on a
    // window whose frame and tray cover w by h, the frame being frameHeight
    // high: 0..7 corners and edges clockwise from the top-left, 8 the image,
    // 9 the tray, kOutside elsewhere.
    static constexpr uint32_t kOutside = 0xFFFFFFFFu, kHitImage = 8, kHitTray = 9;
    static uint32_t HitCode(const gCRPoint& p, int32_t w, int32_t h, int32_t frameHeight);
};
