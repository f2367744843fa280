// The adjustments as a user reaches them: on a painting of a blue square
// layer over white paper and a red band, Layer ▸ Filters ▸ Blur… opens the
// blur pane; with the radius dragged to 20, OK blurs the layer (the
// square's edge turns into a gradient), undone by Ctrl+Z bit for bit;
// Escape leaves the painting as it was.
#include "support/BuildRoot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "window/ShotKeeping.h"
#include "window/StickerColours.h"
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The Layer menu is two right of File; Filters is its last item and the
// adjustments end the filters menu.
constexpr int kLayerMenu = 2;
// The painting of window-layers-painting: the blue square runs 180 rows
// (from y = 60); 15 rows below its top the paper beside it is white (the
// red band starts at y = 90). The painting shows where the view puts it.
constexpr int kSquareRows = 180, kPaperRow = 15;
// The pane: title bar 30; the preview (180 high) 12 below the content's
// top, the radius slider's row 10 under it, 24 high; its track runs from
// 122 to 212 across the content (0 to 100 pixels of radius).
constexpr int kTitle = 30, kSliderY = 12 + 180 + 10 + 12, kTrackLeft = 122, kTrackWidth = 90;

int Red(uint32_t rgb) { return int(rgb >> 16 & 0xFF); }
int Blue(uint32_t rgb) { return int(rgb & 0xFF); }

class AdjustmentsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = m_Files / "layers.ptg";
        std::string output;
        ASSERT_EQ(RunProgram({std::string(PICTOVA_BUILD_ROOT) + "/tests/window-layers-painting", path}, &output,
                             WindowSession::kStartLimit),
                  0)
            << output;
        ASSERT_TRUE(m_Session.Start({path}, "layers"));
        m_Painting = m_Session.Painting();
        PointerAway();
        m_Before = m_Session.ShootWhenStill(m_Painting);
        m_Square = Find(m_Before, m_Painting, IsBlue);
        ASSERT_GT(m_Square.width, 0) << "the blue square is not on the screen";
    }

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

    // Layer ▸ Filters ▸ Blur…: the pane once it stands still (the progress
    // pane of its first preview may come and go before it).
    std::optional<WindowInfo> OpenBlur()
    {
        m_Session.OpenMenu(kLayerMenu);
        m_Session.MenuKey("Up");    // from no item up to the last: Filters
        m_Session.MenuKey("Right"); // its first item
        // GTK aborts when a second move inside a submenu comes before its
        // accessibility focus tracking has caught up with the first: the
        // screen rests.
        m_Session.ShootWhenStill(m_Session.Shoot().Box());
        m_Session.MenuKey("Up"); // up round to its last: Blur…
        m_Session.ShootWhenStill(m_Session.Shoot().Box());
        KeepShot(m_Session.Shoot(), "adjustments-menu.png");
        // The menus' own windows are known by now: the new one is the pane.
        const std::vector<WindowInfo> known = m_Session.Windows();
        m_Session.Key("Return");
        return m_Session.WaitForNewSettledWindow(known);
    }
    // The radius slider dragged along its track to the radius (0 to 100).
    void SetRadius(const WindowInfo& pane, int radius)
    {
        const int y = pane.box.y + kTitle + kSliderY;
        m_Session.Drag(pane.box.x + kTrackLeft + 2, y, pane.box.x + kTrackLeft + radius * kTrackWidth / 100, y);
    }
    // The square's edge blurred: blue reaches the paper outside it.
    bool EdgeBlurred()
    {
        return m_Session.WaitUntil([&] {
            const uint32_t outside = OutsideEdge(m_Session.ShootWhenStill(m_Painting));
            return Blue(outside) > Red(outside) + 20;
        });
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

    m_Session.Key("ctrl+z");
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

} // namespace
