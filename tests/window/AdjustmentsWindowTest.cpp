// The adjustments as a user reaches them: on a painting of a blue square
// layer over white paper and a red band, Layer ▸ Filters ▸ Blur… opens the
// blur pane; with the radius dragged to 20, OK blurs the layer (the
// square's edge turns into a gradient), undone by Ctrl+Z bit for bit;
// Escape leaves the painting as it was. Add Noise…, Colour Adjustment… and
// UnMatte… open their panes the same way; each changed and accepted
// changes the square, and Ctrl+Z brings it back. In a pane the preview
// turns into an overview of the whole painting while pressed, and the
// source area follows the pointer there; the title-bar menu shows the layer
// alone over a checkerboard; unmatte's eyedropper takes the matte from the
// painting. A test host shows the fluid-flow and warp panes, which no
// command opens, in the places of Blur… and Add Noise…, with the dab's
// outline over their previews, and the auto-painter's panel, which no
// command opens either, for UnMatte….
#include "support/ScratchFolder.h"
#include "window/LayersPainting.h"
#include "window/PointerImage.h"
#include "window/WindowDesktop.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The Layer menu is two right of File; Filters is its last item and the
// adjustments end the filters menu: Blur…, Add Noise…, Colour Adjustment…,
// UnMatte…, counted here from its end.
constexpr int kLayerMenu = 2;
enum EFromEnd : int { kUnMatte = 1, kColourAdjustment = 2, kAddNoise = 3, kBlur = 4 };
// The painting of window-layers-painting: the blue square runs from
// (130, 60) to (270, 240); 15 rows below its top the paper beside it is
// white (the red band starts at y = 90). The painting shows where the view
// puts it, so points of the painting are found from the square on screen.
constexpr int kSquareLeft = 130, kSquareTop = 60, kSquareColumns = 140, kSquareRows = 180, kPaperRow = 15;
// The pane: title bar 30; the preview (180 high) 12 below the content's
// top, the first slider's row 10 under it, 24 high; a slider's track runs
// from 122 to 212 across the content (its whole range).
constexpr int kTitle = 30, kSliderY = 12 + 180 + 10 + 12, kTrackLeft = 122, kTrackWidth = 90;
// Each further slider's row 34 further down: the colour adjustment's
// saturation is its fourth.
constexpr int kSliderRowStep = 34, kSaturationRow = 3;
// The preview's middle, over the canvas's centre (200, 150).
constexpr int kPreviewX = 12 + 130, kPreviewY = 12 + 90;
// Inside the square: over the paper and over the red band.
constexpr int kSquareX = 200, kOverPaperY = 75, kOverBandY = 150;
// The preview view: 260 by 180, 12 in from the content's edges; it first
// shows the painting's area from (70, 60), the square from its column 60 to
// 200 and over every row. The overview (the 400 by 300 painting at 0.6,
// centred) starts 10 in, and its square is 84 wide.
constexpr int kPreviewLeft = 12, kPreviewTop = 12, kPreviewWidth = 260, kPreviewHeight = 180;
constexpr int kOverviewLeft = 10, kOverviewSquare = 84;
// A pane's title-bar menu button: 15 down, 39 in from the right.
constexpr int kTitleMiddle = 15, kMenuButtonInset = 39, kTitleDragX = 20;
// Unmatte's first colour row (the matte) under the preview, and its
// eyedropper at the row's right end.
constexpr int kMatteRowY = 12 + 180 + 10 + 12, kEyedropperX = 12 + 260 - 35;
// The squares behind the layer shown alone.
constexpr uint32_t kCheckerA = 0xF0F0F0, kCheckerB = 0xE0E0E0;

