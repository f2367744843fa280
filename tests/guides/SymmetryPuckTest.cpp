// The symmetry puck: when its drags begin and what each step gives.
#include "documents/CPaintSymmetryManager.h"
#include "guides/CPV4SymmetryPuck.h"
#include "guides/CSymmetryPuckDrag.h"

#include <gtest/gtest.h>
#include <utility>

using D = CSymmetryPuckDrag;
using S = CPaintSymmetryManager;

namespace {
// Pairs can be compared and printed by the test macros without any operator on gCPoint.
std::pair<int32_t, int32_t> XY(gCPoint p) { return {p.x, p.y}; }
} // namespace

TEST(SymmetryPuck, ADragBeginsPastFourPixelsAndTheKeysChooseItsMode)
{
    // The limit holds for each direction by itself: (104, 104) is about 5.7 pixels away, yet
    // neither direction exceeds 4, so no drag begins.
    const struct {
        gCPoint at;
        bool begun;
    } kCases[] = {{{104, 104}, false}, {{96, 100}, false}, {{105, 100}, true}, {{100, 95}, true}, {{100, 100}, false}};
    for (const auto& c : kCases)
        EXPECT_EQ(D::Begun({100, 100}, c.at), c.begun) << c.at.x << "," << c.at.y;
    EXPECT_EQ(D::ModeFor(0, 0), D::kMove);
    EXPECT_EQ(D::ModeFor(1, 1), D::kRotate) << "Ctrl wins over the segment key";
    EXPECT_EQ(D::ModeFor(0, 1), D::kSegments);
}

TEST(SymmetryPuck, SidewaysStepsChangeTheSegmentCountWithinItsRange)
{
    const struct {
        // A step needs more than 10 pixels: 11 to the right adds, 10 does nothing, 11 to the left
        // takes away. The mirror kinds count in twos from the even number they paint, so 5 counts
        // as 4 and becomes 6.
        int32_t type, count, from, to, out;
        // At either end of the range the step still counts as taken although the number stays, as
        // with 24 and 2.
        bool stepped;
    } kCases[] = {
        {S::kRotate, 5, 100, 111, 6, true},   {S::kMirror, 5, 100, 111, 6, true},  // 5 mirrors paint as 4
        {S::kRotate, 5, 100, 110, 5, false},  {S::kRotate, 5, 100, 89, 4, true},
        {S::kMirror, 6, 100, 80, 4, true},    {S::kRotate, 24, 0, 50, 24, true},   // stops at the most
        {S::kMirror, 24, 0, 50, 24, true},    {S::kRotate, 2, 50, 0, 2, true},     // and at the least
        {S::kMirror, 3, 50, 0, 2, true},      {S::kMirrorH, 4, 0, 11, 6, true},
    };
    for (const auto& c : kCases) {
        // The count is written even when no step is taken, so -1 must never remain.
        int32_t out = -1;
        EXPECT_EQ(D::SegmentStep(c.type, c.count, c.from, c.to, out), c.stepped) << c.type << " " << c.count;
        EXPECT_EQ(out, c.out) << c.type << " " << c.count << " " << c.from << "->" << c.to;
    }
}

TEST(SymmetryPuck, TheCentreKeepsToOneAxisWithShiftAndTheTurnStepsIn24ths)
{
    using P = std::pair<int32_t, int32_t>;
    EXPECT_EQ(XY(D::MoveTarget({100, 100}, {160, 110}, 0)), P(160, 110));
    // 60 across against 10 down: the larger way wins and the other coordinate stays at the
    // start's.
    EXPECT_EQ(XY(D::MoveTarget({100, 100}, {160, 110}, 1)), P(160, 100)) << "mostly across keeps y";
    EXPECT_EQ(XY(D::MoveTarget({100, 100}, {90, 40}, 1)), P(100, 40)) << "mostly up keeps x";
    // The pointer swept a quarter turn about the pivot, from its right to
    // above it (counter-clockwise on the screen): the axes turn a quarter back.
    const gCPoint pivot{100, 100};
    const double start = D::PointerAngle(pivot, {150, 100}), quarter = D::PointerAngle(pivot, {100, 50});
    // 0.1 less the quarter turn of the pointer, 0.1 - 0.25 = -0.15.
    EXPECT_NEAR(D::Rotation(0.1f, start, quarter, 0), -0.15f, 1e-5);
    // -0.15 * 24 = -3.6, which rounds to -4.
    EXPECT_NEAR(D::Rotation(0.1f, start, quarter, 1), -4.0f / 24, 1e-6) << "-0.15 turns to the nearest 24th";
    // Halves round away from zero, on the negative side too.
    EXPECT_EQ(XY(D::RoundedCentre({10.5f, -10.5f})), P(11, -11));
}

TEST(SymmetryPuck, TheIconTellsRotationFromTheMirrorKinds)
{
    // Indexed by the type's value, so a new type needs an entry here or the loop reads past the
    // end.
    const int32_t kIcons[] = {1, 1, 1, 0, 1};
    for (int32_t type = S::kMirrorH; type < S::kTypeCount; ++type)
        EXPECT_EQ(CPV4SymmetryPuck::IconForType(type), kIcons[type]) << type;
    EXPECT_EQ(CPV4SymmetryPuck::IconForType(-1), -1);
    EXPECT_EQ(CPV4SymmetryPuck::IconForType(5), -1);
}
