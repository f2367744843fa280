#pragma once
// The words of shortcut files as the program's English strings have them,
// put into the fuzzing application's string table and loaded the way the
// shortcut manager loads them.
#include "FuzzSupport.h"
#include "framework/CAppMac.h"
#include "menus/CPV3ShortcutWords.h"

namespace fuzz {

inline const SShortcutWords& ShortcutWords()
{
    static const SShortcutWords words = [] {
        const std::pair<uint32_t, const char16_t*> texts[] = {
            {235, u"KEY"},     {236, u"SHIFT"},    {237, u"CTRL"},   {238, u"ALT"},  {239, u"TRUE"},  {240, u"FALSE"},
            {241, u"TAB"},     {242, u"RETURN"},   {243, u"PAGEUP"}, {244, u"PAGEDOWN"}, {245, u"HOME"}, {246, u"END"},
            {247, u"DELETE"},  {248, u"F1"},       {249, u"F2"},     {250, u"F3"},   {251, u"F4"},    {252, u"F5"},
            {253, u"F6"},      {254, u"F7"},       {255, u"F8"},     {256, u"F9"},   {257, u"F10"},   {258, u"F11"},
            {259, u"F12"},     {260, u"NOKEY"},    {261, u"UP"},     {262, u"DOWN"}, {263, u"LEFT"},  {264, u"RIGHT"},
            {265, u"SPACE"},
        };
        CApp& app = App();
        for (const auto& [id, text] : texts) {
            gCString value;
            value = text;
            (void)app.StringTable().AddEntry(id, value, value);
        }
        SShortcutWords loaded;
        (void)SShortcutWords::Load(loaded);
        return loaded;
    }();
    return words;
}

} // namespace fuzz