int Red(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int Green(uint32_t rgb) { return int(rgb >> 8 & 0xFF); }
int Blue(uint32_t rgb) { return int(rgb & 0xFF); }

class AdjustmentsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = WriteLayersPainting(m_Files);
        ASSERT_FALSE(path.empty());
        m_Session.SetProgram(Program());
        ASSERT_TRUE(m_Session.Start({path}, "layers"));
        m_Painting = m_Session.Painting();
        PointerAway();
        m_Before = m_Session.ShootWhenStill(m_Painting);
        m_Square = Find(m_Before, m_Painting, IsBlue);
        ASSERT_GT(m_Square.width, 0) << "the blue square is not on the screen";
    }

    // The program that the session starts.
    virtual std::string Program() const { return "pictova"; }
    // The pointer over the grey beside the painting, where its brush ring
    // cannot show on the painting.
    void PointerAway() const
    {
        m_Session.MoveTo(m_Painting.x - 60, m_Painting.CentreY());
    }
    // Just outside the square's left edge, on white paper.
    uint32_t OutsideEdge(const Screenshot& shot) const
    {
        return shot.Pixel(m_Square.x - 3, m_Square.y + m_Square.height * kPaperRow / kSquareRows);
    }

    // Layer ▸ Filters ▸ an adjustment: the pane once it stands still (the
    // progress pane of its first preview may come and go before it).
    std::optional<WindowInfo> OpenAdjustment(EFromEnd fromEnd)
    {
        // The menus' own windows are known once they have shown: the new one is the pane.
        const std::vector<WindowInfo> known = ChooseAdjustment(fromEnd);
        return m_Session.WaitForNewSettledWindow(known);
    }
    // Layer ▸ Filters ▸ an adjustment taken: the windows shown just before.
    std::vector<WindowInfo> ChooseAdjustment(EFromEnd fromEnd)
    {
        m_Session.OpenMenu(kLayerMenu);
        m_Session.MenuKey("Up");    // from no item up to the last: Filters
        m_Session.MenuKey("Right"); // its first item
        // GTK aborts when a second move inside a submenu comes before its
        // accessibility focus tracking has caught up with the first: the
        // screen rests between moves.
        m_Session.ShootWhenStill(m_Session.Shoot().Box());
        for (int i = 0; i < int(fromEnd); ++i) {
            m_Session.MenuKey("Up"); // up round from the end
            m_Session.ShootWhenStill(m_Session.Shoot().Box());
        }
        KeepShot(m_Session.Shoot(), "adjustments-menu-" + std::to_string(int(fromEnd)) + ".png");
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.Key("Return");
        return known;
    }
    std::optional<WindowInfo> OpenBlur() { return OpenAdjustment(kBlur); }
    // A slider (the first unless told) dragged along its track from its
    // start to the percentage of its track.
    void DragFirstSlider(const WindowInfo& pane, int percent, int row = 0)
    {
        const int y = pane.box.y + kTitle + kSliderY + row * kSliderRowStep;
        m_Session.Drag(pane.box.x + kTrackLeft + 2, y, pane.box.x + kTrackLeft + percent * kTrackWidth / 100, y);
    }
    // The radius slider dragged along its track to the radius (0 to 100).
    void SetRadius(const WindowInfo& pane, int radius) { DragFirstSlider(pane, radius); }
    // Return on the pane accepts it.
    void Accept(const WindowInfo& pane, const std::string& shot)
    {
        ASSERT_TRUE(m_Session.WaitForFocus(pane.id)) << "the pane did not take the keyboard";
        KeepShot(m_Session.ShootWhenStill(pane.box), shot);
        m_Session.Key("Return");
        ASSERT_TRUE(m_Session.WaitForWindowGone(pane.id)) << "Return did not close the pane";
        PointerAway();
    }
    // A point of the painting on the screen, placed from the square's.
    uint32_t PaintingPixel(const Screenshot& shot, int x, int y) const
    {
        return shot.Pixel(m_Square.x + (x - kSquareLeft) * m_Square.width / kSquareColumns,
                          m_Square.y + (y - kSquareTop) * m_Square.height / kSquareRows);
    }
    // Ctrl+Z brings the painting back as it was.
    void ExpectUndoRestores()
    {
        m_Session.Shortcut("ctrl+z");
        EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(m_Painting).SamePixels(m_Before); }))
            << "Undo did not bring the painting back";
    }
    // The square's edge blurred: blue reaches the paper outside it.
    bool EdgeBlurred()
    {
        return m_Session.WaitUntil([&] {
            const uint32_t outside = OutsideEdge(m_Session.ShootWhenStill(m_Painting));
            return Blue(outside) > Red(outside) + 20;
        });
    }

    // The preview view's box on the screen.
    static ScreenBox Preview(const WindowInfo& pane)
    {
        return ScreenBox{pane.box.x + kPreviewLeft, pane.box.y + kTitle + kPreviewTop, kPreviewWidth, kPreviewHeight};
    }
    // How many pixels of a column (x) or a row (y) of the preview are blue.
    static int BluesDown(const Screenshot& shot, const ScreenBox& preview, int x)
    {
        int blues = 0;
        for (int y = 0; y < preview.height; ++y)
            blues += IsBlue(shot.Pixel(preview.x + x, preview.y + y));
        return blues;
    }
    static int BluesAcross(const Screenshot& shot, const ScreenBox& preview, int y)
    {
        int blues = 0;
        for (int x = 0; x < preview.width; ++x)
            blues += IsBlue(shot.Pixel(preview.x + x, preview.y + y));
        return blues;
    }
    // Escape closes the pane and leaves the painting as it was.
    void CancelLeavesThePainting(const WindowInfo& pane)
    {
        ASSERT_TRUE(m_Session.WaitForFocus(pane.id)) << "the pane did not take the keyboard";
        m_Session.Key("Escape");
        ASSERT_TRUE(m_Session.WaitForWindowGone(pane.id)) << "Escape did not close the pane";
        PointerAway();
        EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(m_Painting).SamePixels(m_Before); }))
            << "the painting changed without OK";
    }

    ScratchFolder m_Files;
    WindowSession m_Session;
    ScreenBox m_Painting;
    Screenshot m_Before;
    // Where the blue square shows before any change.
    ScreenBox m_Square;
};

