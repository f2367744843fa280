/*
 * Fills the word tables that turn key codes into names and names back into codes. Load reads them
 * from the application's strings into arrays that share the index of kKeys. The lookups scan kKeys
 * in order and give a code not listed there its own character in upper case. Until Load has run,
 * named keys have empty names.
 */
#include "menus/CPV3ShortcutWords.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"

namespace {

// The string's text, empty when the table lacks it.
std::u16string Word(uint32_t id, int part = 0)
{
    const gCString text = AppString(id, part);
    return IsMissingText(text) ? std::u16string() : SShortcutWords::UnitsOf(text);
}

std::u16string UpperKey(int32_t code)
{
    // Only the low 16 bits count: 115 ('s') gives "S".
    const char16_t unit[2] = {char16_t(code & 0xFFFF), 0};
    return SShortcutWords::Upper(std::u16string(unit, 1));
}

} // namespace

int SShortcutWords::Load(SShortcutWords& words)
{
    std::u16string* keywords[] = {&words.sKey, &words.sShift, &words.sOption, &words.sCommand, &words.sTrue, &words.sFalse};
    const uint32_t ids[] = {235, 236, 238, 237, 239, 240};
    for (size_t i = 0; i < std::size(ids); ++i) {
        *keywords[i] = Upper(Word(ids[i]));
        // The first missing keyword ends the load, so the names below are not read.
        if (keywords[i]->empty())
            return kErrResourceNotFound;
    }
    for (size_t i = 0; i < kKeys.size(); ++i) {
        words.aFileNames[i] = Word(kKeys[i].nFileName);
        words.aScreenNames[i] = kKeys[i].nScreenName ? Word(kKeys[i].nScreenName) : std::u16string();
    }
    const std::pair<std::u16string*, uint32_t> modifiers[] = {
        {&words.sCtrlName, 3000000027}, {&words.sShiftName, 3000000028}, {&words.sAltName, 3000000029}};
    // A missing string leaves the built-in name, such as "Ctrl", in place.
    for (const auto& [name, id] : modifiers)
        if (std::u16string text = Word(id); !text.empty())
            *name = text;
    return kErrNone;
}

std::u16string SShortcutWords::Upper(const std::u16string& text)
{
    gCString s;
    s = text.c_str();
    s.ToUpper();
    return UnitsOf(s);
}

std::u16string SShortcutWords::UnitsOf(const gCString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.Units()), size_t(text.Length()));
}

std::u16string SShortcutWords::NameOf(const decltype(aFileNames)& names, int32_t code) const
{
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i].nCode == code && code != kNoKey)
            return names[i];
    return UpperKey(code);
}

std::u16string SShortcutWords::FileName(int32_t code) const
{
    return NameOf(aFileNames, code);
}

int32_t SShortcutWords::CodeOfName(const std::u16string& name) const
{
    // The test for empty keeps an empty name from matching a key whose string is missing.
    for (size_t i = 0; i < kKeys.size(); ++i)
        if (!aFileNames[i].empty() && aFileNames[i] == name)
            return kKeys[i].nCode;
    return kNoKey;
}

std::u16string SShortcutWords::ScreenName(int32_t code) const
{
    return NameOf(aScreenNames, code);
}
