/*
 * Compares shortcut records by key and modifiers, and tells which characters have no letter case.
 */
#include "menus/CShortcutKeyData.h"
#include "base/gCString.h"

namespace {
constexpr int32_t kBackspace = 8, kDelete = 127;
} // namespace

int32_t CShortcutKeyData::DoesCodeIgnoreShift(uint32_t code)
{
    const char16_t text[2] = {char16_t(code & 0xFFFF), 0};
    gCString lower;
    lower = text;
    lower.ToLower();
    gCString upper = lower;
    upper.ToUpper();
    // Both forms come from the lowered text, so 's' and 'S' alike give 0, and '5' gives 1.
    return lower.Units()[0] == upper.Units()[0] ? 1 : 0;
}

bool CShortcutKeyData::Matches(const CShortcutKeyData& probe) const
{
    // Only the probe is translated, so a stored shortcut must hold 127 to be found.
    const int32_t key = probe.m_nKeyCode == kBackspace ? kDelete : probe.m_nKeyCode;
    return m_nKeyCode == key && m_fShift == probe.m_fShift && m_fCtrl == probe.m_fCtrl && m_fAlt == probe.m_fAlt;
}
