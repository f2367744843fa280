// Sticker layers as a user meets them in the real program: a painting whose
// sticker layer holds two placed stickers, and which carries their sheet,
// opens from File ▸ Open with both stickers drawn, the blue one over its
// shadow; saved with File ▸ Save As… and opened again, it shows them again.
// A right click on a sticker opens its menu, whose Delete takes it away;
// deleting the last sticker takes its layer with it; its Transform… puts it
// under the transform overlay's handles, which move it until Escape puts it
// back or Return keeps it (one undo step). The move tool drags a sticker to
// another place, where it stays when the painting is saved.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowDesktop.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Close, Save, then Save As… in the File menu; Move in the Tools menu.
constexpr int kCloseItem = 7;
constexpr int kSaveAsItem = 9;
constexpr int kToolsMenu = 4, kMoveItem = 3;

int Brightness(uint32_t rgb) { return std::max({int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}); }

// The same place and size, give or take a pixel.
bool SameBox(const ScreenBox& a, const ScreenBox& b)
{
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1 && std::abs(a.width - b.width) <= 1 &&
           std::abs(a.height - b.height) <= 1;
}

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
    session.Shortcut("ctrl+o");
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

    // A right click on the sticker opens its menu; the item so many Down
    // presses from the top is chosen. The windows then shown, the menu's too.
    std::vector<WindowInfo> ChooseInMenu(const ScreenBox& sticker, int downs, const std::string& shotName)
    {
        const std::vector<WindowInfo> known = session.Windows();
        session.Click(sticker.CentreX(), sticker.CentreY(), 3);
        const std::optional<WindowInfo> menu = session.WaitForNewWindow(known);
        EXPECT_TRUE(menu) << "a right click on the sticker opened no menu";
        if (!menu)
            return {};
        KeepShot(session.ShootWhenStill(session.Main().box), shotName);
        const std::vector<WindowInfo> withMenu = session.Windows();
        session.MenuKey("Down", downs);
        session.Key("Return");
        return withMenu;
    }

    // The sticker's Transform…: the transform pane that comes with the
    // handles, moved to the screen's left edge, clear of the stickers.
    std::optional<WindowInfo> StartTransform(const ScreenBox& sticker, const std::string& shotName)
    {
        const std::vector<WindowInfo> known = ChooseInMenu(sticker, kTransformDowns, shotName);
        const std::optional<WindowInfo> pane = known.empty() ? std::nullopt : session.WaitForNewSettledWindow(known);
        if (!pane)
            return pane;
        WindowDesktop::Shared()->Tool(
            {"xdotool", "windowmove", "--sync", std::to_string(pane->id), "0", std::to_string(pane->box.y)});
        return session.WaitForWindowSettled(pane->id);
    }

    // Where the blue sticker shows, the panes left out, once the screen is still.
    ScreenBox BlueNow(const std::vector<ScreenBox>& panes = {})
    {
        session.ParkPointer();
        return Find(session.ShootWhenStill(canvas), canvas, IsBlue, panes);
    }

    WindowSession session;
    ScreenBox canvas;
    Screenshot before;
    ScreenBox red, blue;
    static constexpr int kTransformDowns = 1;
};

// Down presses from the menu's top to its items (transform is the first):
// colour, shadow and opacity after a separator, then delete after another.
constexpr int kShadowDowns = 3, kOpacityDowns = 4, kDeleteDowns = 5;

