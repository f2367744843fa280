// A chat log line as the contact records and the month logs hold it: the
// bytes as UTF-16 units. A line that reads back is written again and must
// read back to the same entry.
#include "app/CCollabAsset.h"
#include "app/CCollabContact.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
    gCString line;
    line = units.c_str();
    CCollabContact::CChatEntry entry(0, gCString(), 0, 0);
    if (entry.ParseLogEntry(line) != 0)
        return 0;
    CCollabContact::CChatEntry again(0, gCString(), 0, 0);
    if (again.ParseLogEntry(entry.CreateLogEntry()) != 0 || again.m_nTime != entry.m_nTime ||
        again.m_nType != entry.m_nType || again.m_fOutgoing != entry.m_fOutgoing)
        __builtin_trap();
    return 0;
}
