// The desktop's key values as the framework knows them: its keyboard map's
// key codes and the numbers by which it asks whether a key is held.
#include "platform/gtk/GtkKeyTables.h"
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Several keyvals may share one platform key, as GDK_KEY_KP_Left and GDK_KEY_Left do, but KP_Enter
// stays apart from Return. Function keys run on from F1 at 0xF704, so F20 is 0xF704 + 19 = 0xF717.
// F21 gives 0, as Shift_L does. Letters keep their case here.
TEST(GtkKeyTables, KeyvalsBecomePlatformKeys) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {GDK_KEY_Left, 0xF702},      {GDK_KEY_Right, 0xF703},    {GDK_KEY_Up, 0xF700},
        {GDK_KEY_Down, 0xF701},      {GDK_KEY_KP_Left, 0xF702},  {GDK_KEY_Home, 0xF729},
        {GDK_KEY_End, 0xF72B},       {GDK_KEY_Page_Up, 0xF72C},  {GDK_KEY_KP_Page_Down, 0xF72D},
        {GDK_KEY_F1, 0xF704},        {GDK_KEY_F3, 0xF706},       {GDK_KEY_F12, 0xF70F},
        {GDK_KEY_F20, 0xF717},       {GDK_KEY_Help, 0xF746},     {GDK_KEY_BackSpace, 0x7F},
        {GDK_KEY_Delete, 0xF728},    {GDK_KEY_KP_Delete, 0xF728}, {GDK_KEY_Escape, 0x1B},
        {GDK_KEY_Return, 0x0D},      {GDK_KEY_KP_Enter, 0x03},   {GDK_KEY_Tab, 0x09},
        {GDK_KEY_ISO_Left_Tab, 0x09}, {GDK_KEY_a, 'a'},          {GDK_KEY_A, 'A'},
        {GDK_KEY_KP_5, '5'},         {GDK_KEY_eacute, 0xE9},     {GDK_KEY_Shift_L, 0},
        {GDK_KEY_F21, 0},
    };
    for (auto [keyval, platformKey] : cases)
        EXPECT_EQ(platform::KeyvalToPlatformKey(keyval), platformKey) << std::hex << keyval;
}

// These numbers are a separate numbering from the platform keys: case is folded, so GDK_KEY_a
// gives 65, the code of 'A'. The function keys go from 152 for F1 to 152 + 11 = 163 for F12, and
// F13 is already 0 although the other table reaches F20.
TEST(GtkKeyTables, KeyvalsBecomeKeyNumbers) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {GDK_KEY_a, 65},         {GDK_KEY_B, 66},          {GDK_KEY_7, 55},       {GDK_KEY_Tab, 9},
        {GDK_KEY_KP_Enter, 13},  {GDK_KEY_Return, 136},    {GDK_KEY_BackSpace, 142}, {GDK_KEY_Delete, 141},
        {GDK_KEY_space, 143},    {GDK_KEY_Left, 145},      {GDK_KEY_Page_Down, 151}, {GDK_KEY_F1, 152},
        {GDK_KEY_F12, 163},      {GDK_KEY_Help, 164},      {GDK_KEY_Shift_L, 0},  {GDK_KEY_F13, 0},
    };
    for (auto [keyval, number] : cases)
        EXPECT_EQ(platform::KeyNumberForKeyval(keyval), number) << std::hex << keyval;
}

} // namespace
