#pragma once
#include "menus/CShortcutKeyData.h"
#include "menus/CPV3ShortcutWords.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class gCString;

// The ".sck" shortcut file: UTF-16 text, one shortcut a line,
//   <command string>:\t<KEY><name>, <CTRL><TRUE|FALSE>, <SHIFT>…, <ALT>…, 
// written little-endian without a byte-order mark with CR LF line ends;
// read in either byte order when a mark says so, with any line ends, any
// case, comments ("//" at a line's start) and blank lines.
class CPV3ShortcutFile {
public:
    // Appends the shortcuts of the bytes to the list, skipping lines with
    // unknown commands or keys; always kErrNone (a damaged line is skipped).
    static int Read(const uint8_t* bytes, size_t size, const SShortcutWords& words, std::vector<CShortcutKeyData>& list);
    // The file's bytes for the list (records whose key has no name are left out).
    static std::string Write(const std::vector<CShortcutKeyData>& list, const SShortcutWords& words);

    // The whole file: the read's code, else kErrFileOpen or kErrFileReadWrite.
    static int ReadFile(const gCString& path, const SShortcutWords& words, std::vector<CShortcutKeyData>& list);
    // Replaces the file whole (through a temporary file beside it) or leaves
    // it as it was: kErrNone or the failure's code.
    static int WriteFile(const gCString& path, const std::vector<CShortcutKeyData>& list, const SShortcutWords& words);

    // The bytes' text as UTF-16 units (little-endian unless a mark says otherwise).
    static std::u16string DecodeUnits(const uint8_t* bytes, size_t size);
    // One line's shortcut: false when the line holds none that can be used.
    static bool ParseLine(std::u16string line, const SShortcutWords& words, CShortcutKeyData& key);
};
