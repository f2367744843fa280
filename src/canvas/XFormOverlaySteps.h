#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "canvas/CXFormOverlayManager.h"

// A transform typed or stepped rather than dragged: each call is a change
// of its own for the object the overlay is attached to (nothing without
// one). Scales (relative: multiplied) stay within kMinScale..kMaxScale, y
// following x unless the parameters keep the two apart; rotations are in
// turns, kept within 0..1.
namespace xformsteps {

constexpr float kMinScale = 0.02f, kMaxScale = 50.0f;
// The parameters' bit that keeps the two scales apart.
constexpr int32_t kFlagSeparateScales = 0x08;
// The fixed steps: mirrors across and up and down, a quarter turn left
// and right, a half turn.
enum EStep : int32_t { kFlipX, kFlipY, kTurnLeft, kTurnRight, kHalfTurn };

int Scale(CXFormOverlayManager& overlay, gCRPoint scale, int relative);
int Rotate(CXFormOverlayManager& overlay, float turns, int relative);
int Step(CXFormOverlayManager& overlay, int32_t step);

} // namespace xformsteps
