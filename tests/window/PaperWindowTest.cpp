// The paper and the paint as the real program shows them: a new painting's
// paper shows its grain instead of one flat colour, and a stroke of oil
// across it is lit, its colour rising and falling with the relief of the
// paint and of the paper under it.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct SLevels {
    double mean = 0;
    double deviation = 0;
};

// The mean and spread of the grey levels of the picture inside the box.
SLevels LevelsIn(const Screenshot& shot, const ScreenBox& box)
{
    std::vector<double> levels;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const uint32_t p = shot.Pixel(x, y);
            levels.push_back(double((p >> 16) & 0xFF) + double((p >> 8) & 0xFF) + double(p & 0xFF));
        }
    SLevels s;
    for (double v : levels)
        s.mean += v / 3;
    s.mean /= double(levels.size());
    for (double v : levels)
        s.deviation += (v / 3 - s.mean) * (v / 3 - s.mean);
    s.deviation = std::sqrt(s.deviation / double(levels.size()));
    return s;
}

TEST(PaperWindow, ThePaperShowsItsGrainAndAStrokeAcrossItIsLit)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    const Screenshot paper = session.ShootWhenStill(canvas);
    const ScreenBox middle{canvas.CentreX() - 120, canvas.CentreY() - 40, 240, 80};
    const SLevels bare = LevelsIn(paper, middle);
    EXPECT_GT(bare.mean, 200) << "the paper is white";
    EXPECT_GT(bare.deviation, 1.0) << "the paper is one flat colour";

    // A straight stroke through the middle; its core is looked at away from
    // its two ends.
    const int y = canvas.CentreY();
    session.Drag(canvas.CentreX() - 160, y, canvas.CentreX() + 160, y);
    ASSERT_TRUE(session.WaitForWindow("*Untitled"));
    const Screenshot painted = session.ShootWhenStill(canvas);
    const ScreenBox core{canvas.CentreX() - 100, y - 2, 200, 5};
    const SLevels stroke = LevelsIn(painted, core);
    EXPECT_LT(stroke.mean, bare.mean - 20) << "no paint in the stroke's core";
    EXPECT_GT(stroke.deviation, 3.0) << "the paint is one flat colour, unlit";
}

} // namespace