TEST_F(AdjustmentsWindow, BlurOKBlursTheLayerAndUndoBringsItBack)
{
    const uint32_t paper = OutsideEdge(m_Before);
    ASSERT_EQ(Blue(paper), Red(paper)) << "the paper outside the square is not white";
    const std::optional<WindowInfo> pane = OpenBlur();
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Blur… showed no pane";
    SetRadius(*pane, 20);
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id)) << "the pane did not take the keyboard";
    KeepShot(m_Session.ShootWhenStill(pane->box), "adjustments-blur-pane.png");
    m_Session.Key("Return");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Return did not close the pane";
    PointerAway();
    EXPECT_TRUE(EdgeBlurred()) << "OK left the square's edge sharp";
    KeepShot(m_Session.Shoot(), "adjustments-blurred.png");

    m_Session.Shortcut("ctrl+z");
    EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(m_Painting).SamePixels(m_Before); }))
        << "Undo did not bring the sharp square back";
}

TEST_F(AdjustmentsWindow, EscapeLeavesThePaintingAsItWas)
{
    const std::optional<WindowInfo> pane = OpenBlur();
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Blur… showed no pane";
    SetRadius(*pane, 20);
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id)) << "the pane did not take the keyboard";
    m_Session.Key("Escape");
    ASSERT_TRUE(m_Session.WaitForWindowGone(pane->id)) << "Escape did not close the pane";
    PointerAway();
    EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(m_Painting).SamePixels(m_Before); }))
        << "the canvas kept the preview after Escape";
    KeepShot(m_Session.Shoot(), "adjustments-cancelled.png");
}

TEST_F(AdjustmentsWindow, AddNoiseAtFullAmountSpecklesTheSquare)
{
    const std::optional<WindowInfo> pane = OpenAdjustment(kAddNoise);
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Add Noise… showed no pane";
    DragFirstSlider(*pane, 110);
    Accept(*pane, "adjustments-noise-pane.png");
    // The square's flat blue turns into many shades along a row.
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const Screenshot shot = m_Session.ShootWhenStill(m_Painting);
        int differing = 0;
        for (int x = kSquareX - 20; x < kSquareX + 20; ++x)
            differing += PaintingPixel(shot, x, kOverPaperY) != PaintingPixel(m_Before, x, kOverPaperY);
        return differing > 20;
    })) << "OK left the square without noise";
    KeepShot(m_Session.Shoot(), "adjustments-noised.png");
    ExpectUndoRestores();
}

TEST_F(AdjustmentsWindow, ColourAdjustmentAtFullBrightnessWhitensTheSquare)
{
    const std::optional<WindowInfo> pane = OpenAdjustment(kColourAdjustment);
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Colour Adjustment… showed no pane";
    // Brightness runs from -100 to 100: past its end it is 100.
    DragFirstSlider(*pane, 110);
    Accept(*pane, "adjustments-colour-pane.png");
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const uint32_t p = PaintingPixel(m_Session.ShootWhenStill(m_Painting), kSquareX, kOverBandY);
        return Red(p) > 240 && Green(p) > 240 && Blue(p) > 240;
    })) << "OK left the square blue";
    KeepShot(m_Session.Shoot(), "adjustments-whitened.png");
    ExpectUndoRestores();
}

// Saturation at its lowest turns the blue square grey, its lightness kept.
TEST_F(AdjustmentsWindow, ColourAdjustmentWithoutSaturationGreysTheSquare)
{
    const std::optional<WindowInfo> pane = OpenAdjustment(kColourAdjustment);
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Colour Adjustment… showed no pane";
    // Saturation runs from -100 to 100: before its start it is -100.
    DragFirstSlider(*pane, -10, kSaturationRow);
    Accept(*pane, "adjustments-saturation-pane.png");
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const uint32_t p = PaintingPixel(m_Session.ShootWhenStill(m_Painting), kSquareX, kOverPaperY);
        return std::abs(Red(p) - Blue(p)) < 12 && std::abs(Green(p) - Blue(p)) < 12 && Blue(p) > 40;
    })) << "OK left the square blue";
    KeepShot(m_Session.Shoot(), "adjustments-greyed.png");
    ExpectUndoRestores();
}

