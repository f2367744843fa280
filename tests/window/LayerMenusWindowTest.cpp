// The menus the program fills, as a user reaches them. Layer ▸ Blend Mode:
// on a painting of a blue square layer over a red band, the blue layer's
// mode becomes Multiply by the keyboard, so where the two meet turns dark;
// Ctrl+Z brings the blue back. Window ▸ Language: English chosen there is
// stored for the next start, and the user is told so.
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "window/LayersPainting.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The Layer menu is two right of File. With two layers every item is
// enabled: Rename…, Delete, Merge Down, Merge Visible, Merge All, Show
// Layer, Lock, then Blend Mode; in it Multiply stands seven below Normal.
constexpr int kLayerMenu = 2, kBlendModeItem = 8, kMultiplyBelowNormal = 7;
constexpr int kChangedDistance = 60;

int Red(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int Blue(uint32_t rgb) { return int(rgb & 0xFF); }

TEST(LayerMenusWindow, MultiplyChosenByTheKeysDarkensWhereTheLayersMeet)
{
    ScratchFolder files;
    const std::string path = WriteLayersPainting(files);
    ASSERT_FALSE(path.empty());
    WindowSession session;
    ASSERT_TRUE(session.Start({path}, "layers"));
    const ScreenBox canvas = session.Canvas();
    const ScreenBox middle{canvas.CentreX() - 10, canvas.CentreY() - 10, 20, 20};
    const Screenshot blue = session.ShootWhenStill(middle);
    const uint32_t before = blue.Pixel(canvas.CentreX(), canvas.CentreY());
    ASSERT_GT(Blue(before), Red(before) + 60) << "the blue layer is not on top where the layers meet";

    session.OpenMenu(kLayerMenu);
    session.MenuKey("Down", kBlendModeItem);
    session.MenuKey("Right");
    session.MenuKey("Down", kMultiplyBelowNormal);
    session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-blend-menu.png");
    session.Key("Return");

    uint32_t after = 0;
    EXPECT_TRUE(session.WaitUntil([&] {
        after = session.ShootWhenStill(middle).Pixel(canvas.CentreX(), canvas.CentreY());
        return ColourDistance(after, before) > kChangedDistance && Blue(after) < Blue(before);
    })) << "Multiply left the meeting of the layers as it was";

    session.Shortcut("ctrl+z");
    EXPECT_TRUE(session.WaitUntil([&] { return session.ShootWhenStill(middle).SamePixels(blue); }))
        << "Undo did not bring the blue layer's own mode back";
}

// Window is three right of File: Documents, Colour Picker, Font…, Tool
// Picker, Cursors, then Language, whose first item follows the system's language.
constexpr int kWindowMenu = 3, kLanguageItem = 6;

TEST(LayerMenusWindow, EnglishChosenInWindowLanguageIsStoredForTheNextStart)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    session.OpenMenu(kWindowMenu);
    session.MenuKey("Down", kLanguageItem);
    session.MenuKey("Right");
    // Past the separator below the system's language.
    session.MenuKey("Down");
    session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-language-menu.png");
    session.Key("Return");

    const std::optional<WindowInfo> notice = session.WaitForWindow("Message");
    ASSERT_TRUE(notice) << "choosing a language told the user nothing";
    ASSERT_TRUE(session.WaitForFocus(notice->id));
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindowGone(notice->id));

    const std::filesystem::path stored = std::filesystem::path(session.DataFolder()) / "pictova" / "Language.txt";
    std::ifstream file(stored, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, std::string("E\0N\0", 4)) << stored;
}

} // namespace
