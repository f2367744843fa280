// Filters from the plug-in folders, as a user reaches them: on a painting
// of a blue square layer over a red band, Layer ▸ Filters ▸ Test ▸ Invert
// (the sample plug-in in the program's plug-in folder) turns the blue square
// yellow, and Ctrl+Z brings the blue back.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kFileMenuX = 20, kMenuBarY = 12;
// The Layer menu is two right of File; Filters is its last item.
constexpr int kLayerMenu = 2;

int Red(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int Green(uint32_t rgb) { return int(rgb >> 8 & 0xFF); }
int Blue(uint32_t rgb) { return int(rgb & 0xFF); }

TEST(FiltersWindow, InvertFromTheLayerMenuTurnsTheLayerAndUndoBringsItBack)
{
    ScratchFolder files;
    const std::string path = files / "layers.ptg";
    std::string output;
    ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-layers-painting", path}, &output,
                         WindowSession::kStartLimit),
              0)
        << output;
    WindowSession session;
    ASSERT_TRUE(session.Start({path}, "layers"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox middle{canvas.CentreX() - 10, canvas.CentreY() - 10, 20, 20};
    const Screenshot blue = session.ShootWhenStill(middle);
    const uint32_t before = blue.Pixel(canvas.CentreX(), canvas.CentreY());
    ASSERT_GT(Blue(before), Red(before) + 60) << "the blue layer is not on top in the middle";

    const ScreenBox main = session.Main().box;
    session.Click(main.x + kFileMenuX, main.y + kMenuBarY);
    for (int i = 0; i < kLayerMenu; ++i)
        session.Key("Right");
    session.Key("Up");    // from no item up to the last: Filters
    session.Key("Right"); // its first item: the category Test
    session.Key("Right"); // its first filter: Invert
    KeepShot(session.Shoot(), "filters-menu.png");
    session.Key("Return");

    uint32_t after = 0;
    EXPECT_TRUE(session.WaitUntil([&] {
        after = session.ShootWhenStill(middle).Pixel(canvas.CentreX(), canvas.CentreY());
        return Red(after) > Blue(after) + 60 && Green(after) > Blue(after) + 60;
    })) << "Invert left the blue square as it was: " << std::hex << after;
    KeepShot(session.Shoot(), "filters-inverted.png");

    session.Key("ctrl+z");
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(middle).SamePixels(blue); }))
        << "Undo did not bring the blue square back";
}

} // namespace