TEST_F(AdjustmentsWindow, UnMatteOfThePickedBlueClearsTheSquare)
{
    const std::optional<WindowInfo> pane = OpenAdjustment(kUnMatte);
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ UnMatte… showed no pane";
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id)) << "the pane did not take the keyboard";
    // Ctrl stands in for Alt, which the window manager takes for itself:
    // a Ctrl-click into the preview picks the square's blue as the matte.
    m_Session.Hold("ctrl", true);
    m_Session.Click(pane->box.x + kPreviewX, pane->box.y + kTitle + kPreviewY);
    m_Session.Hold("ctrl", false);
    Accept(*pane, "adjustments-unmatte-pane.png");
    // The square is gone: the red band shows where it stood.
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const uint32_t p = PaintingPixel(m_Session.ShootWhenStill(m_Painting), kSquareX, kOverBandY);
        return Red(p) > 150 && Blue(p) < 80;
    })) << "OK left the blue square";
    KeepShot(m_Session.Shoot(), "adjustments-unmatted.png");
    ExpectUndoRestores();
}

// Pressed, the preview shows the whole painting; the pointer taken to the
// overview's top-left corner moves the source area there, and released the
// preview shows the painting's top-left, where the square is not.
TEST_F(AdjustmentsWindow, ThePreviewsSourceAreaIsDraggedOverTheOverview)
{
    const std::optional<WindowInfo> pane = OpenBlur();
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Blur… showed no pane";
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id)) << "the pane did not take the keyboard";
    const ScreenBox preview = Preview(*pane);
    const Screenshot first = m_Session.ShootWhenStill(pane->box);
    ASSERT_GT(BluesDown(first, preview, 100), kPreviewHeight - 20) << "the preview does not show the square";

    m_Session.Press(preview.x + kPreviewWidth / 2, preview.y + kPreviewHeight / 2);
    m_Session.MoveTo(preview.x + kPreviewWidth / 3, preview.y + kPreviewHeight / 3);
    m_Session.MoveTo(preview.x + kOverviewLeft + 2, preview.y + 2);
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const int across = BluesAcross(m_Session.ShootWhenStill(pane->box), preview, kPreviewHeight / 2);
        return across > kOverviewSquare - 12 && across < kOverviewSquare + 12;
    })) << "the pressed preview shows no overview";
    KeepShot(m_Session.Shoot(), "adjustments-overview.png");
    m_Session.Release();
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const Screenshot shot = m_Session.ShootWhenStill(pane->box);
        return BluesDown(shot, preview, 100) == 0 && BluesDown(shot, preview, 200) > 100;
    })) << "the source area did not move to the painting's top-left";
    KeepShot(m_Session.Shoot(), "adjustments-dragged.png");
    CancelLeavesThePainting(*pane);
}

// The title-bar menu's Show Layer Alone: the paper beside the square gives
// way to the checkerboard in the preview.
TEST_F(AdjustmentsWindow, ShowLayerAloneShowsTheCheckerboardInThePreview)
{
    const std::optional<WindowInfo> pane = OpenBlur();
    ASSERT_TRUE(pane) << "Layer ▸ Filters ▸ Blur… showed no pane";
    ASSERT_TRUE(m_Session.WaitForFocus(pane->id)) << "the pane did not take the keyboard";
    const ScreenBox preview = Preview(*pane);
    // Left of the square, above the red band: the paper.
    const ScreenBox beside{preview.x + 4, preview.y + 4, 48, 20};
    auto checkered = [](uint32_t p) { return (p & 0xFFFFFF) == kCheckerA || (p & 0xFFFFFF) == kCheckerB; };
    ASSERT_LT(m_Session.ShootWhenStill(pane->box).CountWhere(beside, checkered), 10) << "a checkerboard before the menu";
    const std::vector<WindowInfo> known = m_Session.Windows();
    m_Session.Click(pane->box.x + pane->box.width - kMenuButtonInset, pane->box.y + kTitleMiddle);
    ASSERT_TRUE(m_Session.WaitForNewWindow(known)) << "the title-bar button opened no menu";
    KeepShot(m_Session.ShootWhenStill(m_Session.Main().box), "adjustments-preview-menu.png");
    m_Session.MenuKey("Down");
    m_Session.Key("Return");
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        return m_Session.ShootWhenStill(pane->box).CountWhere(beside, checkered) > 200;
    })) << "Show Layer Alone showed no checkerboard";
    KeepShot(m_Session.Shoot(), "adjustments-layer-alone.png");
    CancelLeavesThePainting(*pane);
}