TEST_F(StickerEditingWindow, ARightClickOnAStickerOpensItsMenuWhoseDeleteTakesItAway)
{
    const auto deleteAt = [&](const ScreenBox& sticker) {
        ASSERT_FALSE(ChooseInMenu(sticker, kDeleteDowns, "sticker-menu.png").empty());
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

TEST_F(StickerEditingWindow, TransformHandlesMoveTheStickerUntilEscapePutsItBackOrReturnKeepsIt)
{
    constexpr int kRight = 50, kDown = 30;
    std::optional<WindowInfo> pane = StartTransform(blue, "sticker-menu-transform.png");
    ASSERT_TRUE(pane) << "Transform… showed no transform pane";
    KeepShot(session.ShootWhenStill(session.Main().box), "sticker-transform-attached.png");
    session.Drag(blue.CentreX(), blue.CentreY(), blue.CentreX() + kRight, blue.CentreY(), 24);
    EXPECT_TRUE(session.WaitUntil([&] { return BlueNow({pane->box}).CentreX() >= blue.CentreX() + kRight - 2; }))
        << "the drag inside the handles did not move the sticker";
    KeepShot(session.ShootWhenStill(session.Main().box), "sticker-transform-dragged.png");
    session.Key("Escape");
    EXPECT_TRUE(session.WaitForWindowGone(pane->id)) << "Escape did not end the transform";
    EXPECT_TRUE(session.WaitUntil([&] { return SameBox(BlueNow(), blue); })) << "Escape did not put the sticker back";
    KeepShot(session.ShootWhenStill(canvas), "sticker-transform-cancelled.png");

    pane = StartTransform(blue, "sticker-menu-transform-again.png");
    ASSERT_TRUE(pane) << "Transform… showed no transform pane the second time";
    session.Drag(blue.CentreX(), blue.CentreY(), blue.CentreX() + kRight, blue.CentreY() + kDown, 24);
    ASSERT_TRUE(session.WaitUntil([&] { return BlueNow({pane->box}).CentreY() >= blue.CentreY() + kDown - 2; }));
    session.Key("Return");
    EXPECT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not end the transform";
    const Screenshot applied = session.ShootWhenStill(canvas);
    KeepShot(applied, "sticker-transform-applied.png");
    const ScreenBox moved = BlueNow();
    EXPECT_NEAR(moved.CentreX() - blue.CentreX(), kRight, 2) << "Return kept the sticker where the handles took it";
    EXPECT_NEAR(moved.CentreY() - blue.CentreY(), kDown, 2);
    EXPECT_NEAR(moved.width, blue.width, 2) << "a move keeps the sticker's size";
    EXPECT_TRUE(IsRed(applied.Pixel(red.CentreX(), red.CentreY()))) << "the red sticker stays";

    session.Shortcut("ctrl+z");
    EXPECT_TRUE(session.WaitUntil([&] { return SameBox(BlueNow(), blue); }))
        << "one undo did not take the transform back";
    KeepShot(session.ShootWhenStill(canvas), "sticker-transform-undone.png");
}

// Layer ▸ Transform Layer… on the sticker layer: a drag inside the handles
// moves both stickers, and after Return they are still stickers at their
// new places (a right click there opens a sticker's menu).
TEST_F(StickerEditingWindow, TransformLayerMovesTheStickersThemselves)
{
    constexpr int kLayerMenu = 2, kTransformFromEnd = 3, kDown = 40;
    std::vector<WindowInfo> known = session.Windows();
    session.OpenMenu(kLayerMenu);
    session.MenuKey("Up", kTransformFromEnd);
    session.Key("Return");
    std::optional<WindowInfo> pane = session.WaitForNewSettledWindow(known);
    ASSERT_TRUE(pane) << "Layer ▸ Transform Layer… showed no pane";
    WindowDesktop::Shared()->Tool(
        {"xdotool", "windowmove", "--sync", std::to_string(pane->id), "0", std::to_string(pane->box.y)});
    pane = session.WaitForWindowSettled(pane->id);
    ASSERT_TRUE(pane);
    session.Drag(red.CentreX(), red.CentreY(), red.CentreX(), red.CentreY() + kDown, 24);
    EXPECT_TRUE(session.WaitUntil([&] { return BlueNow({pane->box}).CentreY() >= blue.CentreY() + kDown - 2; }))
        << "the drag inside the handles did not move the layer";
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(pane->id)) << "Return did not end the transform";
    const Screenshot applied = session.ShootWhenStill(canvas);
    KeepShot(applied, "sticker-layer-transformed.png");
    ScreenBox moved = blue;
    moved.y += kDown;
    EXPECT_TRUE(SameBox(BlueNow(), moved)) << "the blue sticker is not where the layer was moved";
    EXPECT_TRUE(IsRed(applied.Pixel(red.CentreX(), red.CentreY() + kDown))) << "the red sticker went with it";
    EXPECT_FALSE(IsBlue(applied.Pixel(blue.CentreX(), blue.y + 4))) << "the old place is cleared";

    known = session.Windows();
    session.Click(moved.CentreX(), moved.CentreY(), 3);
    const std::optional<WindowInfo> menu = session.WaitForNewWindow(known);
    EXPECT_TRUE(menu) << "no sticker's menu where the sticker was moved to";
    if (menu) {
        KeepShot(session.ShootWhenStill(session.Main().box), "sticker-layer-transformed-menu.png");
        session.Key("Escape");
    }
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

TEST_F(StickerEditingWindow, TheOpacityItemAsksForAPercentageThatFadesTheSticker)
{
    const std::vector<WindowInfo> known = ChooseInMenu(blue, kOpacityDowns, "sticker-menu-opacity.png");
    ASSERT_FALSE(known.empty());
    const std::optional<WindowInfo> prompt = session.WaitForNewWindow(known);
    ASSERT_TRUE(prompt) << "Opacity… asked nothing";
    ASSERT_TRUE(session.WaitForFocus(prompt->id));
    KeepShot(session.ShootWhenStill(prompt->box), "sticker-opacity-prompt.png");
    session.Key("ctrl+a");
    session.Type("30");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(prompt->id)) << "Return did not close the prompt";
    session.ParkPointer();
    const int x = blue.CentreX(), y = blue.CentreY();
    ASSERT_TRUE(session.WaitUntil([&] { return !IsBlue(session.Shoot(canvas).Pixel(x, y)); }))
        << "the blue sticker did not fade";
    const Screenshot shot = session.ShootWhenStill(canvas);
    KeepShot(shot, "sticker-opacity-30.png");
    const uint32_t faded = shot.Pixel(x, y), solid = before.Pixel(x, y);
    const int fadedRed = int(faded >> 16 & 0xFF), fadedBlue = int(faded & 0xFF), solidRed = int(solid >> 16 & 0xFF);
    // 30 % of the blue over white paper: red and green rise most of the way to white.
    EXPECT_GT(fadedRed, solidRed + 100) << std::hex << faded;
    EXPECT_GT(fadedBlue, fadedRed + 20) << "the sticker still tints the paper blue: " << std::hex << faded;
    EXPECT_TRUE(IsRed(shot.Pixel(red.CentreX(), red.CentreY()))) << "the red sticker keeps its opacity";
}

TEST_F(StickerEditingWindow, TheShadowItemOpensTheShadowDialogWhoseOKKeepsTheShadowAsItWas)
{
    const std::vector<WindowInfo> known = ChooseInMenu(blue, kShadowDowns, "sticker-menu-shadow.png");
    ASSERT_FALSE(known.empty());
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Shadow… showed no dialog";
    const std::optional<WindowInfo> dialog = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    KeepShot(session.ShootWhenStill(dialog->box), "sticker-shadow-dialog.png");
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "Return did not close the dialog";
    session.ParkPointer();
    const Screenshot shot = session.ShootWhenStill(canvas);
    KeepShot(shot, "sticker-shadow-kept.png");
    const int paper = Brightness(shot.Pixel(red.x - 20, red.CentreY()));
    EXPECT_LT(Brightness(shot.Pixel(blue.x + blue.width + 4, blue.y + blue.height + 4)), paper - 80)
        << "the shadow handed through the dialog unchanged went away";
    EXPECT_TRUE(IsBlue(shot.Pixel(blue.CentreX(), blue.CentreY())));
}

// The shadow dialog's pad, dragged up and left past the sticker, moves the
// shadow there: with OK the sticker's shadow falls above left of it.
TEST_F(StickerEditingWindow, DraggingTheShadowDialogsPadMovesTheShadowWhereOKKeepsIt)
{
    const std::vector<WindowInfo> known = ChooseInMenu(blue, kShadowDowns, "sticker-menu-shadow-drag.png");
    ASSERT_FALSE(known.empty());
    const std::optional<WindowInfo> shown = session.WaitForNewWindow(known);
    ASSERT_TRUE(shown) << "Shadow… showed no dialog";
    const std::optional<WindowInfo> dialog = session.WaitForWindowSettled(shown->id);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(session.WaitForFocus(dialog->id));
    // The pad is the light grey square at the dialog's top left, under the
    // 30 high title bar and 12 in.
    const Screenshot opened = session.ShootWhenStill(dialog->box);
    const ScreenBox pad{dialog->box.x + 12, dialog->box.y + 30 + 12, 120, 120};
    const uint32_t padGrey = opened.Pixel(pad.x + 4, pad.y + pad.height / 2);
    ASSERT_LT(ColourDistance(padGrey, 0xE4E4E4), 12) << "no offset pad in the dialog: " << std::hex << padGrey;
    constexpr int kMove = 40;
    // Pressed near its bottom right corner, clear of the preview square.
    const int x = pad.x + pad.width - 8 - kMove, y = pad.y + pad.height - 8 - kMove;
    session.Press(x + kMove, y + kMove);
    session.MoveTo(x + kMove / 2, y + kMove / 2);
    session.MoveTo(x, y);
    const Screenshot dragged = session.ShootWhenStill(dialog->box);
    session.Release();
    KeepShot(dragged, "sticker-shadow-pad-dragged.png");
    EXPECT_FALSE(dragged.SamePixels(opened)) << "the drag changed nothing in the dialog";
    session.Key("Return");
    ASSERT_TRUE(session.WaitForWindowGone(dialog->id)) << "Return did not close the dialog";
    session.ParkPointer();
    const int belowRightX = blue.x + blue.width + 4, belowRightY = blue.y + blue.height + 4;
    const int aboveLeftX = blue.x - 4, aboveLeftY = blue.y - 4;
    const int paper = Brightness(before.Pixel(red.x - 20, red.CentreY()));
    Screenshot shot = before;
    EXPECT_TRUE(session.WaitUntil([&] {
        shot = session.Shoot(canvas);
        return Brightness(shot.Pixel(aboveLeftX, aboveLeftY)) < paper - 80;
    })) << "no shadow above left of the sticker after the drag";
    shot = session.ShootWhenStill(canvas);
    KeepShot(shot, "sticker-shadow-moved.png");
    EXPECT_GT(Brightness(shot.Pixel(belowRightX, belowRightY)), paper - 30) << "the shadow stayed below right";
    EXPECT_TRUE(IsBlue(shot.Pixel(blue.CentreX(), blue.CentreY())));
}

} // namespace
