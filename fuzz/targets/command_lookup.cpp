// Command strings as shortcut files, script event lines and peers name
// commands: UTF-16 units, looked up through the command table's index. The
// index must give what a case-blind comparison with every row, from the top,
// gives: the text and the rows lowered in full, compared unit by unit up to
// the first 0 unit. The units after a first 0 unit stay in the text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "ui/cidPV3Commands.h"

namespace {

gCString Lowered(const char16_t* units)
{
    gCString text;
    text = units;
    text.ToLower();
    return text;
}

// The loop of gCString::CompareStringsNoCase on lowered texts, for equality.
bool SameUpToZero(const gCString& a, const gCString& b)
{
    for (int64_t i = 0;; ++i) {
        if (a.Units()[i] != b.Units()[i])
            return false;
        if (a.Units()[i] == 0)
            return true;
    }
}

uint32_t ScanRows(const gCString& text)
{
    static const std::vector<std::pair<uint32_t, gCString>> rows = [] {
        std::vector<std::pair<uint32_t, gCString>> lowered;
        for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows())
            if (row.m_nCommandID < cidPV3Commands::kEndRowID)
                lowered.emplace_back(row.m_nCommandID, Lowered(row.m_pszCommand));
        return lowered;
    }();
    if (text.IsEmpty())
        return cidPV3Commands::kNoCommand;
    gCString lowered = text;
    lowered.ToLower();
    for (const auto& [id, key] : rows)
        if (SameUpToZero(key, lowered))
            return id;
    return cidPV3Commands::kNoCommand;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    gCString text;
    text = units.c_str();
    const size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos) {
        gCString rest;
        rest = units.c_str() + zero + 1;
        text.Insert(0, text.Length());
        text.Insert(rest, text.Length());
    }
    if (cidPV3Commands::GetCommandIDForCommandString(text) != ScanRows(text))
        std::abort();
    return 0;
}