// Unmatte's eyedropper, then a click on the square: the matte is its blue,
// and OK clears the square. The pane opens over the square, so it is moved
// up by its title bar first.
TEST_F(AdjustmentsWindow, UnMattesEyedropperTakesTheMatteFromThePainting)
{
    const std::optional<WindowInfo> opened = OpenAdjustment(kUnMatte);
    ASSERT_TRUE(opened) << "Layer ▸ Filters ▸ UnMatte… showed no pane";
    ASSERT_TRUE(m_Session.WaitForFocus(opened->id)) << "the pane did not take the keyboard";
    const int rise = opened->box.y + opened->box.height - m_Square.y + 10;
    m_Session.Drag(opened->box.x + kTitleDragX, opened->box.y + kTitleMiddle, opened->box.x + kTitleDragX,
                   opened->box.y + kTitleMiddle - rise, 24);
    ASSERT_TRUE(m_Session.WaitUntil([&] {
        const std::optional<WindowInfo> now = m_Session.WaitForWindowSettled(opened->id);
        return now && now->box.y + now->box.height < m_Square.y;
    })) << "the pane did not move off the square";
    const std::optional<WindowInfo> pane = m_Session.WaitForWindowSettled(opened->id);
    ASSERT_TRUE(pane);
    m_Session.Click(pane->box.x + kEyedropperX, pane->box.y + kTitle + kMatteRowY);
    KeepShot(m_Session.ShootWhenStill(pane->box), "adjustments-eyedropper-armed.png");
    m_Session.Click(m_Square.x + m_Square.width / 2, m_Square.y + m_Square.height / 2);
    // The click on the painting gave the main window the keyboard: the
    // pane's title bar takes it back.
    m_Session.Click(pane->box.x + kTitleDragX, pane->box.y + kTitleMiddle);
    Accept(*pane, "adjustments-eyedropper-pane.png");
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        const uint32_t p = PaintingPixel(m_Session.ShootWhenStill(m_Painting), kSquareX, kOverBandY);
        return Red(p) > 150 && Blue(p) < 80;
    })) << "OK left the blue square";
    KeepShot(m_Session.Shoot(), "adjustments-eyedropper-unmatted.png");
    ExpectUndoRestores();
}

} // namespace

