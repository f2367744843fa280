// The painting as a user meets it in the real program: a drag paints, a
// saved painting reopens as it was, and quitting with unsaved changes asks
// first, whichever way the user quits.
#include "support/ScratchFolder.h"
#include "window/ShotKeeping.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// How far from the dragged path the brush may reach.
constexpr int kBrushReach = 40;
// A change of colour that no redraw of the same pixels makes.
constexpr int kPaintedDistance = 40;

// Paints one stroke across the middle of the canvas: the box that holds its
// path. The pointer leaves the canvas afterwards, so that the brush's outline
// is not in the pictures that are compared.
ScreenBox PaintStroke(const WindowSession& session)
{
    const ScreenBox canvas = session.Canvas();
    const int x0 = canvas.CentreX() - 150, y0 = canvas.CentreY() - 30;
    const int x1 = canvas.CentreX() + 150, y1 = canvas.CentreY() + 30;
    session.Drag(x0, y0, x1, y1);
    session.ParkPointer();
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(PaintingWindow, ADragPaintsWhereItWentAndNowhereElse)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    // The bar over the canvas changes with the stroke too (its undo button).
    const ScreenBox canvas = session.Painting();
    const Screenshot before = session.ShootWhenStill(canvas);
    const ScreenBox path = PaintStroke(session);
    // The painting is marked as changed once the stroke has landed.
    ASSERT_TRUE(session.WaitForWindow("*Untitled"));
    const Screenshot after = session.ShootWhenStill(canvas);

    const ScreenBox changed = after.Difference(before);
    const ScreenBox reach = path.Inset(-kBrushReach, -kBrushReach, -kBrushReach, -kBrushReach);
    ASSERT_FALSE(changed.Empty());
    EXPECT_TRUE(reach.Contains(changed.x, changed.y) &&
                reach.Contains(changed.x + changed.width - 1, changed.y + changed.height - 1))
        << "paint outside the stroke: " << changed.x << "," << changed.y << " " << changed.width << "x"
        << changed.height;
    // Paint lies all along the path, from its start to its end.
    for (int i = 1; i <= 7; ++i) {
        const int x = path.x + path.width * i / 8, y = path.y + path.height * i / 8;
        EXPECT_GT(ColourDistance(after.Pixel(x, y), before.Pixel(x, y)), kPaintedDistance) << "at " << x << "," << y;
    }
}

TEST(PaintingWindow, ASavedPaintingReopensFromTheCommandLineWithTheSamePixels)
{
    ScratchFolder files;
    const std::string path = files / "stroke.ptg";
    Screenshot saved;
    {
        WindowSession session;
        ASSERT_TRUE(session.Start({}, "Untitled"));
        PaintStroke(session);
        ASSERT_TRUE(session.WaitForWindow("*Untitled"));
        session.Shortcut("ctrl+s");
        ASSERT_TRUE(session.SaveInChooser(path));
        ASSERT_TRUE(session.WaitForWindow("stroke")) << "the window is not titled after the saved file";
        ASSERT_TRUE(std::filesystem::exists(path));
        saved = session.ShootWhenStill(session.Painting());
        session.Shortcut("ctrl+q");
        int exitCode = -1;
        ASSERT_TRUE(session.WaitForExit(&exitCode)) << "a saved painting does not keep the program from quitting";
        EXPECT_EQ(exitCode, 0);
    }
    WindowSession reopened;
    ASSERT_TRUE(reopened.Start({path}, "stroke"));
    const Screenshot shown = reopened.ShootWhenStill(reopened.Painting());
    KeepShot(shown, "painting-reopened.png");
    EXPECT_TRUE(shown.SamePixels(saved));
}

// A way to ask the program to quit.
struct QuitPath {
    const char* name;
    std::function<void(const WindowSession&)> ask;
};

class QuitUnsaved : public ::testing::TestWithParam<QuitPath> {};

TEST_P(QuitUnsaved, AsksFirstAndEscapeKeepsThePainting)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    PaintStroke(session);
    ASSERT_TRUE(session.WaitForWindow("*Untitled"));
    const ScreenBox canvas = session.Canvas();
    const Screenshot painted = session.ShootWhenStill(canvas);
    const std::vector<WindowInfo> known = session.Windows();

    GetParam().ask(session);
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt) << "quitting an unsaved painting did not ask";
    EXPECT_TRUE(session.Main().box.Contains(prompt->box.CentreX(), prompt->box.CentreY()))
        << "the question is not over the painting's window";

    session.Key("Escape");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id));
    EXPECT_TRUE(session.Running());
    EXPECT_TRUE(session.ShootWhenStill(canvas) == painted) << "the painting changed";
    EXPECT_TRUE(session.WaitForWindow("*Untitled")) << "the painting is no longer marked unsaved";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QuitUnsaved,
    ::testing::Values(QuitPath{"CtrlQ", [](const WindowSession& s) { s.Shortcut("ctrl+q"); }},
                      QuitPath{"WindowManagerClose",
                               [](const WindowSession& s) { s.CloseByWindowManager(s.Main().id); }}),
    [](const ::testing::TestParamInfo<QuitPath>& info) { return std::string(info.param.name); });

} // namespace
