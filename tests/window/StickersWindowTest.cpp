// Sticker layers as a user meets them in the real program: a painting whose
// sticker layer holds two placed stickers, and which carries their sheet,
// opens from File ▸ Open with both stickers drawn, the blue one over its
// shadow; saved with File ▸ Save As… and opened again, it shows them again.
// A right click on a sticker opens its menu, whose Delete takes it away;
// deleting the last sticker takes its layer with it. The move tool drags a
// sticker to another place, where it stays when the painting is saved.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/StickerColours.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Close, Save, then Save As… in the File menu; Move in the Tools menu.
constexpr int kCloseItem = 7;
constexpr int kSaveAsItem = 9;
constexpr int kToolsMenu = 4, kMoveItem = 3;

int Brightness(uint32_t rgb) { return std::max({int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}); }

// Both stickers at their size and places, and the blue one's shadow below right.
void ExpectStickers(WindowSession& session, const std::string& shotName)
{
    const ScreenBox canvas = session.Canvas();
    const Screenshot shot = session.ShootWhenStill(canvas);
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-" + shotName + ".png");
    const ScreenBox red = Find(shot, canvas, IsRed), blue = Find(shot, canvas, IsBlue);
    ASSERT_GT(red.width, 0) << "the red sticker is not on the screen";
    ASSERT_GT(blue.width, 0) << "the blue sticker is not on the screen";
    EXPECT_NEAR(red.width, 100, 8) << "stickers are drawn at their placed size";
    EXPECT_NEAR(blue.height, 100, 8);
    EXPECT_NEAR(blue.CentreX() - red.CentreX(), 160, 8) << "the stickers keep their places";
    EXPECT_NEAR(blue.CentreY(), red.CentreY(), 4);
    const int paper = Brightness(shot.Pixel(red.x - 20, red.CentreY()));
    EXPECT_GT(paper, 200) << "paper left of the red sticker";
    EXPECT_GT(Brightness(shot.Pixel(red.x + red.width + 8, red.y + red.height + 6)), 200)
        << "the red sticker has no shadow";
    EXPECT_LT(Brightness(shot.Pixel(blue.x + blue.width + 4, blue.y + blue.height + 4)), paper - 80)
        << "no shadow below right of the blue sticker";
}

// The painting of two stickers written into the home folder.
void WriteStickersPainting(WindowSession& session)
{
    const std::string writer = std::string(PICTOVA_BUILD_ROOT) + "/tests/window-stickers-painting";
    std::string output;
    ASSERT_EQ(RunProgram({writer, session.HomeFolder() + "/stickers.ptg"}, &output, WindowSession::kStartLimit), 0)
        << output;
}

void OpenPainting(WindowSession& session, const std::string& path, const std::string& title)
{
    session.Key("ctrl+o");
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "File ▸ Open showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, path));
    ASSERT_TRUE(session.WaitForWindow(title)) << "the painting did not open";
    // The window takes the painting's name before the reading ends, and the
    // progress pane can stand still over the paper a while.
    ASSERT_TRUE(session.WaitUntil([&] {
        const ScreenBox canvas = session.Canvas();
        return Find(session.Shoot(canvas), canvas, IsRed).width > 0;
    })) << "the painting's stickers did not show";
}

// File ▸ Save As… under the name, then File ▸ Close.
void SaveAsAndClose(WindowSession& session, const std::string& name)
{
    session.ChooseMenuItem(0, kSaveAsItem);
    ASSERT_TRUE(session.SaveInChooser(name + ".ptg")) << "File ▸ Save As… showed no chooser";
    ASSERT_TRUE(session.WaitForWindow(name)) << "the window is not titled after the saved file";
    session.ChooseMenuItem(0, kCloseItem);
    ASSERT_TRUE(session.WaitUntil([&] {
        const auto windows = session.Windows();
        return std::none_of(windows.begin(), windows.end(),
                            [&](const WindowInfo& w) { return w.title.find(name) != std::string::npos; });
    })) << "the painting did not close";
}

TEST(StickersWindow, APaintingWithStickersOpensFromFileOpenAndComesBackAfterSaving)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    ASSERT_NO_FATAL_FAILURE(WriteStickersPainting(session));
    ASSERT_NO_FATAL_FAILURE(OpenPainting(session, "~/stickers.ptg", "stickers"));
    ExpectStickers(session, "stickers-opened");
    ASSERT_NO_FATAL_FAILURE(SaveAsAndClose(session, "kept"));
    ASSERT_NO_FATAL_FAILURE(OpenPainting(session, "~/kept.ptg", "kept"));
    ExpectStickers(session, "stickers-reopened");
    EXPECT_TRUE(session.Running());
}