namespace {

// The fluid-flow pane, which no command of the program opens, in the test
// host that shows it for Layer ▸ Filters ▸ Blur….
class FluidFlowHostWindow : public AdjustmentsWindow {
protected:
    std::string Program() const override { return "window-fluid-host"; }
};

TEST_F(FluidFlowHostWindow, FluidFlowStrokeCarriesTheSquaresEdge)
{
    const std::optional<WindowInfo> pane = OpenBlur();
    ASSERT_TRUE(pane) << "the host showed no fluid-flow pane";
    // A stroke on the preview from inside the square out over its left
    // edge, in the middle rows (the preview shows the painting from x 70).
    const ScreenBox preview = Preview(*pane);
    const int y = preview.y + 100;
    m_Session.Drag(preview.x + 120, y, preview.x + 20, y, 50);
    KeepShot(m_Session.ShootWhenStill(pane->box), "adjustments-fluid-pane.png");
    Accept(*pane, "adjustments-fluid-stirred.png");
    // The blue flowed out over the red band left of the square's edge.
    const auto edgeMoved = [&] {
        const Screenshot shot = m_Session.ShootWhenStill(m_Painting);
        for (const int x : {124, 127})
            if (const uint32_t p = PaintingPixel(shot, x, 160); Blue(p) > Red(p) + 20)
                return true;
        return false;
    };
    EXPECT_TRUE(m_Session.WaitUntil(edgeMoved)) << "the stroke left the square's edge where it was";
    KeepShot(m_Session.Shoot(), "adjustments-fluid-applied.png");
    ExpectUndoRestores();
}

// The warp pane, which no command of the program opens either, in the same
// host behind Layer ▸ Filters ▸ Add Noise….
TEST_F(FluidFlowHostWindow, WarpStrokePushesTheSquaresEdgeAndUndoBringsItBack)
{
    const std::optional<WindowInfo> pane = OpenAdjustment(kAddNoise);
    ASSERT_TRUE(pane) << "the host showed no warp pane";
    // A stroke on the preview from inside the square out over its left
    // edge, in the middle rows (the preview shows the painting from x 70):
    // the default push drags the picture along.
    const ScreenBox preview = Preview(*pane);
    const int y = preview.y + 100;
    const Screenshot unpushed = m_Session.ShootWhenStill(preview);
    m_Session.Drag(preview.x + 120, y, preview.x + 20, y, 50);
    KeepShot(m_Session.ShootWhenStill(pane->box), "adjustments-warp-pane.png");
    // The preview shows the push before OK, along the stroke's rows only.
    const ScreenBox moved = m_Session.ShootWhenStill(preview).Difference(unpushed);
    EXPECT_GT(moved.width, 0) << "the preview shows no push";
    EXPECT_TRUE(moved.y > preview.y + 50 && moved.y + moved.height < preview.y + 150)
        << "the preview changed beyond the stroke's reach";
    Accept(*pane, "adjustments-warp-pushed.png");
    const auto edgeMoved = [&] {
        const Screenshot shot = m_Session.ShootWhenStill(m_Painting);
        for (const int x : {120, 124, 127})
            if (const uint32_t p = PaintingPixel(shot, x, 160); Blue(p) > Red(p) + 20)
                return true;
        return false;
    };
    EXPECT_TRUE(m_Session.WaitUntil(edgeMoved)) << "the stroke left the square's edge where it was";
    // The rows above the stroke's reach keep their edge.
    const uint32_t above = PaintingPixel(m_Session.ShootWhenStill(m_Painting), 124, 70);
    EXPECT_FALSE(Blue(above) > Red(above) + 20) << "the warp reached rows far from the stroke";
    KeepShot(m_Session.Shoot(), "adjustments-warp-applied.png");
    ExpectUndoRestores();
}

// The pointer as the X server shows it now: blank while hidden.
bool PointerBlank()
{
    const std::optional<PointerImage> image = ReadPointerImage(WindowDesktop::Shared()->Display());
    return image && image->Blank();
}

// Pixels of the dab outline's black and white ring.
bool IsRingShade(uint32_t p)
{
    const int lo = std::min({Red(p), Green(p), Blue(p)}), hi = std::max({Red(p), Green(p), Blue(p)});
    return hi < 70 || lo > 190;
}

// Over the preview of a pane that paints there the pointer gives way to the
// dab's outline, a ring of the brush's size (40) round it; a stroke leaves
// no trace of the outlines it drew on the way, and off the preview the
// outline goes and the pointer comes back.
class PaintingPaneOutline : public FluidFlowHostWindow {
protected:
    void Check(EFromEnd opened, const std::string& name, bool stroke)
    {
        const std::optional<WindowInfo> pane = OpenAdjustment(opened);
        ASSERT_TRUE(pane) << "the host showed no " << name << " pane";
        const ScreenBox preview = Preview(*pane);
        // The preview's rows of the red band and the square hold no ring shades.
        const ScreenBox band{preview.x, preview.y + 30, preview.width, 120};
        ASSERT_EQ(m_Session.ShootWhenStill(band).CountWhere(band, &IsRingShade), 0);
        const int x = preview.x + 130, y = preview.y + 90;
        m_Session.MoveTo(x - 10, y);
        m_Session.MoveTo(x, y);
        EXPECT_TRUE(m_Session.WaitUntil(&PointerBlank)) << "the pointer stayed over the preview";
        ScreenBox ring;
        EXPECT_TRUE(m_Session.WaitUntil([&] {
            ring = RingBox(m_Session.ShootWhenStill(preview), band);
            return std::abs(ring.CentreX() - x) <= 2 && std::abs(ring.CentreY() - y) <= 2 &&
                   std::abs(ring.width - 40) <= 4;
        })) << "the outline is at " << ring.x << "," << ring.y << " " << ring.width << "x" << ring.height
            << ", the pointer at " << x << "," << y;
        KeepShot(m_Session.Shoot(pane->box), "adjustments-" + name + "-outline.png");
        if (stroke) {
            // A stroke along the band.
            m_Session.Drag(preview.x + 120, preview.y + 100, preview.x + 20, preview.y + 100, 50);
            KeepShot(m_Session.ShootWhenStill(pane->box), "adjustments-" + name + "-stroked.png");
        }
        PointerAway();
        EXPECT_TRUE(m_Session.WaitUntil([] { return !PointerBlank(); })) << "the pointer did not come back";
        EXPECT_TRUE(
            m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(band).CountWhere(band, &IsRingShade) == 0; }))
            << "outlines were left on the preview";
        KeepShot(m_Session.Shoot(pane->box), "adjustments-" + name + "-left.png");
        CancelLeavesThePainting(*pane);
    }
    // The box of the ring's shades within the box.
    static ScreenBox RingBox(const Screenshot& shot, const ScreenBox& within)
    {
        int left = within.x + within.width, right = within.x - 1, top = within.y + within.height, bottom = within.y - 1;
        for (int py = within.y; py < within.y + within.height; ++py)
            for (int px = within.x; px < within.x + within.width; ++px)
                if (IsRingShade(shot.Pixel(px, py)))
                    left = std::min(left, px), right = std::max(right, px), top = std::min(top, py),
                    bottom = std::max(bottom, py);
        return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
    }
};

TEST_F(PaintingPaneOutline, WarpOutlineFollowsThePointerOverThePreviewAndLeavesNoTrace)
{
    Check(kAddNoise, "warp", true);
}

// The fluid moves on under the outline, so only its hovering is looked at.
TEST_F(PaintingPaneOutline, FluidFlowOutlineFollowsThePointerOverThePreview)
{
    Check(kBlur, "fluid", false);
}

} // namespace

