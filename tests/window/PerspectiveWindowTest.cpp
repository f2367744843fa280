// The perspective guides as a user reaches them from the View menu: shown,
// snapped to by a stroke, edited with the perspective tool, and saved with
// the painting.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"

namespace {

// View stands fifth right of File; its last three items (after a separator)
// are the perspective's.
constexpr int kViewMenu = 5, kPerspectiveItem = 12, kSnapItem = 13, kEditItem = 14;
constexpr int kPaintedDistance = 40;

std::string Shot(const std::string& name) { return std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + name + ".png"; }

// The guides' orange: much more red than blue.
bool IsGuide(uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) - int(pixel & 0xFF) > 70;
}

// The columns of the painting that a guide runs down nearly all the way:
// the room's two vertical base lines (each may be two pixels wide).
std::vector<int> GuideColumns(const Screenshot& shot, const ScreenBox& painting)
{
    std::vector<int> columns;
    for (int x = painting.x + 1; x < painting.x + painting.width - 1; ++x) {
        int n = 0;
        for (int y = painting.y + 2; y < painting.y + painting.height - 2; ++y)
            n += IsGuide(shot.Pixel(x, y)) ? 1 : 0;
        if (n * 10 > painting.height * 8 && (columns.empty() || x > columns.back() + 2))
            columns.push_back(x);
    }
    return columns;
}

} // namespace

// Toggle Perspective shows the room; with Snap to Perspective a stroke drawn
// three pixels beside the left wall's base line lies on it; Edit Perspective
// lets that wall be dragged 60 pixels right; saved and reopened, the wall is
// where it was left.
TEST(PerspectiveWindow, GuidesAreShownSnappedToEditedAndSaved)
{
    ScratchFolder files;
    const std::string path = files / "room.ptg";
    int moved = 0;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        const ScreenBox painting = session.Painting();
        const Screenshot paper = session.ShootWhenStill(painting);
        session.ChooseMenuItem(kViewMenu, kPerspectiveItem);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] { return GuideColumns(session.Shoot(painting), painting).size() == 2; }))
            << "View ▸ Toggle Perspective showed no room";
        const Screenshot room = session.ShootWhenStill(painting);
        room.Save(Shot("perspective-room"));
        const int left = GuideColumns(room, painting)[0];
        EXPECT_GT(left, painting.x + 20);

        session.ChooseMenuItem(kViewMenu, kSnapItem);
        session.ParkPointer();
        const int top = painting.y + painting.height / 3, bottom = painting.y + painting.height * 2 / 3;
        session.Drag(left + 3, top, left + 3, bottom, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitForWindow("*Untitled")) << "the stroke painted nothing";
        const Screenshot stroked = session.ShootWhenStill(painting);
        stroked.Save(Shot("perspective-stroke"));
        for (int y = top + 30; y <= bottom - 30; y += 30) {
            int painted = 0, sum = 0;
            for (int x = left - 40; x <= left + 40; ++x)
                if (ColourDistance(stroked.Pixel(x, y), room.Pixel(x, y)) > kPaintedDistance)
                    ++painted, sum += x;
            ASSERT_GT(painted, 2) << "no paint in row " << y;
            EXPECT_NEAR(double(sum) / painted, double(left), 2.0) << "the stroke did not keep to the base line in row " << y;
        }

        // The perspective tool: the left wall's base line dragged right.
        session.ChooseMenuItem(kViewMenu, kEditItem);
        session.ParkPointer();
        const int y = painting.y + painting.height / 5;
        session.Drag(left, y, left + 60, y, 24);
        session.ParkPointer();
        ASSERT_TRUE(session.WaitUntil([&] {
            const std::vector<int> columns = GuideColumns(session.Shoot(painting), painting);
            // A busy program can rest partway through the drag's motion.
            return !columns.empty() && columns[0] >= left + 60 - 8;
        })) << "the wall did not follow the drag";
        const Screenshot edited = session.ShootWhenStill(painting);
        edited.Save(Shot("perspective-edited"));
        moved = GuideColumns(edited, painting)[0];
        EXPECT_NEAR(moved, left + 60, 8);
        EXPECT_TRUE(edited != paper);

        // The perspective tool's panel may hold the keyboard: the shortcuts
        // give it back to the painting's window first.
        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("room")) << "the window is not titled after the saved file";
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode));
    }
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({path}, "room"));
    const ScreenBox painting = reopened.Painting();
    ASSERT_TRUE(reopened.WaitUntil([&] { return !GuideColumns(reopened.Shoot(painting), painting).empty(); }))
        << "the reopened painting shows no perspective";
    const Screenshot shown = reopened.ShootWhenStill(painting);
    shown.Save(Shot("perspective-reopened"));
    EXPECT_NEAR(GuideColumns(shown, painting)[0], moved, 2) << "the edited wall did not come back where it was saved";
}
