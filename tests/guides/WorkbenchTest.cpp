// The workbench's trays: where a dropped pane goes and how a stored order comes back.
#include "guides/CPV4Workbench.h"

#include <gtest/gtest.h>

TEST(Workbench, ADroppedPaneGoesBeforeThePaneWhoseMiddleIsBelowThePoint)
{
    // Three panes stacked: tops 1, 102, 253, heights 100, 150, 80 (middles 51, 177, 293).
    const std::vector<gCPoint> rows{{1, 100}, {102, 150}, {253, 80}};
    const struct {
        int32_t y;
        int index;
    } kCases[] = {{0, 0}, {50, 0}, {51, 1}, {176, 1}, {177, 2}, {292, 2}, {293, 3}, {2000, 3}};
    for (const auto& c : kCases)
        EXPECT_EQ(CPV4Workbench::InsertionIndex(rows, c.y), c.index) << "y " << c.y;
    EXPECT_EQ(CPV4Workbench::InsertionIndex({}, 40), 0);
}

TEST(Workbench, TheStoredOrderComesBackAndPanesItDoesNotNameFollow)
{
    using V = std::vector<int32_t>;
    const struct {
        V panels;
        std::vector<gCPoint> order;
        V result;
    } kCases[] = {
        {{10, 20, 30}, {{30, 0}, {10, 1}, {20, 2}}, {30, 10, 20}},
        {{10, 20, 30}, {{20, 0}}, {20, 10, 30}},                 // the others keep their order behind
        {{10, 20}, {{20, 1}, {10, 1}}, {20, 10}},                // a slot taken once; the loser follows
        {{10, 20}, {{99, 0}, {20, 5}}, {10, 20}},                // unknown panes and slots past the end
        {{10, 20}, {{20, -1}}, {10, 20}},
        {{}, {{10, 0}}, {}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CPV4Workbench::Rearranged(c.panels, c.order), c.result);
}