namespace {

// The auto-painter's panel, which no command opens, stands on the main
// window itself in the host, put there by Layer ▸ Filters ▸ UnMatte…. Its
// face colour tells it from the window behind; inside it the sliders'
// channels are 200 wide (a value v puts the knob's middle 5 + 189 v in),
// the first at y 62 with 34 between rows; the switch shares the tenth row's
// place, its halves at the right end; the tabs are 48 apart along the top;
// the Paint… button is centred at (85, 419).
constexpr uint32_t kPanelFace = 0xE8E4DC;
constexpr int kChannelLeft = 50, kFirstChannel = 62 + 7, kRowGap = 34, kSwitchX = 240, kSwitchRow = 9;
constexpr int kTabY = 30, kFirstTabX = 29, kTabGap = 48, kWidthTab = 2;
constexpr int kPaintX = 85, kPaintY = 419, kStopX = 215;
enum EBasicRow : int { kAcross = 0, kDown = 1, kLength = 2, kWidth = 3 };

// The panel's box on the screen: where its face colour lies.
ScreenBox FaceBox(const Screenshot& shot)
{
    const ScreenBox all = shot.Box();
    int left = all.x + all.width, top = all.y + all.height, right = all.x - 1, bottom = all.y - 1;
    for (int y = all.y; y < all.y + all.height; ++y)
        for (int x = all.x; x < all.x + all.width; ++x)
            if (shot.Pixel(x, y) == kPanelFace)
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    return right < left ? ScreenBox{} : ScreenBox{left, top, right - left + 1, bottom - top + 1};
}

class AutoPainterHostWindow : public FluidFlowHostWindow {
protected:
    // Opens the panel: false when it did not show.
    bool OpenPanel()
    {
        (void)ChooseAdjustment(kUnMatte);
        return m_Session.WaitUntil([&] {
            m_Panel = FaceBox(m_Session.ShootWhenStill(m_Session.Main().box));
            return m_Panel.width > 250 && m_Panel.height > 400;
        });
    }
    // A basic slider dragged from its knob's place at `from` to the value.
    void SetSlider(int row, double from, double value) const
    {
        const int y = m_Panel.y + kFirstChannel + row * kRowGap;
        const auto at = [&](double v) { return m_Panel.x + kChannelLeft + 5 + int(189 * v); };
        m_Session.Drag(at(from), y, at(value), y, 8);
    }
    ScreenBox Switch() const
    {
        return ScreenBox{m_Panel.x + kSwitchX - 30, m_Panel.y + kFirstChannel + kSwitchRow * kRowGap - 14, 44, 24};
    }
    // The colour pod in the window's bottom-right corner.
    ScreenBox ColourPod() const
    {
        const ScreenBox main = m_Session.Main().box;
        return ScreenBox{main.x + main.width - 56, main.y + main.height - 56, 52, 52};
    }
    // How many pixels of a band of white paper are of the colour, across x
    // from..to: the band above the square and the red band (y 10 to 50)
    // unless told.
    int PaperPixels(const Screenshot& shot, int from, int to, bool (*colour)(uint32_t), int top = 10,
                    int bottom = 50) const
    {
        int n = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = from; x < to; x += 2)
                n += colour(PaintingPixel(shot, x, y));
        return n;
    }

    // Paint… pressed and the picture taken in its open dialog.
    void PaintPicture(const std::string& picture)
    {
        m_Session.Click(m_Panel.x + kPaintX, m_Panel.y + kPaintY);
        const std::optional<WindowInfo> chooser = m_Session.WaitForWindow("Open");
        ASSERT_TRUE(chooser) << "Paint… asked for no picture";
        ASSERT_TRUE(m_Session.WaitForFocus(chooser->id));
        ASSERT_TRUE(m_Session.ChooseInFileChooser(*chooser, picture));
        PointerAway();
    }

    ScreenBox m_Panel;
};

