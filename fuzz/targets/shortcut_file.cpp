// Shortcut files (".sck") as users import them or keep them in their data
// folder: any bytes read into shortcuts. Every shortcut read names a
// command of the table and a key other than 8, and what the writer makes
// of them reads back as the same shortcuts.
#include <cstdlib>
#include <vector>

#include "ShortcutWords.h"
#include "menus/CPV3ShortcutFile.h"
#include "ui/cidPV3Commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SShortcutWords& words = fuzz::ShortcutWords();
    std::vector<CShortcutKeyData> read;
    if (CPV3ShortcutFile::Read(data, size, words, read) != 0)
        std::abort();
    for (const CShortcutKeyData& key : read)
        if (key.m_nKeyCode == 8 || cidPV3Commands::GetCommandStringForCommandID(uint32_t(key.m_nCommandID)).IsEmpty())
            std::abort();
    const std::string written = CPV3ShortcutFile::Write(read, words);
    std::vector<CShortcutKeyData> again;
    (void)CPV3ShortcutFile::Read(reinterpret_cast<const uint8_t*>(written.data()), written.size(), words, again);
    if (again.size() != read.size())
        std::abort();
    for (size_t i = 0; i < read.size(); ++i)
        if (!again[i].Matches(read[i]) || again[i].m_nCommandID != read[i].m_nCommandID)
            std::abort();
    return 0;
}
