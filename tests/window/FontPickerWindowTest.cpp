// The font picker as a user meets it in the real program: Window ▸ Font…
// opens it, the name typed ahead picks DejaVu Sans Mono, whose sample then
// shows the wide, even spaces of a monospaced face, and OK closes it.
#include "window/WindowSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Where the picker's parts lie in its window: the title bar 30 high, the
// sample 10 in from the content's left and top, 340 by 70; the OK button
// at the bottom right, 96 by 28, 10 from the right, its middle 36 above the
// bottom (the resize grip's strip lies below the OK/Cancel area).
constexpr int kTitle = 30, kSampleInset = 10, kSampleWidth = 340, kSampleHeight = 70;
constexpr int kOKFromRight = 10 + 48, kOKFromBottom = 36;
// The widest gap of ink in the sample, in pixels, that only a monospaced
// face's space leaves at 40 points.
constexpr int kMonospacedGap = 24;

// Dark enough to be the sample's ink on its white ground.
bool Ink(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 160 && ((pixel >> 8) & 0xFF) < 160 && (pixel & 0xFF) < 160;
}

// The columns of the box that hold ink, and the widest run of empty columns
// between the first and the last of them.
struct SInkSpan {
    int first = -1, last = -1, widestGap = 0;
};

SInkSpan InkSpan(const Screenshot& shot, const ScreenBox& box)
{
    SInkSpan span;
    int gap = 0;
    for (int x = box.x; x < box.x + box.width; ++x) {
        bool inked = false;
        for (int y = box.y; y < box.y + box.height && !inked; ++y)
            inked = Ink(shot.Pixel(x, y));
        if (!inked) {
            ++gap;
            continue;
        }
        if (span.first >= 0)
            span.widestGap = std::max(span.widestGap, gap);
        else
            span.first = x;
        span.last = x;
        gap = 0;
    }
    return span;
}

} // namespace

TEST(FontPickerWindow, TypedAheadToDejaVuSansMonoItsSampleIsMonospacedAndOKCloses)
{
    WindowSession session;
    ASSERT_TRUE(session.Start({}, "Untitled"));
    const std::vector<WindowInfo> known = session.Windows();
    // Window, then its third item, from the keyboard.
    session.ChooseMenuItem(3, 2);
    const std::optional<WindowInfo> picker = session.WaitForNewWindow(known);
    ASSERT_TRUE(picker) << "Window Font showed no picker";
    ASSERT_TRUE(session.WaitForFocus(picker->id)) << "the picker did not take the keyboard";
    const ScreenBox sample{picker->box.x + kSampleInset, picker->box.y + kTitle + kSampleInset, kSampleWidth,
                           kSampleHeight};
    const Screenshot before = session.ShootWhenStill(picker->box);

    // Typed ahead in one go; a shared, busy desktop may drop a key or hold
    // the program past the type-ahead's 750 ms, so a miss is typed again
    // after a pause that starts the search afresh.
    SInkSpan span;
    for (int attempt = 0; attempt < 3 && span.widestGap < kMonospacedGap; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        session.Type("DejaVu Sans Mono");
        session.WaitUntil([&] { return InkSpan(session.Shoot(sample), sample).first >= 0; });
        span = InkSpan(session.ShootWhenStill(sample), sample);
    }
    const Screenshot chosen = session.ShootWhenStill(picker->box);
    chosen.Save("font-picker-window-chosen.png");
    EXPECT_FALSE(chosen.SamePixels(before));
    // "Aa Bb Cc 123" at 40 points: a space of a monospaced face is as wide
    // as a letter (24 pixels), twice that of a proportional one.
    ASSERT_GE(span.widestGap, kMonospacedGap) << "the sample's spaces are too narrow for a monospaced face";
    // Centred in the sample.
    EXPECT_LE(std::abs((span.first - sample.x) - (sample.x + sample.width - 1 - span.last)), 2);

    session.Click(picker->box.x + picker->box.width - kOKFromRight,
                  picker->box.y + picker->box.height - kOKFromBottom);
    EXPECT_TRUE(session.WaitForWindowGone(picker->id)) << "OK did not close the picker";
    EXPECT_TRUE(session.Running());
}