// The sliders set wide spacing and long, broad strokes; Paint… takes a
// picture red on its left half and blue on its right from the open dialog,
// and the panel repaints the painting from it in oil: red strokes come
// onto the white paper on the left, blue ones on the right. While it
// paints the colour pod shows the strokes' colours; afterwards the colour
// the user had is back.
TEST_F(AutoPainterHostWindow, PaintRepaintsThePictureInStrokesAndGivesTheColourBack)
{
    const std::string picture = m_Files / "halves.png";
    ASSERT_TRUE(WriteHalvesPicture(picture, 200, 100));
    const Screenshot pod = m_Session.ShootWhenStill(ColourPod());
    ASSERT_TRUE(OpenPanel()) << "the host showed no auto-painter panel";
    KeepShot(m_Session.Shoot(), "autopainter-panel.png");
    // The switch turned on and off again: it shows each state.
    const Screenshot off = m_Session.ShootWhenStill(Switch());
    m_Session.Click(Switch().CentreX(), Switch().CentreY());
    EXPECT_TRUE(m_Session.WaitUntil([&] { return !m_Session.ShootWhenStill(Switch()).SamePixels(off); }))
        << "the switch did not turn on";
    KeepShot(m_Session.Shoot(m_Panel), "autopainter-switch-on.png");
    m_Session.Click(Switch().CentreX(), Switch().CentreY());
    EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(Switch()).SamePixels(off); }))
        << "the switch did not turn off again";
    // The Width tab shows the weights page, Basic the settings again.
    const Screenshot basic = m_Session.ShootWhenStill(m_Panel);
    m_Session.Click(m_Panel.x + kFirstTabX + kWidthTab * kTabGap, m_Panel.y + kTabY);
    EXPECT_TRUE(m_Session.WaitUntil([&] { return !m_Session.ShootWhenStill(m_Panel).SamePixels(basic); }))
        << "the Width tab showed no other page";
    KeepShot(m_Session.Shoot(m_Panel), "autopainter-width-tab.png");
    m_Session.Click(m_Panel.x + kFirstTabX, m_Panel.y + kTabY);
    ASSERT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(m_Panel).SamePixels(basic); }))
        << "the Basic tab did not come back";

    SetSlider(kAcross, 0.06, 0.35);
    SetSlider(kDown, 0.12, 0.35);
    SetSlider(kLength, 0.0, 0.05);
    SetSlider(kWidth, 0.1, 0.5);
    KeepShot(m_Session.ShootWhenStill(m_Panel), "autopainter-set.png");
    const Screenshot plain = m_Session.ShootWhenStill(m_Painting);
    ASSERT_EQ(PaperPixels(plain, 20, 380, &IsRed) + PaperPixels(plain, 20, 380, &IsBlue), 0)
        << "the paper above the square is not white";

    ASSERT_NO_FATAL_FAILURE(PaintPicture(picture));
    EXPECT_TRUE(m_Session.WaitUntil([&] { return !m_Session.Shoot(ColourPod()).SamePixels(pod); }))
        << "the colour pod never showed a stroke's colour";
    KeepShot(m_Session.Shoot(), "autopainter-painting.png");
    // Done, the painting rests with the user's colour back.
    EXPECT_TRUE(m_Session.WaitUntil(
        [&] {
            return m_Session.ShootWhenStill(m_Painting, 8).SamePixels(m_Session.ShootWhenStill(m_Painting)) &&
                   m_Session.Shoot(ColourPod()).SamePixels(pod);
        },
        std::chrono::minutes(4)))
        << "the painting did not end with the colour given back";
    const Screenshot painted = m_Session.ShootWhenStill(m_Painting);
    KeepShot(m_Session.Shoot(), "autopainter-painted.png");
    // The left of the paper turned red and the right blue, never the other way round.
    EXPECT_GT(PaperPixels(painted, 30, 180, &IsRed), 100) << "no red strokes on the left";
    EXPECT_GT(PaperPixels(painted, 220, 370, &IsBlue), 100) << "no blue strokes on the right";
    EXPECT_EQ(PaperPixels(painted, 30, 180, &IsBlue) + PaperPixels(painted, 220, 370, &IsRed), 0)
        << "strokes of the other half's colour";
    // The painting is marked changed, and one Ctrl+Z takes the whole run away.
    EXPECT_EQ(m_Session.MainTitle(), "*layers");
    m_Session.Shortcut("ctrl+z");
    EXPECT_TRUE(m_Session.WaitUntil([&] { return m_Session.ShootWhenStill(m_Painting).SamePixels(plain); }))
        << "Undo did not take the strokes away";
}

// With the settings it opens with the painter lays thousands of small
// dabs; Stop ends the run part way: the painting rests, partly repainted,
// and the user's colour is back.
TEST_F(AutoPainterHostWindow, StopEndsTheRunAndGivesTheColourBack)
{
    const std::string picture = m_Files / "halves.png";
    ASSERT_TRUE(WriteHalvesPicture(picture, 200, 100));
    const Screenshot pod = m_Session.ShootWhenStill(ColourPod());
    const Screenshot plain = m_Session.ShootWhenStill(m_Painting);
    ASSERT_TRUE(OpenPanel()) << "the host showed no auto-painter panel";
    ASSERT_NO_FATAL_FAILURE(PaintPicture(picture));
    ASSERT_TRUE(m_Session.WaitUntil([&] { return PaperPixels(m_Session.Shoot(m_Painting), 20, 380, &IsRed) > 0; }))
        << "the painting did not start";
    m_Session.Click(m_Panel.x + kStopX, m_Panel.y + kPaintY);
    PointerAway();
    EXPECT_TRUE(m_Session.WaitUntil([&] {
        return m_Session.ShootWhenStill(m_Painting, 8).SamePixels(m_Session.ShootWhenStill(m_Painting)) &&
               m_Session.Shoot(ColourPod()).SamePixels(pod);
    })) << "Stop did not end the run with the colour given back";
    const Screenshot stopped = m_Session.ShootWhenStill(m_Painting);
    KeepShot(m_Session.Shoot(), "autopainter-stopped.png");
    EXPECT_FALSE(stopped.SamePixels(plain)) << "nothing was painted";
    // The rows are painted from the top down: the paper under the square
    // (y 250 to 290) is still white.
    EXPECT_EQ(PaperPixels(stopped, 20, 380, &IsRed, 250, 290) + PaperPixels(stopped, 20, 380, &IsBlue, 250, 290), 0)
        << "the run went on to the end";
}

} // namespace
