// The bar over the canvas and the preferences as a user reaches them in the
// real program: a click on the bar's zoom read-out asks for the zoom, and
// 200 typed there shows the painting twice as large (a stroke painted
// before is twice as thick on the screen); Edit ▸ Preferences… opens the
// preferences, a click on a section's header unfolds it, Escape closes
// them again, and Ctrl+, opens them.
#include "window/ShotKeeping.h"
#include "window/TypedZoom.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The zoom read-out's middle, from the canvas's top-right corner: the bar
// stands 10 in from the edges and is 34 high; the read-out lies 110 left of
// the bar's right end.
constexpr int kReadoutFromRight = 10 + 110, kReadoutFromTop = 10 + 17;
// A section's header, from the preferences window's top: under the 30 of
// the title bar, 28 high.
constexpr int kHeaderFromTop = 30 + 14;

} // namespace

TEST(InWindowBarWindow, TheZoomTypedOnTheBarShowsThePaintingTwiceAsLarge)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const ScreenBox canvas = session.Canvas();
    STypedZoom zoom;
    ASSERT_TRUE(TypeZoomOnTheReadout(session, canvas.x + canvas.width - kReadoutFromRight, canvas.y + kReadoutFromTop,
                                     "bar-zoom", zoom))
        << zoom.sWhy;
    EXPECT_TRUE(zoom.Doubled()) << zoom.Rows();
}

TEST(InWindowBarWindow, PreferencesFromTheEditMenuAndByCtrlCommaUnfoldASectionAndEscapeCloses)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    // Edit's item above the painting's size: File's title, one menu right,
    // and up twice from the top.
    session.OpenMenu(1);
    session.MenuKey("Up", 2);
    session.Key("Return");
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Edit ▸ Preferences… showed no window";
    ASSERT_TRUE(session.WaitForFocus(shown->id));
    const std::optional<WindowInfo> pane = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(pane);
    const Screenshot folded = session.ShootWhenStill(pane->box);
    KeepShot(folded, "preferences-folded.png");
    // Under the header the section's content appears.
    const ScreenBox content{pane->box.x, pane->box.y + kHeaderFromTop + 16, pane->box.width, 60};
    const Screenshot empty = session.ShootWhenStill(content);
    session.Click(pane->box.CentreX(), pane->box.y + kHeaderFromTop);
    EXPECT_TRUE(session.WaitUntil([&] { return session.Shoot(content) != empty; })) << "the section did not unfold";
    KeepShot(session.ShootWhenStill(pane->box), "preferences-unfolded.png");
    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Escape did not close the preferences";
    // Their shortcut opens them again.
    session.Shortcut("ctrl+comma");
    const std::optional<WindowInfo> again = session.WaitForNewWindow(known);
    ASSERT_TRUE(again) << "Ctrl+, showed no window";
    ASSERT_TRUE(session.WaitForFocus(again->id));
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(again->id));
}
