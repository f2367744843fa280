// The view as a user moves it in the real program: the mouse wheel pans the
// painting by the desktop's usual step and, with Control, zooms it a step.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

namespace {

// How far one notch of the wheel moves the view.
constexpr int kPanPerNotch = 50;

// The last row of the paper in the column, found upwards from the bottom
// of the box: the first row of the paper's colour.
int PaperBottom(const Screenshot& shot, int x, uint32_t paper)
{
    const ScreenBox& box = shot.Box();
    for (int y = box.y + box.height - 1; y >= box.y; --y)
        if (shot.Pixel(x, y) == paper)
            return y;
    return box.y - 1;
}

// The first row of the paper in the column, found downwards from the top.
int PaperTop(const Screenshot& shot, int x, uint32_t paper)
{
    const ScreenBox& box = shot.Box();
    for (int y = box.y; y < box.y + box.height; ++y)
        if (shot.Pixel(x, y) == paper)
            return y;
    return box.y + box.height;
}

class ViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start({}, "Untitled"));
        m_Canvas = m_Session.Canvas();
        m_Shot = m_Session.ShootWhenStill(m_Canvas);
        m_nPaper = m_Shot.Pixel(m_Canvas.CentreX(), m_Canvas.CentreY());
    }
    // Turns the wheel over the middle of the canvas, with the keys held,
    // and waits until the view has moved and settled.
    bool TurnWheel(int notches, const std::string& keys = "")
    {
        if (!keys.empty())
            m_Session.Hold(keys, true);
        m_Session.Wheel(m_Canvas.CentreX(), m_Canvas.CentreY(), notches);
        if (!keys.empty())
            m_Session.Hold(keys, false);
        const Screenshot before = m_Shot;
        if (!m_Session.WaitUntil([&] { return m_Session.Shoot(m_Canvas) != before; }))
            return false;
        m_Shot = m_Session.ShootWhenStill(m_Canvas);
        return !m_Shot.Empty();
    }
    int Top() const { return PaperTop(m_Shot, m_Canvas.CentreX(), m_nPaper); }
    int Bottom() const { return PaperBottom(m_Shot, m_Canvas.CentreX(), m_nPaper); }
    int Height() const { return Bottom() - Top() + 1; }

    WindowSession m_Session;
    ScreenBox m_Canvas;
    Screenshot m_Shot;
    uint32_t m_nPaper = 0;
};

TEST_F(ViewWindow, TheWheelPansFiftyPixelsANotch)
{
    // Both edges of the paper are on the screen; each move is measured at
    // the edge that stays on it.
    // The paper starts below the bar over the canvas.
    const int top = Top(), bottom = Bottom();
    ASSERT_GT(top, m_Canvas.y);
    ASSERT_LT(bottom, m_Canvas.y + m_Canvas.height - 1);
    ASSERT_TRUE(TurnWheel(1));
    EXPECT_EQ(Bottom(), bottom - kPanPerNotch) << "a notch towards the user shows what lies lower";
    ASSERT_TRUE(TurnWheel(-2));
    EXPECT_EQ(Top(), top + kPanPerNotch);
}

TEST_F(ViewWindow, ControlWithTheWheelZoomsAWholeStepANotch)
{
    const int height = Height();
    ASSERT_TRUE(TurnWheel(1, "ctrl"));
    const int smaller = Height();
    // A step of the zoom, not the half per cent a notch once made.
    EXPECT_LT(smaller, height * 97 / 100);
    ASSERT_TRUE(TurnWheel(-1, "ctrl"));
    EXPECT_GT(Height(), smaller * 103 / 100);
}

} // namespace
