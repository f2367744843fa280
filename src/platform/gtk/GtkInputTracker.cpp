#include "platform/gtk/GtkInputTracker.h"
#include "platform/gtk/GtkKeyTables.h"
#include <gdk/gdkkeysyms.h>

namespace platform {

namespace {

uint32_t ModifiersOf(guint state) {
    uint32_t modifiers = 0;
    if (state & GDK_SHIFT_MASK)
        modifiers |= kInputShift;
    if (state & GDK_CONTROL_MASK)
        modifiers |= kInputCommand;
    if (state & GDK_MOD1_MASK)
        modifiers |= kInputAlt;
    if (state & GDK_LOCK_MASK)
        modifiers |= kInputCapsLock;
    return modifiers;
}

uint32_t ButtonsOf(guint state) {
    uint32_t buttons = 0;
    if (state & GDK_BUTTON1_MASK)
        buttons |= kInputPrimary;
    if (state & GDK_BUTTON3_MASK)
        buttons |= kInputSecondary;
    if (state & GDK_BUTTON2_MASK)
        buttons |= kInputMiddle;
    return buttons;
}

uint32_t ButtonBit(guint button) {
    switch (button) {
    case 1: return kInputPrimary;
    case 3: return kInputSecondary;
    case 2: return kInputMiddle;
    default: return 0;
    }
}

// The state of an event excludes the change that the event itself makes.
uint32_t ModifierOfKey(guint keyval) {
    switch (keyval) {
    case GDK_KEY_Shift_L: case GDK_KEY_Shift_R: return kInputShift;
    case GDK_KEY_Control_L: case GDK_KEY_Control_R: return kInputCommand;
    case GDK_KEY_Alt_L: case GDK_KEY_Alt_R: case GDK_KEY_Meta_L: case GDK_KEY_Meta_R: return kInputAlt;
    default: return 0;
    }
}

// The key's keyval without modifiers, so that Shift+1 is still the 1 key.
guint PlainKeyval(const GdkEventKey& key) {
    guint keyval = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(key.window));
    if (keymap && gdk_keymap_translate_keyboard_state(keymap, key.hardware_keycode, GdkModifierType(0), key.group,
                                                      &keyval, nullptr, nullptr, nullptr))
        return keyval;
    return key.keyval;
}

void TrackKey(const GdkEventKey& key, InputState& input) {
    input.SetModifiers(KeyModifiers(key));
    input.SetKey(key.hardware_keycode, KeyNumberForKeyval(PlainKeyval(key)), key.type == GDK_KEY_PRESS);
}

// Keys go up with the keyboard. A press that opened another of the
// program's windows is still held: the buttons the pointer holds now stay
// down, and so do those the program has not yet seen let go.
void TrackFocusOut(const GdkEventFocus& focus, InputState& input, const std::function<uint32_t()>& releasesWaiting) {
    const uint32_t held = input.Buttons();
    input.ReleaseAll();
    uint32_t down = 0;
    if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(focus.window)))
        if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
            GdkModifierType mask = GdkModifierType(0);
            gdk_device_get_state(pointer, focus.window, nullptr, &mask);
            down = ButtonsOf(mask);
        }
    if ((held & ~down) && releasesWaiting)
        down |= held & releasesWaiting();
    for (uint32_t bit : {kInputPrimary, kInputSecondary, kInputMiddle})
        input.SetButton(bit, down & bit);
}

} // namespace

uint32_t KeyModifiers(const GdkEventKey& key) {
    uint32_t modifiers = ModifiersOf(key.state);
    if (uint32_t own = ModifierOfKey(key.keyval))
        modifiers = key.type == GDK_KEY_PRESS ? modifiers | own : modifiers & ~own;
    return modifiers;
}

bool IsKeyEvent(const GdkEvent* event) {
    return event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE;
}

bool IsMouseEvent(const GdkEvent* event) {
    switch (event->type) {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
        return true;
    default:
        return false;
    }
}

bool IsUserInput(const GdkEvent* event) {
    if (IsKeyEvent(event) || IsMouseEvent(event))
        return true;
    switch (event->type) {
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH:
        return true;
    default:
        return false;
    }
}

uint32_t ReleasedButton(const GdkEvent* event) {
    return event->type == GDK_BUTTON_RELEASE ? ButtonBit(event->button.button) : 0;
}

void TrackInputEvent(const GdkEvent* event, InputState& input, const std::function<uint32_t()>& releasesWaiting) {
    switch (event->type) {
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
        input.SetModifiers(ModifiersOf(event->button.state));
        input.SetPointer(event->button.x_root, event->button.y_root);
        input.SetButton(ButtonBit(event->button.button), event->type == GDK_BUTTON_PRESS);
        if (event->type == GDK_BUTTON_PRESS)
            input.NotePress(event->button.time);
        break;
    case GDK_MOTION_NOTIFY:
        input.SetModifiers(ModifiersOf(event->motion.state));
        input.SetPointer(event->motion.x_root, event->motion.y_root);
        for (uint32_t bit : {kInputPrimary, kInputSecondary, kInputMiddle})
            input.SetButton(bit, ButtonsOf(event->motion.state) & bit);
        break;
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
        // A pointer that leaves the window after a click sends no motion
        // there: the crossing is the last the program sees of where it went.
        // A drag keeps to its motions (crossings made by grabs and by
        // windows moved under the pointer may lag behind them).
        if (event->crossing.mode == GDK_CROSSING_NORMAL && input.Buttons() == 0)
            input.SetPointer(event->crossing.x_root, event->crossing.y_root);
        break;
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
        TrackKey(event->key, input);
        break;
    case GDK_FOCUS_CHANGE:
        if (!event->focus_change.in)
            TrackFocusOut(event->focus_change, input, releasesWaiting);
        break;
    default:
        break;
    }
}

} // namespace platform
