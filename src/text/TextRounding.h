#pragma once

// Rounds half away from zero, as every measure of the text classes does:
// 0.5 is added to a positive value and subtracted from any other, then the
// result is truncated.
inline int RoundHalfAway(double v) { return int(v > 0 ? v + 0.5 : v - 0.5); }
