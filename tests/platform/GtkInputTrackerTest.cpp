// The modifiers the backend holds while a key is handled. An input method
// may hand a press back after the releases that followed it were tracked;
// the press is still handled with the modifiers it came with. And the
// pointer that goes with the buttons through a drag, to its release.
#include "platform/gtk/GtkInputTracker.h"
#include <gtest/gtest.h>

namespace {

GdkEventKey Key(GdkEventType type, guint keyval, guint state)
{
    GdkEventKey key{};
    key.type = type;
    key.keyval = keyval;
    key.state = state;
    return key;
}

TEST(GtkInputTracker, AKeyEventsModifiersCountItsOwnChange)
{
    struct Case {
        GdkEventType type;
        guint keyval, state;
        uint32_t modifiers;
    } cases[] = {
        {GDK_KEY_PRESS, GDK_KEY_K, GDK_SHIFT_MASK | GDK_CONTROL_MASK, platform::kInputShift | platform::kInputCommand},
        {GDK_KEY_PRESS, GDK_KEY_Shift_L, GDK_CONTROL_MASK, platform::kInputShift | platform::kInputCommand},
        {GDK_KEY_RELEASE, GDK_KEY_Shift_L, GDK_SHIFT_MASK | GDK_CONTROL_MASK, platform::kInputCommand},
        {GDK_KEY_PRESS, GDK_KEY_Alt_L, GDK_LOCK_MASK, platform::kInputAlt | platform::kInputCapsLock},
    };
    for (const Case& c : cases) {
        const GdkEventKey key = Key(c.type, c.keyval, c.state);
        EXPECT_EQ(platform::KeyModifiers(key), c.modifiers) << c.keyval;
    }
}

TEST(GtkInputTracker, APressHandedBackLateIsHandledWithItsOwnModifiers)
{
    platform::InputState input;
    input.SetModifiers(0); // Ctrl and Shift already seen going up
    {
        platform::ModifiersOfEvent during(input, platform::kInputShift | platform::kInputCommand);
        EXPECT_EQ(input.Modifiers(), platform::kInputShift | platform::kInputCommand);
    }
    EXPECT_EQ(input.Modifiers(), 0u);
    {
        // A loop inside the handling tracks a newer press: it is kept.
        platform::ModifiersOfEvent during(input, platform::kInputCommand);
        input.SetModifiers(platform::kInputAlt);
    }
    EXPECT_EQ(input.Modifiers(), platform::kInputAlt);
}

// Tracks one pointer event of the type at the point.
void Track(platform::InputState& input, GdkEventType type, double x, double y, guint state)
{
    GdkEvent event{};
    event.type = type;
    if (type == GDK_MOTION_NOTIFY) {
        event.motion.x_root = x, event.motion.y_root = y, event.motion.state = state;
    } else if (type == GDK_LEAVE_NOTIFY) {
        event.crossing.x_root = x, event.crossing.y_root = y, event.crossing.state = state;
        event.crossing.mode = GDK_CROSSING_NORMAL;
    } else {
        event.button.x_root = x, event.button.y_root = y, event.button.state = state, event.button.button = 1;
    }
    platform::TrackInputEvent(&event, input);
}

TEST(GtkInputTracker, ThePointerGoesWithTheButtonsFromThePressToTheMoveAfterTheRelease)
{
    platform::InputState input;
    Track(input, GDK_MOTION_NOTIFY, 5, 5, 0);
    EXPECT_FALSE(input.PointerFollowsButtons());
    Track(input, GDK_BUTTON_PRESS, 10, 20, 0);
    Track(input, GDK_MOTION_NOTIFY, 30, 20, GDK_BUTTON1_MASK);
    EXPECT_TRUE(input.PointerFollowsButtons());
    // Let go somewhere else than the last move: the drag ends there.
    Track(input, GDK_BUTTON_RELEASE, 40, 20, GDK_BUTTON1_MASK);
    EXPECT_EQ(input.Buttons(), 0u);
    EXPECT_TRUE(input.PointerFollowsButtons());
    EXPECT_EQ(input.PointerX(), 40);
    Track(input, GDK_MOTION_NOTIFY, 40, 20, 0);
    EXPECT_TRUE(input.PointerFollowsButtons()) << "a motion that stays does not move the pointer";
    Track(input, GDK_MOTION_NOTIFY, 90, 70, 0);
    EXPECT_FALSE(input.PointerFollowsButtons());
    // A click, then the pointer leaves the window, which sees no motion;
    // while the button is held the drag keeps to its motions.
    Track(input, GDK_BUTTON_PRESS, 100, 100, 0);
    Track(input, GDK_LEAVE_NOTIFY, 60, 60, GDK_BUTTON1_MASK);
    EXPECT_EQ(input.PointerX(), 100);
    Track(input, GDK_BUTTON_RELEASE, 100, 100, GDK_BUTTON1_MASK);
    Track(input, GDK_LEAVE_NOTIFY, 1279, 1023, 0);
    EXPECT_FALSE(input.PointerFollowsButtons());
    EXPECT_EQ(input.PointerX(), 1279);
}

} // namespace