// The painting of two stickers open, with where each shows on the screen.
class StickerEditingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({}, "Untitled"));
        ASSERT_NO_FATAL_FAILURE(WriteStickersPainting(session));
        ASSERT_NO_FATAL_FAILURE(OpenPainting(session, "~/stickers.ptg", "stickers"));
        canvas = session.Canvas();
        before = session.ShootWhenStill(canvas);
        red = Find(before, canvas, IsRed), blue = Find(before, canvas, IsBlue);
        ASSERT_GT(blue.width, 0) << "the blue sticker is not on the screen";
        ASSERT_GT(red.width, 0) << "the red sticker is not on the screen";
    }

    WindowSession session;
    ScreenBox canvas;
    Screenshot before;
    ScreenBox red, blue;
};

TEST_F(StickerEditingWindow, ARightClickOnAStickerOpensItsMenuWhoseDeleteTakesItAway)
{

    // Delete is the menu's first item.
    const auto deleteAt = [&](const ScreenBox& sticker) {
        const std::vector<WindowInfo> known = session.Windows();
        session.Click(sticker.CentreX(), sticker.CentreY(), 3);
        const std::optional<WindowInfo> menu = session.WaitForNewWindow(known);
        ASSERT_TRUE(menu) << "a right click on the sticker opened no menu";
        session.ShootWhenStill(session.Main().box).Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-sticker-menu.png");
        session.MenuKey("Down");
        session.Key("Return");
    };
    ASSERT_NO_FATAL_FAILURE(deleteAt(blue));
    Screenshot shot = before;
    ASSERT_TRUE(session.WaitUntil([&] { return Find(shot = session.Shoot(canvas), canvas, IsBlue).width == 0; }))
        << "Delete left the blue sticker on the canvas";
    shot = session.ShootWhenStill(canvas);
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-sticker-deleted.png");
    const ScreenBox kept = Find(shot, canvas, IsRed);
    EXPECT_NEAR(kept.CentreX(), red.CentreX(), 2) << "the red sticker stays where it was";
    EXPECT_NEAR(kept.width, red.width, 2);
    EXPECT_GT(Brightness(shot.Pixel(blue.x + blue.width + 4, blue.y + blue.height + 4)), 200)
        << "the blue sticker's shadow stayed behind";

    ASSERT_NO_FATAL_FAILURE(deleteAt(red));
    EXPECT_TRUE(session.WaitUntil([&] { return Find(shot = session.Shoot(canvas), canvas, IsRed).width == 0; }))
        << "Delete left the last sticker on the canvas";
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-sticker-layer-deleted.png");
    EXPECT_TRUE(session.Running());
}

TEST_F(StickerEditingWindow, TheMoveToolDragsAStickerToAPlaceThatIsSaved)
{

    session.ChooseMenuItem(kToolsMenu, kMoveItem);
    constexpr int kDown = 40;
    session.Drag(blue.CentreX(), blue.CentreY(), blue.CentreX(), blue.CentreY() + kDown);
    Screenshot shot = before;
    ASSERT_TRUE(session.WaitUntil([&] {
        return Find(shot = session.Shoot(canvas), canvas, IsBlue).CentreY() >= blue.CentreY() + kDown - 2;
    })) << "the blue sticker did not follow the drag";
    shot = session.ShootWhenStill(canvas);
    shot.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-sticker-moved.png");
    const ScreenBox moved = Find(shot, canvas, IsBlue);
    EXPECT_NEAR(moved.CentreY() - blue.CentreY(), kDown, 2) << "the sticker moves with the pointer";
    EXPECT_NEAR(moved.CentreX(), blue.CentreX(), 2);
    EXPECT_NEAR(moved.height, blue.height, 2);
    const ScreenBox still = Find(shot, canvas, IsRed);
    EXPECT_EQ(still.CentreX(), red.CentreX()) << "the view and the other sticker stay";
    EXPECT_EQ(still.CentreY(), red.CentreY());

    ASSERT_NO_FATAL_FAILURE(SaveAsAndClose(session, "moved"));
    ASSERT_NO_FATAL_FAILURE(OpenPainting(session, "~/moved.ptg", "moved"));
    const Screenshot reopened = session.ShootWhenStill(session.Canvas());
    reopened.Save(std::string(PICTOVA_BUILD_ROOT) + "/window-shots-sticker-moved-reopened.png");
    const ScreenBox kept = Find(reopened, session.Canvas(), IsBlue), keptRed = Find(reopened, session.Canvas(), IsRed);
    ASSERT_GT(kept.width, 0);
    EXPECT_NEAR((kept.CentreY() - keptRed.CentreY()) - (blue.CentreY() - red.CentreY()), kDown, 2)
        << "the saved painting keeps the sticker where it was dragged";
}

} // namespace
