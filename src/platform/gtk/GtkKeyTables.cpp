/*
 * Translates GDK keyvals into two separate numberings: the character codes carried by key events
 * and the numbers under which held keys are tracked. Each lookup combines a constant table for
 * irregular keys with arithmetic for keys whose values run in sequence. The lookups keep no state
 * and do not depend on each other, so a key may be known to one and yield 0 from the other.
 */
#include "platform/gtk/GtkKeyTables.h"
#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

namespace platform {

namespace {

struct KeyPair {
    uint32_t keyval;
    uint32_t platformKey;
};

// Keypad navigation keys (Num Lock off) act as their main-block twins.
constexpr KeyPair kKeys[] = {
    {GDK_KEY_Up, 0xF700},        {GDK_KEY_KP_Up, 0xF700},
    {GDK_KEY_Down, 0xF701},      {GDK_KEY_KP_Down, 0xF701},
    {GDK_KEY_Left, 0xF702},      {GDK_KEY_KP_Left, 0xF702},
    {GDK_KEY_Right, 0xF703},     {GDK_KEY_KP_Right, 0xF703},
    {GDK_KEY_Home, 0xF729},      {GDK_KEY_KP_Home, 0xF729},
    {GDK_KEY_End, 0xF72B},       {GDK_KEY_KP_End, 0xF72B},
    {GDK_KEY_Page_Up, 0xF72C},   {GDK_KEY_KP_Page_Up, 0xF72C},
    {GDK_KEY_Page_Down, 0xF72D}, {GDK_KEY_KP_Page_Down, 0xF72D},
    {GDK_KEY_Delete, 0xF728},    {GDK_KEY_KP_Delete, 0xF728},
    {GDK_KEY_Help, 0xF746},
    {GDK_KEY_BackSpace, 0x7F},
    {GDK_KEY_Escape, 0x1B},
    {GDK_KEY_Return, 0x0D},
    {GDK_KEY_KP_Enter, 0x03},
    {GDK_KEY_Tab, 0x09},         {GDK_KEY_KP_Tab, 0x09},
    {GDK_KEY_ISO_Left_Tab, 0x09},
};

// F1 to F20 run on from here without gaps, ending at 0xF717, below the table's 0xF728.
constexpr uint32_t kF1PlatformKey = 0xF704;

struct KeyNumberPair {
    uint32_t keyval;
    uint32_t number;
};

// Several keyvals may share a number, as both Tab forms do, but Return (136) and keypad Enter (13)
// stay distinct.
constexpr KeyNumberPair kKeyNumbers[] = {
    {GDK_KEY_Tab, 9},          {GDK_KEY_ISO_Left_Tab, 9}, {GDK_KEY_KP_Enter, 13},   {GDK_KEY_Escape, 27},
    {GDK_KEY_Return, 136},     {GDK_KEY_Clear, 140},      {GDK_KEY_KP_Begin, 140},  {GDK_KEY_Delete, 141},
    {GDK_KEY_KP_Delete, 141},  {GDK_KEY_BackSpace, 142},  {GDK_KEY_space, 143},     {GDK_KEY_Right, 144},
    {GDK_KEY_KP_Right, 144},   {GDK_KEY_Left, 145},       {GDK_KEY_KP_Left, 145},   {GDK_KEY_Up, 146},
    {GDK_KEY_KP_Up, 146},      {GDK_KEY_Down, 147},       {GDK_KEY_KP_Down, 147},   {GDK_KEY_Home, 148},
    {GDK_KEY_KP_Home, 148},    {GDK_KEY_End, 149},        {GDK_KEY_KP_End, 149},    {GDK_KEY_Page_Up, 150},
    {GDK_KEY_KP_Page_Up, 150}, {GDK_KEY_Page_Down, 151},  {GDK_KEY_KP_Page_Down, 151}, {GDK_KEY_Help, 164},
};

} // namespace

uint32_t KeyvalToPlatformKey(uint32_t keyval) {
    // The table is searched before the Unicode conversion, so its codes win for the keys it lists.
    for (const KeyPair& pair : kKeys)
        if (pair.keyval == keyval)
            return pair.platformKey;
    // F5 is four past F1 and gives 0xF708.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F20)
        return kF1PlatformKey + (keyval - GDK_KEY_F1);
    return gdk_keyval_to_unicode(keyval);
}

uint32_t KeyNumberForKeyval(uint32_t keyval) {
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return keyval;
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return keyval;
    // Lower case folds onto the capital's number, so a (97) and A (65) both give 65 and press and
    // release match whatever the case.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return keyval - (GDK_KEY_a - GDK_KEY_A);
    // F1 gives 152 and F12 gives 163, just short of Help at 164; F13 and up fall through to 0.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return 152 + (keyval - GDK_KEY_F1);
    for (const KeyNumberPair& pair : kKeyNumbers)
        if (pair.keyval == keyval)
            return pair.number;
    return 0;
}

} // namespace platform
