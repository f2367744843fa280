#pragma once
#include <array>
#include <cstdint>
#include <string>

class gCString;

// The words of shortcut files and of shortcut texts on screen, from the
// application's strings: the keywords (upper case), the file names and
// screen names of the named keys, and the modifiers' screen names.
struct SShortcutWords {
    // A named key: its code, the strings of its file and screen names.
    struct SKey {
        int32_t nCode;
        uint32_t nFileName;
        uint32_t nScreenName;
    };
    static constexpr int32_t kNoKey = -1;
    // In the order in which file names are compared; the name standing for
    // no key gives kNoKey. Space has a name so that it survives a file.
    static constexpr std::array<SKey, 25> kKeys{{
        {9, 241, 3000000030},    {13, 242, 3000000031},  {-250, 243, 3000000032}, {-249, 244, 3000000033},
        {-252, 245, 3000000034}, {-251, 246, 3000000035}, {127, 247, 3000000036},  {-248, 248, 3000000037},
        {-247, 249, 3000000038}, {-246, 250, 3000000039}, {-245, 251, 3000000040}, {-244, 252, 3000000041},
        {-243, 253, 3000000042}, {-242, 254, 3000000043}, {-241, 255, 3000000044}, {-240, 256, 3000000045},
        {-239, 257, 3000000046}, {-238, 258, 3000000047}, {-237, 259, 3000000048}, {kNoKey, 260, 0},
        {-254, 261, 3000000049}, {-253, 262, 3000000050}, {-256, 263, 3000000051}, {-255, 264, 3000000104},
        {32, 265, 266},
    }};

    std::u16string sKey, sShift, sOption, sCommand, sTrue, sFalse;
    std::array<std::u16string, kKeys.size()> aFileNames;   // empty: the string is missing
    std::array<std::u16string, kKeys.size()> aScreenNames; // empty: the string is missing
    std::u16string sCtrlName = u"Ctrl", sShiftName = u"Shift", sAltName = u"Alt";

    // The words from the application's strings: kErrResourceNotFound when
    // a keyword is missing (the names may be missing).
    static int Load(SShortcutWords& words);

    // The key's name in files: its file name, else its character in upper
    // case (empty for a named key whose name is missing).
    std::u16string FileName(int32_t code) const;
    // The code of a file name, kNoKey when it names none.
    int32_t CodeOfName(const std::u16string& name) const;
    // The key's name on screen (empty for a named key whose name is missing).
    std::u16string ScreenName(int32_t code) const;

    // The text upper-cased as the program's strings upper-case it.
    static std::u16string Upper(const std::u16string& text);
    static std::u16string UnitsOf(const gCString& text);

private:
    // The name in the list for the named key, else the code's character in upper case.
    std::u16string NameOf(const decltype(aFileNames)& names, int32_t code) const;
};
