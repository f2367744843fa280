// The colour pickers as a user meets them in the real program: Window ▸
// Colour Picker shows the picker, a drag across its hue arc and its main
// curve makes the painting colour cyan, a stroke on the canvas is painted
// in it, and a press held on the picker's colour sample opens the pop-up
// picker, which goes when the button is let go.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/BuildRoot.h"

namespace {

// Where the picker's parts lie in its window (interface scale 1): the
// quarter rings turn around the content's point (253, 253).
constexpr int kCorner = 253;
// Half a right angle from the corner: the outer arc's middle (radius 229)
// and the main curve near its rim (radius 200).
constexpr int kArcAt = kCorner - 162, kCurveAt = kCorner - 141;
constexpr int kSampleAt = 244;

bool Cyan(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > r + 60 && b > r + 60 && std::abs(g - b) < 50;
}

} // namespace

TEST(ColourPickerWindow, PickedColourPaintsAndAHeldSampleOpensThePopUpPicker)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    // Window, then its second item, from the keyboard.
    session.ChooseMenuItem(3, 1);
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Window Colour Picker showed no picker";
    // Shown about the pointer over the menu bar, the picker is then pulled
    // whole onto the screen.
    const std::optional<WindowInfo> picker = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(picker) << "the picker did not settle";
    const int px = picker->box.x, py = picker->box.y;
    ASSERT_FALSE(session.ShootWhenStill(picker->box).Empty());

    session.Drag(px + kArcAt + 6, py + kArcAt - 6, px + kArcAt, py + kArcAt);
    session.Drag(px + kCurveAt + 4, py + kCurveAt - 4, px + kCurveAt, py + kCurveAt);
    ASSERT_TRUE(session.WaitUntil([&] {
        return Cyan(session.Shoot().Pixel(px + kSampleAt, py + kSampleAt));
    })) << "the colour sample did not turn cyan";

    const ScreenBox canvas = session.Canvas();
    const ScreenBox band{canvas.CentreX() - 150, canvas.CentreY() - 30, 300, 60};
    const int before = session.Shoot().CountWhere(band, &Cyan);
    session.Drag(band.x + 20, band.CentreY(), band.x + band.width - 20, band.CentreY());
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot().CountWhere(band, &Cyan) > before + 40; }))
        << "the stroke is not painted in the picked colour";
    session.Shoot().Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-colour-picker.png");

    const std::vector<WindowInfo> withPicker = session.Windows();
    session.Press(px + kSampleAt, py + kSampleAt);
    const std::optional<WindowInfo> popup = session.WaitForNewWindow(withPicker);
    EXPECT_TRUE(popup) << "holding the colour sample opened no pop-up picker";
    if (popup)
        session.ShootWhenStill(popup->box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-pop-up-picker.png");
    session.Release();
    if (popup) {
        EXPECT_TRUE(session.WaitForWindowGone(popup->id)) << "the pop-up picker stayed after the release";
    }
}
