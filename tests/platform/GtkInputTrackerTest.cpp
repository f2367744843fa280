// The modifiers the backend holds while a key is handled. An input method
// may hand a press back after the releases that followed it were tracked;
// the press is still handled with the modifiers it came with.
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

} // namespace
