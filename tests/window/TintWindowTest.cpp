// The interface tint as a user changes it: Edit ▸ Preferences… opens the
// preferences, the Interface section unfolds, a click on a built-in tint
// puts it in the tint well, and OK tints the interface with it.
#include "support/BuildRoot.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A section's header, from the preferences window's top: under the 30 of
// the title bar, 28 high.
constexpr int kHeaderFromTop = 30 + 14;
// The built-in "Sky" tint.
constexpr uint32_t kSky = 0xFF4CC3FF;

bool Near(uint32_t pixel, uint32_t colour, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF), b = int((colour >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

int CountNear(const Screenshot& shot, const ScreenBox& box, uint32_t colour)
{
    int n = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            n += Near(shot.Pixel(x, y), colour, 8) ? 1 : 0;
    return n;
}

std::optional<std::pair<int, int>> Find(const Screenshot& shot, const ScreenBox& box, uint32_t colour)
{
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (Near(shot.Pixel(x, y), colour, 4) && Near(shot.Pixel(x + 4, y + 4), colour, 4))
                return std::make_pair(x + 4, y + 4);
    return std::nullopt;
}

// Edit ▸ Preferences… with its first section, Interface, unfolded: the
// preferences' window, or nothing.
std::optional<WindowInfo> OpenInterfacePreferences(WindowSession& session)
{
    const std::vector<WindowInfo> known = session.Windows();
    // Edit's item above the painting's size.
    session.OpenMenu(1);
    session.MenuKey("Up", 2);
    session.Key("Return");
    const std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    if (!pane)
        return std::nullopt;
    const ScreenBox band{pane->box.x, pane->box.y + kHeaderFromTop + 16, pane->box.width, 60};
    const Screenshot folded = session.ShootWhenStill(band);
    session.Click(pane->box.CentreX(), pane->box.y + kHeaderFromTop);
    if (!session.WaitUntil([&] { return session.Shoot(band) != folded; }))
        return std::nullopt;
    session.ShootWhenStill(pane->box);
    return pane;
}

} // namespace

TEST(TintWindow, ABuiltInTintChosenInThePreferencesTintsTheInterface)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::string shots = std::string(PICTOVA_BUILD_ROOT) + "/window-shots-tint";
    std::optional<WindowInfo> pane = OpenInterfacePreferences(session);
    ASSERT_TRUE(pane) << "Edit ▸ Preferences… showed no Interface section";
    const Screenshot first = session.ShootWhenStill(pane->box);
    first.Save(shots + "-preferences.png");
    const std::optional<std::pair<int, int>> sky = Find(first, pane->box, kSky);
    ASSERT_TRUE(sky) << "the Interface section shows no built-in tints";
    const int skyBefore = CountNear(first, pane->box, kSky);
    session.Click(sky->first, sky->second);
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "OK did not close the preferences";
    // The whole interface redraws in the new tint; on a busy machine that
    // takes a while, and a menu opened meanwhile can miss its keys.
    ASSERT_TRUE(session.WaitForFocus(session.Main().id)) << "the painting's window did not take the focus back";
    ASSERT_FALSE(session.ShootWhenStill(session.Main().box).Empty()) << "the painting's window did not settle";

    // Opened again, the tint well and the slider's fill show the new tint.
    pane = OpenInterfacePreferences(session);
    ASSERT_TRUE(pane) << "the preferences did not open again";
    ASSERT_TRUE(session.WaitUntil([&] { return CountNear(session.Shoot(), pane->box, kSky) > skyBefore + 300; }))
        << "the interface did not take the tint";
    session.ShootWhenStill(pane->box).Save(shots + "-tinted.png");
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(pane->id));
}
