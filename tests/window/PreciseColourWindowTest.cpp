// The precise colour picker as a user meets it in the real program: Window ▸
// Precise Colour shows the floating picker, red, green and blue typed into
// its sliders' fields make the painting colour, and a stroke on the canvas
// is painted in it.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/BuildRoot.h"

namespace {

// The Window menu is the fourth; Precise Colour its fourth item.
constexpr int kWindowMenu = 3, kPreciseItem = 6;
// The floating picker: title bar 30, margin 12, its slider page 358 from the
// left with rows 26 high, 30 apart (hue, lightness, saturation, red, green,
// blue), each 330 wide with its value field (56 wide) at the right.
constexpr int kTitle = 30, kMargin = 12, kSliderPage = 358, kRowStep = 30, kRowHeight = 26, kRowWidth = 330,
              kField = 56, kRedRow = 3;
// The colour field (200 square) at the margin, the swatch of the colour 256 from the left (64 × 44).
constexpr int kFieldSide = 200, kSwatchX = 256, kSwatchWidth = 64, kSwatchHeight = 44;

// A deep blue as typed (20, 40, 230), lit and grained by the canvas.
bool DeepBlue(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > r + 90 && b > g + 90;
}

} // namespace

TEST(PreciseColourWindow, TypedRedGreenAndBlueMakeThePaintingColour)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    session.ChooseMenuItem(kWindowMenu, kPreciseItem);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Window Precise Colour showed no picker";
    const std::optional<WindowInfo> picker = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(picker) << "the picker did not settle";
    ASSERT_FALSE(session.ShootWhenStill(picker->box).Empty());

    const auto rowBox = [&](int row) {
        return ScreenBox{picker->box.x + kSliderPage, picker->box.y + kTitle + kMargin + row * kRowStep, kRowWidth,
                         kRowHeight};
    };
    // A click in the field picks there: its top right corner is white in the lightness and saturation field.
    const ScreenBox swatch{picker->box.x + kSwatchX, picker->box.y + kTitle + kMargin, kSwatchWidth, kSwatchHeight};
    session.Click(picker->box.x + kMargin + kFieldSide - 2, picker->box.y + kTitle + kMargin + 2);
    ASSERT_TRUE(session.WaitUntil([&] {
        const uint32_t shown = session.Shoot().Pixel(swatch.CentreX(), swatch.CentreY());
        return (shown & 0xFFFFFFu) > 0xF0F0F0u && ((shown >> 8) & 0xFF) > 0xF0 && (shown & 0xFF) > 0xF0;
    })) << "a click in the field did not make the colour white";
    const ScreenBox red = rowBox(kRedRow), blue = rowBox(kRedRow + 2);
    const Screenshot blueBefore = session.ShootWhenStill(blue);
    // The red field opened by a click; Tab walks on to green and blue.
    session.Click(red.x + kRowWidth - kField / 2, red.CentreY());
    session.Type("20");
    session.Key("Tab");
    session.Type("40");
    session.Key("Tab");
    session.Type("230");
    session.Key("Return");
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(blue) != blueBefore; }))
        << "the typed blue did not reach its slider";
    session.ShootWhenStill(picker->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-precise-colour.png");

    session.CloseByWindowManager(picker->id);
    ASSERT_TRUE(session.WaitForWindowGone(picker->id)) << "the picker did not close";
    const ScreenBox canvas = session.Canvas();
    const ScreenBox band{canvas.CentreX() - 150, canvas.CentreY() - 30, 300, 60};
    const int before = session.ShootWhenStill(band).CountWhere(band, &DeepBlue);
    session.Drag(band.x + 20, band.CentreY(), band.x + band.width - 20, band.CentreY());
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot().CountWhere(band, &DeepBlue) > before + 40; }))
        << "the stroke is not painted in the typed colour";
    session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-precise-stroke.png");
}
