// The workbench's trays: where a dropped pane goes and how a stored order
// comes back; the zoom typed on its bar and the entries of its menu.
#include "base/ErrorCodes.h"
#include "guides/CPV4Workbench.h"
#include "text/CTextList.h"
#include "ui/CPV5MenuBar.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// A zoom typed into the frame's prompt is taken in per cent within 5 to
// 800; anything but a whole number is no zoom.
TEST(Workbench, TypedZoomsAreWholePercentsFromFiveToEightHundred)
{
    const struct {
        const char16_t* text;
        bool taken;
        float zoom;
    } kCases[] = {{u"1000", true, 8.0f}, {u"2", true, 0.05f}, {u" 150 ", true, 1.5f}, {u"-40", true, 0.05f},
                  {u"abc", false, 0}, {u"12.5", false, 0}, {u"", false, 0}, {u"99999999999", false, 0}};
    for (const auto& c : kCases) {
        gCString text;
        text = c.text;
        int32_t typed = 0;
        ASSERT_EQ(CPV5MenuBar::TypedInteger(text, typed), c.taken) << text.Utf8();
        if (c.taken)
            EXPECT_FLOAT_EQ(CPV4Workbench::TypedZoom(typed), c.zoom) << text.Utf8();
    }
}

// The menu lists the frame's edges, a divider and then the program's menus
// as the main list names them; the edges and the pods' own commands are
// greyed.
TEST(Workbench, TheMenuHoldsTheProgramsMenusAndGreysThePodCommands)
{
    CTextList menus;
    gCString file, edit;
    file = u"File>File menu";
    edit = u"Edit>Edit menu";
    ASSERT_EQ(menus.Add(file, 100000), kErrNone);
    ASSERT_EQ(menus.Add(edit, 100001), kErrNone);
    CTextList list;
    ASSERT_EQ(CPV4Workbench::FillWorkbenchMenu(list, menus), kErrNone);
    ASSERT_EQ(list.GetCount(), 7);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(uint32_t(list.ID(i)), 3000000721u + uint32_t(i));
    EXPECT_EQ(list.GetTextByIndex(4).Utf8(), "-");
    EXPECT_EQ(list.GetTextByIndex(5).Utf8(), "File>File menu");
    EXPECT_EQ(list.ID(6), 100001);
    const std::vector<int32_t> disabled = CPV4Workbench::DisabledMenuItems();
    for (uint32_t command : {3001000147u, 3001000148u, 3001000557u, 3001000285u, 3001000289u, 3001000292u,
                             3000000721u, 3000000724u})
        EXPECT_NE(std::find(disabled.begin(), disabled.end(), int32_t(command)), disabled.end()) << command;
    EXPECT_EQ(disabled.size(), 15u);
}
