// The canvas's view transform.
#include "canvas/CCanvas.h"
#include <gtest/gtest.h>

namespace {

struct SRotationCase {
    float turns;
    float stored;
};

class RotationNormalisation : public ::testing::TestWithParam<SRotationCase> {};

TEST_P(RotationNormalisation, StoresTheTurnWithinOneWholeTurn)
{
    CCanvas canvas;
    canvas.SetRotation(GetParam().turns, 0);
    EXPECT_FLOAT_EQ(canvas.Rotation(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotationNormalisation,
                         ::testing::Values(SRotationCase{1.25f, 0.25f}, SRotationCase{-0.25f, 0.75f},
                                           SRotationCase{0.0f, 0.0f}, SRotationCase{1.0f, 0.0f},
                                           SRotationCase{-1.0f, 0.0f}, SRotationCase{3.5f, 0.5f},
                                           SRotationCase{-2.75f, 0.25f}));

} // namespace
